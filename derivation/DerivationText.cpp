/*
 * Writes a derivation as lines of label and term and reads such lines back. Reading splits the raw
 * text at LF and TAB first and undoes the escapes in each column afterwards, so an escaped TAB or
 * line break is never mistaken for a separator. A malformed line ends the whole reading with an
 * exception.
 */
#include "derivation/DerivationText.h"

#include "config/U_Text.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::string LineError(long Line, const std::string& Why) {
  return "Zeile " + std::to_string(Line) + ": " + Why;
}

std::string UnescapedField(const std::string& Field, long Line) {
  std::string text;
  for (std::size_t k = 0; k < Field.size(); ++k) {
    if (Field[k] != '\\') {
      text += Field[k];
      continue;
    }
    // A backslash ending the field gives '\0' here, which reaches the default case and throws.
    const char escaped = k + 1 < Field.size() ? Field[++k] : '\0';
    switch (escaped) {
    case 't':
      text += '\t';
      break;
    case 'r':
      text += '\r';
      break;
    case 'n':
      text += '\n';
      break;
    case '\\':
      text += '\\';
      break;
    default:
      throw std::runtime_error(
          LineError(Line, "\"\\\" steht vor keinem von \"t\", \"r\", \"n\" und \"\\\""));
    }
  }
  return text;
}

} // namespace

std::string DerivationFileText(const TDerivation& Derivation) {
  std::string text;
  for (const TDerivationStep& step : Derivation) {
    text += EscapedField(step.Label) + '\t' + EscapedField(step.Term) + '\n';
  }
  return text;
}

TWrittenDerivation ReadDerivationText(const std::string& Text) {
  TWrittenDerivation written;
  long line = 0;
  for (std::size_t start = 0; start < Text.size();) {
    ++line;
    std::size_t end = Text.find('\n', start);
    if (end == std::string::npos) {
      end = Text.size();
    }
    std::string content = Text.substr(start, end - start);
    // After a last line without LF this is Text.size() + 1, which ends the loop.
    start = end + 1;
    if (content.ends_with('\r')) {
      content.pop_back();
    }
    if (content.empty()) {
      continue;
    }
    const std::size_t tab = content.find('\t');
    if (tab == std::string::npos) {
      throw std::runtime_error(
          LineError(line, "erwartet wird eine Bezeichnung, ein Tabulator und ein Term"));
    }
    // Without a second TAB this is npos, and substr cuts the huge length to the rest of the line.
    // With "C5", TAB, "ab", TAB, "3", tab is 2 and termEnd 5, so the term has length 2.
    const std::size_t termEnd = content.find('\t', tab + 1);
    written.Steps.push_back(
        {UnescapedField(content.substr(0, tab), line),
         UnescapedField(content.substr(tab + 1, termEnd - std::min(termEnd, tab + 1)), line)});
    written.Lines.push_back(line);
  }
  return written;
}
