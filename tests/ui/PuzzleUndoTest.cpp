// Undo and redo of the puzzle's edits through the real window: every kind of edit is taken back
// whole by one step and made again by one, the keys act on the tab in front only, and a new or
// loaded puzzle starts without history.
#include "tests/ui/PuzzleTest.h"
#include "tests/ui/UiTest.h"
#include "ui/U_LocaleNumber.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QUndoStack>

#include <functional>

namespace {

enum TEditKind {
  AttributeAdded,
  AttributeDeleted,
  AttributeRenamed,
  FunctionAdded,
  FunctionDeleted,
  FunctionDescriptionTyped,
  ConditionMade,
  ConditionRebound,
  AttributeBound,
  CheckMarkCleared,
  ConditionDeleted,
  ConditionsCleared
};

} // namespace

class TPuzzleUndoTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

  QString Shown() { return PuzzleText(Form().Puzzle()); }

  // Types Text into the in-place editor of a cell, replacing what it holds, and closes it.
  void TypeIntoCell(TStringGrid& Grid, int Row, int Col, const QString& Text) {
    Grid.setFocus();
    Grid.setCurrentCell(Row, Col);
    Grid.EditCell(Row, Col);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, Text);
    QTest::keyClick(editor, Qt::Key_Return);
  }

  // Rot, Blau, Gelb; the functions "nur 1 aus {a}" and "[x]"; a condition of each, the second
  // with x bound to Blau. The window starts from here without history.
  void MakePuzzle() {
    SetAttributes(Form(), {"Rot", "Blau", "Gelb"});
    SetFunctions(Form(), {{"<1|{a}>", "nur 1 aus {a}"}, {"[x]", ""}});
    AddCondition(Form(), 0);
    AddCondition(Form(), 1, {{1}});
    Form().PuzzleEditor().SetPuzzle(Form().Puzzle());
  }

  void MakeEdit(int Kind) {
    TStringGrid& functions = *Form().PuzzleEditor().E_Functions;
    switch (Kind) {
    case AttributeAdded:
      QTest::mouseClick(Form().PuzzleEditor().B_SpecificationAdd, Qt::LeftButton);
      break;
    case AttributeDeleted:
      QTest::mouseClick(Form().PuzzleEditor().B_SpecificationDelete, Qt::LeftButton);
      break;
    case AttributeRenamed:
      TypeIntoCell(*Form().PuzzleEditor().E_Specifications, 1, 1, "Lila");
      break;
    case FunctionAdded:
      functions.setCurrentCell(1, 0);
      QTest::mouseClick(Form().PuzzleEditor().ToolButton3, Qt::LeftButton);
      break;
    case FunctionDeleted: {
      // Its condition goes with it, after a question.
      functions.setCurrentCell(1, 0);
      TMessageBoxAnswer yes(QMessageBox::Yes);
      QTest::mouseClick(Form().PuzzleEditor().ToolButton4, Qt::LeftButton);
      break;
    }
    case FunctionDescriptionTyped:
      // The condition of the function takes the new description at every keystroke.
      TypeIntoCell(functions, 0, 1, "genau 1 aus {a}");
      break;
    case ConditionMade:
      functions.setCurrentCell(1, 0);
      Form().E_FunctionsDblClick();
      break;
    case ConditionRebound:
      functions.setCurrentCell(1, 0);
      Form().E_ConditionsDragDrop(
          Form().PuzzleEditor().E_Functions,
          Form()
              .PuzzleEditor()
              .E_Conditions->visualRect(Form().PuzzleEditor().E_Conditions->model()->index(0, 0))
              .center());
      break;
    case AttributeBound: {
      std::unique_ptr<QMenu> menu = Form().PuzzleEditor().ConditionsMenu(0);
      QAction* bind = MenuPath(menu.get(), {"Platzhalter a: (leer)", "c: Gelb"});
      QVERIFY(bind);
      bind->trigger();
      break;
    }
    case CheckMarkCleared:
      SetConditionCheck(Form(), 1, Qt::Unchecked);
      break;
    case ConditionDeleted:
      Form().PuzzleEditor().E_Conditions->setCurrentRow(0);
      QTest::mouseClick(Form().PuzzleEditor().ToolButton6, Qt::LeftButton);
      break;
    default:
      QTest::mouseClick(Form().PuzzleEditor().ToolButton5, Qt::LeftButton);
      break;
    }
  }

  // The grids and the list show the puzzle the editor holds.
  void VerifyViewsShowThePuzzle() {
    const TPuzzle& puzzle = Form().Puzzle();
    QCOMPARE(Form().PuzzleEditor().E_Specifications->RowCount(),
             static_cast<int>(puzzle.Attributes.size()));
    for (int row = 0; row < Form().PuzzleEditor().E_Specifications->RowCount(); ++row) {
      QCOMPARE(Form().PuzzleEditor().E_Specifications->Cells(1, row),
               FromLatin1(puzzle.Attributes[static_cast<std::size_t>(row)].Name));
    }
    QCOMPARE(Form().PuzzleEditor().E_Functions->RowCount(),
             static_cast<int>(puzzle.Functions.size()));
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(),
             static_cast<int>(puzzle.Conditions.size()));
    QCOMPARE(Form().PuzzleEditor().L_Kombinationen->text(),
             GermanWholeNumber(CombinationCount(puzzle.Attributes.size())));
  }

private slots:
  void init() {
    F.Start();
    Form().PageControl1->setCurrentWidget(&Form().PuzzleEditor());
    MakePuzzle();
  }
  void cleanup() { F.Stop(); }

  void EveryEditIsOneStepBackAndForth_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("step");
    QTest::newRow("attribute added")
        << int(AttributeAdded) << QString::fromUtf8("Merkmal hinzufügen");
    QTest::newRow("attribute deleted")
        << int(AttributeDeleted) << QString::fromUtf8("Merkmal löschen");
    QTest::newRow("attribute renamed") << int(AttributeRenamed) << "Merkmal umbenennen";
    QTest::newRow("function added")
        << int(FunctionAdded) << QString::fromUtf8("Funktion hinzufügen");
    QTest::newRow("function deleted")
        << int(FunctionDeleted) << QString::fromUtf8("Funktion löschen");
    QTest::newRow("description typed")
        << int(FunctionDescriptionTyped) << QString::fromUtf8("Funktion ändern");
    QTest::newRow("condition made")
        << int(ConditionMade) << QString::fromUtf8("Bedingung hinzufügen");
    QTest::newRow("condition rebound")
        << int(ConditionRebound) << QString::fromUtf8("Funktion der Bedingung ändern");
    QTest::newRow("attribute bound") << int(AttributeBound) << "Merkmal binden";
    QTest::newRow("check mark") << int(CheckMarkCleared) << "Haken entfernen";
    QTest::newRow("condition deleted")
        << int(ConditionDeleted) << QString::fromUtf8("Bedingung löschen");
    QTest::newRow("conditions cleared") << int(ConditionsCleared) << "Alle Bedingungen entfernen";
  }

  void EveryEditIsOneStepBackAndForth() {
    QFETCH(int, kind);
    QFETCH(QString, step);
    QAction* undo = Form().UndoAction();
    QAction* redo = Form().RedoAction();
    QVERIFY(!undo->isEnabled());
    const QString before = Shown();
    MakeEdit(kind);
    const QString after = Shown();
    QVERIFY(after != before);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QString::fromUtf8("&Rückgängig: ") + step);
    QVERIFY(Form().isWindowModified());

    undo->trigger();
    QCOMPARE(Shown(), before);
    VerifyViewsShowThePuzzle();
    // One step took back all of it: keystrokes, rebound conditions, conditions deleted with
    // their function.
    QVERIFY(!undo->isEnabled());
    QCOMPARE(redo->text(), QString::fromUtf8("&Wiederherstellen: ") + step);

    redo->trigger();
    QCOMPARE(Shown(), after);
    VerifyViewsShowThePuzzle();
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    QCOMPARE(Shown(), before);
  }

  // A new edit after an undo drops the step that was taken back.
  void AnEditAfterUndoEndsRedo() {
    Form().E_FunctionsDblClick();
    Form().UndoAction()->trigger();
    QVERIFY(Form().RedoAction()->isEnabled());
    SetConditionCheck(Form(), 0, Qt::Unchecked);
    QVERIFY(!Form().RedoAction()->isEnabled());
    Form().UndoAction()->trigger();
    QCOMPARE(ConditionCheck(Form(), 0), Qt::Checked);
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 2);
  }

  // Strg+Z and Strg+Umschalt+Z on the puzzle tab; on the converter tab they leave the puzzle be.
  void TheKeysActOnTheTabInFront() {
    Form().E_FunctionsDblClick();
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 3);
    Form().PuzzleEditor().E_Conditions->setFocus();
    QTest::keyClick(Form().PuzzleEditor().E_Conditions, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 2);
    QTest::keyClick(Form().PuzzleEditor().E_Conditions, Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 3);

    Form().PageControl1->setCurrentWidget(&Form().ConverterTab());
    QVERIFY(!Form().UndoAction()->isEnabled());
    Form().ConverterTab().StringGrid1->setFocus();
    QTest::keyClick(Form().ConverterTab().StringGrid1, Qt::Key_Z, Qt::ControlModifier);
    Form().UndoClick();
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 3);
    Form().PageControl1->setCurrentWidget(&Form().PuzzleEditor());
    QVERIFY(Form().UndoAction()->isEnabled());
  }

  void ANewOrLoadedPuzzleHasNoHistory_data() {
    QTest::addColumn<bool>("load");
    QTest::newRow("new") << false;
    QTest::newRow("loaded") << true;
  }

  void ANewOrLoadedPuzzleHasNoHistory() {
    QFETCH(bool, load);
    const QString file = F.Dir() + "/raetsel.ini";
    Form().ChoosePuzzleFile = [&](TForm1::TFileDialogKind, const QString&, const QString&) {
      return file;
    };
    Form().A_PuzzleSaveExecute();
    Form().E_FunctionsDblClick();
    Form().UndoAction()->trigger();
    Form().E_FunctionsDblClick();
    QVERIFY(Form().UndoAction()->isEnabled());
    if (load) {
      Form().OpenPuzzleFile(file);
    } else {
      Form().NewPuzzle();
    }
    QVERIFY(!Form().UndoAction()->isEnabled());
    QVERIFY(!Form().RedoAction()->isEnabled());
    QVERIFY(Form().Document().History().Stack().count() == 0);
  }

  // Undone back to the puzzle as saved, the puzzle holds no unsaved changes; done again, it does.
  void UndoingBackToTheSavedPuzzleLeavesNothingUnsaved() {
    const QString file = F.Dir() + "/raetsel.ini";
    Form().ChoosePuzzleFile = [&](TForm1::TFileDialogKind, const QString&, const QString&) {
      return file;
    };
    Form().E_FunctionsDblClick();
    Form().A_PuzzleSaveExecute();
    QVERIFY(!Form().Modified());
    Form().E_FunctionsDblClick();
    QVERIFY(Form().Modified());
    Form().UndoAction()->trigger();
    QVERIFY(!Form().Modified());
    QVERIFY(!Form().isWindowModified());
    Form().UndoAction()->trigger();
    QVERIFY(Form().Modified());
    Form().RedoAction()->trigger();
    QVERIFY(!Form().Modified());
    Form().RedoAction()->trigger();
    QVERIFY(Form().Modified());
  }

  // A solve running: its puzzle stays as the solve found it, and the menu says so.
  void UndoWaitsForARunningSolve() {
    SetAttributes(Form(), {"Rot", "Blau", "Gelb", "Lila", "Weiss", "Schwarz", "Grau", "Braun"});
    AddCondition(Form(), 0, {{0, 1, 2, 3, 4, 5, 6, 7}});
    QVERIFY(Form().UndoAction()->isEnabled());
    Form().A_PuzzleSolveExecute();
    // The end of the run reaches the window only through its event loop.
    QVERIFY(Form().Running());
    QVERIFY(!Form().UndoAction()->isEnabled());
    QVERIFY(F.WaitForRun());
    QVERIFY(Form().UndoAction()->isEnabled());
  }

  // While a solve works from the puzzle, it stays as the solve found it.
  void NothingIsUndoneWhileLocked() {
    Form().E_FunctionsDblClick();
    Form().PuzzleEditor().SetLocked(true);
    Form().UndoClick();
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 3);
    Form().PuzzleEditor().SetLocked(false);
    Form().UndoClick();
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 2);
  }
};

KF_UI_TEST(TPuzzleUndoTest);

#include "PuzzleUndoTest.moc"
