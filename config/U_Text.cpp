/*
 * Classifies, converts and parses text one byte at a time, without using the locale. Trimming
 * rests on the blank test, and both case folding of whole texts and hexadecimal digits rest on the
 * single-character fold. The UTF-8 decoder drives the validity check, which in turn decides
 * whether a file name is converted from Latin-1. The functions share no state; results come back
 * as new strings or through reference parameters.
 */
#include "config/U_Text.h"

#include <cstdint>

bool IsBlank(char C) {
  // Without the cast, a signed char would make the codes from 0x80 up negative, and accented
  // letters would count as blanks.
  return static_cast<unsigned char>(C) <= 32;
}

std::string TrimBlanks(const std::string& Text) {
  std::size_t first = 0;
  std::size_t last = Text.size();
  while (first < last && IsBlank(Text[first]))
    ++first;
  while (last > first && IsBlank(Text[last - 1]))
    --last;
  // For a text of blanks alone, first has reached last, so this gives an empty string.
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
      // The top two bits go into the lead byte and the low six into the second: 0xE4 becomes 0xC3
      // 0xA4.
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

bool NextUtf8CodePoint(const std::string& Text, std::size_t& Position, char32_t& CodePoint) {
  const auto lead = static_cast<unsigned char>(Text[Position]);
  std::size_t length = 1;
  char32_t code = lead;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    minimum = 0x10000;
  } else if (lead >= 0x80) {
    return false;
  }
  // Also catches Position at the end of Text, where the lead read above is the terminating null. A
  // Position beyond the end is not allowed.
  if (Text.size() - Position < length)
    return false;
  for (std::size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(Text[Position + k]);
    if ((byte & 0xC0) != 0x80)
      return false;
    code = (code << 6) | (byte & 0x3F);
  }
  // The lead byte alone does not rule out every bad form: E0 80 80 decodes to 0, below the minimum
  // 0x800, and F4 90 80 80 to 0x110000.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return false;
  Position += length;
  CodePoint = code;
  return true;
}

bool IsValidUtf8(const std::string& Text) {
  std::size_t position = 0;
  char32_t codePoint = 0;
  while (position < Text.size()) {
    if (!NextUtf8CodePoint(Text, position, codePoint))
      return false;
  }
  return true;
}

std::string FileNameText(const std::string& FileName) {
  // Latin-1 bytes that happen to form valid UTF-8 are kept as UTF-8.
  return IsValidUtf8(FileName) ? FileName : Latin1ToUtf8(FileName);
}

namespace {

int DigitValue(char C) {
  if (C >= '0' && C <= '9')
    return C - '0';
  const char folded = FoldLatin1(C);
  if (folded >= 'a' && folded <= 'f')
    return folded - 'a' + 10;
  return -1;
}

} // namespace

TIntReading ParseInteger(const std::string& Text, int& Value) {
  std::size_t i = 0;
  const bool negative = i < Text.size() && Text[i] == '-';
  if (i < Text.size() && (Text[i] == '-' || Text[i] == '+'))
    ++i;
  int base = 10;
  if (i < Text.size() && (Text[i] == '$' || Text[i] == 'x' || Text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < Text.size() && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix without digits, such as "-" or "0x", ends here, as does an empty text.
  if (i == Text.size())
    return TIntReading::NoNumber;
  // One more than the largest int, so that the smallest int can be negated into range.
  constexpr std::int64_t limit = std::int64_t{1} << 31;
  std::int64_t value = 0;
  bool tooLarge = false;
  for (; i < Text.size(); ++i) {
    const int digit = DigitValue(Text[i]);
    // Rejects "12a" in decimal, where a has the value 10, and blanks too, since nothing is trimmed
    // here.
    if (digit < 0 || digit >= base)
      return TIntReading::NoNumber;
    // Past the limit only the remaining characters still decide whether this is a number at all.
    if (!tooLarge) {
      value = value * base + digit;
      tooLarge = value > limit;
    }
  }
  if (negative)
    value = -value;
  // "-2147483648" reaches the limit and passes once negated; "2147483648" stays at the limit and
  // is out of range.
  if (tooLarge || value >= limit)
    return TIntReading::OutOfRange;
  Value = static_cast<int>(value);
  return TIntReading::Number;
}

int StrToIntDef(const std::string& Text, int Default) {
  int value = 0;
  return ParseInteger(Text, value) == TIntReading::Number ? value : Default;
}

std::string EscapedField(const std::string& Text) {
  std::string escaped;
  escaped.reserve(Text.size());
  for (const char c : Text) {
    switch (c) {
    case '\t':
      escaped += "\\t";
      break;
    case '\r':
      escaped += "\\r";
      break;
    case '\n':
      escaped += "\\n";
      break;
    // Keeps a backslash followed by t distinct from an escaped TAB.
    case '\\':
      escaped += "\\\\";
      break;
    default:
      escaped += c;
    }
  }
  return escaped;
}
