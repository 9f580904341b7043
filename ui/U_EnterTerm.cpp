// Setting up the window: layout, fonts, the tabs, the status line, event routing and the initial
// state.
#include "ui/U_EnterTerm.h"

#include "puzzle/U_PuzzleTerm.h"
#include "ui/U_Application.h"
#include "ui/U_Latin1.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>

#include <utility>

namespace {

const QString GeometryKey = QStringLiteral("Fenster/Geometrie");

} // namespace

TForm1::TForm1(QWidget* Parent) : QWidget(Parent) {
  Q_INIT_RESOURCE(ActionlistImages);
  setupUi(this);
  SetUpFonts();
  BindToolButtons();
  FConverter = new TConverter(*E_Form, *StringGrid1, *TU_SG_Popup, FRun, this);
  FConverter->AttachGoal(*E_Goal);
  FPuzzleEditor = new TPuzzleEditor(*this, this);
  FSolution = new TSolutionView(*this, FRun, this);
  SetUpStatusLine();
  SetUpMenuBar();
  FitToolButtonCaptions();
  ConnectTabs();
  // Designed sizes of the puzzle tab's splitter panes; the splitters share out the rest.
  Splitter1->setSizes({204, 245});
  Splitter2->setSizes({228, 194});
  setAcceptDrops(true);
  RemoveLeftoversOfKilledSaves();
  FormCreate();
}

// A run still going when the window goes has nobody left to show its results to.
TForm1::~TForm1() {
  FRun.StopAndWait();
}

// "MS Sans Serif" does not exist here: the default sans-serif font at the designed pixel sizes,
// 13 for the window and 16 for everything on the converter tab.
void TForm1::SetUpFonts() {
  QFont windowFont;
  windowFont.setStyleHint(QFont::SansSerif);
  windowFont.setFamily(windowFont.defaultFamily());
  windowFont.setPixelSize(13);
  setFont(windowFont);
  QFont converterFont = windowFont;
  converterFont.setPixelSize(16);
  TabSheet1->setFont(converterFont);
}

void TForm1::BindToolButtons() {
  const std::pair<QToolButton*, QAction*> bindings[] = {
      {ToolButton1, A_PuzzleLoad},
      {ToolButton2, A_PuzzleSave},
      {ToolButton7, A_PuzzleSolve},
      {B_SpecificationAdd, A_SpecificationsAdd},
      {B_SpecificationDelete, A_SpecificationsDelete},
      {ToolButton3, A_FunctionsAdd},
      {ToolButton4, A_FunctionsDelete}};
  for (const auto& [button, action] : bindings) {
    // A button shows its action's caption as written: Qt would drop the "..." of "Laden...".
    action->setIconText(action->text());
    button->setDefaultAction(action);
  }
}

// The status line tells what a run is doing and why a key did nothing; its button stops a run.
void TForm1::SetUpStatusLine() {
  FStatusBar = new QStatusBar(this);
  FStatusBar->setObjectName(QStringLiteral("StatusLine"));
  FStatusBar->setSizeGripEnabled(false);
  FStopButton = new QPushButton(QStringLiteral("Abbrechen"), FStatusBar);
  FStopButton->setObjectName(QStringLiteral("B_Stop"));
  FStopButton->setToolTip(QStringLiteral("Die laufende Umformung abbrechen (Esc)"));
  FStopButton->hide();
  FStatusBar->addPermanentWidget(FStopButton);
  layout()->addWidget(FStatusBar);
  connect(FStopButton, &QPushButton::clicked, this, &TForm1::StopRun);
  auto* stopKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(stopKey, &QShortcut::activated, this, &TForm1::StopRun);
}

void TForm1::ConnectTabs() {
  connect(E_Form, &QLineEdit::textChanged, this,
          [this] { ShowErrors([this] { E_FormChange(); }); });
  connect(Kopieren1, &QAction::triggered, this,
          [this] { ShowErrors([this] { Kopieren1Click(); }); });
  const std::pair<QAction*, void (TForm1::*)()> handlers[] = {
      {A_PuzzleSolve, &TForm1::A_PuzzleSolveExecute},
      {A_PuzzleLoad, &TForm1::A_PuzzleLoadExecute},
      {A_PuzzleSave, &TForm1::A_PuzzleSaveExecute}};
  for (const auto& [action, handler] : handlers) {
    connect(action, &QAction::triggered, this,
            [this, handler = handler] { ShowErrors([this, handler] { (this->*handler)(); }); });
  }
  connect(ToolButton8, &QToolButton::clicked, this,
          [this] { ShowErrors([this] { ToolButton8Click(); }); });
  connect(FPuzzleEditor, &TPuzzleEditor::Edited, FSolution, &TSolutionView::ResetSolutionDisplay);
  connect(FPuzzleEditor, &TPuzzleEditor::Edited, this, [this] { SetModified(true); });
  // Emptying the list is asked with "Nein" as the answer Enter gives.
  connect(FPuzzleEditor, &TPuzzleEditor::ConfirmClearConditions, this, [this](bool& Confirmed) {
    const auto count = Puzzle().Conditions.size();
    const QString question =
        count == 1 ? QStringLiteral("Die Bedingung aus der Liste entfernen?")
                   : QStringLiteral("Alle %1 Bedingungen aus der Liste entfernen?").arg(count);
    Confirmed = AskUser(question + QStringLiteral(" (Strg+Z holt sie zurück.)"),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  });
  connect(FPuzzleEditor, &TPuzzleEditor::StatusMessage, this, &TForm1::ShowStatus);
  connect(FConverter, &TConverter::StatusMessage, this, &TForm1::ShowStatus);
  connect(FSolution, &TSolutionView::StatusMessage, this, &TForm1::ShowStatus);
  connect(FConverter, &TConverter::RunningChanged, this, &TForm1::RunningChanged);
  connect(FSolution, &TSolutionView::RunningChanged, this, &TForm1::RunningChanged);
}

void TForm1::FormCreate() {
  ResetTransformGrid();
  SetPuzzleFileName({});
  InitPuzzle();
  SetModified(false);
  restoreGeometry(QSettings().value(GeometryKey).toByteArray());
  E_Form->setFocus();
}

void TForm1::StopRun() {
  FRun.Stop();
}

QString TForm1::StatusText() const {
  return FStatusBar->currentMessage();
}

void TForm1::ShowStatus(const QString& Text) {
  FStatusBar->showMessage(Text);
}

// While a run goes on, what it works from stays as it found it, and it can be stopped.
void TForm1::RunningChanged(bool Running) {
  FStopButton->setVisible(Running);
  FPuzzleEditor->SetLocked(Running);
  UpdateUndoActions();
  for (QAction* action : {A_PuzzleSolve, A_PuzzleLoad}) {
    action->setEnabled(!Running);
  }
  ToolButton8->setEnabled(!Running);
}

void TForm1::ToolButton8Click() {
  PageControl1->setCurrentWidget(TabSheet1);
  E_Form->setText(FromLatin1(BuildPuzzleTerm(Puzzle())));
}

void TForm1::A_PuzzleSolveExecute() {
  FSolution->Solve(Puzzle());
}

// Unsaved work is only given up when the user says so; a run still going is stopped first.
void TForm1::closeEvent(QCloseEvent* Event) {
  bool mayClose = false;
  ShowErrors([&] { mayClose = MaySaveChanges(); });
  if (!mayClose) {
    Event->ignore();
    return;
  }
  FRun.StopAndWait();
  QSettings().setValue(GeometryKey, saveGeometry());
  QWidget::closeEvent(Event);
}
