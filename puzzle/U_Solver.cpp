#include "U_Solver.h"

#include "U_PuzzleTerm.h"
#include "U_Text.h"

#include <stdexcept>

namespace {

constexpr char StartCross = '[';
constexpr char EndCross = ']';

// One top-level cross of a term, with the text that stood before it since the previous cross.
struct TUniqueTermInfo {
  std::string Term;
  bool Unique = false;
};

// A letter found directly inside a member cross, with the number of such places and the last
// top-level cross that holds it.
struct TSolutionLetter {
  char Letter = 0;
  int Count = 0;
  std::size_t TermIndex = 0;
};

struct TLetterTally {
  std::vector<TUniqueTermInfo> Terms;
  std::vector<TSolutionLetter> Letters;

  void Count(char Letter) {
    const std::size_t termIndex = Terms.size() - 1;
    std::size_t index = 0;
    while (index < Letters.size() && Letters[index].Letter != Letter) {
      ++index;
    }
    if (index == Letters.size()) {
      Letters.push_back({Letter, 0, termIndex});
    }
    ++Letters[index].Count;
    Letters[index].TermIndex = termIndex;
  }
};

TLetterTally TallyLetters(const std::string& Term) {
  TLetterTally tally;
  int depth = 0;
  std::size_t crossStart = 0;
  for (std::size_t i = 0; i < Term.size(); ++i) {
    const char c = Term[i];
    if (c == StartCross) {
      if (++depth == 1) {
        tally.Terms.emplace_back();
      }
    } else if (c == EndCross) {
      if (--depth == 0) {
        tally.Terms.back().Term = Term.substr(crossStart, i + 1 - crossStart);
        crossStart = i + 1;
      }
    } else if (depth == 2) {
      tally.Count(c);
    }
  }
  return tally;
}

// Terms are Latin-1, messages UTF-8.
[[noreturn]] void ThrowInvalidCharacter(const std::string& Term, std::size_t Index) {
  throw std::runtime_error("Ungültiges Zeichen \"" + Latin1ToUtf8(Term.substr(Index, 1)) +
                           "\" an Position " + std::to_string(Index + 1) +
                           " in: " + Latin1ToUtf8(Term));
}

const std::string FalseTerm;
const std::string TrueTerm = "[]";

} // namespace

std::string ReduceSolutionTerm(const std::string& Term) {
  if (Term.starts_with("[[[") || !Term.starts_with("[[")) {
    return Term;
  }
  TLetterTally tally = TallyLetters(Term);
  for (const TSolutionLetter& letter : tally.Letters) {
    if (letter.Count == 1) {
      tally.Terms[letter.TermIndex].Unique = true;
    }
  }
  std::string unique;
  std::string rest;
  for (const TUniqueTermInfo& info : tally.Terms) {
    (info.Unique ? unique : rest) += info.Term;
  }
  return unique + rest;
}

TNamesByLetter NamesByLetter(const std::vector<TPuzzleAttribute>& Attributes) {
  TNamesByLetter names;
  for (const TPuzzleAttribute& attribute : Attributes) {
    if (!attribute.Letter.empty()) {
      names[static_cast<unsigned char>(attribute.Letter.front())] = attribute.Name;
    }
  }
  return names;
}

void ReadSolutionRows(const std::string& SolutionTerm, const TNamesByLetter& Names,
                      TSolutionRows& Rows) {
  Rows.clear();
  if (SolutionTerm == FalseTerm || SolutionTerm == TrueTerm) {
    Rows.push_back({SolutionTerm == FalseTerm ? "Falsch" : "Wahr"});
    return;
  }
  enum class TState { Outside, InSolution, InMember };
  TState state = TState::Outside;
  for (std::size_t i = 0; i < SolutionTerm.size(); ++i) {
    const char c = SolutionTerm[i];
    switch (state) {
    case TState::Outside:
      if (c != StartCross) {
        ThrowInvalidCharacter(SolutionTerm, i);
      }
      Rows.emplace_back();
      state = TState::InSolution;
      break;
    case TState::InSolution:
      // Letters directly in a solution cross are its false attributes and are not listed.
      if (c == StartCross) {
        state = TState::InMember;
      } else if (c == EndCross) {
        state = TState::Outside;
      }
      break;
    case TState::InMember:
      if (c == StartCross) {
        ThrowInvalidCharacter(SolutionTerm, i);
      }
      if (c == EndCross) {
        state = TState::InSolution;
      } else {
        Rows.back().push_back(Names[static_cast<unsigned char>(c)]);
      }
      break;
    }
  }
}

std::string SolutionCount(const std::string& SolutionTerm, std::size_t RowCount,
                          std::size_t AttributeRows) {
  if (SolutionTerm == FalseTerm) {
    return "0";
  }
  if (SolutionTerm == TrueTerm) {
    return CombinationCount(AttributeRows);
  }
  return std::to_string(RowCount);
}

std::string SolvePuzzle(const TPuzzle& Puzzle, const TSolveEvents& Events,
                        const TTransformOptions& Options) {
  const std::string puzzleTerm = BuildPuzzleTerm(Puzzle);
  if (Events.OnStart) {
    Events.OnStart(puzzleTerm);
  }
  return ReduceSolutionTerm(
      TransformTerm(puzzleTerm, StartCross, EndCross, Events.OnStep, Options));
}
