// C5 the plain way: the sub-terms of a space read one by one, each cross made canonical by a
// recursive call on its inside, kept in a list sorted by insertion; then the list written out,
// each entry without the copies of the shallower entries that follow it.
#include "tests/engine/reference/PlainEngine.h"
#include "tests/engine/reference/PlainText.h"

#include <string>
#include <vector>

namespace PlainEngine {

namespace {

// Byte-wise with the bytes unsigned; a text that is a prefix of the other comes first.
bool TextLess(const std::string& A, const std::string& B) {
  for (std::size_t k = 0; k < A.size() && k < B.size(); ++k) {
    const auto a = static_cast<unsigned char>(A[k]);
    const auto b = static_cast<unsigned char>(B[k]);
    if (a != b)
      return a < b;
  }
  return A.size() < B.size();
}

// Where Chunk of depth Depth belongs: before the first entry that is shallower, or as deep and
// not less than it.
std::size_t InsertionPoint(const std::vector<TTermInfo>& List, const std::string& Chunk,
                           int Depth) {
  std::size_t k = 0;
  while (k < List.size() && List[k].Depth > Depth)
    ++k;
  while (k < List.size() && List[k].Depth == Depth && TextLess(List[k].Term, Chunk))
    ++k;
  return k;
}

// Puts the chunk into the sorted list, or drops it when it repeats an entry; returns the changes.
int Insert(std::vector<TTermInfo>& List, const std::string& Chunk, int Depth) {
  const std::size_t at = InsertionPoint(List, Chunk, Depth);
  if (at < List.size() && List[at].Depth == Depth && List[at].Term == Chunk)
    return 1;
  List.insert(List.begin() + static_cast<std::ptrdiff_t>(at), TTermInfo{Chunk, Depth});
  return at + 1 < List.size() ? 1 : 0;
}

} // namespace

int ApplyC5(std::string& Term, char StartCross, char EndCross, int& MaxDepth,
            int& CountAtMaxDepth) {
  MaxDepth = 0;
  CountAtMaxDepth = 0;
  int changes = 0;
  // Text after the last sub-term whose crosses never close is dropped without counting.
  std::string unfinished;
  std::vector<TTermInfo> list;
  for (std::string chunk : ReadSubTerms(Term, StartCross, EndCross, unfinished)) {
    int depth = 0;
    // One character for both ends opens nothing: every chunk is then a variable.
    if (StartCross != EndCross && chunk.front() == StartCross) {
      std::string inside = chunk.substr(1, chunk.size() - 2);
      int insideDepth = 0;
      int insideCount = 0;
      changes += ApplyC5(inside, StartCross, EndCross, insideDepth, insideCount);
      chunk = StartCross + inside + EndCross;
      depth = insideDepth + 1;
    }
    changes += Insert(list, chunk, depth);
  }
  Term.clear();
  if (list.empty())
    return changes;
  MaxDepth = list.front().Depth;
  for (std::size_t k = 0; k < list.size(); ++k) {
    std::string text = list[k].Term;
    for (std::size_t later = k + 1; later < list.size(); ++later)
      if (list[later].Depth < list[k].Depth)
        text = ReplaceAll(text, list[later].Term, "");
    if (text.size() < list[k].Term.size())
      ++changes;
    Term += text;
    if (list[k].Depth == MaxDepth)
      ++CountAtMaxDepth;
  }
  return changes;
}

} // namespace PlainEngine
