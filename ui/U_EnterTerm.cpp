// The window frame: layout, fonts, the tabs, the menus, the status line, event routing, the
// window's answers to the puzzle document's questions, and what the window remembers between runs.
#include "ui/U_EnterTerm.h"

#include "puzzle/U_PuzzleTerm.h"
#include "ui/U_Application.h"
#include "ui/U_HelpPage.h"
#include "ui/U_Latin1.h"
#include "ui/U_PuzzleFileDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QUndoStack>
#include <QUrl>

#include <utility>

namespace {

const QString GeometryKey = QStringLiteral("Fenster/Geometrie");

// A local file among the dropped URLs that could be a puzzle, or nothing.
QString DroppedPuzzleFile(const QMimeData* Data) {
  if (Data == nullptr || !Data->hasUrls() || Data->urls().size() != 1) {
    return {};
  }
  const QUrl url = Data->urls().constFirst();
  return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile() ? url.toLocalFile() : QString();
}

} // namespace

// The window's dialogs, or the answers a test has put into ChoosePuzzleFile and Ask.
class TForm1::TDialogs : public TDocumentDialogs {
public:
  explicit TDialogs(TForm1& Form) : FForm(Form) {}

  QString ChooseFile(TFileDialogKind Kind, const QString& Directory,
                     const QString& FileName) override {
    return FForm.ChoosePuzzleFile ? FForm.ChoosePuzzleFile(Kind, Directory, FileName)
                                  : AskForPuzzleFile(&FForm, Kind, Directory, FileName);
  }

  QMessageBox::StandardButton Ask(const QString& Text, QMessageBox::StandardButtons Buttons,
                                  QMessageBox::StandardButton Default) override {
    return FForm.AskUser(Text, Buttons, Default);
  }

  QMessageBox::StandardButton Warn(const QString& Text, const TCaptionedButtons& Buttons) override {
    QMessageBox::StandardButtons buttons;
    for (const auto& button : Buttons) {
      buttons |= button.first;
    }
    if (FForm.Ask) {
      return FForm.Ask(Text, buttons);
    }
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), Text, buttons,
                    &FForm);
    for (const auto& [button, caption] : Buttons) {
      if (!caption.isEmpty()) {
        box.button(button)->setText(caption);
      }
    }
    // Enter must not be the answer that loses something.
    if (buttons.testFlag(QMessageBox::SaveAll)) {
      box.setDefaultButton(QMessageBox::SaveAll);
    }
    box.exec();
    return box.standardButton(box.clickedButton());
  }

  void Tell(const QString& Text) override {
    QMessageBox::information(&FForm, QApplication::applicationDisplayName(), Text);
  }

private:
  TForm1& FForm;
};

TForm1::TForm1(QWidget* Parent) : QWidget(Parent) {
  Q_INIT_RESOURCE(ActionlistImages);
  setupUi(this);
  SetUpFonts();
  FDialogs = std::make_unique<TDialogs>(*this);
  FDocument = new TPuzzleDocument(
      *FDialogs, [this]() -> const TPuzzle& { return Puzzle(); }, this);
  FConverterTab = new TConverterTab(FRun, PageControl1);
  PageControl1->addTab(FConverterTab, FConverterTab->windowTitle());
  FConverter = &FConverterTab->Converter();
  FPuzzleEditor = new TPuzzleEditor(FDocument->History(), PageControl1);
  PageControl1->addTab(FPuzzleEditor, FPuzzleEditor->windowTitle());
  FSolution = new TSolutionView(FRun, PageControl1);
  PageControl1->addTab(FSolution, FSolution->windowTitle());
  SetUpStatusLine();
  SetUpMenuBar();
  ConnectTabs();
  ConnectDocument();
  setAcceptDrops(true);
  FDocument->RemoveLeftoversOfKilledSaves();
  FormCreate();
}

// A run still going when the window goes has nobody left to show its results to.
TForm1::~TForm1() {
  FRun.StopAndWait();
}

// "MS Sans Serif" does not exist here: the default sans-serif font at the designed pixel size of
// 13, which the tabs take over (the converter's makes its own larger).
void TForm1::SetUpFonts() {
  QFont windowFont;
  windowFont.setStyleHint(QFont::SansSerif);
  windowFont.setFamily(windowFont.defaultFamily());
  windowFont.setPixelSize(13);
  setFont(windowFont);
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
  const std::pair<QAction*, void (TForm1::*)()> handlers[] = {
      {FPuzzleEditor->A_PuzzleSolve, &TForm1::A_PuzzleSolveExecute},
      {FPuzzleEditor->A_PuzzleLoad, &TForm1::A_PuzzleLoadExecute},
      {FPuzzleEditor->A_PuzzleSave, &TForm1::A_PuzzleSaveExecute}};
  for (const auto& [action, handler] : handlers) {
    connect(action, &QAction::triggered, this,
            [this, handler = handler] { ShowErrors([this, handler] { (this->*handler)(); }); });
  }
  connect(FPuzzleEditor->ToolButton8, &QToolButton::clicked, this,
          [this] { ShowErrors([this] { ToolButton8Click(); }); });
  connect(FPuzzleEditor, &TPuzzleEditor::Edited, FSolution, &TSolutionView::ResetSolutionDisplay);
  connect(FPuzzleEditor, &TPuzzleEditor::Edited, FDocument, &TPuzzleDocument::PuzzleEdited);
  connect(FPuzzleEditor, &TPuzzleEditor::ConfirmClearConditions, this,
          [this](const QString& Question, bool& Confirmed) {
            Confirmed = AskUser(Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
                        QMessageBox::Yes;
          });
  connect(FPuzzleEditor, &TPuzzleEditor::StatusMessage, this, &TForm1::ShowStatus);
  connect(FConverter, &TConverter::StatusMessage, this, &TForm1::ShowStatus);
  connect(FSolution, &TSolutionView::StatusMessage, this, &TForm1::ShowStatus);
  // The statistics of a solve show on the tab "Rätsel" as well.
  connect(FSolution, &TSolutionView::FiguresChanged, FPuzzleEditor,
          &TPuzzleEditor::ShowSolveFigures);
  connect(FSolution, &TSolutionView::SolutionTermChanged, FPuzzleEditor->E_Loesungsterm,
          &QLineEdit::setText);
  connect(FConverter, &TConverter::RunningChanged, this, &TForm1::LockWhileRunning);
  connect(FSolution, &TSolutionView::RunningChanged, this, &TForm1::LockWhileRunning);
}

// A puzzle read from a file or begun afresh replaces the one shown, with nothing of the puzzle
// before staying: its solutions and the figures of its solve.
void TForm1::ConnectDocument() {
  connect(FDocument, &TPuzzleDocument::PuzzleLoaded, FPuzzleEditor, &TPuzzleEditor::SetPuzzle);
  connect(FDocument, &TPuzzleDocument::PuzzleRenewed, FPuzzleEditor, &TPuzzleEditor::InitPuzzle);
  connect(FDocument, &TPuzzleDocument::PuzzleLoaded, FSolution, &TSolutionView::ResetStatistics);
  connect(FDocument, &TPuzzleDocument::PuzzleRenewed, FSolution, &TSolutionView::ResetStatistics);
  connect(FDocument, &TPuzzleDocument::FileNameChanged, this, &TForm1::UpdateTitle);
  connect(FDocument, &TPuzzleDocument::ModifiedChanged, this, &TForm1::UpdateTitle);
  connect(FDocument, &TPuzzleDocument::StatusMessage, this, &TForm1::ShowStatus);
}

void TForm1::FormCreate() {
  ResetTransformGrid();
  InitPuzzle();
  FDocument->SetModified(false);
  UpdateTitle();
  restoreGeometry(QSettings().value(GeometryKey).toByteArray());
  FConverterTab->E_Form->setFocus();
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
void TForm1::LockWhileRunning(bool Running) {
  FStopButton->setVisible(Running);
  FPuzzleEditor->SetLocked(Running);
  UpdateUndoActions();
}

void TForm1::ToolButton8Click() {
  PageControl1->setCurrentWidget(FConverterTab);
  FConverterTab->E_Form->setText(FromLatin1(BuildPuzzleTerm(Puzzle())));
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

void TForm1::SetUpMenuBar() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("MainMenu"));
  layout()->setMenuBar(bar);

  QMenu* file = bar->addMenu(QStringLiteral("&Datei"));
  file->addAction(QStringLiteral("&Neu"), QKeySequence::New, this,
                  [this] { ShowErrors([this] { NewPuzzle(); }); });
  file->addAction(QStringLiteral("Ö&ffnen..."), QKeySequence::Open, FPuzzleEditor->A_PuzzleLoad,
                  &QAction::trigger);
  FExamplesMenu = file->addMenu(QStringLiteral("&Beispiele"));
  connect(FExamplesMenu, &QMenu::aboutToShow, this, &TForm1::FillExamplesMenu);
  file->addAction(QStringLiteral("&Speichern"), QKeySequence::Save, this,
                  [this] { ShowErrors([this] { SavePuzzle(); }); });
  file->addAction(QStringLiteral("Speichern &unter..."), QKeySequence::SaveAs,
                  FPuzzleEditor->A_PuzzleSave, &QAction::trigger);
  FRecentMenu = file->addMenu(QStringLiteral("&Zuletzt geöffnete Dateien"));
  connect(FRecentMenu, &QMenu::aboutToShow, this, &TForm1::FillRecentMenu);
  file->addSeparator();
  file->addAction(QStringLiteral("&Herleitung öffnen..."), this,
                  [this] { ShowErrors([this] { FConverter->OpenDerivationClicked(); }); });
  file->addAction(QStringLiteral("Herleitung s&peichern..."), this,
                  [this] { ShowErrors([this] { FConverter->SaveDerivationClicked(); }); });
  file->addSeparator();
  file->addAction(QStringLiteral("&Beenden"), QKeySequence::Quit, this, &QWidget::close);

  QMenu* edit = bar->addMenu(QStringLiteral("&Bearbeiten"));
  SetUpUndo(edit);
  edit->addSeparator();
  // The grid takes Ctrl+C itself; the key shown here must not take it from the input edit.
  QAction* copy = edit->addAction(QStringLiteral("&Kopieren"), QKeySequence::Copy,
                                  FConverterTab->Kopieren1, &QAction::trigger);
  copy->setShortcutContext(Qt::WidgetShortcut);
  edit->addAction(QStringLiteral("Umformung &exportieren..."), this,
                  [this] { ShowErrors([this] { FConverter->ExportClicked(); }); });

  // Enter in the goal field does the same.
  QAction* findPath =
      edit->addAction(QStringLiteral("&Weg finden"), QKeySequence(Qt::Key_F8), this,
                      [this] { ShowErrors([this] { FConverter->FindDerivationClicked(); }); });
  findPath->setObjectName(QStringLiteral("A_FindDerivation"));

  FConverter->AddNotationMenu(*bar);

  FRuleFileMenu = new TRuleFileMenu(
      *bar, *FStatusBar, FRun, [this] { return ChooseOwnRuleFile(); }, this);

  QMenu* puzzle = bar->addMenu(QStringLiteral("&Rätsel"));
  puzzle->addAction(QStringLiteral("&Term"), this,
                    [this] { ShowErrors([this] { ToolButton8Click(); }); });
  QAction* solve = puzzle->addAction(QStringLiteral("&Lösen"), QKeySequence(Qt::Key_F9),
                                     FPuzzleEditor->A_PuzzleSolve, &QAction::trigger);
  connect(FPuzzleEditor->A_PuzzleSolve, &QAction::enabledChanged, solve, &QAction::setEnabled);
  // Escape stops a run wherever the focus is; the key is only shown here.
  QAction* stop = puzzle->addAction(QStringLiteral("&Abbrechen"), QKeySequence(Qt::Key_Escape),
                                    this, &TForm1::StopRun);
  stop->setShortcutContext(Qt::WidgetShortcut);

  QMenu* help = bar->addMenu(QStringLiteral("&Hilfe"));
  help->addAction(QStringLiteral("&Kurzanleitung"), QKeySequence::HelpContents, this,
                  &TForm1::ShowHelp);
  help->addAction(QStringLiteral("Ü&ber"), this, &TForm1::ShowAbout);
}

// Ctrl+Shift+Z is written out: the platform's redo key may be another one (Ctrl+Y).
void TForm1::SetUpUndo(QMenu* Edit) {
  FUndoAction = Edit->addAction(QStringLiteral("&Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                                this, [this] { ShowErrors([this] { UndoClick(); }); });
  FUndoAction->setObjectName(QStringLiteral("A_Undo"));
  FRedoAction = Edit->addAction(QStringLiteral("&Wiederherstellen"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this,
                                [this] { ShowErrors([this] { RedoClick(); }); });
  FRedoAction->setObjectName(QStringLiteral("A_Redo"));
  QUndoStack& stack = FDocument->History().Stack();
  for (const auto& changed : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged}) {
    connect(&stack, changed, this, &TForm1::UpdateUndoActions);
  }
  connect(&stack, &QUndoStack::indexChanged, this, &TForm1::UpdateUndoActions);
  connect(&FConverter->HandSteps(), &QUndoStack::indexChanged, this, &TForm1::UpdateUndoActions);
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::UpdateUndoActions);
  UpdateUndoActions();
}

// The history of the tab in front: the puzzle's edits, or the converter's steps taken by hand.
QUndoStack* TForm1::ShownHistory() const {
  if (PageControl1->currentWidget() == FPuzzleEditor && !FPuzzleEditor->Locked()) {
    return &FDocument->History().Stack();
  }
  if (PageControl1->currentWidget() == FConverterTab && !FRun.Running()) {
    return &FConverter->HandSteps();
  }
  return nullptr;
}

// The captions name the step, as "Rückgängig: Bedingung löschen".
void TForm1::UpdateUndoActions() {
  const QUndoStack* stack = ShownHistory();
  const auto caption = [](const QString& Action, const QString& Step) {
    return Step.isEmpty() ? Action : Action + QStringLiteral(": ") + Step;
  };
  FUndoAction->setEnabled(stack != nullptr && stack->canUndo());
  FUndoAction->setText(
      caption(QStringLiteral("&Rückgängig"), stack != nullptr ? stack->undoText() : QString()));
  FRedoAction->setEnabled(stack != nullptr && stack->canRedo());
  FRedoAction->setText(caption(QStringLiteral("&Wiederherstellen"),
                               stack != nullptr ? stack->redoText() : QString()));
}

void TForm1::UndoClick() {
  if (PageControl1->currentWidget() == FPuzzleEditor) {
    FPuzzleEditor->Undo();
  } else if (QUndoStack* stack = ShownHistory()) {
    stack->undo();
  }
}

void TForm1::RedoClick() {
  if (PageControl1->currentWidget() == FPuzzleEditor) {
    FPuzzleEditor->Redo();
  } else if (QUndoStack* stack = ShownHistory()) {
    stack->redo();
  }
}

void TForm1::ShowAbout() {
  QMessageBox::about(
      this, QStringLiteral("Über kreuzform"),
      QStringLiteral("<b>kreuzform %1</b><p>Formen der Kreuznotation umformen und Rätsel aus "
                     "Ja/Nein-Merkmalen lösen.</p><p>Lizenz: %2</p><p>Qt %3 (gebaut mit Qt %4)</p>")
          .arg(QStringLiteral(KF_VERSION), QStringLiteral(KF_LICENSE),
               QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)));
}

void TForm1::FillExamplesMenu() {
  const QString dir = TPuzzleDocument::ExamplesDir();
  QStringList files;
  if (!dir.isEmpty()) {
    for (const QString& name : QDir(dir).entryList({QStringLiteral("*.ini")}, QDir::Files)) {
      files << QDir(dir).filePath(name);
    }
  }
  FillFileMenu(*FExamplesMenu, files, true, QStringLiteral("(keine Beispiele gefunden)"));
}

void TForm1::FillRecentMenu() {
  FillFileMenu(*FRecentMenu, RecentFiles(), false, QStringLiteral("(noch keine)"));
}

// One entry per file, which opens it; an example is named without its folder and extension.
void TForm1::FillFileMenu(QMenu& Menu, const QStringList& Files, bool ShortNames,
                          const QString& None) {
  Menu.clear();
  for (const QString& path : Files) {
    Menu.addAction(ShortNames ? QFileInfo(path).completeBaseName() : path, this,
                   [this, path] { ShowErrors([&] { FDocument->OpenAfterAsking(path); }); });
  }
  if (Files.isEmpty()) {
    Menu.addAction(None)->setEnabled(false);
  }
}

QMessageBox::StandardButton TForm1::AskUser(const QString& Text,
                                            QMessageBox::StandardButtons Buttons,
                                            QMessageBox::StandardButton Default) {
  if (Ask) {
    return Ask(Text, Buttons);
  }
  return QMessageBox::question(this, QStringLiteral("kreuzform"), Text, Buttons, Default);
}

void TForm1::ShowHelp() {
  ShowHelpPage(this, TRuleFileMenu::RuleFileInUse());
}

QString TForm1::ChooseOwnRuleFile() {
  return ChooseRuleFile
             ? ChooseRuleFile()
             : QFileDialog::getOpenFileName(this, QStringLiteral("Regeldatei öffnen"), QString(),
                                            QStringLiteral("Regeldatei (*.ini);;Alle Dateien (*)"));
}

void TForm1::UpdateTitle() {
  setWindowTitle(FDocument->Title() + QStringLiteral("[*] - kreuzform"));
  setWindowModified(FDocument->Modified());
}

// The Escape shortcut only fires while this window is the active one. Where the focus did not
// come back after a dialog (some window managers, or none), the key still reaches the input and
// passes up to here unused, and then it stops the run all the same.
void TForm1::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier && Running()) {
    StopRun();
    Event->accept();
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* Event) {
  if (!DroppedPuzzleFile(Event->mimeData()).isEmpty()) {
    Event->acceptProposedAction();
  }
}

void TForm1::dropEvent(QDropEvent* Event) {
  const QString fileName = DroppedPuzzleFile(Event->mimeData());
  if (fileName.isEmpty()) {
    return;
  }
  Event->acceptProposedAction();
  ShowErrors([&] { FDocument->OpenAfterAsking(fileName); });
}
