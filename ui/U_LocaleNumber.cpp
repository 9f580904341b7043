/*
 * Groups a digit string without converting it, so length is no limit.
 */
#include "U_LocaleNumber.h"

#include <QLocale>

QString LocaleWholeNumber(const std::string& Digits) {
  const QLocale locale;
  const QString separator = locale.numberOptions().testFlag(QLocale::OmitGroupSeparator)
                                ? QString()
                                : locale.groupSeparator();
  QString text;
  for (std::size_t i = 0; i < Digits.size(); ++i) {
    // With "12345" a separator goes in at i = 2, where 3 digits remain.
    if (i > 0 && (Digits.size() - i) % 3 == 0)
      text += separator;
    text += QChar::fromLatin1(Digits[i]);
  }
  return text;
}
