// The puzzle tab's editing through the real window: attributes with their letters and limits, the
// combination count, functions edited letter by letter, and deleting a function.
#include "tests/ui/PuzzleTest.h"
#include "tests/ui/UiTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

// The in-place editor of Grid's current cell, opened if need be.
QLineEdit* EditorOf(TStringGrid& Grid) {
  // Qt item views parent an open cell editor to the viewport, so finding a QLineEdit there means a
  // cell is being edited. An editor that is already open is returned as it stands, with its cursor
  // where the test left it, whatever the current cell is. The result is null if no editor could be
  // opened, so callers check it first.
  if (!Grid.viewport()->findChild<QLineEdit*>()) {
    Grid.EditCell(Grid.currentRow(), Grid.currentColumn());
  }
  return Grid.viewport()->findChild<QLineEdit*>();
}

// Types Text key by key, also characters that have no key of their own.
void TypeInto(QWidget* Widget, const QString& Text) {
  // QLineEdit inserts the text an event carries, so Key_unknown is enough even for "ü" or "€".
  // Each QChar goes as a press of its own, with no release.
  for (QChar c : Text) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(Widget, &key);
  }
}

// Takes column 0 from top to bottom, so comparing the list checks the number of rows and their
// order as well.
QStringList Letters(TForm1& Form) {
  QStringList letters;
  for (int row = 0; row < Form.PuzzleEditor().E_Specifications->RowCount(); ++row) {
    letters << Form.PuzzleEditor().E_Specifications->Cells(0, row);
  }
  return letters;
}

// Keeps the order of Condition.Variables; an empty string means the condition has no variables.
QString VariableLetters(const TCondition& Condition) {
  QString letters;
  for (const TConditionVariable& variable : Condition.Variables) {
    letters += QChar(variable.Letter);
  }
  return letters;
}

// Names every attribute and adds one until there are Count.
void AddNamedAttributes(TForm1& Form, int Count) {
  // The last row is named before each add, because an add with that name missing opens the name
  // instead and this loop would never end. From one row and Count 3 it names rows 0 and 1 and
  // leaves row 2 empty. Count must not exceed 52, where adding is refused.
  while (Form.PuzzleEditor().E_Specifications->RowCount() < Count) {
    const int last = Form.PuzzleEditor().E_Specifications->RowCount() - 1;
    Form.PuzzleEditor().E_Specifications->SetCells(1, last, QString("Name %1").arg(last));
    Form.A_SpecificationsAddExecute();
  }
}

} // namespace

// Qt Test runs init before and cleanup after each test, and each data row counts as one. The tests
// count on what a newly started window holds: one attribute "a" and one function described as "nur
// 1 aus {a}".
class TPuzzleEditingTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

private slots:
  void init() { F.Start(); }
  void cleanup() {
    // The default locale belongs to the whole process. It is reset here and not in the tests that
    // change it, because a failing QCOMPARE returns from the test at once while cleanup still
    // runs.
    QLocale::setDefault(QLocale::c());
    F.Stop();
  }

  void TheFirstPuzzleShowsTwoCombinations() {
    QCOMPARE(Letters(Form()), QStringList{"a"});
    QCOMPARE(Form().PuzzleEditor().L_Kombinationen->text(), QString("2"));
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), QString());
    // Each column must hold its text in the grid's own font plus 4 pixels.
    QVERIFY(Form().PuzzleEditor().E_Specifications->columnWidth(0) >=
            QFontMetrics(Form().PuzzleEditor().E_Specifications->font()).horizontalAdvance("a") +
                4);
    QVERIFY(
        Form().PuzzleEditor().E_Functions->columnWidth(1) >=
        QFontMetrics(Form().PuzzleEditor().E_Functions->font()).horizontalAdvance("nur 1 aus {a}") +
            4);
  }

  void AddingWithoutANameOpensTheNameInstead() {
    Form().A_SpecificationsAddExecute();
    QCOMPARE(Form().PuzzleEditor().E_Specifications->RowCount(), 1);
    QCOMPARE(Form().PuzzleEditor().E_Specifications->currentRow(), 0);
    QCOMPARE(Form().PuzzleEditor().E_Specifications->currentColumn(), 1);
    QVERIFY(EditorOf(*Form().PuzzleEditor().E_Specifications));
  }

  // The letters run from a to z for rows 1 to 26 and from A to Z for rows 27 to 52. Every
  // attribute doubles the combinations, so 26 rows give 2^26 = 67.108.864.
  void AddedAttributesGetTheirLetters_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastLetter");
    QTest::addColumn<QString>("combinations");
    QTest::newRow("second") << 2 << "b"
                            << "4";
    QTest::newRow("26th") << 26 << "z"
                          << "67.108.864";
    QTest::newRow("27th") << 27 << "A"
                          << "134.217.728";
    QTest::newRow("52nd") << 52 << "Z"
                          << "4.503.599.627.370.496";
  }

  void AddedAttributesGetTheirLetters() {
    QFETCH(int, rows);
    QFETCH(QString, lastLetter);
    QFETCH(QString, combinations);
    // Set before the attributes are added, since the count is written while they are. This locale
    // would group with commas, so the dots expected above cannot come from it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AddNamedAttributes(Form(), rows);
    QCOMPARE(Form().PuzzleEditor().E_Specifications->RowCount(), rows);
    QCOMPARE(Letters(Form()).last(), lastLetter);
    QCOMPARE(Form().PuzzleEditor().E_Specifications->Cells(1, rows - 1), QString());
    QCOMPARE(Form().PuzzleEditor().E_Specifications->currentRow(), rows - 1);
    QCOMPARE(Form().PuzzleEditor().L_Kombinationen->text(), combinations);
  }

  void TheFiftyThirdAttributeIsRefused() {
    AddNamedAttributes(Form(), 52);
    // AddNamedAttributes leaves the last row unnamed. With a name here, only the limit can stop
    // the next add.
    Form().PuzzleEditor().E_Specifications->SetCells(1, 51, "Zett");
    // The old number of solutions must go even though the add is refused, as the last check shows.
    Form().PuzzleEditor().L_Loesungen->setText("7");
    TMessageBoxWatcher boxes;
    Form().A_SpecificationsAddExecute();
    QCOMPARE(boxes.Texts, QStringList{"Maximale Anzahl erreicht!"});
    QCOMPARE(Form().PuzzleEditor().E_Specifications->RowCount(), 52);
    QCOMPARE(Letters(Form()).last(), QString("Z"));
    QCOMPARE(Form().PuzzleEditor().E_Specifications->Cells(1, 51), QString("Zett"));
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), QString());
  }

  void InsertAddsAnAttribute() {
    Form().PuzzleEditor().E_Specifications->SetCells(1, 0, "Rot");
    Form().PuzzleEditor().E_Specifications->setFocus();
    QTest::keyClick(Form().PuzzleEditor().E_Specifications, Qt::Key_Insert);
    QCOMPARE(Letters(Form()), (QStringList{"a", "b"}));
  }

  // The window is German: so are its numbers, whatever the user's locale.
  void CombinationsAreWrittenTheGermanWay() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AddNamedAttributes(Form(), 10);
    QCOMPARE(Form().PuzzleEditor().L_Kombinationen->text(), QString("1.024"));
  }

  void DeletingRemovesTheLastRowButKeepsOne() {
    AddNamedAttributes(Form(), 3);
    Form().PuzzleEditor().E_Specifications->SetCells(1, 2, "Blau");
    Form().A_SpecificationsDeleteExecute();
    QCOMPARE(Letters(Form()), (QStringList{"a", "b"}));
    QCOMPARE(Form().PuzzleEditor().L_Kombinationen->text(), QString("4"));
    // Two rows are left: the first call takes "b", the second finds only "a", keeps the row and
    // empties its name "Name 0".
    Form().A_SpecificationsDeleteExecute();
    Form().A_SpecificationsDeleteExecute();
    QCOMPARE(Letters(Form()), QStringList{"a"});
    QCOMPARE(Form().PuzzleEditor().E_Specifications->Cells(1, 0), QString());
    QCOMPARE(Form().PuzzleEditor().L_Kombinationen->text(), QString("2"));
  }

  void TypingANameStoresEveryKeystrokeAndRefusesWhatLatin1Lacks() {
    Form().PuzzleEditor().L_Loesungen->setText("3");
    Form().PuzzleEditor().E_Specifications->setCurrentCell(0, 1);
    QLineEdit* editor = EditorOf(*Form().PuzzleEditor().E_Specifications);
    QVERIFY(editor);
    TypeInto(editor, QString::fromUtf8("Grün"));
    // The editor is still open and no Enter was sent, so the cell got its text from the keystrokes
    // alone.
    QCOMPARE(Form().PuzzleEditor().E_Specifications->Cells(1, 0), QString::fromUtf8("Grün"));
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), QString());
    // The euro sign is not in Latin-1, whereas "ü" is. The refused key must leave the stored name
    // as it was.
    TypeInto(editor, QString::fromUtf8("€"));
    QCOMPARE(Form().PuzzleEditor().E_Specifications->Cells(1, 0), QString::fromUtf8("Grün"));
    // Delete at position 1 takes the "r" out of "Grün". The cursor has to stay there: writing the
    // text back with setText would move it to the end, and typing in the middle of a name would
    // break.
    editor->setCursorPosition(1);
    QTest::keyClick(editor, Qt::Key_Delete);
    QCOMPARE(Form().PuzzleEditor().E_Specifications->Cells(1, 0), QString::fromUtf8("Gün"));
    QCOMPARE(editor->cursorPosition(), 1);
  }

  void TheNameColumnFollowsTheGridsWidth() {
    Form().PageControl1->setCurrentWidget(&Form().PuzzleEditor());
    Form().PuzzleEditor().Splitter2->setSizes({300, 150});
    // The new sizes may reach the columns only after further events, so the comparison is repeated
    // until it holds or times out. Both columns together fill the viewport exactly.
    QTRY_COMPARE(Form().PuzzleEditor().E_Specifications->columnWidth(0) +
                     Form().PuzzleEditor().E_Specifications->columnWidth(1),
                 Form().PuzzleEditor().E_Specifications->viewport()->width());
  }

  void EditingATemplateRebindsItsConditionsLetterByLetter() {
    SetAttributes(Form(), {"Rot", "Blau"});
    const int own = AddCondition(Form(), 0, {{0, 1}});
    SetFunctions(Form(), {{"<1|{a}>", "nur 1 aus {a}"}, {"[x]", ""}});
    const int other = AddCondition(Form(), 1, {{1}});
    Form().PuzzleEditor().E_Functions->setCurrentCell(0, 0);
    QLineEdit* editor = EditorOf(*Form().PuzzleEditor().E_Functions);
    QVERIFY(editor);
    // Position 5 in "<1|{a}>" is just behind the "a". Backspace leaves the cursor between the
    // braces, where the next keys go.
    editor->setCursorPosition(5);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(Form().PuzzleEditor().E_Functions->Cells(0, 0), QString("<1|{}>"));
    QCOMPARE(VariableLetters(Form().ConditionAt(own)), QString());
    Form().PuzzleEditor().L_Loesungen->setText("2");
    QTest::keyClicks(editor, "b");
    QCOMPARE(VariableLetters(Form().ConditionAt(own)), QString("b"));
    // The braces make "b" a list. It starts without values, since the condition had no variable
    // left to take any from.
    QVERIFY(Form().ConditionAt(own).Variables[0].IsList);
    QVERIFY(Form().ConditionAt(own).Variables[0].Values.empty());
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), QString());
    QTest::keyClicks(editor, "a");
    // The variables follow the order in the template, now "<1|{ba}>", and not the alphabet.
    QCOMPARE(VariableLetters(Form().ConditionAt(own)), QString("ba"));
    QCOMPARE(Form().ConditionAt(other).Variables[0].Values, std::vector<int>{1});
    QCOMPARE(Form().ConditionAt(other).FunctionRow, 1);
  }

  void EditingADescriptionWidensItsColumn() {
    const int before = Form().PuzzleEditor().E_Functions->columnWidth(1);
    Form().PuzzleEditor().E_Functions->setCurrentCell(0, 1);
    QLineEdit* editor = EditorOf(*Form().PuzzleEditor().E_Functions);
    QVERIFY(editor);
    // Moves to the end without selecting; typing over a selection would replace the description
    // instead of extending it.
    editor->end(false);
    QTest::keyClicks(editor, " und noch ein langer Zusatz");
    const QString text = Form().PuzzleEditor().E_Functions->Cells(1, 0);
    QCOMPARE(text, QString("nur 1 aus {a} und noch ein langer Zusatz"));
    // The column grows to the text plus 4 pixels but never gets narrower than it was.
    QCOMPARE(
        Form().PuzzleEditor().E_Functions->columnWidth(1),
        std::max(before,
                 QFontMetrics(Form().PuzzleEditor().E_Functions->font()).horizontalAdvance(text) +
                     4));
  }

  void AnAddedFunctionIsACopyOpenForItsDescription() {
    SetFunctions(Form(), {{"<1|{a}>", "nur 1 aus {a}"}, {"[x][y]", "x oder y"}});
    const int condition = AddCondition(Form(), 1);
    Form().PuzzleEditor().E_Functions->setCurrentCell(1, 0);
    Form().A_FunctionsAddExecute();
    QCOMPARE(Form().PuzzleEditor().E_Functions->RowCount(), 3);
    QCOMPARE(Form().PuzzleEditor().E_Functions->Cells(0, 2), QString("[x][y]"));
    QCOMPARE(Form().PuzzleEditor().E_Functions->Cells(1, 2), QString("x oder y"));
    QCOMPARE(Form().PuzzleEditor().E_Functions->currentRow(), 2);
    QCOMPARE(Form().PuzzleEditor().E_Functions->currentColumn(), 1);
    // Searched directly and not through EditorOf, which would open an editor itself and so hide
    // that the add had not done so.
    QLineEdit* editor = Form().PuzzleEditor().E_Functions->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, " neu");
    // The condition belongs to row 1, the copy is row 2: typing " neu" into the copy must not
    // reach it.
    QCOMPARE(Form().ConditionAt(condition).Text, std::string("x oder y"));
  }

  void DeletingAFunctionAsksAndRenumbers_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("functions");
    QTest::addColumn<QList<int>>("rows");
    // The rows are the FunctionRow of each remaining condition. From 0, 1, 2, 1 the deletion of
    // function 1 takes both its conditions, and the 2 becomes 1, which gives 0, 1.
    QTest::newRow("yes") << int(QMessageBox::Yes) << 2 << QList<int>{0, 1};
    QTest::newRow("no") << int(QMessageBox::No) << 3 << QList<int>{0, 1, 2, 1};
  }

  void DeletingAFunctionAsksAndRenumbers() {
    QFETCH(int, answer);
    QFETCH(int, functions);
    QFETCH(QList<int>, rows);
    SetAttributes(Form(), {"Rot", "Blau"});
    SetFunctions(Form(), {{"[x]", ""}, {"[y]", ""}, {"[z]", ""}});
    for (int row : {0, 1, 2, 1}) {
      AddCondition(Form(), row, {{row}});
    }
    Form().PuzzleEditor().E_Functions->setCurrentCell(1, 0);
    // Has to exist before the action runs, as it gives the answer while the action waits for it.
    TMessageBoxAnswer boxes(static_cast<QMessageBox::StandardButton>(answer));
    Form().A_FunctionsDeleteExecute();
    QCOMPARE(boxes.Texts, QStringList{QString::fromUtf8(
                              "Mit der Funktion werden auch 2 Bedingungen gelöscht. Fortfahren?")});
    QCOMPARE(Form().PuzzleEditor().E_Functions->RowCount(), functions);
    QList<int> remaining;
    for (int i = 0; i < Form().PuzzleEditor().E_Conditions->count(); ++i) {
      remaining << Form().ConditionAt(i).FunctionRow;
    }
    QCOMPARE(remaining, rows);
    // The condition of the last function moved up with it and kept its binding.
    const TCondition& last = Form().ConditionAt(answer == QMessageBox::Yes ? 1 : 2);
    QCOMPARE(last.Variables[0].Letter, 'z');
    // Each condition was added with its function's row as its value, so 2 still marks the one made
    // for "[z]" after its FunctionRow has changed.
    QCOMPARE(last.Variables[0].Values, std::vector<int>{2});
  }

  void AFunctionWithoutConditionsGoesWithoutAQuestion() {
    SetFunctions(Form(), {{"[x]", ""}, {"[y]", ""}});
    AddCondition(Form(), 1);
    Form().PuzzleEditor().E_Functions->setCurrentCell(0, 1);
    // If a question did come, No would keep the function and the row count would show it as well.
    TMessageBoxAnswer boxes(QMessageBox::No);
    Form().A_FunctionsDeleteExecute();
    QVERIFY(boxes.Texts.isEmpty());
    QCOMPARE(Form().PuzzleEditor().E_Functions->RowCount(), 1);
    QCOMPARE(Form().PuzzleEditor().E_Functions->Cells(0, 0), QString("[y]"));
    // The condition was added for row 1 and follows "[y]" up to row 0.
    QCOMPARE(Form().ConditionAt(0).FunctionRow, 0);
  }

  void TheOnlyFunctionStays() {
    // With a condition present, a deletion would have something to ask about. The single text in
    // boxes shows that the refusal comes without that question, and the Yes deletes neither
    // function nor condition.
    AddCondition(Form(), 0);
    TMessageBoxAnswer boxes(QMessageBox::Yes);
    Form().A_FunctionsDeleteExecute();
    QCOMPARE(boxes.Texts,
             QStringList{QString::fromUtf8("Die einzige Funktion kann nicht gelöscht werden!")});
    QCOMPARE(Form().PuzzleEditor().E_Functions->RowCount(), 1);
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 1);
  }
};

KF_UI_TEST(TPuzzleEditingTest);

#include "PuzzleEditingTest.moc"
