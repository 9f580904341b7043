#pragma once
// Whole numbers as the window writes them: the German way, with a dot between each three digits
// counted from the right ("1.024"), whatever locale the user runs the program under, as every
// other text of the window is German too. The command-line program keeps plain digits.
#include <QString>

#include <string>

// Digits of any length, as the core gives them in decimal.
QString GermanWholeNumber(const std::string& Digits);
QString GermanWholeNumber(long long Number);
