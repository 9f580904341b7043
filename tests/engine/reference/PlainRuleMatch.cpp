// Rule matching the plain way. At every position of the term where the pattern's prefix stands,
// the pattern is decomposed afresh into its parts and variables, each part's text is found by
// reading the term character by character, the parts are settled pass by pass until every
// variable is bound, and the replacement is built from the bound values. A replacement rebuilds
// the whole term.
#include "tests/engine/reference/PlainEngine.h"
#include "tests/engine/reference/PlainText.h"

#include <string>
#include <vector>

namespace PlainEngine {

namespace {

// One part of the pattern while a match is tried: a run of letters and the run of cross
// characters after it. Letters are the part's letters that are still free, in pattern order, and
// VariableIndex gives each one's variable; Matched is the part's text in the term, later what is
// left of it once bound letters took theirs.
struct TPatternPart {
  std::string Letters, Follow, Matched;
  std::vector<int> VariableIndex;
};

// One distinct letter of the pattern while a match is tried, with the part number of each of its
// occurrences.
struct TVariable {
  char Name = 0;
  bool Bound = false;
  std::string Value;
  std::vector<int> Occurrences;
};

// One top-level sub-term of a value being subtracted.
struct TTermRestInfo {
  std::string Term;
  bool Found = false;
};

// One attempt at one position: the pattern decomposed, all variables free.
struct TAttempt {
  std::vector<TPatternPart> Parts;
  std::vector<TVariable> Variables;
};

class TRuleMatch {
public:
  TRuleMatch(char StartCross, char EndCross) : FStartCross(StartCross), FEndCross(EndCross) {}

  bool IsCross(char C) const { return C == FStartCross || C == FEndCross; }

  // The leading run of cross characters.
  std::string Prefix(const std::string& Pattern) const {
    std::size_t end = 0;
    while (end < Pattern.size() && IsCross(Pattern[end]))
      ++end;
    return Pattern.substr(0, end);
  }

  // The sub-terms of a text as C5 reads a space. A cross that never closes stays one last
  // sub-term, so that a rest built from them loses no text.
  std::vector<std::string> SubTerms(const std::string& Text) const {
    std::string unfinished;
    std::vector<std::string> subTerms = ReadSubTerms(Text, FStartCross, FEndCross, unfinished);
    if (!unfinished.empty())
      subTerms.push_back(unfinished);
    return subTerms;
  }

  // The pattern after its prefix, decomposed into parts and variables, all variables free.
  TAttempt Decompose(const std::string& Pattern) const {
    TAttempt attempt;
    std::size_t k = Prefix(Pattern).size();
    while (k < Pattern.size()) {
      TPatternPart part;
      for (; k < Pattern.size() && !IsCross(Pattern[k]); ++k)
        part.Letters += Pattern[k];
      for (; k < Pattern.size() && IsCross(Pattern[k]); ++k)
        part.Follow += Pattern[k];
      const int partNumber = static_cast<int>(attempt.Parts.size());
      for (const char letter : part.Letters) {
        int index = VariableNamed(attempt.Variables, letter);
        if (index < 0) {
          attempt.Variables.push_back(TVariable{letter, false, "", {}});
          index = static_cast<int>(attempt.Variables.size()) - 1;
        }
        attempt.Variables[static_cast<std::size_t>(index)].Occurrences.push_back(partNumber);
        part.VariableIndex.push_back(index);
      }
      attempt.Parts.push_back(part);
    }
    return attempt;
  }

  // Tries the pattern, decomposed into Attempt, at Position of Term, just after its prefix; on
  // success End is where the match ends and Built the replacement with the values filled in.
  bool TryAt(const std::string& Term, std::size_t Position, TAttempt Attempt,
             const std::string& Replacement, std::size_t& End, std::string& Built) const {
    return FindPartTexts(Term, Position, Attempt, End) && Settle(Attempt) &&
           BuildReplacement(Replacement, Attempt, Built);
  }

private:
  static int VariableNamed(const std::vector<TVariable>& Variables, char Name) {
    for (std::size_t k = 0; k < Variables.size(); ++k)
      if (Variables[k].Name == Name)
        return static_cast<int>(k);
    return -1;
  }

  // Each part's text runs from its start over whole sub-terms of its space up to its follow
  // text, or, with an empty follow text, to the end of that space.
  bool FindPartTexts(const std::string& Term, std::size_t Start, TAttempt& Attempt,
                     std::size_t& End) const {
    for (TPatternPart& part : Attempt.Parts) {
      std::size_t position = Start;
      long level = 0;
      bool followFound = false;
      while (position < Term.size()) {
        if (level == 0 && !part.Follow.empty() &&
            Term.compare(position, part.Follow.size(), part.Follow) == 0) {
          followFound = true;
          break;
        }
        const char c = Term[position];
        if (c == FStartCross)
          ++level;
        if (c == FEndCross && --level < 0)
          break;
        ++position;
      }
      if (!followFound && !part.Follow.empty())
        return false;
      part.Matched = Term.substr(Start, position - Start);
      Start = position + part.Follow.size();
    }
    End = Start;
    return true;
  }

  // Passes over the open parts until each is settled; where a pass settles none, the free
  // variables that occur more than once are bound to what their parts have in common. When there
  // is none of those either, the passes would repeat for ever: the match fails.
  bool Settle(TAttempt& Attempt) const {
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < Attempt.Parts.size(); ++k)
      open.push_back(k);
    while (!open.empty()) {
      std::vector<std::size_t> stillOpen;
      for (const std::size_t k : open) {
        bool settled = false;
        if (!SettlePart(Attempt, Attempt.Parts[k], settled))
          return false;
        if (!settled)
          stillOpen.push_back(k);
      }
      const bool settledNone = stillOpen.size() == open.size();
      open = stillOpen;
      if (!open.empty() && settledNone && !BindSharedVariables(Attempt))
        return false;
    }
    return true;
  }

  bool SettlePart(TAttempt& Attempt, TPatternPart& Part, bool& Settled) const {
    if (Part.Letters.size() >= 2) {
      std::string remainder = Part.Matched;
      std::string freeLetters;
      std::vector<int> freeIndices;
      for (std::size_t l = 0; l < Part.Letters.size(); ++l) {
        const TVariable& variable =
            Attempt.Variables[static_cast<std::size_t>(Part.VariableIndex[l])];
        if (!variable.Bound) {
          freeLetters += Part.Letters[l];
          freeIndices.push_back(Part.VariableIndex[l]);
          continue;
        }
        bool allFound = false;
        std::string rest;
        SubtractTerms(variable.Value, remainder, allFound, rest);
        if (!allFound)
          return false;
        remainder = rest;
      }
      Part.Matched = remainder;
      Part.Letters = freeLetters;
      Part.VariableIndex = freeIndices;
      if (Part.Letters.empty() && !remainder.empty())
        return false;
    }
    if (Part.Letters.size() == 1) {
      Settled = true;
      return BindVariable(Attempt.Variables, Part.Letters[0], Part.Matched);
    }
    Settled = Part.Letters.empty();
    return true;
  }

  bool BindSharedVariables(TAttempt& Attempt) const {
    bool boundAny = false;
    for (TVariable& variable : Attempt.Variables) {
      if (variable.Bound || variable.Occurrences.size() < 2)
        continue;
      std::string value = Attempt.Parts[static_cast<std::size_t>(variable.Occurrences[0])].Matched;
      for (std::size_t k = 1; k < variable.Occurrences.size(); ++k)
        value = IntersectTerms(
            value, Attempt.Parts[static_cast<std::size_t>(variable.Occurrences[k])].Matched);
      variable.Value = value;
      variable.Bound = true;
      boundAny = true;
    }
    return boundAny;
  }

  // Text without its top-level sub-terms that equal one of Value's; AllFound tells whether every
  // sub-term of Value was among them.
  void SubtractTerms(const std::string& Value, const std::string& Text, bool& AllFound,
                     std::string& Rest) const {
    std::vector<TTermRestInfo> valueTerms;
    for (const std::string& subTerm : SubTerms(Value))
      valueTerms.push_back(TTermRestInfo{subTerm, false});
    Rest.clear();
    for (const std::string& subTerm : SubTerms(Text)) {
      bool inValue = false;
      for (TTermRestInfo& valueTerm : valueTerms) {
        if (valueTerm.Term == subTerm) {
          valueTerm.Found = true;
          inValue = true;
          break;
        }
      }
      if (!inValue)
        Rest += subTerm;
    }
    AllFound = true;
    for (const TTermRestInfo& valueTerm : valueTerms)
      AllFound = AllFound && valueTerm.Found;
  }

  // The top-level sub-terms of B, in B's order and with B's repeats, that equal one of A's.
  std::string IntersectTerms(const std::string& A, const std::string& B) const {
    const std::vector<std::string> termsOfA = SubTerms(A);
    std::string common;
    for (const std::string& subTerm : SubTerms(B))
      for (const std::string& termOfA : termsOfA)
        if (termOfA == subTerm) {
          common += subTerm;
          break;
        }
    return common;
  }

  static bool BindVariable(std::vector<TVariable>& Variables, char Letter,
                           const std::string& Text) {
    const int index = VariableNamed(Variables, Letter);
    if (index < 0)
      return false;
    // A free variable takes the text; a bound one must already hold it.
    TVariable& variable = Variables[static_cast<std::size_t>(index)];
    if (!variable.Bound) {
      variable.Value = Text;
      variable.Bound = true;
    }
    return variable.Value == Text;
  }

  // Cross characters copied, every other character replaced by its variable's value; a letter
  // that names no variable of the pattern fails the match.
  bool BuildReplacement(const std::string& Replacement, const TAttempt& Attempt,
                        std::string& Built) const {
    Built.clear();
    for (const char c : Replacement) {
      if (IsCross(c)) {
        Built += c;
        continue;
      }
      const int index = VariableNamed(Attempt.Variables, c);
      if (index < 0)
        return false;
      Built += Attempt.Variables[static_cast<std::size_t>(index)].Value;
    }
    return true;
  }

  char FStartCross;
  char FEndCross;
};

// Text in the engine's cross characters instead of the rule set's.
std::string Translated(std::string Text, const TPatterns& Patterns, char StartCross,
                       char EndCross) {
  if (Patterns.StartCross != StartCross)
    Text = ReplaceAll(Text, std::string(1, Patterns.StartCross), std::string(1, StartCross));
  if (Patterns.EndCross != EndCross)
    Text = ReplaceAll(Text, std::string(1, Patterns.EndCross), std::string(1, EndCross));
  return Text;
}

} // namespace

int ApplyRule(std::string& Term, char StartCross, char EndCross, const std::string& RuleName,
              const TPatterns& Patterns, const TLimits& Limits) {
  const TPattern* rule = nullptr;
  for (const TPattern& candidate : Patterns.Rules)
    if (rule == nullptr && candidate.Name == RuleName)
      rule = &candidate;
  if (rule == nullptr)
    return 0;
  const std::string pattern = Translated(rule->Pattern, Patterns, StartCross, EndCross);
  const std::string replacement = Translated(rule->Replacement, Patterns, StartCross, EndCross);
  const TRuleMatch match(StartCross, EndCross);
  const std::string prefix = match.Prefix(pattern);
  // Every attempt starts from this decomposition afresh.
  const TAttempt decomposed = match.Decompose(pattern);
  int count = 0;
  std::size_t i = 0;
  while (i < Term.size()) {
    std::size_t end = 0;
    std::string built;
    if (Term.compare(i, prefix.size(), prefix) != 0 ||
        !match.TryAt(Term, i + prefix.size(), decomposed, replacement, end, built) ||
        Term.compare(i, end - i, built) == 0) {
      ++i;
      continue;
    }
    if (count >= Limits.MaxReplacementsPerRule)
      throw TStopped(TStopReason::Replacements, RuleName);
    if (Term.size() - (end - i) + built.size() > Limits.MaxTermLength)
      throw TStopped(TStopReason::TermLength, "");
    Term = Term.substr(0, i) + built + Term.substr(end);
    ++count;
    // A growing rule would match its own result again and again.
    if (pattern.size() < replacement.size())
      return count;
  }
  return count;
}

} // namespace PlainEngine
