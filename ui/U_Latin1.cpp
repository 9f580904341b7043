/*
 * Refuses input holding a character above 0xFF; empty text passes.
 */
#include "ui/U_Latin1.h"

#include <algorithm>

QValidator::State TLatin1Validator::validate(QString& Input, int&) const {
  const bool storable =
      std::all_of(Input.cbegin(), Input.cend(), [](QChar C) { return C.unicode() <= 0xFF; });
  return storable ? Acceptable : Invalid;
}
