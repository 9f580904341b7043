#include "U_PuzzleFile.h"

#include "U_ConfigFile.h"
#include "U_Text.h"

#include <charconv>
#include <stdexcept>
#include <vector>

namespace {

const std::string SpecificationsSection = "specifications";
const std::string FunctionsSection = "functions";
const std::string ConditionsSection = "conditions";
const std::string FieldSeparator = ";";

// The values of keys 0 to n-1 of Section, n being the number of its entries; a key missing
// between the others reads as an empty value.
std::vector<std::string> ReadEntryValues(TConfigFile& File, const std::string& Section) {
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
    }
  }
  return values;
}

std::vector<TPuzzleAttribute> ReadAttributes(TConfigFile& File, const TPuzzle& Current) {
  std::vector<TPuzzleAttribute> attributes;
  for (std::string value : ReadEntryValues(File, SpecificationsSection)) {
    TPuzzleAttribute& attribute = attributes.emplace_back();
    attribute.Letter = File.NextField(value);
    attribute.Name = File.NextField(value);
  }
  if (attributes.empty()) {
    attributes.push_back(Current.Attributes.empty() ? InitialPuzzle().Attributes.front()
                                                    : Current.Attributes.front());
    attributes.front().Name.clear();
  }
  return attributes;
}

std::vector<TPuzzleFunction> ReadFunctions(TConfigFile& File, const TPuzzle& Current) {
  std::vector<TPuzzleFunction> functions;
  for (std::string value : ReadEntryValues(File, FunctionsSection)) {
    TPuzzleFunction& function = functions.emplace_back();
    function.Template = File.NextField(value);
    function.Description = File.NextField(value);
  }
  if (functions.empty()) {
    functions.push_back(Current.Functions.empty() ? InitialPuzzle().Functions.front()
                                                  : Current.Functions.front());
    functions.front().Description.clear();
  }
  return functions;
}

// Reads the bindings of Condition's placeholders from Value; false when a list's member count
// cannot be used.
bool ReadBindings(const TConfigFile& File, std::string& Value, TCondition& Condition) {
  for (TConditionVariable& variable : Condition.Variables) {
    std::string field = File.NextField(Value);
    const int count = variable.IsList ? File.NextIntField(field, 0, ":") : 1;
    if (count < 0 || count > MaxListMembers) {
      return false;
    }
    field = TrimBlanks(field);
    variable.Values.resize(static_cast<std::size_t>(count));
    for (int& row : variable.Values) {
      row = File.NextIntField(field, -1, " ");
    }
  }
  return true;
}

std::string Binding(const TConditionVariable& Variable) {
  std::string binding = Variable.IsList ? std::to_string(Variable.Values.size()) + ":" : "";
  for (int row : Variable.Values) {
    binding += " " + std::to_string(row);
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

std::string ConditionValue(const TConfigFile& File, const TPuzzle& Puzzle, std::size_t Index) {
  const TCondition ordered =
      InReaderOrder(Puzzle.Conditions[Index].Condition, FunctionOfCondition(Puzzle, Index));
  std::string value;
  File.AppendField(value, std::to_string(ordered.FunctionRow));
  for (const TConditionVariable& variable : ordered.Variables) {
    File.AppendField(value, Binding(variable));
  }
  return value;
}

void RequireFileName(const std::string& FileName) {
  if (FileName.empty()) {
    throw std::runtime_error("Es wurde kein Dateiname für das Rätsel angegeben.");
  }
}

} // namespace

TPuzzleFileContent LoadPuzzleFile(const std::string& FileName, const TPuzzle& Current) {
  RequireFileName(FileName);
  TConfigFile file(FileName);
  file.Separator = FieldSeparator;
  file.WriteDefaults = false;
  TPuzzleFileContent content;
  TPuzzle& puzzle = content.Puzzle;
  puzzle.Attributes = ReadAttributes(file, Current);
  puzzle.Functions = ReadFunctions(file, Current);
  for (std::string value : ReadEntryValues(file, ConditionsSection)) {
    const int row = file.NextIntField(value, 0);
    TCondition condition;
    const bool usable = puzzle.Conditions.size() < static_cast<std::size_t>(MaxConditions) &&
                        row >= 0 && static_cast<std::size_t>(row) < puzzle.Functions.size();
    if (usable) {
      const TPuzzleFunction& function = puzzle.Functions[static_cast<std::size_t>(row)];
      RebindCondition(condition, row, function.Template, function.Description);
    }
    if (usable && ReadBindings(file, value, condition)) {
      puzzle.Conditions.push_back({condition, true});
    } else {
      ++content.SkippedEntries;
    }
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
  for (std::size_t r = 0; r < Puzzle.Attributes.size(); ++r) {
    const TPuzzleAttribute& attribute = Puzzle.Attributes[r];
    file.WriteString(SpecificationsSection, std::to_string(r),
                     file.JoinFields({attribute.Letter, attribute.Name}));
  }
  for (std::size_t r = 0; r < Puzzle.Functions.size(); ++r) {
    const TPuzzleFunction& function = Puzzle.Functions[r];
    file.WriteString(FunctionsSection, std::to_string(r),
                     file.JoinFields({function.Template, function.Description}));
  }
  for (std::size_t i = 0; i < Puzzle.Conditions.size(); ++i) {
    file.WriteString(ConditionsSection, std::to_string(i), ConditionValue(file, Puzzle, i));
  }
  file.UpdateFile();
}

std::string SkippedEntriesMessage(int Count) {
  return "Beim Laden übersprungene Bedingungen: " + std::to_string(Count) +
         " (Verweis auf keine vorhandene Funktion, ungültige Anzahl von Merkmalen oder mehr als " +
         std::to_string(MaxConditions) + " Bedingungen).";
}
