// The menu bar, the short help page, the examples and the recently used files, the title with the
// puzzle file's name, and what the window remembers between runs.
#include "config/U_FileUtils.h"
#include "ui/U_Application.h"
#include "ui/U_EnterTerm.h"
#include "ui/U_FileNames.h"

#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTextBrowser>
#include <QUndoStack>
#include <QVBoxLayout>

#include <exception>

namespace {

// RememberRecentFile drops entries from the end of the list beyond this number, so the files
// opened longest ago go first.
constexpr int MaxRecentFiles = 8;
// QSettings reads the part before the slash as a group. Changing either key makes the program
// start without the list or the rule file remembered under the old one.
const QString RecentFilesKey = QStringLiteral("Dateien/Zuletzt");
const QString RuleFileKey = QStringLiteral("Regeln/Datei");

// ShowHelp fills %1 with the path of the rule file through QString::arg, so another percent sign
// followed by a digit would be taken for a placeholder too. Angle brackets that should be visible
// are written as entities, because the text is shown as HTML. A closing parenthesis directly
// followed by a plain double quote would end the raw string early.
const char HelpText[] = R"(<h2>Kurzanleitung</h2>
<h3>Formumwandler</h3>
<p>Ein Term wird als eine Zeile geschrieben: <b>[</b> und <b>]</b> umschließen ein Kreuz, Kreuze
lassen sich schachteln, jedes andere Zeichen ist eine Variable. Beim Tippen wird <b>(</b> oder
<b>-</b> zu <b>[</b> und <b>)</b> oder <b>/</b> zu <b>]</b>. Die Zeile „Eingabe“ zeigt den Term
gezeichnet: jedes Kreuz als Strich darüber mit einem Haken am rechten Ende.</p>
<p><b>Enter</b> formt den Term Schritt für Schritt um, bis sich nichts mehr ändert; jede Zeile
nennt den Schritt („C5“ oder den Namen einer Regel) und den Term danach, die letzte heißt
„Ende“. Enter wirkt nur, wenn der Term gleich viele öffnende wie schließende Kreuze hat und
keines geschlossen wird, bevor es geöffnet ist; sonst sagt die Statuszeile, warum nichts
geschieht. <b>Esc</b> oder „Abbrechen“ in der Statuszeile bricht eine lange Umformung ab. Von
einer Umformung mit mehr als 100.000 Schritten zeigt das Raster die ersten und den letzten;
die Zeile „...“ dazwischen sagt, wie viele ausgelassen sind.</p>
<p>Hinter dem Term können Ersetzungen stehen: <code>;x=[a]</code> setzt überall <code>[a]</code>
für <code>x</code> ein.</p>
<p><b>Strg+C</b> oder „Kopieren“ im Kontextmenü einer Zeile legt deren Term als Text und als Bild
in die Zwischenablage.</p>
<p>Das Menü <b>Ansicht</b> wählt, wie die Formen erscheinen: als Überstrich mit Haken, als
ineinander liegende Kästen, als Kreise und Ovale oder als Text in Klammern, etwa
<code>((a)b)</code>. Die Wahl gilt auch für das kopierte Bild und jeden Export und bleibt für den
nächsten Start. In Klammern wird ein Term mit „(“ oder „)“ als Variable nicht kopiert, da sein
Text sich nicht wieder lesen ließe.</p>
<p>„Umformung exportieren...“ schreibt die ganze Umformung als SVG, PDF, PNG, Text oder LaTeX:
als Dokument für pdflatex oder als Ausschnitt zum <code>\input</code> in ein eigenes Dokument,
mit dem Paket <code>kreuzform.sty</code> daneben (<code>\usepackage{kreuzform}</code>; es bietet
auch <code>\kfcross{...}</code> für Marken im Text).</p>
<h3>Rätsel</h3>
<p><b>Merkmale</b>: Ja/Nein-Eigenschaften mit den Buchstaben a bis z und A bis Z;
„Hinzufügen“ (oder Einfg) legt eines an, der Name wird in der Zeile geschrieben.</p>
<p><b>Funktionen</b>: Vorlagen wie <code>&lt;1|{a}&gt;</code> mit einer Beschreibung wie
„nur 1 aus {a}“. Ein Klick auf die ausgewählte Zelle oder <b>F2</b> bearbeitet sie.</p>
<p><b>Bedingungen</b>: Ein Doppelklick auf eine Funktion, oder die Funktion auf die Liste ziehen,
macht daraus eine Bedingung. Dann zieht man Merkmale an ihrem Buchstaben oder Namen auf die
hellblauen Platzhalter der Bedingung. „Löschen“ (oder Entf) löscht die ausgewählte Bedingung,
auch eine, die man auf „Löschen“ zieht; „Alle entfernen“ leert die Liste (nach einer Rückfrage).
Nur angehakte Bedingungen zählen. Das Kontextmenü (rechte Maustaste oder Menütaste) bietet
dasselbe, auch das Binden eines Platzhalters ohne Maus.</p>
<p><b>Strg+Z</b> nimmt die letzte Änderung am Rätsel zurück, <b>Strg+Umschalt+Z</b> stellt sie
wieder her (Menü „Bearbeiten“).</p>
<p><b>Lösen...</b> (F9) baut aus den Bedingungen einen Term, formt ihn um und zeigt jede Lösung
als Zeile der wahren Merkmale auf der Seite „Lösung“. „Term“ stellt den Term in den
Formumwandler, um seine Umformung Schritt für Schritt zu verfolgen.</p>
<p>Rätsel werden als INI-Dateien gespeichert und geladen (Menü „Datei“); „Beispiele“ öffnet die
mitgelieferten Rätsel.</p>
<h3>Regeldatei</h3>
<p>Die Regeln stehen in <code>%1</code>: im Abschnitt
<code>[Regeln]</code> eine Regel je Zeile als <code>Name=Muster=Ersetzung</code>, im Abschnitt
<code>[Zeichen]</code> die Kreuzzeichen der Regeln (<code>StartCross</code>,
<code>EndCross</code>). Die Regeln werden der Reihe nach versucht; die Datei wird bei jeder
Umformung neu gelesen.</p>)";

// The rule file the converter reads: beside the program, or for an installed program the user's
// own copy, which is where a user has to look for it.
QString RuleFileInUse() {
  // AppIniFile may throw. The help page and the tooltip of the status line then name the bare file
  // instead of failing, as neither needs the path for more than showing it.
  try {
    return FromFileName(AppIniFile());
  } catch (const std::exception&) {
    return QStringLiteral("kreuzform.ini");
  }
}

} // namespace

// Needs the layout, the status bar, the converter and the puzzle editor to exist already:
// SetUpUndo connects to both histories and SetUpRulesMenu puts a label into the status bar. The
// menus stand on the bar in the order of the calls. An entry either triggers an action of the
// form, so that both share one handler, or calls its method inside ShowErrors.
void TForm1::SetUpMenuBar() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("MainMenu"));
  // The window is a plain QWidget, not a QMainWindow, so the layout has to be told of the bar to
  // keep room for it above the tabs.
  layout()->setMenuBar(bar);

  QMenu* file = bar->addMenu(QStringLiteral("&Datei"));
  file->addAction(QStringLiteral("&Neu"), QKeySequence::New, this,
                  [this] { ShowErrors([this] { NewPuzzle(); }); });
  file->addAction(QStringLiteral("Ö&ffnen..."), QKeySequence::Open, A_PuzzleLoad,
                  &QAction::trigger);
  FExamplesMenu = file->addMenu(QStringLiteral("&Beispiele"));
  // Filled anew each time it opens, so the entries follow what is in the directory at that moment.
  connect(FExamplesMenu, &QMenu::aboutToShow, this, &TForm1::FillExamplesMenu);
  file->addAction(QStringLiteral("&Speichern"), QKeySequence::Save, this,
                  [this] { ShowErrors([this] { SavePuzzle(); }); });
  file->addAction(QStringLiteral("Speichern &unter..."), QKeySequence::SaveAs, A_PuzzleSave,
                  &QAction::trigger);
  FRecentMenu = file->addMenu(QStringLiteral("&Zuletzt geöffnete Dateien"));
  connect(FRecentMenu, &QMenu::aboutToShow, this, &TForm1::FillRecentMenu);
  file->addSeparator();
  file->addAction(QStringLiteral("&Herleitung öffnen..."), this,
                  [this] { ShowErrors([this] { FConverter->OpenDerivationClicked(); }); });
  file->addAction(QStringLiteral("Herleitung s&peichern..."), this,
                  [this] { ShowErrors([this] { FConverter->SaveDerivationClicked(); }); });
  file->addSeparator();
  // Closing the window goes through closeEvent, as the window's own close button does; quitting
  // the application directly would be another path.
  file->addAction(QStringLiteral("&Beenden"), QKeySequence::Quit, this, &QWidget::close);

  QMenu* edit = bar->addMenu(QStringLiteral("&Bearbeiten"));
  SetUpUndo(edit);
  edit->addSeparator();
  // The grid takes Ctrl+C itself; the key shown here must not take it from the input edit.
  QAction* copy = edit->addAction(QStringLiteral("&Kopieren"), QKeySequence::Copy, Kopieren1,
                                  &QAction::trigger);
  // With this context the key is live only while the action's own widget has the focus, yet the
  // menu still shows it beside the caption.
  copy->setShortcutContext(Qt::WidgetShortcut);
  edit->addAction(QStringLiteral("Umformung &exportieren..."), this,
                  [this] { ShowErrors([this] { FConverter->ExportClicked(); }); });

  // Enter in the goal field does the same.
  QAction* findPath =
      edit->addAction(QStringLiteral("&Weg finden"), QKeySequence(Qt::Key_F8), this,
                      [this] { ShowErrors([this] { FConverter->FindDerivationClicked(); }); });
  findPath->setObjectName(QStringLiteral("A_FindDerivation"));

  FConverter->AddNotationMenu(*bar);

  SetUpRulesMenu(*bar);

  QMenu* puzzle = bar->addMenu(QStringLiteral("&Rätsel"));
  puzzle->addAction(QStringLiteral("&Term"), this,
                    [this] { ShowErrors([this] { ToolButton8Click(); }); });
  QAction* solve = puzzle->addAction(QStringLiteral("&Lösen"), QKeySequence(Qt::Key_F9),
                                     A_PuzzleSolve, &QAction::trigger);
  // The menu entry is an action of its own that merely triggers A_PuzzleSolve, so it does not
  // share its enabled state; this connection passes each change on.
  connect(A_PuzzleSolve, &QAction::enabledChanged, solve, &QAction::setEnabled);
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
  QUndoStack& stack = FPuzzleEditor->History().Stack();
  // Both signals have the same signature, so one loop can connect them. The slot takes no argument
  // and reads the state from the stack itself.
  for (const auto& changed : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged}) {
    connect(&stack, changed, this, &TForm1::UpdateUndoActions);
  }
  // The two signals above are not enough for the captions: after a second edit canUndo is still
  // true and is not signalled again, but the step to be named has changed.
  connect(&stack, &QUndoStack::indexChanged, this, &TForm1::UpdateUndoActions);
  connect(&FConverter->HandSteps(), &QUndoStack::indexChanged, this, &TForm1::UpdateUndoActions);
  // Undoing or redoing back to the saved state clears the modified mark. Only the arrival at the
  // clean state is handled here; leaving it does not set the mark.
  connect(&stack, &QUndoStack::cleanChanged, this, [this](bool Clean) {
    if (Clean) {
      SetModified(false);
    }
  });
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::UpdateUndoActions);
  // The signals report changes only, so the first state has to be set by hand.
  UpdateUndoActions();
}

// The history of the tab in front: the puzzle's edits, or the converter's steps taken by hand.
QUndoStack* TForm1::ShownHistory() const {
  // A locked puzzle falls through to the null pointer at the end, since the next test asks for the
  // other tab. Null means that there is nothing to undo at present: on the solution tab, while the
  // puzzle is locked, or on the converter tab during a run.
  if (PageControl1->currentWidget() == TabSheet2 && !FPuzzleEditor->Locked()) {
    return &FPuzzleEditor->History().Stack();
  }
  if (PageControl1->currentWidget() == TabSheet1 && !FRun.Running()) {
    return &FConverter->HandSteps();
  }
  return nullptr;
}

// The captions name the step, as "Rückgängig: Bedingung löschen".
void TForm1::UpdateUndoActions() {
  const QUndoStack* stack = ShownHistory();
  // A stack with nothing to undo or redo gives an empty step text, and the caption is then the
  // bare command without a colon.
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

// The puzzle tab goes through the editor's own Undo rather than moving the stack from here. On the
// other tabs ShownHistory decides, and a null pointer makes the call do nothing.
void TForm1::UndoClick() {
  if (PageControl1->currentWidget() == TabSheet2) {
    FPuzzleEditor->Undo();
  } else if (QUndoStack* stack = ShownHistory()) {
    stack->undo();
  }
}

// Chooses its target exactly as UndoClick does; the two have to stay alike, or a step could be
// undone in one history and redone in another.
void TForm1::RedoClick() {
  if (PageControl1->currentWidget() == TabSheet2) {
    FPuzzleEditor->Redo();
  } else if (QUndoStack* stack = ShownHistory()) {
    stack->redo();
  }
}

void TForm1::ShowAbout() {
  // All values are passed to one arg call, which replaces the placeholders in a single pass, so a
  // percent sign inside a value is not replaced again. qVersion gives the Qt library that is
  // running, QT_VERSION_STR the one compiled against; they can differ.
  QMessageBox::about(
      this, QStringLiteral("Über kreuzform"),
      QStringLiteral("<b>kreuzform %1</b><p>Formen der Kreuznotation umformen und Rätsel aus "
                     "Ja/Nein-Merkmalen lösen.</p><p>Lizenz: %2</p><p>Qt %3 (gebaut mit Qt %4)</p>")
          .arg(QStringLiteral(KF_VERSION), QStringLiteral(KF_LICENSE),
               QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)));
}

void TForm1::ShowHelp() {
  // The dialog lives on the stack and owns its children; exec returns only when it is closed, so
  // everything is gone when the method ends.
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("Kurzanleitung"));
  dialog.setWindowTitle(QStringLiteral("Kurzanleitung - kreuzform"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QTextBrowser(&dialog);
  // The path is escaped because an ampersand or angle bracket in a directory name would otherwise
  // be read as HTML.
  text->setHtml(QString::fromUtf8(HelpText).arg(RuleFileInUse().toHtmlEscaped()));
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  // The Close button has the reject role, so it is the rejected signal that ends the dialog.
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(560, 520);
  dialog.exec();
}

// Looks beside the program first, then in the share directory of an installed one; the first that
// exists wins. The names are appended without a separator, so AppDir has to end with one. Empty
// when neither exists.
QString TForm1::ExamplesDir() const {
  const QString programDir = FromFileName(AppDir());
  for (const QString& candidate : {programDir + QStringLiteral("examples"),
                                   programDir + QStringLiteral("../share/kreuzform/examples")}) {
    if (QFileInfo(candidate).isDir()) {
      // Removes the "..", so that a program in /usr/bin gets /usr/share/kreuzform/examples rather
      // than /usr/bin/../share/kreuzform/examples.
      return QDir::cleanPath(candidate);
    }
  }
  return {};
}

void TForm1::FillExamplesMenu() {
  FExamplesMenu->clear();
  const QString dir = ExamplesDir();
  // The empty name has to be caught here: QDir takes it for the current directory and would list
  // whatever INI files lie there.
  const QStringList files =
      dir.isEmpty() ? QStringList() : QDir(dir).entryList({QStringLiteral("*.ini")}, QDir::Files);
  for (const QString& name : files) {
    const QString path = QDir(dir).filePath(name);
    // The path is captured by value, because the entry is clicked long after the loop variable is
    // gone. Only the last suffix is cut from the caption: "a.b.ini" shows as "a.b".
    FExamplesMenu->addAction(QFileInfo(name).completeBaseName(), this, [this, path] {
      ShowErrors([&] {
        // The question about unsaved changes comes before the opening; when it is answered with a
        // cancel, the puzzle stays as it is.
        if (MaySaveChanges()) {
          OpenPuzzleFile(path);
        }
      });
    });
  }
  if (files.isEmpty()) {
    FExamplesMenu->addAction(QStringLiteral("(keine Beispiele gefunden)"))->setEnabled(false);
  }
}

// A key that was never written gives an empty list.
QStringList TForm1::RecentFiles() const {
  return QSettings().value(RecentFilesKey).toStringList();
}

void TForm1::RememberRecentFile(const QString& FileName) {
  QStringList files = RecentFiles();
  // The absolute path makes one file one entry, whatever relative name it was opened by, and keeps
  // the entry valid when the program starts in another directory.
  const QString path = QFileInfo(FileName).absoluteFilePath();
  // Removing before prepending moves a known file to the front instead of listing it twice: with
  // A, B, C stored, opening B gives B, A, C.
  files.removeAll(path);
  files.prepend(path);
  // A ninth file pushes out the last one. The loop also shortens a stored list that is longer
  // still, as after lowering the limit.
  while (files.size() > MaxRecentFiles) {
    files.removeLast();
  }
  QSettings().setValue(RecentFilesKey, files);
}

void TForm1::FillRecentMenu() {
  FRecentMenu->clear();
  // The paths are listed as stored, without a look at the disk; whether a file can still be opened
  // shows when it is chosen.
  for (const QString& path : RecentFiles()) {
    FRecentMenu->addAction(path, this, [this, path] {
      ShowErrors([&] {
        if (MaySaveChanges()) {
          OpenPuzzleFile(path);
        }
      });
    });
  }
  if (FRecentMenu->isEmpty()) {
    FRecentMenu->addAction(QStringLiteral("(noch keine)"))->setEnabled(false);
  }
}

// Touches only the name and the title; the modified mark and the recent files are left to the
// caller.
void TForm1::SetPuzzleFileName(const std::string& FileName) {
  PuzzleFileName = FileName;
  UpdateTitle();
}

// The puzzle as saved or loaded is the history's clean state: undoing back to it is no change.
void TForm1::SetModified(bool Modified) {
  FModified = Modified;
  if (!Modified) {
    // When the stack was not clean, this emits cleanChanged, whose handler from SetUpUndo calls
    // SetModified(false) again. It ends there, because the second setClean finds the stack clean
    // and emits nothing.
    FPuzzleEditor->History().Stack().setClean();
  }
  UpdateTitle();
}

void TForm1::UpdateTitle() {
  const QString name = PuzzleFileName.empty() ? QStringLiteral("Unbenannt")
                                              : QFileInfo(PuzzleFileDisplayName()).fileName();
  // Qt replaces "[*]" by its modified mark, or by nothing, according to setWindowModified. The
  // placeholder has to be in the title before that call.
  setWindowTitle(name + QStringLiteral("[*] - kreuzform"));
  setWindowModified(FModified);
}

QMessageBox::StandardButton TForm1::AskUser(const QString& Text,
                                            QMessageBox::StandardButtons Buttons,
                                            QMessageBox::StandardButton Default) {
  // An answer set from outside replaces the message box entirely; it gets the text and the
  // buttons, but not the default button.
  if (Ask) {
    return Ask(Text, Buttons);
  }
  return QMessageBox::question(this, QStringLiteral("kreuzform"), Text, Buttons, Default);
}

// A caption is never cut: a button is as wide as its caption needs in its font, with the margins
// the style puts around it (its size hint says so), at least as designed.
void TForm1::FitToolButtonCaptions() {
  for (QToolButton* button : {ToolButton1, ToolButton2, ToolButton7}) {
    // Equal minimum and maximum fix the width: a button designed 60 wide stays at 60 with a hint
    // of 45 and grows to 83 with a hint of 83. As the minimum is raised, a later call can widen a
    // button but not narrow it.
    const int width = std::max(button->minimumWidth(), button->sizeHint().width());
    button->setMinimumWidth(width);
    button->setMaximumWidth(width);
    button->setToolTip(button->text());
  }
}

// Searches the same two places as ExamplesDir, in the same order, but for a file. Empty when it is
// in neither.
QString TForm1::ShippedRuleFile(const QString& Name) const {
  const QString programDir = FromFileName(AppDir());
  for (const QString& candidate :
       {programDir + Name, programDir + QStringLiteral("../share/kreuzform/") + Name}) {
    if (QFileInfo(candidate).isFile()) {
      return QDir::cleanPath(candidate);
    }
  }
  return {};
}

// The shipped sets first: the puzzle rules are the rule file beside the program, which a user may
// have edited; then the file of one's own, which stays checked while it is in use.
void TForm1::SetUpRulesMenu(QMenuBar& Bar) {
  QMenu* rules = Bar.addMenu(QStringLiteral("Re&geln"));
  // An action group is exclusive by default, so checking one entry unchecks the one before; the
  // code below relies on this.
  auto* choices = new QActionGroup(rules);
  const auto addChoice = [&](const QString& Caption, const QString& FileName) {
    QAction* choice = rules->addAction(Caption, this, [this, FileName] { SetRuleFile(FileName); });
    choice->setCheckable(true);
    choice->setData(FileName);
    choices->addAction(choice);
    return choice;
  };
  // The empty name stands for the rule file beside the program, as it does in SetRuleFile.
  addChoice(QStringLiteral("&Rätselregeln"), QString());
  const QString algebra = ShippedRuleFile(QStringLiteral("algebra.ini"));
  // Without the shipped file the entry stays visible but cannot be chosen, since its empty name
  // would select the puzzle rules instead.
  addChoice(QStringLiteral("&Algebraregeln"), algebra)->setEnabled(!algebra.isEmpty());
  rules->addSeparator();
  QAction* own = rules->addAction(QStringLiteral("Regeldatei &öffnen..."), this, [this] {
    const QString chosen =
        ChooseRuleFile
            ? ChooseRuleFile()
            : QFileDialog::getOpenFileName(this, QStringLiteral("Regeldatei öffnen"), QString(),
                                           QStringLiteral("Regeldatei (*.ini);;Alle Dateien (*)"));
    // Empty means cancelled, and the rule file in use stays.
    if (!chosen.isEmpty()) {
      SetRuleFile(chosen);
    }
  });
  own->setCheckable(true);
  choices->addAction(own);
  // A click checks the entry for one's own file even when the dialog is then cancelled, so the
  // mark is worked out anew from RuleFile each time the menu opens. The own file is checked first,
  // and a shipped entry with the name in use takes the mark from it.
  connect(rules, &QMenu::aboutToShow, this, [this, choices, own] {
    own->setChecked(true);
    for (QAction* choice : choices->actions()) {
      if (choice != own && choice->data().toString() == RuleFile()) {
        choice->setChecked(true);
      }
    }
  });
  FRuleFileLabel = new QLabel(FStatusBar);
  FRuleFileLabel->setObjectName(QStringLiteral("L_RuleFile"));
  FStatusBar->insertPermanentWidget(0, FRuleFileLabel);
  // Has to come after the label is made, because SetRuleFile writes to it. With nothing stored the
  // name is empty, which selects the file beside the program.
  SetRuleFile(QSettings().value(RuleFileKey).toString());
}

void TForm1::SetRuleFile(const QString& FileName) {
  // The worker's run gets the name as a file name of the system, while the settings keep the
  // QString as it was chosen.
  FRun.RuleFileName = ToFileName(FileName);
  QSettings().setValue(RuleFileKey, FileName);
  const QString shown =
      FileName.isEmpty() ? QStringLiteral("kreuzform.ini") : QFileInfo(FileName).fileName();
  FRuleFileLabel->setText(QStringLiteral("Regeln: %1").arg(shown));
  // The label shows only the file's name to stay short; the tooltip gives the path, for an empty
  // choice the one that RuleFileInUse finds.
  FRuleFileLabel->setToolTip(FileName.isEmpty() ? RuleFileInUse() : FileName);
}
