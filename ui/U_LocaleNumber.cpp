/*
 * Puts the dots into a decimal number from left to right, keeping a leading minus out of the
 * grouping.
 */
#include "ui/U_LocaleNumber.h"

QString GermanWholeNumber(const std::string& Digits) {
  const std::size_t sign = !Digits.empty() && Digits.front() == '-' ? 1 : 0;
  QString text;
  for (std::size_t i = 0; i < Digits.size(); ++i) {
    // In "-123456" the dot comes at i = 4, with 3 digits left; at i = 1 there are 6 left, but i is
    // not above sign, which prevents "-.123.456".
    if (i > sign && (Digits.size() - i) % 3 == 0) {
      text += QLatin1Char('.');
    }
    text += QChar::fromLatin1(Digits[i]);
  }
  return text;
}

QString GermanWholeNumber(long long Number) {
  return GermanWholeNumber(std::to_string(Number));
}
