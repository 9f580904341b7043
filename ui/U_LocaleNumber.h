#pragma once
// Whole numbers of any length, as the core gives them in decimal digits, shown the way the
// user's locale writes numbers.
#include <QString>

#include <string>

// Digits with the group separator of the default locale between each three, counted from the
// right: "1024" reads "1.024" under German and "1,024" under English.
QString LocaleWholeNumber(const std::string& Digits);
