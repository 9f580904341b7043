#include "puzzle/U_PuzzleFile.h"

#include "config/U_ConfigFile.h"
#include "config/U_IniText.h"
#include "config/U_Text.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace {

const std::string SpecificationsSection = "specifications";
const std::string FunctionsSection = "functions";
const std::string ConditionsSection = "conditions";
const std::string FieldSeparator = ";";

// Lines longer than this are shown cut in the list of what a save would lose.
constexpr std::size_t ShownLineLength = 60;

std::string ShownLine(const std::string& Content) {
  const std::string shown = TrimBlanks(Content);
  return "\"" + Latin1ToUtf8(shown.substr(0, ShownLineLength)) +
         (shown.size() > ShownLineLength ? "…" : "") + "\"";
}

// Notes in NotRead what reading the puzzle sections leaves out of the file's text.
void NoteUnreadLines(const TIniText& Text, std::vector<std::string>& NotRead) {
  for (const std::string& section : {SpecificationsSection, FunctionsSection, ConditionsSection}) {
    for (const TIniText::TUnreadLine& line : Text.UnreadLines(section)) {
      NotRead.push_back("Zeile " + std::to_string(line.Number) +
                        (line.Cut ? " (Wert nach " + std::to_string(TIniText::MaxValueLength) +
                                        " Zeichen abgeschnitten): "
                                  : ": ") +
                        ShownLine(line.Content));
    }
  }
}

// The values of keys 0 to n-1 of Section, n being the number of its entries; a key missing
// between the others reads as an empty value. Keys that name no row go into NotRead.
std::vector<std::string> ReadEntryValues(TConfigFile& File, const std::string& Section,
                                         std::vector<std::string>& NotRead) {
  std::vector<std::string> lines;
  File.ReadSectionValues(Section, lines);
  std::vector<std::string> values(lines.size());
  for (const std::string& line : lines) {
    const std::size_t equals = line.find('=');
    const std::string key = line.substr(0, equals);
    std::size_t index = 0;
    const std::errc error = std::from_chars(key.data(), key.data() + key.size(), index).ec;
    // Only the plain decimal spelling is the key of a row: "07" or "+7" names none.
    if (error == std::errc() && index < values.size() && key == std::to_string(index)) {
      values[index] = line.substr(equals + 1);
    } else {
      NotRead.push_back("Schlüssel \"" + Latin1ToUtf8(key) + "\" im Abschnitt \"" + Section + "\"");
    }
  }
  return values;
}

// A value cut when it was read can hold two cells that no longer fit into one value together
// with their separators; the second is cut further, so that the row can be saved as shown.
template <class TRow>
void FitIntoOneValue(TRow& Row, std::string TRow::*First, std::string TRow::*Second) {
  const std::size_t room =
      TIniText::MaxValueLength - std::min(TIniText::MaxValueLength, (Row.*First).size() + 2);
  if ((Row.*Second).size() > room)
    (Row.*Second).resize(room);
}

// Attributes and functions are rows of two cells, First and Second, one entry each. A section
// without entries keeps the first of the window's rows (or of a fresh window's) with its Second
// cell emptied.
template <class TRow>
std::vector<TRow> ReadRows(TConfigFile& File, const std::string& Section,
                           const std::vector<TRow>& CurrentRows, const TRow& InitialRow,
                           std::string TRow::*First, std::string TRow::*Second,
                           std::vector<std::string>& NotRead) {
  std::vector<TRow> rows;
  for (std::string value : ReadEntryValues(File, Section, NotRead)) {
    TRow& row = rows.emplace_back();
    row.*First = File.NextField(value);
    row.*Second = File.NextField(value);
    FitIntoOneValue(row, First, Second);
  }
  if (rows.empty()) {
    rows.push_back(CurrentRows.empty() ? InitialRow : CurrentRows.front());
    (rows.front().*Second).clear();
  }
  return rows;
}

// A longer value is cut when it is read, so its end would be lost.
bool FitsIntoOneValue(const std::string& Value) {
  return Value.size() <= TIniText::MaxValueLength;
}

// Refuses a value that would not load as it is saved, naming the row (Subject, counted from 1)
// and the Problem.
void RequireOneValue(const std::string& Value, const std::string& Subject, std::size_t Index,
                     const char* Problem) {
  if (!FitsIntoOneValue(Value)) {
    throw std::runtime_error(Subject + " " + std::to_string(Index + 1) + " " + Problem +
                             " für die Rätseldatei (mehr als " +
                             std::to_string(TIniText::MaxValueLength) + " Zeichen).");
  }
}

template <class TRow>
void WriteRows(TConfigFile& File, const std::string& Section, const std::vector<TRow>& Rows,
               std::string TRow::*First, std::string TRow::*Second, const std::string& Subject) {
  for (std::size_t r = 0; r < Rows.size(); ++r) {
    const std::string value = File.JoinFields({Rows[r].*First, Rows[r].*Second});
    RequireOneValue(value, Subject, r, "ist zu lang");
    File.WriteString(Section, std::to_string(r), value);
  }
}

// Numbers in condition entries too large for an integer. Read as their field's default they would
// mislead without a word - a function row would become row 0, a member count an empty list - so
// they are counted for one warning, and such a row or count makes its entry unusable.
struct TOutOfRangeNumbers {
  int Count = 0;
  std::string First;
  std::size_t FirstEntry = 0;
  std::size_t Entry = 0; // the conditions entry being read

  // NextIntField, noting a number out of range; that one reads as OutOfRange.
  int Next(const TConfigFile& File, std::string& List, int Default, int OutOfRange,
           const std::string& Separator = "") {
    const std::string field = File.NextField(List, Separator);
    int value = Default;
    if (ParseInteger(field, value) != TIntReading::OutOfRange) {
      return value;
    }
    if (Count++ == 0) {
      First = field;
      FirstEntry = Entry;
    }
    return OutOfRange;
  }

  std::string Message() const {
    return "Rätseldatei: " + std::to_string(Count) +
           " Zahl(en) außerhalb des gültigen Bereichs, zuerst \"" + Latin1ToUtf8(First) +
           "\" im Eintrag " + std::to_string(FirstEntry) +
           " des Abschnitts \"conditions\". Eine solche Funktion oder Anzahl macht die Bedingung "
           "unbrauchbar, ein solches Merkmal bleibt ungebunden.";
  }
};

// Reads the bindings of Condition's placeholders from Value; false when a list's member count
// cannot be used.
bool ReadBindings(const TConfigFile& File, std::string& Value, TCondition& Condition,
                  TOutOfRangeNumbers& Numbers) {
  for (TConditionVariable& variable : Condition.Variables) {
    std::string field = File.NextField(Value);
    const int count = variable.IsList ? Numbers.Next(File, field, 0, -1, ":") : 1;
    if (count < 0 || count > MaxListMembers) {
      return false;
    }
    field = TrimBlanks(field);
    variable.Values.resize(static_cast<std::size_t>(count));
    for (int& row : variable.Values) {
      row = Numbers.Next(File, field, -1, -1, " ");
    }
  }
  return true;
}

std::string Binding(const TConditionVariable& Variable) {
  std::string binding = Variable.IsList ? std::to_string(Variable.Values.size()) + ":" : "";
  // The members missing behind the last one written read back unbound, so a list's unbound tail
  // (only a file can give a list one) takes no room in a value that holds 2047 characters.
  auto end = Variable.Values.end();
  while (Variable.IsList && end != Variable.Values.begin() && *(end - 1) == -1) {
    --end;
  }
  for (auto row = Variable.Values.begin(); row != end; ++row) {
    binding += " " + std::to_string(*row);
  }
  return binding;
}

// The condition's bindings in the reader's order: the placeholders of a condition made afresh
// from its function, each with the rows the condition binds to that letter.
TCondition InReaderOrder(const TCondition& Condition, const TPuzzleFunction& Function) {
  TCondition ordered;
  RebindCondition(ordered, Condition.FunctionRow, Function.Template, Function.Description);
  for (TConditionVariable& variable : ordered.Variables) {
    const TConditionVariable* own = FindVariable(Condition, variable.Letter);
    if (own != nullptr && own->IsList == variable.IsList) {
      variable.Values = own->Values;
    }
  }
  return ordered;
}

std::string ConditionValue(const TConfigFile& File, const TCondition& Condition,
                           const TPuzzleFunction& Function) {
  const TCondition ordered = InReaderOrder(Condition, Function);
  std::string value;
  File.AppendField(value, std::to_string(ordered.FunctionRow));
  for (const TConditionVariable& variable : ordered.Variables) {
    File.AppendField(value, Binding(variable));
  }
  return value;
}

// Makes a condition of function row Row and reads its bindings from Value; false when they cannot
// be used or could not be written back whole, so that every loaded puzzle saves as it loaded.
bool ReadCondition(const TConfigFile& File, int Row, const TPuzzleFunction& Function,
                   std::string& Value, TCondition& Condition, TOutOfRangeNumbers& Numbers) {
  RebindCondition(Condition, Row, Function.Template, Function.Description);
  return ReadBindings(File, Value, Condition, Numbers) &&
         FitsIntoOneValue(ConditionValue(File, Condition, Function));
}

void RequireFileName(const std::string& FileName) {
  if (FileName.empty()) {
    throw std::runtime_error("Es wurde kein Dateiname für das Rätsel angegeben.");
  }
}

// Any file reads as an INI file, a missing one as an empty file; without a single puzzle section
// it would load as the fresh puzzle and be solved as "Wahr", an answer to nothing.
void RequirePuzzleSection(const TIniText& Text, const std::string& FileName) {
  for (const std::string& section : Text.SectionNames()) {
    const std::string name = FoldLatin1(TrimBlanks(section));
    if (name == SpecificationsSection || name == FunctionsSection || name == ConditionsSection) {
      return;
    }
  }
  throw std::runtime_error("Die Datei \"" + FileNameText(FileName) + "\" enthält kein Rätsel.");
}

} // namespace

TPuzzleFileContent LoadPuzzleFile(const std::string& FileName, const TPuzzle& Current) {
  RequireFileName(FileName);
  TConfigFile file(FileName);
  file.Separator = FieldSeparator;
  file.WriteDefaults = false;
  TPuzzleFileContent content;
  {
    // One reading of the file for both: the reads below read it afresh.
    const TIniText& text = file.Text();
    RequirePuzzleSection(text, file.FileName());
    NoteUnreadLines(text, content.NotRead);
  }
  TPuzzle& puzzle = content.Puzzle;
  const TPuzzle initial = InitialPuzzle();
  puzzle.Attributes =
      ReadRows(file, SpecificationsSection, Current.Attributes, initial.Attributes.front(),
               &TPuzzleAttribute::Letter, &TPuzzleAttribute::Name, content.NotRead);
  puzzle.Functions =
      ReadRows(file, FunctionsSection, Current.Functions, initial.Functions.front(),
               &TPuzzleFunction::Template, &TPuzzleFunction::Description, content.NotRead);
  TOutOfRangeNumbers numbers;
  for (std::string value : ReadEntryValues(file, ConditionsSection, content.NotRead)) {
    const int row = numbers.Next(file, value, 0, -1);
    TCondition condition;
    const bool usable = puzzle.Conditions.size() < static_cast<std::size_t>(MaxConditions) &&
                        row >= 0 && static_cast<std::size_t>(row) < puzzle.Functions.size();
    if (usable && ReadCondition(file, row, puzzle.Functions[static_cast<std::size_t>(row)], value,
                                condition, numbers)) {
      puzzle.Conditions.push_back({condition, true});
    } else {
      ++content.SkippedEntries;
    }
    ++numbers.Entry;
  }
  if (numbers.Count > 0) {
    content.Warnings.push_back(numbers.Message());
  }
  return content;
}

void SavePuzzleFile(const std::string& FileName, const TPuzzle& Puzzle) {
  RequireFileName(FileName);
  TConfigFile file(FileName);
  file.Separator = FieldSeparator;
  file.FlushEachWrite = false;
  for (const std::string& section : {SpecificationsSection, FunctionsSection, ConditionsSection}) {
    file.EraseSection(section);
  }
  WriteRows(file, SpecificationsSection, Puzzle.Attributes, &TPuzzleAttribute::Letter,
            &TPuzzleAttribute::Name, "Merkmal");
  WriteRows(file, FunctionsSection, Puzzle.Functions, &TPuzzleFunction::Template,
            &TPuzzleFunction::Description, "Funktion");
  for (std::size_t i = 0; i < Puzzle.Conditions.size(); ++i) {
    const std::string value =
        ConditionValue(file, Puzzle.Conditions[i].Condition, FunctionOfCondition(Puzzle, i));
    RequireOneValue(value, "Bedingung", i, "hat zu viele Bindungen");
    file.WriteString(ConditionsSection, std::to_string(i), value);
  }
  file.UpdateFile();
}

std::string LossOnSaveText(const TPuzzleFileContent& Content) {
  // A long list is shown in part: the user needs to know that something would go, and what kind.
  constexpr std::size_t ShownItems = 8;
  std::string text;
  for (std::size_t i = 0; i < Content.NotRead.size() && i < ShownItems; ++i)
    text += "- " + Content.NotRead[i] + "\n";
  if (Content.NotRead.size() > ShownItems)
    text += "- und " + std::to_string(Content.NotRead.size() - ShownItems) + " weitere\n";
  if (Content.SkippedEntries > 0)
    text += "- " + SkippedEntriesMessage(Content.SkippedEntries) + "\n";
  for (const std::string& warning : Content.Warnings)
    text += "- " + warning + "\n";
  return text;
}

std::string SkippedEntriesMessage(int Count) {
  return "Beim Laden übersprungene Bedingungen: " + std::to_string(Count) +
         " (Verweis auf keine vorhandene Funktion, ungültige Anzahl von Merkmalen oder mehr als " +
         std::to_string(MaxConditions) + " Bedingungen).";
}
