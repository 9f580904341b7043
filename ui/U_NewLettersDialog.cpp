/*
 * Asks for one form per letter in a modal dialog and returns them paired with their letters. Ask
 * builds the dialog and runs it; OK leads to accept, which checks the forms and either closes the
 * dialog or shows the reason in a label and leaves it open. FLetters and FEdits run in parallel,
 * and Values relies on that to join them by index.
 */
#include "ui/U_NewLettersDialog.h"

#include "derivation/DerivationSteps.h"
#include "engine/TermValue.h"
#include "ui/U_Latin1.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <stdexcept>

TNewLettersDialog::TNewLettersDialog(const std::string& StepLabel, const std::string& Letters,
                                     QWidget* Parent)
    : QDialog(Parent), FLetters(Letters) {
  setWindowTitle(QStringLiteral("Neue Buchstaben"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("Der Schritt \u201E%1\u201C setzt Buchstaben ein, die die Stelle "
                                "nicht bindet. Welche Formen stehen für sie?")
                     .arg(FromLatin1(StepLabel)),
                 this));
  auto* form = new QFormLayout;
  for (const char letter : Letters) {
    auto* edit = new QLineEdit(this);
    edit->setValidator(new TLatin1Validator(edit));
    edit->setPlaceholderText(QStringLiteral("leer: die unmarkierte Form"));
    form->addRow(FromLatin1(std::string(1, letter)) + QStringLiteral(":"), edit);
    // One edit for each character of FLetters, in the same order, so equal indices belong
    // together.
    FEdits.push_back(edit);
  }
  layout->addLayout(form);
  FRefusal = new QLabel(this);
  FRefusal->setWordWrap(true);
  FRefusal->hide();
  layout->addWidget(FRefusal);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept is virtual, so OK reaches the checking override below although QDialog's is named here.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

std::vector<TLetterValue> TNewLettersDialog::Values() const {
  std::vector<TLetterValue> values;
  for (std::size_t index = 0; index < FLetters.size(); ++index) {
    values.push_back({FLetters[index], ToLatin1(FEdits[index]->text())});
  }
  return values;
}

QString TNewLettersDialog::Refusal() const {
  // isHidden tells whether the label itself was hidden, so the answer also holds while the dialog
  // is not on screen, where isVisible would be false.
  return FRefusal->isHidden() ? QString() : FRefusal->text();
}

// Stops at the first form that CheckBalanced throws on: the dialog stays open with everything
// typed, and later letters are checked at the next OK.
void TNewLettersDialog::accept() {
  for (const TLetterValue& value : Values()) {
    try {
      CheckBalanced(value.Value, DerivationCrosses);
    } catch (const std::runtime_error& Fault) {
      FRefusal->setText(
          QStringLiteral("Die Form für %1 geht nicht: %2.")
              .arg(FromLatin1(std::string(1, value.Letter)), QString::fromUtf8(Fault.what())));
      FRefusal->show();
      return;
    }
  }
  // A refusal from an earlier try must not outlast the forms it spoke of, as Refusal reads this
  // label.
  FRefusal->hide();
  QDialog::accept();
}

std::optional<std::vector<TLetterValue>>
TNewLettersDialog::Ask(const std::string& StepLabel, const std::string& Letters, QWidget* Parent) {
  TNewLettersDialog dialog(StepLabel, Letters, Parent);
  if (dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  // The forms are copied out of the line edits before the local dialog and its edits are
  // destroyed.
  return dialog.Values();
}
