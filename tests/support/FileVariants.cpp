/*
 * Builds a table of test files, each made by a function that turns Latin-1 text with LF line ends
 * into the bytes another editor might write. The line-end makers share WithLineEnds, the two
 * UTF-16 ones share Utf16, and Latin1ToUtf8 serves directly as a maker. A test picks an original,
 * passes it to a row's Bytes and compares the outcome with that row's Refusal.
 */
#include "tests/support/FileVariants.h"

#include "config/U_Text.h"

const std::string OriginalPuzzle = "[specifications]\n0=a;Rot;\n1=b;Gr\xFCn;\n2=c;Blau;\n\n"
                                   "[functions]\n0=<1|{a}>;nur 1 aus {a};\n1=[x];nicht {x};\n\n"
                                   "[conditions]\n0=0;3: 0 1 2;\n1=1; 0;\n";

const std::string OriginalRules = "; Regeln f\xFCr den Test\n[Zeichen]\nStartCross=[\nEndCross=]\n"
                                  "[Regeln]\n; doppelte Kreuze\nC1=[[a]]=a\n; leeres Kreuz\n"
                                  "S4=[a][]b=[]b\nR=[ab]b=[a]b=c\n";

namespace {

// Ends are used in turn, starting over after the last, so the list must not be empty.
std::string WithLineEnds(const std::string& Original, const std::vector<std::string>& Ends) {
  std::string bytes;
  std::size_t line = 0;
  for (const char c : Original) {
    if (c == '\n')
      bytes += Ends[line++ % Ends.size()];
    else
      bytes += c;
  }
  return bytes;
}

std::string Lf(const std::string& Original) {
  return Original;
}

std::string CrLf(const std::string& Original) {
  return WithLineEnds(Original, {"\r\n"});
}

std::string CrAlone(const std::string& Original) {
  return WithLineEnds(Original, {"\r"});
}

// The fifth line starts over with "\r". A blank line whose turn is "\n" would fuse with the "\r"
// before it into a single break; the blank lines of OriginalPuzzle are its fifth and ninth, and
// both get "\r".
std::string Mixed(const std::string& Original) {
  return WithLineEnds(Original, {"\r", "\n", "\r\n", "\r"});
}

std::string Utf8WithMark(const std::string& Original) {
  return "\xEF\xBB\xBF" + Latin1ToUtf8(Original);
}

std::string MarkAndCrAlone(const std::string& Original) {
  return "\xEF\xBB\xBF" + CrAlone(Original);
}

// Latin-1 codes equal the first 256 Unicode code points, so the high byte is always zero: "ü"
// becomes FC 00 in little endian and 00 FC in big endian.
std::string Utf16(const std::string& Original, bool BigEndian) {
  std::string bytes = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : Original) {
    if (BigEndian)
      bytes += '\0';
    bytes += c;
    if (!BigEndian)
      bytes += '\0';
  }
  return bytes;
}

std::string Utf16Le(const std::string& Original) {
  return Utf16(Original, false);
}

std::string Utf16Be(const std::string& Original) {
  return Utf16(Original, true);
}

std::string ZeroByte(const std::string& Original) {
  std::string bytes = Original;
  // Puts the zero at the start of the second line. It is built by count because the literal "\0"
  // would convert to an empty string.
  bytes.insert(bytes.find('\n') + 1, std::string(1, '\0'));
  return bytes;
}

std::string BeyondLatin1(const std::string& Original) {
  // The euro sign is already in UTF-8 and is added after the conversion, which would otherwise
  // encode its three bytes again.
  return Latin1ToUtf8("; \xFC") + "\xE2\x82\xAC\n" + Latin1ToUtf8(Original);
}

} // namespace

const std::vector<TFileVariant>& FileVariants() {
  static const std::vector<TFileVariant> variants = {
      {"Lf", "datei.ini", Lf, "", "datei.ini"},
      {"CrLf", "datei.ini", CrLf, "", "datei.ini"},
      {"CrAlone", "datei.ini", CrAlone, "", "datei.ini"},
      {"Mixed", "datei.ini", Mixed, "", "datei.ini"},
      {"Utf8WithMark", "datei.ini", Utf8WithMark, "", "datei.ini"},
      {"Utf8WithoutMark", "datei.ini", Latin1ToUtf8, "", "datei.ini"},
      {"MarkAndCrAlone", "datei.ini", MarkAndCrAlone, "", "datei.ini"},
      {"Utf16Le", "datei.ini", Utf16Le, "ist in UTF-16 geschrieben", "datei.ini"},
      {"Utf16Be", "datei.ini", Utf16Be, "ist in UTF-16 geschrieben", "datei.ini"},
      {"ZeroByte", "datei.ini", ZeroByte, "enthält Null-Bytes", "datei.ini"},
      {"Utf8BeyondLatin1", "datei.ini", BeyondLatin1,
       "enthält in Zeile 1 das Zeichen \"\xE2\x82\xAC\" (U+20AC)", "datei.ini"},
      {"Utf8Name", "r\xC3\xA4tsel.ini", Lf, "", "r\xC3\xA4tsel.ini"},
      {"Latin1Name", "r\xE4tsel.ini", Lf, "", "r\xC3\xA4tsel.ini"},
      {"Utf8NameRefused", "r\xC3\xA4tsel.ini", ZeroByte, "enthält Null-Bytes", "r\xC3\xA4tsel.ini"},
      {"Latin1NameRefused", "r\xE4tsel.ini", Utf16Le, "ist in UTF-16 geschrieben",
       "r\xC3\xA4tsel.ini"},
  };
  return variants;
}

std::string FileVariantName(const TFileVariant& Variant) {
  return Variant.Name;
}
