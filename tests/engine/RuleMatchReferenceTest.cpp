// ApplyRule against a plain, slow rewriting that follows the matching rules step by step: every
// part text found by reading character by character, the term rebuilt after each replacement.
// Random terms (balanced or not) and random rules must come out the same.
#include "engine/RuleMatch.h"
#include "engine/SubTerms.h"
#include "engine/U_Term.h"
#include "tests/engine/RandomRuleText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr char Open = '[';
constexpr char Close = ']';
constexpr TCrosses Crosses{Open, Close};
constexpr int ReplacementLimit = 40;
constexpr std::size_t LengthLimit = 5000;

bool IsCross(char C) {
  return C == Open || C == Close;
}

struct TPlainAttempt {
  std::vector<TPatternPart> Parts;
  std::vector<TVariable> Variables;
};

TPlainAttempt Decompose(const std::string& Pattern, std::size_t PrefixLength) {
  TPlainAttempt attempt;
  std::size_t k = PrefixLength;
  while (k < Pattern.size()) {
    TPatternPart part;
    while (k < Pattern.size() && !IsCross(Pattern[k])) {
      part.Letters += Pattern[k++];
    }
    while (k < Pattern.size() && IsCross(Pattern[k])) {
      part.Follow += Pattern[k++];
    }
    for (const char letter : part.Letters) {
      int index = 0;
      while (index < static_cast<int>(attempt.Variables.size()) &&
             attempt.Variables[index].Name != letter) {
        ++index;
      }
      if (index == static_cast<int>(attempt.Variables.size())) {
        attempt.Variables.push_back({letter, "", false, {}});
      }
      attempt.Variables[index].Occurrences.push_back(static_cast<int>(attempt.Parts.size()));
      part.VariableIndex.push_back(index);
    }
    attempt.Parts.push_back(part);
  }
  return attempt;
}

bool FindPartTexts(const std::string& Term, std::size_t Start, TPlainAttempt& Attempt,
                   std::size_t& MatchEnd) {
  for (TPatternPart& part : Attempt.Parts) {
    int level = 0;
    std::size_t position = Start;
    bool found = false;
    while (position < Term.size()) {
      if (level == 0 && !part.Follow.empty() &&
          Term.compare(position, part.Follow.size(), part.Follow) == 0) {
        found = true;
        break;
      }
      if (Term[position] == Open) {
        ++level;
      } else if (Term[position] == Close && --level < 0) {
        break;
      }
      ++position;
    }
    if (!found && !part.Follow.empty()) {
      return false;
    }
    part.Matched = Term.substr(Start, position - Start);
    Start = position + part.Follow.size();
  }
  MatchEnd = Start;
  return true;
}

bool Settle(TPlainAttempt& Attempt) {
  std::vector<bool> open(Attempt.Parts.size(), true);
  for (;;) {
    bool anyOpen = false;
    bool settledAny = false;
    for (std::size_t k = 0; k < Attempt.Parts.size(); ++k) {
      if (!open[k]) {
        continue;
      }
      TPatternPart& part = Attempt.Parts[k];
      if (part.Letters.size() >= 2) {
        std::string remainder = part.Matched;
        std::string letters;
        std::vector<int> indices;
        for (std::size_t l = 0; l < part.Letters.size(); ++l) {
          const TVariable& variable = Attempt.Variables[part.VariableIndex[l]];
          if (!variable.Bound) {
            letters += part.Letters[l];
            indices.push_back(part.VariableIndex[l]);
            continue;
          }
          bool allFound = false;
          std::string rest;
          SubtractTerms(variable.Value, remainder, Crosses, allFound, rest);
          if (!allFound) {
            return false;
          }
          remainder = rest;
        }
        part.Matched = remainder;
        part.Letters = letters;
        part.VariableIndex = indices;
        if (letters.empty() && !remainder.empty()) {
          return false;
        }
      }
      if (part.Letters.size() == 1) {
        if (!BindVariable(Attempt.Variables, part.Letters[0], part.Matched)) {
          return false;
        }
        open[k] = false;
        settledAny = true;
      } else if (part.Letters.empty()) {
        open[k] = false;
        settledAny = true;
      } else {
        anyOpen = true;
      }
    }
    if (!anyOpen) {
      return true;
    }
    if (settledAny) {
      continue;
    }
    bool boundAny = false;
    for (TVariable& variable : Attempt.Variables) {
      if (variable.Bound || variable.Occurrences.size() < 2) {
        continue;
      }
      std::string value = Attempt.Parts[variable.Occurrences[0]].Matched;
      for (std::size_t o = 1; o < variable.Occurrences.size(); ++o) {
        value = IntersectTerms(value, Attempt.Parts[variable.Occurrences[o]].Matched, Crosses);
      }
      variable.Value = value;
      variable.Bound = true;
      boundAny = true;
    }
    if (!boundAny) {
      return false;
    }
  }
}

// The count of replacements, or -1 when a limit was reached.
int PlainApplyRule(std::string& Term, const TPattern& Rule, int MaxReplacements = ReplacementLimit,
                   std::size_t MaxLength = LengthLimit) {
  std::size_t prefixLength = 0;
  while (prefixLength < Rule.Pattern.size() && IsCross(Rule.Pattern[prefixLength])) {
    ++prefixLength;
  }
  const std::string prefix = Rule.Pattern.substr(0, prefixLength);
  int count = 0;
  std::size_t i = 0;
  while (i < Term.size()) {
    if (Term.compare(i, prefix.size(), prefix) != 0) {
      ++i;
      continue;
    }
    TPlainAttempt attempt = Decompose(Rule.Pattern, prefixLength);
    std::size_t matchEnd = 0;
    if (!FindPartTexts(Term, i + prefixLength, attempt, matchEnd) || !Settle(attempt)) {
      ++i;
      continue;
    }
    std::string built;
    for (const char c : Rule.Replacement) {
      if (IsCross(c)) {
        built += c;
        continue;
      }
      bool known = false;
      for (const TVariable& variable : attempt.Variables) {
        if (variable.Name == c) {
          built += variable.Value;
          known = true;
        }
      }
      if (!known) {
        return count;
      }
    }
    if (built == Term.substr(i, matchEnd - i)) {
      ++i;
      continue;
    }
    if (count == MaxReplacements || Term.size() - (matchEnd - i) + built.size() > MaxLength) {
      return -1;
    }
    Term = Term.substr(0, i) + built + Term.substr(matchEnd);
    ++count;
    if (Rule.Pattern.size() < Rule.Replacement.size()) {
      return count;
    }
  }
  return count;
}

const std::vector<TPattern> FixedRules = {
    {"C1", "[[a]]", "a"},
    {"J2", "[[ar][br]]", "[[a][b]]r"},
    {"C2", "[ab]b", "[a]b"},
    {"C4", "[[a]b]a", "a"},
    {"K", "[a[]b]", ""},
    {"A", "a[]b", "[]"},
    {"S", "[[a]b]", "[[b]a]"},
    {"X", "[[[a]b]c]", "[ac][[b]c]"},
    {"L", "a[]", "[]"},
    {"C8", "[[a][br][cr]]", "[[a][b][c]][[a][r]]"},
    // Letters written more than once in one space, also around a cross of their own.
    {"D", "[aab]b", "[a]b"},
    {"M", "[aa[a]ba]", "[a]b"},
    // Rules that leave their values where they stand, with one, two and three runs of cross
    // characters around them shortened.
    {"C1b", "[[a]]b]", "ab]"},
    {"P", "[[a][b]]", "[a][b]"},
    {"Q", "[[a]b]c", "[a]bc"}};

TEST(ApplyRuleReference, AgreesWithThePlainRewriting) {
  TRandomText random(2024);
  TTransformOptions options;
  options.Limits.MaxReplacementsPerRule = ReplacementLimit;
  options.Limits.MaxTermLength = LengthLimit;
  for (int round = 0; round < 20000; ++round) {
    TPattern rule;
    if (round % 2 == 0) {
      rule = FixedRules[static_cast<std::size_t>(round / 2) % FixedRules.size()];
    } else {
      rule.Name = "R";
      rule.Pattern = random.Pattern();
      rule.Replacement = random.Replacement(rule.Pattern);
    }
    std::string term;
    const int pieces = 1 + random.Pick(6);
    for (int p = 0; p < pieces; ++p) {
      term += random.Term(4);
    }
    term = random.MaybeUnbalanced(term);

    std::string expected = term;
    const int expectedCount = PlainApplyRule(expected, rule);
    std::string actual = term;
    TPatterns patterns;
    patterns.Rules = {rule};
    int actualCount = -1;
    try {
      actualCount = ApplyRule(actual, Crosses, rule.Name, patterns, options);
    } catch (const std::runtime_error&) {
      actualCount = -1;
    }
    ASSERT_EQ(actualCount, expectedCount)
        << rule.Pattern << " = " << rule.Replacement << " on " << term;
    if (expectedCount >= 0) {
      ASSERT_EQ(actual, expected) << rule.Pattern << " = " << rule.Replacement << " on " << term;
    }
  }
}

// The scan knows for every position how far its space runs. Distances beyond 16 bits are kept
// apart: a few of them (in a cross a little longer than that) by position, many of them (in a
// cross several times as long) by a wider index.
TEST(ApplyRuleReference, AgreesWhereSpacesRunFurtherThanSixteenBits) {
  constexpr int ManyReplacements = 100000;
  constexpr std::size_t LongTerm = 1000000;
  TRandomText random(16);
  TTransformOptions options;
  options.Limits.MaxReplacementsPerRule = ManyReplacements;
  options.Limits.MaxTermLength = LongTerm;
  for (const std::size_t insideLength : {std::size_t{66000}, std::size_t{200000}}) {
    // Rules whose matches stay small, so the plain rewriting's copy per replacement stays cheap.
    for (const TPattern& rule : {FixedRules[0], FixedRules[1], FixedRules[4]}) {
      std::string inside;
      while (inside.size() < insideLength) {
        inside += random.Term(3);
      }
      const std::string term = "[" + inside + "]" + random.Term(3);
      std::string expected = term;
      const int expectedCount = PlainApplyRule(expected, rule, ManyReplacements, LongTerm);
      std::string actual = term;
      TPatterns patterns;
      patterns.Rules = {rule};
      ASSERT_EQ(ApplyRule(actual, Crosses, rule.Name, patterns, options), expectedCount)
          << rule.Pattern << " = " << rule.Replacement << " inside " << insideLength;
      ASSERT_GT(expectedCount, 0) << rule.Pattern;
      ASSERT_EQ(actual, expected) << rule.Pattern << " = " << rule.Replacement;
    }
  }
}

// A rule that leaves its values where they stand rewrites a match in place, moving up only what
// follows the cross characters it takes out, and keeps the space index true for what it reads next.
// In a chain of nested crosses every match holds nearly the whole term and ends near its end.
TEST(ApplyRuleReference, AgreesWhereMatchesAreRewrittenInPlace) {
  const TPattern doubleCross = FixedRules[0];
  const TPattern doubleCrossInSpace = {"C1b", "[[a]]b]", "ab]"};
  const auto chain = [](std::size_t Depth) {
    return std::string(Depth, Open) + std::string(Depth, Close);
  };
  struct TCase {
    TPattern Rule;
    std::string Term;
  };
  const std::vector<TCase> cases = {
      {doubleCross, chain(1001)},
      {doubleCrossInSpace, chain(1000)},
      {doubleCrossInSpace, "x[[[y]z]]" + chain(600) + "w]"},
      {{"P", "[[a][b]]", "[a][b]"}, "[[" + chain(500) + "][" + chain(500) + "]]"},
      {{"Q", "[[a]b]c", "[a]bc"}, "[[" + chain(400) + "]" + chain(300) + "]" + chain(200)},
      // Ids beyond 16 bits kept by position, inside the value and after the match, which the
      // second match reads where its last part runs to the end of the term.
      {{"Q", "[[a]b]c", "[a]bc"},
       "[[[" + std::string(66000, 'y') + "]]]" + std::string(66000, 'z')},
      // So many of them that all ids take 32 bits; the second match steps over the cross that
      // moved up after the first.
      {doubleCrossInSpace, "[[[[[[" + std::string(70000, 'y') + "]]]][w]]"},
  };
  TTransformOptions options;
  options.Limits.MaxReplacementsPerRule = 100000;
  options.Limits.MaxTermLength = 1000000;
  for (const TCase& test : cases) {
    std::string expected = test.Term;
    const int expectedCount = PlainApplyRule(expected, test.Rule, 100000, 1000000);
    std::string actual = test.Term;
    TPatterns patterns;
    patterns.Rules = {test.Rule};
    ASSERT_EQ(ApplyRule(actual, Crosses, test.Rule.Name, patterns, options), expectedCount)
        << test.Rule.Pattern << " on " << test.Term.substr(0, 40);
    ASSERT_GT(expectedCount, 0);
    ASSERT_EQ(actual, expected) << test.Rule.Pattern << " on " << test.Term.substr(0, 40);
  }
  // Random terms in crosses wrapped around them, so that the matches hold long values and end near
  // the end of the term, where rewriting them in place is the cheaper way.
  TRandomText random(77);
  const std::vector<TPattern> inPlaceRules = {doubleCross,
                                              doubleCrossInSpace,
                                              {"P", "[[a][b]]", "[a][b]"},
                                              {"Q", "[[a]b]c", "[a]bc"},
                                              // Tried at every position, last part to the end.
                                              {"E", "a[]b", "ab"},
                                              // Tried at every position, and b's sub-terms come
                                              // into a's space, where the scan goes on.
                                              {"W", "a[[b]]", "ab"}};
  for (int round = 0; round < 3000; ++round) {
    std::string term = random.Term(4);
    for (int wraps = random.Pick(8); wraps > 0; --wraps) {
      const std::string beside = random.Pick(2) == 0 ? "" : random.Term(2);
      term = random.Pick(2) == 0 ? "[" + term + "]" + beside : "[" + beside + term + "]";
    }
    const TPattern& rule = inPlaceRules[static_cast<std::size_t>(round) % inPlaceRules.size()];
    std::string expected = term;
    const int expectedCount = PlainApplyRule(expected, rule, 100000, 1000000);
    std::string actual = term;
    TPatterns patterns;
    patterns.Rules = {rule};
    ASSERT_EQ(ApplyRule(actual, Crosses, rule.Name, patterns, options), expectedCount)
        << rule.Pattern << " on " << term;
    ASSERT_EQ(actual, expected) << rule.Pattern << " on " << term;
  }
  // Chains too deep for the plain rewriting, whose ids need 32 bits: two crosses go per match.
  for (const std::size_t depth : {std::size_t{80001}, std::size_t{80000}}) {
    std::string term = chain(depth);
    TPatterns patterns;
    patterns.Rules = {doubleCrossInSpace};
    EXPECT_EQ(ApplyRule(term, Crosses, "C1b", patterns, options), (depth - 1) / 2);
    EXPECT_EQ(term, chain(depth % 2 == 1 ? 1 : 2));
  }
}

} // namespace
