/*
 * Checks that a puzzle survives the way to disk and back through SavePuzzleFile and
 * LoadPuzzleFile, and what happens to input that cannot be kept whole. Puzzles from the test data
 * are saved into the fixture's directory, loaded again with a fallback puzzle for absent sections,
 * and compared by ExpectSamePuzzle. Hand-written texts enter through LoadText or WriteBytes and
 * bring forms such as gaps between keys, mismatched fields, overlong values and files without a
 * puzzle. Several tests also compare the file's lines or bytes, so the format itself is pinned and
 * not just the round trip.
 */
#include "tests/puzzle/PuzzleTestData.h"
#include "tests/support/TempFiles.h"
#include "puzzle/U_PuzzleFile.h"

#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace {

// The lines of a file without its blank lines, which mean nothing to the reader.
std::vector<std::string> FileLines(const std::string& FileName) {
  std::istringstream in(ReadBytes(FileName));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // getline splits at the line feed and leaves the carriage return of a CRLF line. It has to go
    // before the test for emptiness, or a blank line would stay in the list as "\r".
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (!line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

// Sizes are asserted before each loop because Loaded is indexed by the rows of Expected. A failed
// ASSERT leaves this helper only; the calling test runs on. Checked is demanded of the loaded
// condition itself and not read from Expected, since a load is to give checked conditions whatever
// was saved.
void ExpectSamePuzzle(const TPuzzle& Loaded, const TPuzzle& Expected) {
  ASSERT_EQ(Loaded.Attributes.size(), Expected.Attributes.size());
  for (std::size_t r = 0; r < Expected.Attributes.size(); ++r) {
    EXPECT_EQ(Loaded.Attributes[r].Letter, Expected.Attributes[r].Letter) << "attribute " << r;
    EXPECT_EQ(Loaded.Attributes[r].Name, Expected.Attributes[r].Name) << "attribute " << r;
  }
  ASSERT_EQ(Loaded.Functions.size(), Expected.Functions.size());
  for (std::size_t r = 0; r < Expected.Functions.size(); ++r) {
    EXPECT_EQ(Loaded.Functions[r].Template, Expected.Functions[r].Template) << "function " << r;
    EXPECT_EQ(Loaded.Functions[r].Description, Expected.Functions[r].Description)
        << "function " << r;
  }
  ASSERT_EQ(Loaded.Conditions.size(), Expected.Conditions.size());
  for (std::size_t i = 0; i < Expected.Conditions.size(); ++i) {
    const TCondition& loaded = Loaded.Conditions[i].Condition;
    const TCondition& expected = Expected.Conditions[i].Condition;
    EXPECT_TRUE(Loaded.Conditions[i].Checked) << "condition " << i;
    EXPECT_EQ(loaded.FunctionRow, expected.FunctionRow) << "condition " << i;
    EXPECT_EQ(loaded.Text, expected.Text) << "condition " << i;
    EXPECT_EQ(Bindings(loaded), Bindings(expected)) << "condition " << i;
  }
}

class PuzzleFile : public testing::Test {
protected:
  TTempDir Dir;

  // The initial puzzle stands in for sections the file lacks, which is why some tests find the
  // attribute "a" or the function "<1|{a}>" without having written them.
  TPuzzleFileContent Load(const std::string& Name) {
    return LoadPuzzleFile(Dir.File(Name), InitialPuzzle());
  }
  TPuzzleFileContent LoadText(const std::string& Text) {
    WriteBytes(Dir.File("puzzle.ini"), Text);
    return Load("puzzle.ini");
  }
};

// A condition's value is its function row followed by one field per placeholder, in template
// order. "0;3: 0 1 2;" is function 0 with a list of three members, rows 0, 1 and 2; "1; 0; -1;" is
// function 1 with x on row 0 and y unbound. The ü of row 1 is the single byte FC in the file.
const std::vector<std::string> ExampleLines = {
    "[specifications]",         "0=a;Rot;",   "1=b;Gr\xFCn;", "2=c;Blau;",     "[functions]",
    "0=<1|{a}>;nur 1 aus {a};", "1=[x][y];;", "[conditions]", "0=0;3: 0 1 2;", "1=1; 0; -1;"};

TEST_F(PuzzleFile, ExampleIsWrittenLineForLine) {
  SavePuzzleFile(Dir.File("neu.ini"), ExamplePuzzle());
  EXPECT_EQ(FileLines(Dir.File("neu.ini")), ExampleLines);
  // FileLines drops blank lines and carriage returns, so only this comparison by bytes pins line
  // ends and the blank lines between sections.
  EXPECT_EQ(ReadBytes(Dir.File("neu.ini")), ReadBytes(KF_FORMAT_EXAMPLE));
}

TEST_F(PuzzleFile, FormatExampleFileIsTheExample) {
  // Ties three things together: the example file, the lines listed above and the puzzle built in
  // code. Changing one of them alone fails here or in the test before.
  EXPECT_EQ(FileLines(KF_FORMAT_EXAMPLE), ExampleLines);
  const TPuzzleFileContent content = LoadPuzzleFile(KF_FORMAT_EXAMPLE, InitialPuzzle());
  ExpectSamePuzzle(content.Puzzle, ExamplePuzzle());
  EXPECT_EQ(content.SkippedEntries, 0);
}

TEST_F(PuzzleFile, InitialPuzzleHasNoConditionsSection) {
  SavePuzzleFile(Dir.File("neu.ini"), InitialPuzzle());
  EXPECT_EQ(FileLines(Dir.File("neu.ini")),
            (std::vector<std::string>{"[specifications]", "0=a;;", "[functions]",
                                      "0=<1|{a}>;nur 1 aus {a};"}));
}

struct TRoundTripCase {
  // Becomes part of the test's name through the generator at the end of the instantiation, so it
  // must be unique and made of letters, digits or underscores.
  std::string Name;
  TPuzzle Saved;
  // What the load must give; it differs from Saved where the file does not keep something.
  TPuzzle Loaded;
};

// Takes the parameter from WithParamInterface and not from TestWithParam, as PuzzleFile already
// derives from testing::Test and a second copy of that base would make the fixture ambiguous.
class RoundTrip : public PuzzleFile, public testing::WithParamInterface<TRoundTripCase> {};

TEST_P(RoundTrip, LoadsAsSaved) {
  SavePuzzleFile(Dir.File("rund.ini"), GetParam().Saved);
  const TPuzzleFileContent content = Load("rund.ini");
  ExpectSamePuzzle(content.Puzzle, GetParam().Loaded);
  EXPECT_EQ(content.SkippedEntries, 0);
}

TPuzzle WithBlankedNames() {
  TPuzzle puzzle = ExamplePuzzle();
  puzzle.Attributes[0].Name = "  Rot ";
  puzzle.Functions[1].Description = " wenn x, dann y  ";
  return puzzle;
}

TPuzzle WithTrimmedNames() {
  TPuzzle puzzle = ExamplePuzzle();
  puzzle.Functions[1].Description = "wenn x, dann y";
  // The loaded condition is made from the trimmed description, so the expected one must be bound
  // anew; changing only the function would leave it with the text of the old description.
  RebindCondition(puzzle.Conditions[1].Condition, 1, "[x][y]", "wenn x, dann y");
  return puzzle;
}

// The file has no field for the check mark, so this puzzle is expected back as the plain example.
TPuzzle Unchecked() {
  TPuzzle puzzle = ExamplePuzzle();
  puzzle.Conditions[0].Checked = false;
  return puzzle;
}

// Three conditions without any binding: a list alone, two singles, and the letter k used both as a
// list and as a single in one template.
const TPuzzle Unbound = ColourPuzzle({{"<1|{a}>", "", {}}, {"[x][y]", "", {}}, {"{k}[k]", "", {}}});

INSTANTIATE_TEST_SUITE_P(
    Files, RoundTrip,
    testing::Values(TRoundTripCase{"Example", ExamplePuzzle(), ExamplePuzzle()},
                    TRoundTripCase{"NamesLoseBlanksAtTheirEnds", WithBlankedNames(),
                                   WithTrimmedNames()},
                    TRoundTripCase{"EmptyListsAndUnboundSingles", Unbound, Unbound},
                    TRoundTripCase{"UncheckedComesBackChecked", Unchecked(), ExamplePuzzle()},
                    TRoundTripCase{"InitialPuzzle", InitialPuzzle(), InitialPuzzle()}),
    [](const testing::TestParamInfo<TRoundTripCase>& Info) { return Info.param.Name; });

TEST_F(PuzzleFile, EmptyListAndUnboundSingleAreWrittenAsSuch) {
  SavePuzzleFile(Dir.File("leer.ini"), ColourPuzzle({{"<1|{a}>[x]", "", {}}}));
  const std::vector<std::string> lines = FileLines(Dir.File("leer.ini"));
  // Read from the left: key 0, function row 0, a list of no members as "0:", and the unbound
  // single as -1.
  EXPECT_EQ(lines.back(), "0=0;0:; -1;");
}

// A condition whose template was edited after it was made keeps its former variable order; the
// file must still bring every binding back to its own placeholder.
TEST_F(PuzzleFile, BindingsOfEditedTemplateLandOnTheirPlaceholders) {
  TPuzzle puzzle = ColourPuzzle(
      {{"[x][y]", "", {{'x', {0}}, {'y', {2}}}}, {"<1|{a}>[x]", "", {{'a', {1, 2}}, {'x', {0}}}}});
  puzzle.Functions[0].Template = "[z][y][x]";
  puzzle.Functions[1].Template = "[x]<1|{a}>";
  for (std::size_t i = 0; i < puzzle.Conditions.size(); ++i) {
    // Rebinding keeps the variables in their old order, x before y, although the template now
    // begins with z. Condition 0 therefore holds x=0, y=2, z=1 in memory, while the file needs the
    // template's order z=1, y=2, x=0. Written in memory order, the fields 0, 2, 1 would come back
    // as z=0 and x=1.
    RebindCondition(puzzle.Conditions[i].Condition, static_cast<int>(i),
                    puzzle.Functions[i].Template, "");
  }
  BindAttribute(puzzle.Conditions[0].Condition, 2, 1); // z, appended behind x and y
  SavePuzzleFile(Dir.File("edit.ini"), puzzle);

  const TPuzzle loaded = Load("edit.ini").Puzzle;
  ASSERT_EQ(loaded.Conditions.size(), 2u);
  EXPECT_EQ(Bindings(loaded.Conditions[0].Condition),
            (std::vector<TBinding>{{'z', false, {1}}, {'y', false, {2}}, {'x', false, {0}}}));
  // Here the kinds of field differ as well: in the old order x would meet the list's field, which
  // a single reads as unbound.
  EXPECT_EQ(Bindings(loaded.Conditions[1].Condition),
            (std::vector<TBinding>{{'x', false, {0}}, {'a', true, {1, 2}}}));
}

TEST_F(PuzzleFile, SavingReplacesPuzzleSectionsAndKeepsOthers) {
  // The old file has more rows than the new puzzle and conditions where the new one has none. Keys
  // 1 to 3 left standing would load as extra attributes, and a conditions section left standing
  // would bring back conditions that were never saved.
  WriteBytes(Dir.File("alt.ini"), "[Notizen]\nText=bleibt\n[specifications]\n0=a;A;\n1=b;B;\n"
                                  "2=c;C;\n3=d;D;\n[conditions]\n0=0;1: 3;\n1=0;0:;\n");
  SavePuzzleFile(Dir.File("alt.ini"), InitialPuzzle());
  const std::vector<std::string> lines = FileLines(Dir.File("alt.ini"));
  EXPECT_EQ(lines, (std::vector<std::string>{"[Notizen]", "Text=bleibt", "[specifications]",
                                             "0=a;;", "[functions]", "0=<1|{a}>;nur 1 aus {a};"}));
  ExpectSamePuzzle(Load("alt.ini").Puzzle, InitialPuzzle());
}

TEST_F(PuzzleFile, FailedSaveLeavesNothingHalfWritten) {
  // A plain file takes the name that the path below uses as a directory, so the save cannot
  // succeed on any platform and needs no special permissions.
  WriteBytes(Dir.File("keinordner"), "alt");
  EXPECT_THROW(SavePuzzleFile(Dir.File("keinordner/raetsel.ini"), ExamplePuzzle()),
               std::runtime_error);
  EXPECT_EQ(ReadBytes(Dir.File("keinordner")), "alt");
  // EntryNames puts a blank behind each name; this single entry shows that no temporary file
  // stayed behind.
  EXPECT_EQ(Dir.EntryNames(), "keinordner ");
}

// A value is cut at 2047 characters when it is read, so a longer row would load differently from
// the puzzle saved: saving refuses it and leaves the old file alone, a row that just fits saves.
TEST_F(PuzzleFile, RowsLongerThanOneValueAreRefused) {
  // Each makes a row whose entry value ("cell;cell;") is Length characters long. The functions
  // are new ones, as a condition's text would change with its function's.
  struct TLongRow {
    const char* Message;
    // Subtracts from Length what the row holds besides the padding: "b;" and the closing ";" are 3
    // characters, "[z];" and ";" are 5, and a template with an empty description leaves only the 2
    // semicolons.
    std::function<void(TPuzzle&, std::size_t)> Lengthen;
  };
  const std::vector<TLongRow> rows = {
      {"Merkmal 2 ist zu lang",
       [](TPuzzle& Puzzle, std::size_t Length) {
         Puzzle.Attributes[1].Name = std::string(Length - 3, 'n');
       }},
      {"Funktion 3 ist zu lang",
       [](TPuzzle& Puzzle, std::size_t Length) {
         Puzzle.Functions.push_back({"[z]", std::string(Length - 5, 'd')});
       }},
      {"Funktion 3 ist zu lang", [](TPuzzle& Puzzle, std::size_t Length) {
         Puzzle.Functions.push_back({std::string(Length - 2, 'x'), ""});
       }}};
  const std::string old = "[specifications]\n0=a;Alt;\n";
  for (const TLongRow& row : rows) {
    // Each row is tried on both sides of the bound with a fresh example, so that one lengthened
    // cell does not carry over into the next case.
    TPuzzle fits = ExamplePuzzle();
    row.Lengthen(fits, 2047);
    SavePuzzleFile(Dir.File("passt.ini"), fits);
    ExpectSamePuzzle(Load("passt.ini").Puzzle, fits);

    TPuzzle tooLong = ExamplePuzzle();
    row.Lengthen(tooLong, 2048);
    WriteBytes(Dir.File("alt.ini"), old);
    try {
      SavePuzzleFile(Dir.File("alt.ini"), tooLong);
      // ADD_FAILURE records the error without returning, so the old file is still compared and the
      // remaining rows still run.
      ADD_FAILURE() << "saved: " << row.Message;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string(row.Message) + " für die Rätseldatei (mehr als 2047 Zeichen).");
    }
    EXPECT_EQ(ReadBytes(Dir.File("alt.ini")), old) << row.Message;
  }
}

// Another editor may write a value longer than a value is read. It loads cut, says so in what a
// save would lose, and can be saved again as it is shown.
TEST_F(PuzzleFile, AValueTooLongToReadLoadsCutAndSavesAsShown) {
  const std::string name(2100, 'n');
  const std::string description(3000, 'd');
  const TPuzzleFileContent content =
      LoadText("[specifications]\n0=a;" + name + ";\n[functions]\n0=[x];" + description + ";\n");
  ASSERT_EQ(content.NotRead.size(), 2u);
  // rfind with position 0 can match only at the start, which makes it a test for a prefix. The
  // number is the line in the file counted from 1, section headings included, hence 2 and 4.
  EXPECT_EQ(
      content.NotRead[0].rfind("Zeile 2 (Wert nach 2047 Zeichen abgeschnitten): \"0=a;nnn", 0), 0u)
      << content.NotRead[0];
  EXPECT_EQ(content.NotRead[1].rfind("Zeile 4 (Wert nach 2047 Zeichen abgeschnitten)", 0), 0u)
      << content.NotRead[1];
  // The cut after 2047 characters leaves "a;" and 2045 letters, yet the name holds 2044: a saved
  // row needs its closing ";" too, and 2 + 2044 + 1 is just 2047. For the function "[x];" takes 4,
  // so 4 + 2042 + 1 gives the same bound.
  EXPECT_EQ(content.Puzzle.Attributes[0].Name.size(), 2044u);
  EXPECT_EQ(content.Puzzle.Functions[0].Description.size(), 2042u);
  EXPECT_NE(LossOnSaveText(content).find("abgeschnitten"), std::string::npos);

  SavePuzzleFile(Dir.File("puzzle.ini"), content.Puzzle);
  // After the save the file holds the shortened rows, so the second load has nothing left to
  // report.
  const TPuzzleFileContent saved = Load("puzzle.ini");
  ExpectSamePuzzle(saved.Puzzle, content.Puzzle);
  EXPECT_TRUE(saved.NotRead.empty());
  EXPECT_EQ(LossOnSaveText(saved), "");
}

TEST_F(PuzzleFile, EmptyFileNameIsRefused) {
  EXPECT_THROW(SavePuzzleFile("", ExamplePuzzle()), std::runtime_error);
  EXPECT_THROW(LoadPuzzleFile("", ExamplePuzzle()), std::runtime_error);
}

// Any file reads as an INI file and a missing one as an empty one: without a puzzle section it
// would load as the fresh puzzle and be solved as "Wahr".
TEST_F(PuzzleFile, MissingFileIsRefusedAndNotCreated) {
  const std::string fileName = Dir.File("fehlt.ini");
  try {
    LoadPuzzleFile(fileName, ExamplePuzzle());
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Die Datei \"" + fileName + "\" enthält kein Rätsel.");
  }
  // Reading must not leave an empty file behind under a mistyped name.
  EXPECT_FALSE(std::filesystem::exists(fileName));
}

struct TNoPuzzleCase {
  std::string Name;
  std::string Text;
};

class NoPuzzle : public PuzzleFile, public testing::WithParamInterface<TNoPuzzleCase> {};

TEST_P(NoPuzzle, IsRefusedAndLeftAsItWas) {
  const std::string fileName = Dir.File("puzzle.ini");
  WriteBytes(fileName, GetParam().Text);
  try {
    LoadPuzzleFile(fileName, InitialPuzzle());
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Die Datei \"" + fileName + "\" enthält kein Rätsel.");
  }
  // A refused load must not touch the file, which may belong to another program.
  EXPECT_EQ(ReadBytes(fileName), GetParam().Text);
}

// What counts is a section name, not entries that look like a puzzle's: the same rows are refused
// before any section or under a heading with one wrong letter. The literal of "Garbage" is split
// because a hex escape takes in every hex digit that follows, and the E of "ELF" is one.
INSTANTIATE_TEST_SUITE_P(
    Files, NoPuzzle,
    testing::Values(TNoPuzzleCase{"Empty", ""},
                    TNoPuzzleCase{"Garbage", "\x7f"
                                             "ELF\x02\x01\x01\0\0\0 0=a;b;\n"},
                    TNoPuzzleCase{"RuleFile", "[Zeichen]\nStartCross=[\n[Regeln]\nC1=[[a]]=a\n"},
                    TNoPuzzleCase{"EntriesBeforeAnySection", "0=a;Rot;\n1=b;Blau;\n"},
                    TNoPuzzleCase{"SimilarSectionName", "[specifikations]\n0=a;Rot;\n"}),
    [](const testing::TestParamInfo<TNoPuzzleCase>& Info) { return Info.param.Name; });

TEST_F(PuzzleFile, OneSectionInAnyCaseIsAPuzzle) {
  // The heading is matched despite its capitals and the blanks inside the brackets. Its section is
  // empty, so the attribute found is the one of the initial puzzle.
  const TPuzzleFileContent content = LoadText("[Other]\nx=1\n[ SPECIFICATIONS ]\n");
  ASSERT_EQ(content.Puzzle.Attributes.size(), 1u);
  EXPECT_EQ(content.Puzzle.Attributes[0].Letter, "a");
  EXPECT_TRUE(content.Puzzle.Conditions.empty());
}

TEST_F(PuzzleFile, ConditionsOfTheKeptFunctionUseItsTemplate) {
  const TPuzzle loaded = LoadText("[conditions]\n0=0; 1;\n").Puzzle;
  ASSERT_EQ(loaded.Conditions.size(), 1u);
  EXPECT_EQ(loaded.Conditions[0].Condition.Text, "<1|{a}>");
  // The placeholder is a list, so its field " 1" is read as a count and not as row 1: one member,
  // and as none is listed, it is unbound.
  EXPECT_EQ(Bindings(loaded.Conditions[0].Condition), (std::vector<TBinding>{{'a', true, {-1}}}));
}

TEST_F(PuzzleFile, FunctionsWithoutConditionsSectionLoadNoConditions) {
  const TPuzzleFileContent content =
      LoadText("[functions]\n0=[x];wenn x;\n1=<1|{a}>;;\n[specifications]\n0=a;Eins;\n");
  EXPECT_EQ(content.Puzzle.Functions.size(), 2u);
  EXPECT_EQ(content.Puzzle.Functions[1].Description, "");
  EXPECT_TRUE(content.Puzzle.Conditions.empty());
}

TEST_F(PuzzleFile, KeyMissingBetweenOthersReadsAsEmptyValue) {
  // The number of keys gives the number of rows, and rows are then read from key 0 upwards. Keys
  // 0, 1 and 3 make three attributes: row 2 is empty, and "3=d;Dunkel;" is not read. In the
  // functions, keys 0 and 2 likewise give row 0 and an empty row 1.
  const TPuzzle loaded = LoadText("[specifications]\n0=a;Rot;\n1=b;Gelb;\n3=d;Dunkel;\n"
                                  "[functions]\n0=<1|{a}>;;\n2=[x];;\n"
                                  "[conditions]\n0=0;2: 0 1;\n1=0;1: 2;\n3=1;\n")
                             .Puzzle;
  ASSERT_EQ(loaded.Attributes.size(), 3u);
  EXPECT_EQ(loaded.Attributes[1].Name, "Gelb");
  EXPECT_EQ(loaded.Attributes[2].Letter, "");
  EXPECT_EQ(loaded.Attributes[2].Name, "");
  ASSERT_EQ(loaded.Functions.size(), 2u);
  EXPECT_EQ(loaded.Functions[1].Template, "");
  ASSERT_EQ(loaded.Conditions.size(), 3u);
  EXPECT_EQ(Bindings(loaded.Conditions[1].Condition), (std::vector<TBinding>{{'a', true, {2}}}));
  // Key 2 is missing and its empty value reads as function row 0 with an empty list, so the
  // condition is loaded and not counted as skipped.
  EXPECT_EQ(loaded.Conditions[2].Condition.FunctionRow, 0);
  EXPECT_EQ(Bindings(loaded.Conditions[2].Condition), (std::vector<TBinding>{{'a', true, {}}}));
}

struct TEntryCase {
  std::string Name;
  std::string Value; // of condition 0; function 0 is "<1|{a}>[x]"
  // 0 or 1, as the text holds a single condition; the test derives the expected number of
  // conditions from it.
  int Skipped;
  std::vector<TBinding> Bindings; // of the loaded condition, when one was loaded
};

class ConditionEntry : public PuzzleFile, public testing::WithParamInterface<TEntryCase> {};

TEST_P(ConditionEntry, IsReadOrSkipped) {
  // Without a specifications section the puzzle has just one attribute, yet rows 1 and 2 are kept
  // as bindings: loading checks function rows and counts, not whether an attribute row exists.
  const TPuzzleFileContent content =
      LoadText("[functions]\n0=<1|{a}>[x];;\n[conditions]\n0=" + GetParam().Value + "\n");
  EXPECT_EQ(content.SkippedEntries, GetParam().Skipped);
  ASSERT_EQ(content.Puzzle.Conditions.size(), GetParam().Skipped == 0 ? 1u : 0u);
  if (GetParam().Skipped == 0) {
    EXPECT_EQ(Bindings(content.Puzzle.Conditions[0].Condition), GetParam().Bindings);
  }
}

const std::vector<int> Unbound1023(1023, -1);

// Fields go to placeholders by position and are read by the placeholder's kind, not by their own
// form. In "0; 5;" the list a takes " 5" as a count and gets five unbound members, and x finds no
// field; in "0;0:;3: 0 1 2;" the single x meets a list, which is no number, and stays unbound. The
// count decides the length: surplus members are dropped and absent ones become -1. A bad function
// row or count skips the whole condition.
INSTANTIATE_TEST_SUITE_P(
    Files, ConditionEntry,
    testing::Values(
        TEntryCase{"AsWritten", "0;2: 1 0; 2;", 0, {{'a', true, {1, 0}}, {'x', false, {2}}}},
        TEntryCase{"NegativeFunctionRow", "-1;0:; 0;", 1, {}},
        TEntryCase{"FunctionRowBeyondFunctions", "1;0:; 0;", 1, {}},
        TEntryCase{
            "FunctionRowNoNumberIsZero", "eins;1: 2;", 0, {{'a', true, {2}}, {'x', false, {-1}}}},
        TEntryCase{"NegativeMemberCount", "0;-2: 0 1; 0;", 1, {}},
        TEntryCase{"MemberCountAboveBound", "0;1024:; 0;", 1, {}},
        TEntryCase{
            "MemberCountAtBound", "0;1023:; 0;", 0, {{'a', true, Unbound1023}, {'x', false, {0}}}},
        TEntryCase{"ListReadsSingleField",
                   "0; 5;",
                   0,
                   {{'a', true, {-1, -1, -1, -1, -1}}, {'x', false, {-1}}}},
        TEntryCase{
            "SingleReadsListField", "0;0:;3: 0 1 2;", 0, {{'a', true, {}}, {'x', false, {-1}}}},
        TEntryCase{
            "MoreMembersThanCounted", "0;1: 2 0;", 0, {{'a', true, {2}}, {'x', false, {-1}}}},
        TEntryCase{"FewerMembersThanCounted",
                   "0;3: 2;",
                   0,
                   {{'a', true, {2, -1, -1}}, {'x', false, {-1}}}},
        TEntryCase{"FieldsBeyondPlaceholdersIgnored",
                   "0;0:; 1; 2; 3;",
                   0,
                   {{'a', true, {}}, {'x', false, {1}}}}),
    [](const testing::TestParamInfo<TEntryCase>& Info) { return Info.param.Name; });

TEST_F(PuzzleFile, EntriesBeyondTheLimitAreSkipped) {
  std::string text = "[functions]\n0=[x];;\n[conditions]\n0=-1;\n";
  // Entry 0 is unusable, and MaxConditions + 2 good ones follow it. The skipped entry takes no
  // place, so entries 1 to MaxConditions load, and the last two are skipped with it: 1 + 2 = 3.
  for (int i = 1; i <= MaxConditions + 2; ++i) {
    text += std::to_string(i) + "=0; " + std::to_string(i % 7) + ";\n";
  }
  const TPuzzleFileContent content = LoadText(text);
  ASSERT_EQ(content.Puzzle.Conditions.size(), static_cast<std::size_t>(MaxConditions));
  EXPECT_EQ(content.SkippedEntries, 3);
  // The row i % 7 differs between neighbouring entries, so this shows that the last condition is
  // entry MaxConditions and not the one before or after.
  EXPECT_EQ(content.Puzzle.Conditions.back().Condition.Variables[0].Values,
            (std::vector<int>{MaxConditions % 7}));
}

TEST(Files, SkippedEntriesMessageCountsThem) {
  EXPECT_EQ(SkippedEntriesMessage(3),
            "Beim Laden übersprungene Bedingungen: 3 (Verweis auf keine vorhandene Funktion, "
            "ungültige Anzahl von Merkmalen oder mehr als 1000 Bedingungen).");
}

} // namespace
