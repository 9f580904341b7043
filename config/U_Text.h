#pragma once
// Text helpers of the config module: names in INI files are compared without regard to case and
// without surrounding blanks, and messages shown to a person are UTF-8 while file contents are
// Latin-1.
#include <cstddef>
#include <string>

// What both programs say when memory runs out.
inline constexpr char OutOfMemoryText[] = "Nicht genug Speicher";

// The lower-case form of a Latin-1 letter (A-Z and the accented capitals 0xC0-0xDE except the
// multiplication sign 0xD7); every other character unchanged.
char FoldLatin1(char C);

// Text with every character folded; two texts that differ only in case fold to the same text.
std::string FoldLatin1(const std::string& Text);

// Latin-1 text as UTF-8, for embedding names and characters into messages.
std::string Latin1ToUtf8(const std::string& Text);

// Reads the UTF-8 sequence at Text[Position] into CodePoint and advances Position past it. False,
// with Position unchanged, for bytes that are no UTF-8: a stray continuation byte, a cut sequence,
// an overlong form, a surrogate or a code point beyond U+10FFFF.
bool NextUtf8CodePoint(const std::string& Text, std::size_t& Position, char32_t& CodePoint);

bool IsValidUtf8(const std::string& Text);

// A file name as it can stand in a message: the system's bytes are UTF-8 for most names, and a
// name that is not (one written in Latin-1) has its bytes read as Latin-1 rather than garbled.
std::string FileNameText(const std::string& FileName);

// True for the characters of code 32 and below that surround fields, names and values.
bool IsBlank(char C);

// Text without the characters of code 32 and below at both ends.
std::string TrimBlanks(const std::string& Text);

enum class TIntReading { Number, NoNumber, OutOfRange };

// Reads a field as a 32-bit signed integer the way profile numbers are read: optional sign and
// decimal digits, or hexadecimal digits behind "$", "x" or "0x". Value is set only for a Number;
// OutOfRange is a number so written that does not fit into 32 bits.
TIntReading ParseInteger(const std::string& Text, int& Value);

// The field read as by ParseInteger, or Default when it is no number that fits.
int StrToIntDef(const std::string& Text, int Default);

// Text as one column of a line of TAB-separated columns: a TAB, CR, LF or backslash inside it
// written "\t", "\r", "\n" or "\\", so that the line keeps its columns and reads back exactly.
std::string EscapedField(const std::string& Text);
