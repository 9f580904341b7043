#pragma once
// Terms as the names of test cases show them. CTest lists a case with its parameter's text, and a
// term may hold a TAB, a line break or a ";", which would break that list: only letters, digits
// and the cross characters stay, every other character is shown as "_".
#include <cctype>
#include <string>

inline std::string NameOfTerm(const std::string& Term) {
  std::string name;
  for (const char c : Term) {
    const bool kept = std::isalnum(static_cast<unsigned char>(c)) || c == '[' || c == ']';
    name += kept ? c : '_';
  }
  return name;
}
