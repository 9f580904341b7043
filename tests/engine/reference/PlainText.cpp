/*
 * Stateless string scanning over byte strings: replacing text, cutting one trimmed field off a
 * list, and cutting a space into sub-terms by a running level. SplitFirstField shortens the
 * caller's list, so repeated calls walk through it until it is empty. The other functions leave
 * their input as it is.
 */
#include "tests/engine/reference/PlainText.h"

namespace PlainEngine {

std::string ReplaceAll(const std::string& Text, const std::string& From, const std::string& To) {
  // An empty From would be found at done again and again without done moving on, and the loop
  // would not end.
  if (From.empty())
    return Text;
  std::string result;
  std::size_t done = 0;
  std::size_t found = 0;
  while ((found = Text.find(From, done)) != std::string::npos) {
    result += Text.substr(done, found - done) + To;
    done = found + From.size();
  }
  return result + Text.substr(done);
}

namespace {

bool IsBlank(char C) {
  // Without the cast, codes above 127 would be negative where char is signed and count as blanks.
  return static_cast<unsigned char>(C) <= ' ';
}

std::string WithoutBlanksAtTheEnds(const std::string& Text) {
  std::size_t first = 0;
  while (first < Text.size() && IsBlank(Text[first]))
    ++first;
  std::size_t last = Text.size();
  while (last > first && IsBlank(Text[last - 1]))
    --last;
  return Text.substr(first, last - first);
}

} // namespace

std::string SplitFirstField(std::string& List, const std::string& Separator) {
  const std::size_t at = List.find(Separator);
  // An empty Separator would be found at 0 and take nothing off, so a caller looping until List is
  // empty would hang.
  if (Separator.empty() || at == std::string::npos) {
    const std::string field = WithoutBlanksAtTheEnds(List);
    List.clear();
    return field;
  }
  const std::string field = WithoutBlanksAtTheEnds(List.substr(0, at));
  // The rest keeps its blanks: " a ; b" split at ";" gives "a" and leaves " b".
  List = List.substr(at + Separator.size());
  return field;
}

std::vector<std::string> ReadSubTerms(const std::string& Space, char StartCross, char EndCross,
                                      std::string& Unfinished) {
  std::vector<std::string> subTerms;
  std::size_t chunkStart = 0;
  long level = 0;
  for (std::size_t k = 0; k < Space.size(); ++k) {
    // With one character for both ends the level goes up and down at once: every character is a
    // sub-term of its own.
    if (Space[k] == StartCross)
      ++level;
    // The level may go below 0: "]a[" runs through -1, -1, 0 and is one sub-term, while "a[b]c"
    // gives "a", "[b]" and "c".
    if (Space[k] == EndCross)
      --level;
    if (level == 0) {
      subTerms.push_back(Space.substr(chunkStart, k + 1 - chunkStart));
      chunkStart = k + 1;
    }
  }
  Unfinished = Space.substr(chunkStart);
  return subTerms;
}

} // namespace PlainEngine
