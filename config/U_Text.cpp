#include "U_Text.h"

bool IsBlank(char C) {
  return static_cast<unsigned char>(C) <= 32;
}

std::string TrimBlanks(const std::string& Text) {
  std::size_t first = 0;
  std::size_t last = Text.size();
  while (first < last && IsBlank(Text[first]))
    ++first;
  while (last > first && IsBlank(Text[last - 1]))
    --last;
  return Text.substr(first, last - first);
}

char FoldLatin1(char C) {
  const auto code = static_cast<unsigned char>(C);
  const bool asciiCapital = code >= 'A' && code <= 'Z';
  const bool latin1Capital = code >= 0xC0 && code <= 0xDE && code != 0xD7;
  return asciiCapital || latin1Capital ? static_cast<char>(code + 0x20) : C;
}

std::string FoldLatin1(const std::string& Text) {
  std::string folded = Text;
  for (char& c : folded)
    c = FoldLatin1(c);
  return folded;
}

std::string Latin1ToUtf8(const std::string& Text) {
  std::string utf8;
  utf8.reserve(Text.size());
  for (const char c : Text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}
