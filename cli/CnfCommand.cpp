// kreuzform-cli cnf: the puzzle's checked conditions as DIMACS CNF, so that a solve can be checked
// with any SAT solver.
//
// The CNF is made from the puzzle term itself, not from the templates, so that it says exactly
// what the solver transforms. Read as logic, side by side is "or" and a cross is "not". A space
// that has to hold becomes one clause of its sub-terms; a cross that has to hold makes every
// sub-term of its space false. Where a cross stands inside a clause, it gets an auxiliary variable
// that is defined to be equivalent to it (the defining clauses go both ways), so every assignment
// of the attributes extends to exactly one model: a SAT solver that lists all models lists each
// solution once.
#include "cli/CliCommands.h"
#include "cli/PuzzleArgument.h"

#include "config/U_Text.h"
#include "puzzle/U_PuzzleTerm.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr TCrosses Crosses{};

// The puzzle term as a tree: a sub-term is a letter or a cross around a space.
struct TCrossNode {
  char Letter = 0;
  bool IsCross = false;
  std::vector<TCrossNode> Inside;
};
using TCrossSpace = std::vector<TCrossNode>;

// A template may bring cross characters of its own, so the term need not be balanced; the solver
// would silently drop what does not fit, a CNF must not guess.
[[noreturn]] void ThrowUnbalanced(const std::string& Term) {
  throw std::runtime_error("Der Rätselterm ist nicht ausgewogen: " + Latin1ToUtf8(Term));
}

TCrossSpace ReadSpace(const std::string& Term, std::size_t& Position) {
  TCrossSpace space;
  while (Position < Term.size() && Term[Position] != Crosses.End) {
    TCrossNode node;
    if (Term[Position] == Crosses.Start) {
      ++Position;
      node.IsCross = true;
      node.Inside = ReadSpace(Term, Position);
      if (Position == Term.size()) {
        ThrowUnbalanced(Term);
      }
    } else {
      node.Letter = Term[Position];
    }
    ++Position;
    space.push_back(std::move(node));
  }
  return space;
}

TCrossSpace ReadTerm(const std::string& Term) {
  std::size_t position = 0;
  TCrossSpace space = ReadSpace(Term, position);
  if (position != Term.size()) {
    ThrowUnbalanced(Term);
  }
  return space;
}

// The value of a sub-term that does not depend on any letter: "[]" is true, and what holds it or
// lacks every other sub-term follows from it.
std::optional<bool> ConstantOfSpace(const TCrossSpace& Space);

std::optional<bool> ConstantOfNode(const TCrossNode& Node) {
  if (!Node.IsCross) {
    return std::nullopt;
  }
  const std::optional<bool> inside = ConstantOfSpace(Node.Inside);
  return inside ? std::optional<bool>(!*inside) : std::nullopt;
}

std::optional<bool> ConstantOfSpace(const TCrossSpace& Space) {
  bool allFalse = true;
  for (const TCrossNode& node : Space) {
    const std::optional<bool> value = ConstantOfNode(node);
    if (value == true) {
      return true;
    }
    allFalse = allFalse && value == false;
  }
  return allFalse ? std::optional<bool>(false) : std::nullopt;
}

using TClause = std::vector<int>;

// One DIMACS variable per attribute row, then one per term character that names no attribute,
// then the auxiliary variables of the crosses.
class TCnfBuilder {
public:
  TCnfBuilder(const TPuzzle& Puzzle, const TCrossSpace& Term) : FPuzzle(Puzzle) {
    for (std::size_t row = 0; row < Puzzle.Attributes.size(); ++row) {
      const std::string& letter = Puzzle.Attributes[row].Letter;
      // A later row with the same letter is the one the solution table names, so it is the one
      // the letter stands for here too.
      if (letter.size() == 1) {
        FVariableOfLetter[static_cast<unsigned char>(letter[0])] = static_cast<int>(row) + 1;
      }
    }
    FVariableCount = static_cast<int>(Puzzle.Attributes.size());
    NumberLetters(Term);
    FAuxiliaryStart = FVariableCount + 1;
    AssertSpace(Term);
  }

  void Write(std::ostream& Out) const {
    for (std::size_t row = 0; row < FPuzzle.Attributes.size(); ++row) {
      const TPuzzleAttribute& attribute = FPuzzle.Attributes[row];
      Out << "c " << row + 1 << ' ' << Latin1ToUtf8(attribute.Letter)
          << (attribute.Name.empty() ? "" : " ") << Latin1ToUtf8(attribute.Name) << '\n';
    }
    for (const auto& [character, variable] : FOtherCharacters) {
      Out << "c " << variable << " \"" << Latin1ToUtf8(std::string(1, character))
          << "\" (kein Merkmal)\n";
    }
    if (FAuxiliaryStart <= FVariableCount) {
      Out << "c Hilfsvariablen " << FAuxiliaryStart << " bis " << FVariableCount
          << ", je einem Kreuz gleichwertig\n";
    }
    Out << "p cnf " << FVariableCount << ' ' << FClauses.size() << '\n';
    for (const TClause& clause : FClauses) {
      for (int literal : clause) {
        Out << literal << ' ';
      }
      Out << "0\n";
    }
  }

private:
  const TPuzzle& FPuzzle;
  int FVariableOfLetter[256] = {};
  std::vector<std::pair<char, int>> FOtherCharacters;
  int FVariableCount = 0;
  int FAuxiliaryStart = 1;
  std::vector<TClause> FClauses;
  // One auxiliary variable per distinct disjunction, so repeated crosses share it.
  std::map<TClause, int> FAuxiliaryOf;

  // Every character of the term that names no attribute is a variable of its own, numbered
  // before the auxiliary variables.
  void NumberLetters(const TCrossSpace& Space) {
    for (const TCrossNode& node : Space) {
      if (node.IsCross) {
        NumberLetters(node.Inside);
      } else if (FVariableOfLetter[static_cast<unsigned char>(node.Letter)] == 0) {
        FVariableOfLetter[static_cast<unsigned char>(node.Letter)] = ++FVariableCount;
        FOtherCharacters.emplace_back(node.Letter, FVariableCount);
      }
    }
  }

  // Makes Space true.
  void AssertSpace(const TCrossSpace& Space) {
    if (ConstantOfSpace(Space) == true) {
      return;
    }
    std::vector<const TCrossNode*> open;
    for (const TCrossNode& node : Space) {
      if (ConstantOfNode(node) != false) {
        open.push_back(&node);
      }
    }
    if (open.size() == 1) {
      AssertNode(*open.front(), true);
      return;
    }
    TClause clause;
    for (const TCrossNode* node : open) {
      clause.push_back(LiteralOf(*node));
    }
    FClauses.push_back(clause);
  }

  // Makes Node (not constant) true, or false when Value is false.
  void AssertNode(const TCrossNode& Node, bool Value) {
    if (!Node.IsCross) {
      const int variable = FVariableOfLetter[static_cast<unsigned char>(Node.Letter)];
      FClauses.push_back({Value ? variable : -variable});
    } else if (Value) {
      for (const TCrossNode& inside : Node.Inside) {
        if (ConstantOfNode(inside) != false) {
          AssertNode(inside, false);
        }
      }
    } else {
      AssertSpace(Node.Inside);
    }
  }

  // A literal equivalent to Node, which is not constant.
  int LiteralOf(const TCrossNode& Node) {
    if (!Node.IsCross) {
      return FVariableOfLetter[static_cast<unsigned char>(Node.Letter)];
    }
    TClause disjunction;
    for (const TCrossNode& inside : Node.Inside) {
      if (ConstantOfNode(inside) != false) {
        disjunction.push_back(LiteralOf(inside));
      }
    }
    return -(disjunction.size() == 1 ? disjunction.front() : AuxiliaryFor(disjunction));
  }

  // A variable equivalent to the disjunction of Literals.
  int AuxiliaryFor(TClause Literals) {
    std::sort(Literals.begin(), Literals.end());
    Literals.erase(std::unique(Literals.begin(), Literals.end()), Literals.end());
    const auto known = FAuxiliaryOf.find(Literals);
    if (known != FAuxiliaryOf.end()) {
      return known->second;
    }
    const int auxiliary = ++FVariableCount;
    FAuxiliaryOf.emplace(Literals, auxiliary);
    TClause implied = {-auxiliary};
    for (int literal : Literals) {
      implied.push_back(literal);
      FClauses.push_back({auxiliary, -literal});
    }
    FClauses.push_back(implied);
    return auxiliary;
  }
};

void RunCnf(const std::vector<std::string>& Arguments) {
  const TOptions options(Arguments, {}, {});
  if (options.Operands().size() != 1) {
    throw TUsageError("Genau eine Rätseldatei angeben");
  }
  const TPuzzle puzzle = LoadPuzzleArgument(options.Operands().front());
  const TCrossSpace term = ReadTerm(BuildPuzzleTerm(puzzle));
  TCnfBuilder(puzzle, term).Write(std::cout);
}

} // namespace

const TCliCommand CnfCommand = {
    "cnf", "die Bedingungen einer Rätseldatei als DIMACS-CNF ausgeben",
    "Aufruf: kreuzform-cli cnf RÄTSEL.ini",
    "Schreibt die Bedingungen der Rätseldatei (jede angehakt) als Klauseln im DIMACS-Format,\n"
    "mit dem jeder SAT-Löser eine Lösung nachprüfen kann. Variable 1 bis n sind die Merkmale\n"
    "in ihrer Reihenfolge, die Kommentarzeilen \"c\" nennen Buchstabe und Name. Dahinter\n"
    "folgen Hilfsvariablen, je einem Kreuz des Rätselterms gleichwertig: jede Belegung der\n"
    "Merkmale, die alle Bedingungen erfüllt, gehört zu genau einem Modell.\n",
    RunCnf};
