// The structures the rule scans of a transformation share: the cross runs of a term, the space
// index, the memo of clean crosses and the work meter.
#include "engine/RuleScan.h"
#include "engine/TransformErrors.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

TCrossRuns::TCrossRuns(std::string_view Term, TCrosses Crosses) {
  // The loop below reads every character of the term. With the two cross characters in locals
  // the compiler keeps them in registers; read from the parameter, they were loaded from the
  // stack for every character.
  const char opening = Crosses.Start;
  const char closing = Crosses.End;
  const auto isCross = [opening, closing](char C) { return C == opening || C == closing; };
  // A run's code is a leading 1 that marks its length, then one bit per character, 1 where it
  // closes. Longer runs overflow the code, which then goes unused.
  constexpr std::size_t codeCount = std::size_t{2} << CodedRun;
  std::vector<bool> codedRuns(codeCount, false);
  std::unordered_set<std::string_view> runs;
  std::size_t position = 0;
  while (position < Term.size()) {
    if (!isCross(Term[position])) {
      ++position;
      continue;
    }
    const std::size_t start = position;
    std::size_t code = 1;
    for (; position < Term.size() && isCross(Term[position]); ++position) {
      code = (code << 1 | (Term[position] == closing ? 1 : 0)) % codeCount;
    }
    const std::string_view run = Term.substr(start, position - start);
    if (run.size() <= CodedRun) {
      if (!codedRuns[code]) {
        codedRuns[code] = true;
        FRuns.push_back(run);
      }
    } else if (run.size() > LongRun || runs.insert(run).second) {
      // The short runs repeat over and over; a long one is rare and kept without hashing it.
      FRuns.push_back(run);
    }
  }
}

bool TCrossRuns::MayMatch(const TPreparedRule& Rule) const {
  return std::all_of(Rule.Literals.begin(), Rule.Literals.end(), [this](const std::string& Text) {
    return Text.empty() || std::any_of(FRuns.begin(), FRuns.end(), [&Text](std::string_view Run) {
             return Run.find(Text) != std::string::npos;
           });
  });
}

void TWorkMeter::Check() const {
  if (FUsed > FLimit) {
    throw TTransformStopped(TStopReason::Work, WorkLimitText(FLimit));
  }
}

void TSpaceIndex::Clear() {
  FLength = 0;
  std::vector<std::uint16_t>().swap(FNarrow);
  std::unordered_map<std::uint32_t, std::uint32_t>().swap(FFar);
  std::vector<std::uint32_t>().swap(FWide);
}

void TSpaceIndex::Build(std::string_view Text, std::size_t From, TCrosses Crosses,
                        TWorkMeter& Work) {
  if (Text.size() >= MaxLength) {
    throw std::runtime_error(TermLengthText(MaxLength - 1));
  }
  Clear();
  FLength = Text.size() + 1;
  FNarrow.assign(FLength, 0);
  Update(Text, From, Text.size(), Crosses, Work);
}

void TSpaceIndex::Update(std::string_view Text, std::size_t From, std::size_t To, TCrosses Crosses,
                         TWorkMeter& Work) {
  Work.Add(To - From);
  for (std::size_t position = To; position-- > From;) {
    const char c = Text[position];
    if (IsClosing(c, Crosses)) {
      Set(position, position);
    } else if (!IsOpening(c, Crosses)) {
      Set(position, Id(position + 1));
    } else {
      const std::size_t inner = Id(position + 1);
      Set(position, inner < Text.size() ? Id(inner + 1) : inner + 1);
    }
  }
}

void TSpaceIndex::Erase(std::size_t From, std::size_t Count, TWorkMeter& Work) {
  const std::size_t erasedEnd = From + Count;
  Work.AddCopied(FLength - From);
  FLength -= Count;
  if (!FWide.empty()) {
    FWide.erase(FWide.begin() + static_cast<std::ptrdiff_t>(From),
                FWide.begin() + static_cast<std::ptrdiff_t>(erasedEnd));
    for (std::size_t position = From; position < FWide.size(); ++position) {
      FWide[position] -= static_cast<std::uint32_t>(Count);
    }
    return;
  }
  // A narrow entry holds a distance, which stays as it is when its position and its id move up
  // together; a far one holds both by value.
  FNarrow.erase(FNarrow.begin() + static_cast<std::ptrdiff_t>(From),
                FNarrow.begin() + static_cast<std::ptrdiff_t>(erasedEnd));
  if (FFar.empty()) {
    return;
  }
  Work.Add(FFar.size());
  std::unordered_map<std::uint32_t, std::uint32_t> moved;
  for (const auto& [position, id] : FFar) {
    if (position >= erasedEnd) {
      moved.emplace(position - Count, id - Count);
    } else if (position < From) {
      moved.emplace(position, id);
    }
  }
  FFar.swap(moved);
}

void TSpaceIndex::Reassign(std::size_t Position, std::size_t Id) {
  Set(Position, Id);
}

void TSpaceIndex::Set(std::size_t Position, std::size_t Id) {
  if (!FWide.empty()) {
    FWide[Position] = static_cast<std::uint32_t>(Id);
    return;
  }
  const std::size_t distance = Id - Position;
  if (distance < Far) {
    FNarrow[Position] = static_cast<std::uint16_t>(distance);
    return;
  }
  FNarrow[Position] = Far;
  FFar.insert_or_assign(static_cast<std::uint32_t>(Position), static_cast<std::uint32_t>(Id));
  // A far id costs a map entry of several times the two bytes a position saves.
  if (FFar.size() > FLength / 64) {
    Widen();
  }
}

void TSpaceIndex::Widen() {
  std::vector<std::uint32_t> wide(FLength);
  for (std::size_t position = 0; position < FLength; ++position) {
    wide[position] = static_cast<std::uint32_t>(Id(position));
  }
  std::vector<std::uint16_t>().swap(FNarrow);
  std::unordered_map<std::uint32_t, std::uint32_t>().swap(FFar);
  FWide.swap(wide);
}

void TScanMemo::StartCycle() {
  Clean.StartCycle();
  Spaces.Clear();
}
