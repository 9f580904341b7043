// The text form of a derivation: what is written reads back exactly, whatever the terms hold, and
// a line that is no step is refused with its number.
#include "derivation/DerivationText.h"
#include "tests/support/TestNames.h"

#include "config/U_Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace {

// Wraps the string in a type of its own so that the PrintTo below names the case; GoogleTest would
// print a bare std::string its own way.
struct TTermText {
  std::string Term;
};

void PrintTo(const TTermText& Text, std::ostream* Out) {
  *Out << NameOfTerm(Text.Term);
}

class DerivationTextRoundTrip : public testing::TestWithParam<TTermText> {};

TEST_P(DerivationTextRoundTrip, ReadsBackWhatWasWritten) {
  const std::string& term = GetParam().Term;
  // The steps need not follow from one another, since only the writer and the reader run here.
  const TDerivation derivation = {{"Eingabe", term}, {"C5", term + "x"}, {"Ende", term + "x"}};
  const std::string text = DerivationFileText(derivation);
  // Three lines of two columns each, whatever the terms hold.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  // One tab parts the columns of each line. Were the tab in "[a\tb]" written raw, its three lines
  // would hold six.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 3);
  const TWrittenDerivation written = ReadDerivationText(text);
  // Has to stop the test on a mismatch, because the loop indexes the steps read by the size of
  // those written.
  ASSERT_EQ(written.Steps.size(), derivation.size());
  for (std::size_t k = 0; k < derivation.size(); ++k) {
    EXPECT_EQ(written.Steps[k].Label, derivation[k].Label);
    EXPECT_EQ(written.Steps[k].Term, derivation[k].Term);
  }
  EXPECT_EQ(written.Lines, (std::vector<long>{1, 2, 3}));
}

// "\\t" is a backslash followed by the letter t. It must not come back as a tab, which is why the
// backslash itself has to be escaped too.
INSTANTIATE_TEST_SUITE_P(Terms, DerivationTextRoundTrip,
                         testing::Values(TTermText{"[[a]b]"}, TTermText{""}, TTermText{"[a\tb]"},
                                         TTermText{"a\r\n[b]"}, TTermText{"\\t"},
                                         TTermText{"[\\]\\\\"}, TTermText{"\xE4[\xFC]"}));

TEST(DerivationText, EscapesAsTheTransformCommandPrintsThem) {
  EXPECT_EQ(EscapedField("a\tb\rc\nd\\e"), "a\\tb\\rc\\nd\\\\e");
}

TEST(DerivationText, SkipsEmptyLinesLineBreaksAndFurtherColumns) {
  const TWrittenDerivation written =
      ReadDerivationText("Eingabe\t[[a]]\r\n\r\n\nC1\ta\t0\t1\nEnde\ta");
  ASSERT_EQ(written.Steps.size(), 3u);
  EXPECT_EQ(written.Steps[0].Term, "[[a]]");
  EXPECT_EQ(written.Steps[1].Label, "C1");
  EXPECT_EQ(written.Steps[1].Term, "a");
  EXPECT_EQ(written.Steps[2].Term, "a");
  EXPECT_EQ(written.Lines, (std::vector<long>{1, 4, 5}));
}

// Message is only the beginning of the expected error, since the test cuts the thrown text to its
// length.
struct TBrokenText {
  std::string Text;
  std::string Message;
};

void PrintTo(const TBrokenText& Text, std::ostream* Out) {
  *Out << NameOfTerm(Text.Text);
}

class DerivationTextBroken : public testing::TestWithParam<TBrokenText> {};

TEST_P(DerivationTextBroken, NamesTheLine) {
  try {
    ReadDerivationText(GetParam().Text);
    FAIL() << "read: " << GetParam().Text;
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()).substr(0, GetParam().Message.size()), GetParam().Message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DerivationTextBroken,
    testing::Values(TBrokenText{"Eingabe\ta\nC5 a\n", "Zeile 2: erwartet wird"},
                    TBrokenText{"Eingabe\ta\n\nC5\t\\x\n", "Zeile 3: \"\\\" steht vor keinem"},
                    TBrokenText{"Eingabe\ta\\", "Zeile 1: \"\\\" steht vor keinem"}));

} // namespace
