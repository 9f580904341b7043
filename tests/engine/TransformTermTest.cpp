// The transformation driver: substitutions, the cycles of C5 and the rules with their step
// reports, the rule file read afresh, and the limits that end a run.
#include "config/U_FileUtils.h"
#include "engine/TermC5.h"
#include "engine/TransformErrors.h"
#include "engine/U_Term.h"
#include "tests/engine/reference/PlainEngine.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TStep {
  std::string Label;
  std::string Term;
  int MaxDepth = 0;
  int CountAtMaxDepth = 0;

  bool operator==(const TStep&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TStep& Step) {
  return Out << "(\"" << Step.Label << "\", \"" << Step.Term << "\", " << Step.MaxDepth << ", "
             << Step.CountAtMaxDepth << ")";
}

// A rule file in a fresh temporary directory, which also serves as the program directory so that
// nothing lands beside the test program.
class TransformTermTest : public testing::Test {
protected:
  void SetUp() override {
    SetAppFileName(FDir.File("kreuzform-test"));
    FOptions.RuleFileName = FDir.File("rules.ini");
  }

  void TearDown() override { ClearAppPaths(); }

  void WriteRules(const std::vector<std::string>& Rules, const std::string& FileName) {
    std::ofstream file(FileName, std::ios::binary);
    file << "[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\n";
    for (const std::string& rule : Rules)
      file << rule << "\n";
  }
  void WriteRules(const std::vector<std::string>& Rules) {
    WriteRules(Rules, FOptions.RuleFileName);
  }

  std::string Transform(const std::string& Term) {
    return TransformTerm(
        Term, TCrosses{},
        [this](const TStepReport& Step) {
          FSteps.push_back({Step.Label(), Step.Term, Step.MaxDepth, Step.CountAtMaxDepth});
        },
        FOptions);
  }

  // The message of the runtime error that Transform(Term) raises.
  std::string ErrorOf(const std::string& Term) {
    try {
      Transform(Term);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    ADD_FAILURE() << "no error for " << Term;
    return "";
  }

  TTempDir FDir;
  TTransformOptions FOptions;
  std::vector<TStep> FSteps;
};

struct TDriverCase {
  std::vector<std::string> Rules;
  std::string Input;
  std::vector<TStep> Steps;
};

void PrintTo(const TDriverCase& Case, std::ostream* Out) {
  *Out << '"' << Case.Input << "\" with " << Case.Rules.size() << " rules";
}

class TransformTermTable : public TransformTermTest,
                           public testing::WithParamInterface<TDriverCase> {};

TEST_P(TransformTermTable, ReportsEveryCycleAndReturnsTheLastTerm) {
  WriteRules(GetParam().Rules);
  const std::string result = Transform(GetParam().Input);
  EXPECT_EQ(FSteps, GetParam().Steps);
  ASSERT_FALSE(FSteps.empty());
  EXPECT_EQ(result, FSteps.back().Term);
}

// The yardstick of the comparisons must report these runs too. The table's rules are written
// "Name=Pattern=Replacement" without blanks.
TEST_P(TransformTermTable, ThePlainEngineReportsTheSameSteps) {
  PlainEngine::TPatterns patterns;
  for (const std::string& line : GetParam().Rules) {
    const std::size_t first = line.find('=');
    const std::size_t second = line.find('=', first + 1);
    patterns.Rules.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                              line.substr(second + 1)});
  }
  const std::string result =
      PlainEngine::TransformTerm(GetParam().Input, '[', ']', patterns,
                                 [this](const std::string& Label, const std::string& StepTerm,
                                        int MaxDepth, int CountAtMaxDepth) {
                                   FSteps.push_back({Label, StepTerm, MaxDepth, CountAtMaxDepth});
                                 },
                                 {});
  EXPECT_EQ(FSteps, GetParam().Steps);
  ASSERT_FALSE(FSteps.empty());
  EXPECT_EQ(result, FSteps.back().Term);
}

const std::vector<std::string> NoRules;
const std::vector<std::string> DoubleCross = {"C1=[[a]]=a"};

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformTermTable,
    testing::Values(
        TDriverCase{NoRules, "ba", {{"C5", "ab", 0, 2}, {"Ende", "ab", 0, 2}}},
        TDriverCase{NoRules, "[ab][ba]", {{"2 * C5", "[ab]", 1, 1}, {"Ende", "[ab]", 1, 1}}},
        TDriverCase{NoRules, "aa;a=b", {{"C5", "b", 0, 1}, {"Ende", "b", 0, 1}}},
        TDriverCase{NoRules, "", {{"Ende", "", 0, 0}}},
        TDriverCase{NoRules, "  b a ", {{"2 * C5", " ab", 0, 3}, {"Ende", " ab", 0, 3}}},
        TDriverCase{NoRules, " x ; x = [] ", {{"C5", "[] ", 1, 1}, {"Ende", "[] ", 1, 1}}},
        TDriverCase{NoRules,
                    "[a][[a]b]",
                    {{"2 * C5", "[b][a]", 2, 1}, {"C5", "[a][b]", 1, 2}, {"Ende", "[a][b]", 1, 2}}},
        // Substitutions apply in order, each to the result of the ones before; a longer name is
        // replaced as a whole, a pair without "=" deletes the name, an empty name does nothing.
        TDriverCase{NoRules, "xy;x=[y];y=z", {{"C5", "[]z", 1, 1}, {"Ende", "[]z", 1, 1}}},
        TDriverCase{NoRules, "abcab;ab=c", {{"2 * C5", "c", 0, 1}, {"Ende", "c", 0, 1}}},
        TDriverCase{NoRules, "ab;b", {{"Ende", "a", 0, 1}}},
        TDriverCase{NoRules, "ab;=c;;", {{"Ende", "ab", 0, 2}}},
        TDriverCase{DoubleCross, "[[a]]", {{"C1", "a", 2, 1}, {"Ende", "a", 0, 1}}},
        TDriverCase{DoubleCross, "[[a]][[b]]", {{"2 * C1", "ab", 2, 2}, {"Ende", "ab", 0, 2}}},
        // The first rule that applies ends the search; the cycle after it starts with C5 again.
        TDriverCase{{"N=[]=[]", "K=[]a=[]", "C1=[[a]]=a"},
                    "[[[]y]]",
                    {{"K", "[[[]]]", 3, 1}, {"C1", "[]", 3, 1}, {"Ende", "[]", 1, 1}}}));

// A step keeps how often it applied apart from its name, so a caller tells a rule named "Ende"
// that applied once from the last step, where the label alone shows "Ende" for both.
TEST_F(TransformTermTest, AStepReportsItsChangesApartFromItsName) {
  WriteRules({"Ende=[[a]]=a"});
  std::vector<std::string> steps;
  TransformTerm(
      "[[a]]b", TCrosses{},
      [&steps](const TStepReport& Step) {
        steps.push_back(std::to_string(Step.Changes) + " " + Step.Name + " = " + Step.Label());
      },
      FOptions);
  EXPECT_EQ(steps, (std::vector<std::string>{"1 Ende = Ende", "0 Ende = Ende"}));
}

TEST_F(TransformTermTest, WithoutAnyRuleFileTheDefaultsAreWrittenAndC5RunsAlone) {
  const std::string ruleFile = FDir.File("kreuzform-test.ini");
  FOptions.RuleFileName.clear();
  EXPECT_EQ(Transform("[[a]]b"), "[[a]]b");
  EXPECT_EQ(FSteps, (std::vector<TStep>{{"Ende", "[[a]]b", 2, 1}}));
  ASSERT_TRUE(std::filesystem::exists(ruleFile));
  const std::string text = ReadBytes(ruleFile);
  EXPECT_NE(text.find("StartCross=["), std::string::npos) << text;
  EXPECT_NE(text.find("EndCross=]"), std::string::npos) << text;
}

TEST_F(TransformTermTest, TheRuleFileIsReadAfreshOnEveryCall) {
  WriteRules(NoRules);
  EXPECT_EQ(Transform("[[a]]"), "[[a]]");
  WriteRules(DoubleCross);
  EXPECT_EQ(Transform("[[a]]"), "a");
}

TEST_F(TransformTermTest, WithoutCallbackOnlyTheResultCounts) {
  WriteRules(DoubleCross);
  EXPECT_EQ(TransformTerm("[[b]][[a]];b=[[c]]", TCrosses{}, nullptr, FOptions), "ac");
}

// A named rule file is only read: missing, it holds no rules, and it is not made.
TEST_F(TransformTermTest, AMissingNamedRuleFileIsNotMade) {
  FOptions.RuleFileName = FDir.File("missing/rules.ini");
  EXPECT_EQ(Transform("ba"), "ab");
  EXPECT_FALSE(std::filesystem::exists(FDir.File("missing")));
}

TEST_F(TransformTermTest, AnUnreadableRuleFileStopsBeforeTheFirstStep) {
  FOptions.RuleFileName = FDir.Path();
  EXPECT_THROW(Transform("ab"), std::runtime_error);
  EXPECT_TRUE(FSteps.empty());
}

TEST_F(TransformTermTest, EqualCrossCharactersAreRefused) {
  try {
    TransformTerm("[a]", TCrosses{'[', '['}, nullptr, FOptions);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), EqualCrossesText);
  }
}

// A rule that wraps its match in two more crosses applies once in every cycle, for ever.
const std::vector<std::string> GrowingRule = {"R=[a]=[[[a]]]"};

TEST_F(TransformTermTest, TheCycleLimitEndsAnEndlessRun) {
  WriteRules(GrowingRule);
  FOptions.Limits.MaxCycles = 5;
  EXPECT_EQ(ErrorOf("[x]"), "Umformung nach 5 Schritten abgebrochen");
  ASSERT_EQ(FSteps.size(), 5u);
  EXPECT_EQ(FSteps.back(), (TStep{"R", "[[[[[[[[[[[x]]]]]]]]]]]", 9, 1}));
}

TEST_F(TransformTermTest, ARunEndingOnTheLastAllowedCycleSucceeds) {
  WriteRules(NoRules);
  FOptions.Limits.MaxCycles = 3;
  EXPECT_EQ(Transform("[a][[a]b]"), "[a][b]");
  EXPECT_EQ(FSteps.size(), 3u);
}

TEST_F(TransformTermTest, TheStopCheckIsPolledOncePerCycle) {
  WriteRules(GrowingRule);
  int polls = 0;
  FOptions.StopRequested = [&polls] { return ++polls == 4; };
  EXPECT_EQ(ErrorOf("[x]"), "Umformung abgebrochen");
  EXPECT_EQ(polls, 4);
  EXPECT_EQ(FSteps.size(), 3u);
}

TEST_F(TransformTermTest, AStopBeforeTheFirstCycleReportsNothing) {
  WriteRules(NoRules);
  FOptions.StopRequested = [] { return true; };
  EXPECT_EQ(ErrorOf("ab"), TransformStoppedText);
  EXPECT_TRUE(FSteps.empty());
}

TEST_F(TransformTermTest, AGrowingTermIsStoppedAtTheLengthLimit) {
  WriteRules(GrowingRule);
  FOptions.Limits.MaxTermLength = 20;
  EXPECT_EQ(ErrorOf("[x]"), "Umformung abgebrochen: der Term ist länger als 20 Zeichen");
  ASSERT_FALSE(FSteps.empty());
  EXPECT_LE(FSteps.back().Term.size(), 20u);
}

struct TStopCase {
  std::string Name;
  std::function<void(TTransformOptions&)> Limit;
  TStopReason Reason;
  std::string Message;
};

void PrintTo(const TStopCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class TransformStop : public TransformTermTest, public testing::WithParamInterface<TStopCase> {};

// Every early end says why as a value, so that a caller can tell its own stop from a limit, and
// in words: the time limit in seconds, as a person waits for it.
TEST_P(TransformStop, CarriesItsReasonAndItsMessage) {
  WriteRules(GrowingRule);
  GetParam().Limit(FOptions);
  try {
    Transform("[x]");
    FAIL() << "no stop";
  } catch (const TTransformStopped& stop) {
    EXPECT_EQ(stop.Reason(), GetParam().Reason);
    EXPECT_EQ(std::string(stop.what()), GetParam().Message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TransformStop,
    testing::Values(
        TStopCase{"Stopped", [](TTransformOptions& O) { O.StopRequested = [] { return true; }; },
                  TStopReason::Stopped, "Umformung abgebrochen"},
        TStopCase{"Cycles", [](TTransformOptions& O) { O.Limits.MaxCycles = 2; },
                  TStopReason::Cycles, "Umformung nach 2 Schritten abgebrochen"},
        TStopCase{"TermLength", [](TTransformOptions& O) { O.Limits.MaxTermLength = 12; },
                  TStopReason::TermLength,
                  "Umformung abgebrochen: der Term ist länger als 12 Zeichen"},
        TStopCase{"Work", [](TTransformOptions& O) { O.Limits.MaxWork = 50; }, TStopReason::Work,
                  "Umformung abgebrochen: zu viel Rechenarbeit (mehr als 50 Zeichen bearbeitet)"},
        TStopCase{"Time", [](TTransformOptions& O) { O.Limits.MaxSeconds = 0.5e-9; },
                  TStopReason::Time, "Umformung nach 5e-10 Sekunden abgebrochen"}),
    [](const testing::TestParamInfo<TStopCase>& Info) { return Info.param.Name; });

TEST(TimeLimitText, WritesSecondsAsAGermanReaderDoes) {
  EXPECT_EQ(TimeLimitText(60), "Umformung nach 60 Sekunden abgebrochen");
  EXPECT_EQ(TimeLimitText(1), "Umformung nach 1 Sekunde abgebrochen");
  EXPECT_EQ(TimeLimitText(2.5), "Umformung nach 2,5 Sekunden abgebrochen");
}

// Terms whose first C5 pass does much more than C5StopPollWork characters of work, each in
// another part of the pass. The first look at the stop check is the cycle's, before the pass;
// the reading of a term looks at most once per C5StopPollWork characters. So a stop at look
// number StopAt(term) can only come from inside the pass, and from its long part, unless that
// part is the reading.
struct TLongPassCase {
  std::string Name;
  std::function<std::string()> Term;
  std::function<int(const std::string& Term)> StopAt;
};

void PrintTo(const TLongPassCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

int FirstLookInsideThePass(const std::string&) {
  return 2;
}

int FirstLookBeyondTheReading(const std::string& Term) {
  return 2 + static_cast<int>(Term.size() / C5StopPollWork);
}

// Reading: crosses nested many poll intervals deep, which the pass only reads.
std::string LongChainTerm() {
  return std::string(2 * C5StopPollWork, '[') + std::string(2 * C5StopPollWork, ']');
}

// Sorting: forty thousand crosses of four letters in descending order, which the sort compares
// many more times than the term has characters.
std::string LongSortTerm() {
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<std::string> crosses;
  for (std::size_t a = 0; a < letters.size() && crosses.size() < 40'000; ++a)
    for (std::size_t b = a + 1; b < letters.size() && crosses.size() < 40'000; ++b)
      for (std::size_t c = b + 1; c < letters.size() && crosses.size() < 40'000; ++c)
        for (std::size_t d = c + 1; d < letters.size() && crosses.size() < 40'000; ++d)
          crosses.push_back({'[', letters[a], letters[b], letters[c], letters[d], ']'});
  std::string term;
  for (auto cross = crosses.rbegin(); cross != crosses.rend(); ++cross)
    term += *cross;
  return term;
}

// Taking copies out: inside one cross (which the pass remembers nothing of), a few hundred
// crosses of depth 2 and as many of depth 1, all holding the same sixteen letters, the deep ones
// told apart by the capitals of their inner cross. Every deep one is searched for every shallow
// one, which is many poll intervals of work, while the term is shorter than one.
std::string LongPairingTerm() {
  const std::string letters = "abcdefghijklmnop";
  std::string deep;
  std::string shallow;
  int crosses = 0;
  for (std::size_t a = 0; a < letters.size() && crosses < 400; ++a)
    for (std::size_t b = a + 1; b < letters.size() && crosses < 400; ++b)
      for (std::size_t c = b + 1; c < letters.size() && crosses < 400; ++c, ++crosses) {
        const std::string three{letters[a], letters[b], letters[c]};
        std::string capitals;
        std::string others;
        for (char letter : letters) {
          if (three.find(letter) == std::string::npos)
            others += letter;
          else
            capitals += static_cast<char>(letter - 'a' + 'A');
        }
        deep += "[[" + capitals + "]" + letters + "]";
        shallow += "[" + others + "]";
      }
  return "[" + deep + shallow + "]";
}

class LongC5Pass : public TransformTermTest, public testing::WithParamInterface<TLongPassCase> {
protected:
  void SetUp() override {
    TransformTermTest::SetUp();
    WriteRules(NoRules);
  }
};

// The pass ends without a step.
TEST_P(LongC5Pass, EndsAtTheStopCheckInsideThePass) {
  const std::string term = GetParam().Term();
  const int stopAt = GetParam().StopAt(term);
  int polls = 0;
  FOptions.StopRequested = [&polls, stopAt] { return ++polls == stopAt; };
  try {
    Transform(term);
    FAIL() << "no stop";
  } catch (const TTransformStopped& stop) {
    EXPECT_EQ(stop.Reason(), TStopReason::Stopped);
    EXPECT_STREQ(stop.what(), TransformStoppedText);
  }
  EXPECT_EQ(polls, stopAt);
  EXPECT_TRUE(FSteps.empty());
}

// Without the stop check every pass runs to its end, and the run to its result.
TEST_P(LongC5Pass, RunsToItsEndWhenNothingStopsIt) {
  int polls = 0;
  FOptions.StopRequested = [&polls] {
    ++polls;
    return false;
  };
  const std::string result = Transform(GetParam().Term());
  ASSERT_FALSE(FSteps.empty());
  EXPECT_EQ(FSteps.back().Label, "Ende");
  EXPECT_EQ(result, FSteps.back().Term);
  EXPECT_GT(polls, static_cast<int>(FSteps.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Parts, LongC5Pass,
    testing::Values(TLongPassCase{"Reading", LongChainTerm, FirstLookInsideThePass},
                    TLongPassCase{"Sorting", LongSortTerm, FirstLookBeyondTheReading},
                    TLongPassCase{"Pairing", LongPairingTerm, FirstLookBeyondTheReading}),
    [](const testing::TestParamInfo<TLongPassCase>& Info) { return Info.param.Name; });

// The time limit ends a pass through the same check. The check's second look, inside the pass,
// waits until the limit has passed, so the pass cannot reach its end in time however fast it is.
TEST_F(TransformTermTest, TheTimeLimitEndsALongC5Pass) {
  WriteRules(NoRules);
  FOptions.Limits.MaxSeconds = 0.2;
  int polls = 0;
  FOptions.StopRequested = [&polls] {
    if (++polls == 2)
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return false;
  };
  try {
    Transform(LongChainTerm());
    FAIL() << "no stop";
  } catch (const TTransformStopped& stop) {
    EXPECT_EQ(stop.Reason(), TStopReason::Time);
    EXPECT_EQ(std::string(stop.what()), TimeLimitText(0.2));
  }
  EXPECT_EQ(polls, 2);
  EXPECT_TRUE(FSteps.empty());
}

// A rule that grows the term by two characters in every cycle would take weeks to reach the
// length limit, since every cycle reads the whole term. The work limit ends it once the
// characters read pass the limit: C5 alone reads every term before its step.
TEST_F(TransformTermTest, AGrowingTermIsStoppedAtTheWorkLimit) {
  WriteRules({"X=[]=[[]]"});
  FOptions.Limits.MaxWork = 10'000;
  EXPECT_EQ(ErrorOf("[]"), WorkLimitText(10'000));
  ASSERT_GE(FSteps.size(), 2u);
  std::size_t read = 0;
  for (std::size_t k = 0; k + 1 < FSteps.size(); ++k)
    read += FSteps[k].Term.size();
  EXPECT_LE(read, 10'000u);
  EXPECT_GT(read + 2 * FSteps.back().Term.size(), 10'000u / 2);
}

struct TLengthCase {
  std::string Input;
  bool Fits;
};

void PrintTo(const TLengthCase& Case, std::ostream* Out) {
  *Out << '"' << Case.Input << '"';
}

class SubstitutionLength : public TransformTermTest,
                           public testing::WithParamInterface<TLengthCase> {};

// The limit is 8 characters; a substitution is measured before its result is built.
TEST_P(SubstitutionLength, IsCheckedAgainstTheLimit) {
  WriteRules(NoRules);
  FOptions.Limits.MaxTermLength = 8;
  if (GetParam().Fits) {
    EXPECT_NO_THROW(Transform(GetParam().Input));
  } else {
    EXPECT_EQ(ErrorOf(GetParam().Input), TermLengthText(8));
    EXPECT_TRUE(FSteps.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubstitutionLength,
    testing::Values(TLengthCase{"abcdefgh", true}, TLengthCase{"abcdefghi", false},
                    TLengthCase{"aa;a=bcde", true}, TLengthCase{"aa;a=bcdef", false},
                    TLengthCase{"aaaaaaaa;a=[a];a=", false}, TLengthCase{"aaaa;aa=bbbb", true},
                    TLengthCase{"a;a=" + std::string(20, 'b') + ";b=", false},
                    TLengthCase{"abcdefgh;abcdefgh=", true}));

} // namespace
