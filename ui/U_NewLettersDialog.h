#pragma once
// TNewLettersDialog: the forms a rule read backward puts in for the letters its match cannot
// bind, one line edit a letter. OK takes them only when the crosses of each balance, as Enter in
// the converter's input does; an empty line is the unmarked form.
#include "engine/RulePlaces.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

class TNewLettersDialog : public QDialog {
  Q_OBJECT

public:
  // StepLabel names the step (Latin-1), Letters the letters asked for, in their order.
  TNewLettersDialog(const std::string& StepLabel, const std::string& Letters, QWidget* Parent);

  // The forms typed, once OK has taken them.
  std::vector<TLetterValue> Values() const;
  QLineEdit* LetterEdit(std::size_t Index) const { return FEdits.at(Index); }
  // Why OK did not take the forms; empty after none.
  QString Refusal() const;

  // Asks for the forms of Letters; none when the user cancels.
  static std::optional<std::vector<TLetterValue>> Ask(const std::string& StepLabel,
                                                      const std::string& Letters, QWidget* Parent);

  void accept() override;

private:
  std::string FLetters;
  std::vector<QLineEdit*> FEdits;
  QLabel* FRefusal = nullptr;
};
