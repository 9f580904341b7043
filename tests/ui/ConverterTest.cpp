// The converter tab driven through the real window: typing, Enter, the step rows, the sizes of
// rows and columns, stopping a long run, the context menu and the error box.
#include "config/U_FileUtils.h"
#include "tests/ui/UiTest.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

namespace {

// The rule has the form name=pattern=replacement, and its letter stands for whatever the double
// cross holds: the tests below see it turn "[[b]]" into "b" as well.
const QStringList DoubleCrossRule = {"C1=[[a]]=a"};

// Puts Core inside Depth crosses: Nested(2, "a") gives "[[a]]", and a depth of 0 gives Core back
// unchanged.
QString Nested(int Depth, const QString& Core) {
  return QString(Depth, '[') + Core + QString(Depth, ']');
}

} // namespace

// Each test drives the real input field and then reads the grid, where column 0 holds the labels
// and column 1 the terms. Row 0 follows the input as it changes, while Enter adds the step rows
// and the closing "Ende" row. Qt Test calls init() and cleanup() around each test function and
// each data row, so column widths, steps and warnings already shown do not carry over. A test that
// needs another rule stops the fixture and starts it again with its own.
class TConverterTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

  // Every row shown carries the measurements of the term it shows.
  void CheckRecordsMatchRows() {
    const QFontMetrics metrics = GridMetrics(Form());
    for (int row = 0; row < Form().ConverterTab().StringGrid1->RowCount(); ++row) {
      // Cells() takes the column first and then the row, unlike setCurrentCell(), which takes the
      // row first.
      const QString shown = Form().ConverterTab().StringGrid1->Cells(1, row);
      if (!shown.isEmpty()) {
        // A failing QCOMPARE leaves this helper and not the test that called it. The failure is
        // recorded, but the caller goes on with its next line.
        QCOMPARE(Form().Converter().Model().Drawing(row).Width, MeasuredWidth(metrics, shown));
      }
    }
  }

private slots:
  void init() { F.Start(DoubleCrossRule); }
  void cleanup() { F.Stop(); }

  // Until something is typed even the label is missing: "Eingabe" comes with the first change of
  // the input.
  void StartsWithOneEmptyRow() {
    QCOMPARE(Form().ConverterTab().StringGrid1->RowCount(), 1);
    QCOMPARE(Form().ConverterTab().StringGrid1->columnCount(), 2);
    QCOMPARE(F.Column(0), QStringList{QString()});
    QCOMPARE(F.Column(1), QStringList{QString()});
    CheckRecordsMatchRows();
    // The tests below type and expect square brackets, so they depend on these being the cross
    // characters at the start.
    QCOMPARE(Form().Converter().DrawTemplate.Crosses.Start, '[');
    QCOMPARE(Form().Converter().DrawTemplate.Crosses.End, ']');
    QCOMPARE(Form().Converter().DrawTemplate.LineWidth, 1);
    QCOMPARE(Form().Converter().DrawTemplate.Gap, 2);
    QVERIFY(Form().PuzzleFileName().empty());
  }

  void TypedKeysAreMapped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Traced key by key: "(" gives "[", "a" stays, "-" opens a cross too and gives "[", "b" stays,
    // and both ")" give "]", which makes "[a[b]]".
    QTest::newRow("parentheses and minus") << "(a-b))"
                                           << "[a[b]]";
    QTest::newRow("slash closes") << "a/b"
                                  << "a]b";
    QTest::newRow("brackets stay") << "[x]"
                                   << "[x]";
    QTest::newRow("other characters stay") << "a+b*c"
                                           << "a+b*c";
  }

  void TypedKeysAreMapped() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    F.Type(typed);
    QCOMPARE(Form().ConverterTab().E_Form->text(), stored);
    // No Enter is needed for this: the first row takes over label and term as soon as the input
    // changes.
    QCOMPARE(Form().ConverterTab().StringGrid1->Cells(0, 0), QString("Eingabe"));
    QCOMPARE(Form().ConverterTab().StringGrid1->Cells(1, 0), stored);
  }

  void ModifiedKeysAreMappedWhenTheyType_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("stored");
    // With Ctrl alone or with Shift the key counts as a shortcut and types nothing, so just the
    // "a" typed before remains. With Alt, or with Ctrl and Alt together, it still types its
    // character, which is then mapped like a plain "(".
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << "a";
    QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << "a";
    QTest::newRow("Alt") << int(Qt::AltModifier) << "a[";
    QTest::newRow("AltGr as Ctrl+Alt") << int(Qt::ControlModifier | Qt::AltModifier) << "a[";
  }

  void ModifiedKeysAreMappedWhenTheyType() {
    QFETCH(int, modifiers);
    QFETCH(QString, stored);
    F.Type("a");
    // The event is built by hand so that it carries the text "(" along with the modifiers,
    // whatever the keyboard layout of the system.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_ParenLeft, Qt::KeyboardModifiers(modifiers), "(");
    QApplication::sendEvent(Form().ConverterTab().E_Form, &key);
    QCOMPARE(Form().ConverterTab().E_Form->text(), stored);
  }

  // The mapping belongs to key presses. The same text typed would become "[a[b]]", but pasted it
  // keeps its parentheses, minus and slash.
  void PastedTextIsNotMapped() {
    QGuiApplication::clipboard()->setText("(a-b)/");
    QTest::keyClick(Form().ConverterTab().E_Form, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Form().ConverterTab().E_Form->text(), QString("(a-b)/"));
    QCOMPARE(Form().ConverterTab().StringGrid1->Cells(1, 0), QString("(a-b)/"));
  }

  void OnlyLatin1IsAccepted() {
    // The euro sign is U+20AC and lies beyond U+00FF, where Latin-1 ends, while "ä" is U+00E4 and
    // lies within. Of the three keys the first and the last therefore get through.
    for (const QString& typed : {QString("a"), QString::fromUtf8("€"), QString::fromUtf8("ä")}) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
      QApplication::sendEvent(Form().ConverterTab().E_Form, &key);
    }
    QCOMPARE(Form().ConverterTab().E_Form->text(), QString::fromUtf8("aä"));
    // One character outside Latin-1 refuses the whole paste: the "x" before it is not inserted
    // either.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("x€"));
    QTest::keyClick(Form().ConverterTab().E_Form, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Form().ConverterTab().E_Form->text(), QString::fromUtf8("aä"));
  }

  void EmptyCrossIsShownWithTwoSpaces() {
    F.Type("[][[]]");
    QCOMPARE(Form().ConverterTab().E_Form->text(), QString("[][[]]"));
    // The spaces exist in the grid alone, and the input keeps what was typed. Just the crosses
    // with nothing in them get spaces: in "[[]]" the inner one does and the outer one, which holds
    // a cross, does not.
    QCOMPARE(Form().ConverterTab().StringGrid1->Cells(1, 0), QString("[  ][[  ]]"));
  }

  void EnterOnUnbalancedInputDoesNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("open cross") << "[a";
    QTest::newRow("surplus closing") << "a]";
    QTest::newRow("two open one closed") << "[[a]";
  }

  void EnterOnUnbalancedInputDoesNothing() {
    QFETCH(QString, typed);
    F.Type(typed);
    F.PressEnter();
    // The input row stands alone: neither a step nor an "Ende" row was added.
    QCOMPARE(Form().ConverterTab().StringGrid1->RowCount(), 1);
    CheckRecordsMatchRows();
  }

  void EnterRunsTheTransformation_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("terms");
    // The label of a step is the rule's name, and "Ende" repeats the last term.
    QTest::newRow("rule once") << "[[a]]" << QStringList{"Eingabe", "C1", "Ende"}
                               << QStringList{"[[a]]", "a", "a"};
    // Two uses of the same rule share one row with their count in front: both double crosses go,
    // "[[a]][[b]]" becomes "ab", and the label reads "2 * C1".
    QTest::newRow("rule twice") << "[[a]][[b]]" << QStringList{"Eingabe", "2 * C1", "Ende"}
                                << QStringList{"[[a]][[b]]", "ab", "ab"};
    // C5 is not among the rules handed to Start(), so this step does not depend on the rule list.
    QTest::newRow("C5 sorts") << "ba" << QStringList{"Eingabe", "C5", "Ende"}
                              << QStringList{"ba", "ab", "ab"};
    QTest::newRow("C5 twice") << "[ab][ba]" << QStringList{"Eingabe", "2 * C5", "Ende"}
                              << QStringList{"[ab][ba]", "[ab]", "[ab]"};
  }

  void EnterRunsTheTransformation() {
    QFETCH(QString, typed);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, terms);
    F.Type(typed);
    F.PressEnter();
    // The rows are compared right after PressEnter(), which relies on the run being over when that
    // call returns.
    QCOMPARE(F.Column(0), labels);
    QCOMPARE(F.Column(1), terms);
    CheckRecordsMatchRows();
    F.PressEnter(); // the same input again gives the same rows again
    QCOMPARE(F.Column(0), labels);
    CheckRecordsMatchRows();
  }

  // As many "[" as "]" is not enough: a cross closed before it is opened is refused like an
  // unbalanced term, with the place named, in the input or after its substitutions.
  void CrossesThatDoNotNestAreRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    QTest::newRow("reversed") << "]["
                              << "das \"]\" an Stelle 1 schließt kein offenes Kreuz";
    // Places are counted from 1, so the "]" behind the "a" is at place 2.
    QTest::newRow("after a variable") << "a]["
                                      << "das \"]\" an Stelle 2 schließt kein offenes Kreuz";
    // The brackets are two and two, and the first "]" closes properly at place 3. The one at place
    // 5 then finds no cross open.
    QTest::newRow("behind a closed cross") << "[a]b]c[d"
                                           << "das \"]\" an Stelle 5 schließt kein offenes Kreuz";
    // The text after ";" replaces x by "][". The place is counted in the term that results, not in
    // the typed text, hence 1 and not 5.
    QTest::newRow("made by a substitution") << "x;x=]["
                                            << "nach den Ersetzungen gilt: Der Term ist nicht "
                                               "ausgeglichen: das \"]\" an Stelle 1";
  }

  void CrossesThatDoNotNestAreRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    F.Type(typed);
    // The watcher has to exist before Enter is pressed to notice a box that the key press brings
    // up.
    TMessageBoxWatcher boxes;
    F.PressEnter();
    QVERIFY(!Form().Running());
    QCOMPARE(F.Column(0), QStringList{"Eingabe"});
    QVERIFY2(Form().StatusText().startsWith("Nicht umgeformt: "), qPrintable(Form().StatusText()));
    QVERIFY2(Form().StatusText().contains(reason), qPrintable(Form().StatusText()));
    // The refusal is told in the status line alone, without a box the user would have to close.
    QVERIFY(boxes.Texts.isEmpty());
  }

  // A substitution may also mend what the typed text leaves open; what counts is the term that
  // is transformed.
  void ASubstitutionThatMakesCrossesNestRuns() {
    // Before the ";" stands "[x", with one cross open. Putting "[a]]" in place of x gives "[[a]]",
    // which nests, so the run reaches "Ende".
    F.Type("[x;x=[a]]");
    F.PressEnter();
    QCOMPARE(F.Column(0).last(), QString("Ende"));
  }

  void EmptyInputShowsASpaceAndTransforms() {
    F.Type("a");
    // The input has to change to become empty: the untouched window shows an empty string in the
    // term column, while an input that was emptied shows one space.
    QTest::keyClick(Form().ConverterTab().E_Form, Qt::Key_Backspace);
    QCOMPARE(F.Column(1), QStringList{" "});
    F.PressEnter();
    // An empty term is valid input. No rule applies to it, so "Ende" follows "Eingabe" directly.
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "Ende"}));
    QCOMPARE(F.Column(1), (QStringList{" ", " "}));
  }

  void ChangingTheInputDiscardsTheSteps() {
    F.Type("[[a]]");
    F.PressEnter();
    QCOMPARE(Form().ConverterTab().StringGrid1->RowCount(), 3);
    // The steps belong to the old input, so one more key takes the grid from three rows back to
    // one. The key is added at the end, which gives "[[a]]x".
    F.Type("x");
    QCOMPARE(F.Column(0), QStringList{"Eingabe"});
    QCOMPARE(F.Column(1), QStringList{"[[a]]x"});
    CheckRecordsMatchRows();
  }

  void RowsAreAsHighAsTheirTerms() {
    F.Type("[[a]]");
    F.PressEnter();
    const QFontMetrics metrics = GridMetrics(Form());
    const QStringList terms = F.Column(1);
    for (int row = 0; row < terms.size(); ++row) {
      // The row is 4 pixels higher than the term, while the model's record below holds the bare
      // height of the drawing. A change of that margin must reach the row and leave the record
      // alone.
      QCOMPARE(Form().ConverterTab().StringGrid1->rowHeight(row),
               MeasuredHeight(metrics, terms[row]) + 4);
      QCOMPARE(Form().Converter().Model().Drawing(row).Height, MeasuredHeight(metrics, terms[row]));
    }
    // Row 0 shows "[[a]]" with two bars above the letter and row 1 the bare "a", so the heights
    // have to differ. Without this check a measurement that ignores depth could pass the
    // comparisons above.
    QVERIFY(Form().ConverterTab().StringGrid1->rowHeight(0) >
            Form().ConverterTab().StringGrid1->rowHeight(1));
  }

  void TermColumnOnlyWidens() {
    const QFontMetrics metrics = GridMetrics(Form());
    const QString wide = "[abcdefghijklmnop]";
    F.Type(wide);
    const int wideWidth = MeasuredWidth(metrics, wide) + 4;
    // Makes sure that the term needs more than 64 pixels. With a shorter one the comparisons below
    // could hold without the column having widened.
    QVERIFY(wideWidth > 64);
    QCOMPARE(Form().ConverterTab().StringGrid1->columnWidth(1), wideWidth);
    // With the whole text selected, the next key replaces it instead of adding to it.
    Form().ConverterTab().E_Form->selectAll();
    F.Type("a");
    QCOMPARE(Form().ConverterTab().StringGrid1->Cells(1, 0), QString("a"));
    // The short term does not narrow the column while typing. A new result does, as the next test
    // shows.
    QCOMPARE(Form().ConverterTab().StringGrid1->columnWidth(1), wideWidth);
  }

  // A result wider than the grid starts at its beginning with its labels in view, also after
  // the grid was scrolled right, and the term column fits the new rows, not the widest term ever.
  void ANewResultStartsAtItsBeginning() {
    QString wide;
    // Strings together 120 double crosses, "[[a]][[b]]" and so on. The letters start again at "a"
    // after "z", because i % 26 is 0 again at 26.
    for (int i = 0; i < 120; ++i) {
      wide += QString("[[%1]]").arg(QChar('a' + i % 26));
    }
    TStringGrid& grid = *Form().ConverterTab().StringGrid1;
    Form().ConverterTab().E_Form->setText(wide); // as "Term" of the puzzle page puts it there
    F.PressEnter();
    // The grid must really have something to scroll, or a position of 0 would prove nothing.
    QVERIFY(grid.horizontalScrollBar()->maximum() > 0);
    QCOMPARE(grid.horizontalScrollBar()->value(), 0);
    // Scrolls to the far right, so that the 0 expected further down can come from the new result
    // alone.
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    Form().ConverterTab().E_Form->selectAll();
    F.Type("[[a]]");
    F.PressEnter();
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1", "Ende"}));
    QCOMPARE(grid.horizontalScrollBar()->value(), 0);
    // The widest of the new rows is the input "[[a]]", and the 4 pixels are the margin the term
    // column also has while typing.
    QCOMPARE(grid.columnWidth(1), MeasuredWidth(GridMetrics(Form()), "[[a]]") + 4);
  }

  void LabelColumnWidensForEveryLabel() {
    // init() has already started the window with C1, so it is stopped first and started again with
    // a rule whose name is wider than the designed column.
    F.Stop();
    F.Start({"Doppelkreuzregel=[[a]]=a"});
    F.Type("[[abcdefghijklmnop]]");
    // "Eingabe" is shown whole, in a column at least as wide as designed.
    QCOMPARE(Form().ConverterTab().StringGrid1->columnWidth(0),
             std::max(64, GridMetrics(Form()).horizontalAdvance("Eingabe") + 4));
    F.PressEnter();
    // One use of the rule gives its bare name without a count, and index 1 is the step between
    // "Eingabe" and "Ende".
    QCOMPARE(F.Column(0)[1], QString("Doppelkreuzregel"));
    QCOMPARE(Form().ConverterTab().StringGrid1->columnWidth(0),
             GridMetrics(Form()).horizontalAdvance("Doppelkreuzregel") + 4);
  }

  void EscapeStopsALongTransformation() {
    F.Stop();
    F.Start({"R=[a]=[[[a]]]"}); // wraps its match for ever
    F.Type("[x]");
    TMessageBoxWatcher boxes;
    bool readOnlyWhileRunning = false;
    // The timer must be set before PressEnter(), since it has to fire while that call is waiting
    // for the run. It may write to the local variable by reference because the run, which has no
    // end of its own, lasts until the lambda sends Escape.
    QTimer::singleShot(300, Form().ConverterTab().E_Form, [&] {
      readOnlyWhileRunning = Form().ConverterTab().E_Form->isReadOnly();
      QTest::keyClick(Form().ConverterTab().E_Form, Qt::Key_Escape);
    });
    F.PressEnter();
    // This also proves that the timer fired during the run and not after it.
    QVERIFY(readOnlyWhileRunning);
    // A stop is what the user asked for: a note in the status line, no error box.
    QVERIFY(boxes.Texts.isEmpty());
    QVERIFY2(Form().StatusText().startsWith("Umformung abgebrochen: ") &&
                 Form().StatusText().contains(" Schritte"),
             qPrintable(Form().StatusText()));
    QVERIFY(!Form().ConverterTab().E_Form->isReadOnly());
    QVERIFY(Form().ConverterTab().StringGrid1->RowCount() > 2); // the steps shown so far stay
    // Row 1 is the first use of the rule: "[x]" becomes "[[[x]]]", two crosses deeper, which
    // matches again.
    QCOMPARE(F.Column(0)[1], QString("R"));
    CheckRecordsMatchRows();
    F.Type("y"); // the window takes input again
    QCOMPARE(Form().ConverterTab().E_Form->text(), QString("[x]y"));
  }

  void ClosingTheWindowEndsALongTransformationQuietly() {
    F.Stop();
    F.Start({"R=[a]=[[[a]]]"});
    F.Type("[x]");
    TMessageBoxWatcher boxes;
    // The close comes from the event loop in the middle of the run. The form is the timer's
    // context object, so the call would be dropped if the form were destroyed first.
    QTimer::singleShot(300, &Form(), [&] { Form().close(); });
    F.PressEnter();
    QVERIFY(!Form().isVisible());
    QVERIFY(boxes.Texts.isEmpty());
    // The run has ended with the close and has given the input back, although the window is no
    // longer visible.
    QVERIFY(!Form().ConverterTab().E_Form->isReadOnly());
    CheckRecordsMatchRows();
  }

  // A program folder the user may not write into: the transformation goes on with the default
  // cross characters, without a rule file and without a message.
  void AnUnwritableProgramFolderStillTransforms() {
    // The folder "fehlt" is not created, so a file cannot be written there, whatever rights the
    // user running the test has.
    const QString missing = F.Dir() + "/fehlt/kreuzform";
    SetAppFileName(missing.toStdString());
    F.Type("[[a]]b");
    TMessageBoxWatcher boxes;
    F.PressEnter();
    QCOMPARE(boxes.Texts, QStringList{});
    // The C1 handed to Start() does not apply under the new path. "[[a]]b" therefore stays as it
    // is, and no step stands between the two rows.
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "Ende"}));
    QVERIFY(!QFile::exists(F.Dir() + "/fehlt/kreuzform.ini"));
    CheckRecordsMatchRows();
  }

  // An odd rule file is reported at the first transformation, not at every one, and the
  // transformation goes on.
  void ARuleFileWarningIsShownOnce() {
    QFile ruleFile(F.Dir() + "/kreuzform.ini");
    // The file is written after the window has started and still counts, since the rules are read
    // when Enter is pressed.
    QVERIFY(ruleFile.open(QIODevice::WriteOnly));
    // Of "((" the first character is taken, so the rule is read with "(" and ")" as its cross
    // characters. It still applies to the typed "[[a]]", as the C1 row below shows.
    ruleFile.write("[Zeichen]\nStartCross=((\nEndCross=)\n[Regeln]\nC1=((a))=a\n");
    // Closing writes out what is still buffered. Without it the program could read an incomplete
    // file.
    ruleFile.close();
    F.Type("[[a]]");
    TMessageBoxWatcher boxes;
    F.PressEnter();
    QCOMPARE(boxes.Texts.size(), 1);
    QCOMPARE(boxes.Texts[0], QString::fromUtf8("Regeldatei ") + F.Dir() +
                                 "/kreuzform.ini: StartCross \"((\" hat mehr als ein Zeichen, es "
                                 "gilt \"(\"");
    QCOMPARE(boxes.Titles[0], QString("Warnung"));
    QCOMPARE(boxes.Icons[0], QMessageBox::Warning);
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1", "Ende"}));
    F.PressEnter();
    // Still the one box from the first run: the second Enter meets the same file and adds none.
    QCOMPARE(boxes.Texts.size(), 1);
  }

  void ContextMenuOnARowMakesItCurrent() {
    F.Type("[[a]]");
    F.PressEnter();
    TStringGrid& grid = *Form().ConverterTab().StringGrid1;
    // The point lies 3 pixels inside the term cell of the "Ende" row, in coordinates of the
    // viewport, which is also where the event is sent.
    const QPoint onRow2(grid.columnViewportPosition(1) + 3, grid.rowViewportPosition(2) + 3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, onRow2, grid.viewport()->mapToGlobal(onRow2));
    QApplication::sendEvent(grid.viewport(), &event);
    // The menu's commands act on the current row, so the right click has to move it there from
    // wherever it was.
    QCOMPARE(grid.currentRow(), 2);
    QCOMPARE(grid.currentColumn(), 1);
    QVERIFY(Form().ConverterTab().TU_SG_Popup->isVisible());
    // Closes the popup, so that it does not stay open over the tests that follow.
    Form().ConverterTab().TU_SG_Popup->hide();
  }

  void ContextMenuBelowTheRowsDoesNotOpen() {
    F.Type("a");
    TStringGrid& grid = *Form().ConverterTab().StringGrid1;
    TMessageBoxWatcher boxes;
    // Row 0 is the last row here, so 20 pixels below its lower edge the grid is empty.
    const QPoint below(10, grid.rowViewportPosition(0) + grid.rowHeight(0) + 20);
    QContextMenuEvent event(QContextMenuEvent::Mouse, below, grid.viewport()->mapToGlobal(below));
    QApplication::sendEvent(grid.viewport(), &event);
    // Lets the event loop run for a moment, so that a menu or box opened with a delay would be
    // there for the checks.
    QTest::qWait(100);
    QVERIFY(!Form().ConverterTab().TU_SG_Popup->isVisible());
    QVERIFY(boxes.Texts.isEmpty());
    QCOMPARE(grid.currentRow(), 0);
  }

  void ContextMenuFromTheKeyboardActsOnTheCurrentRow() {
    F.Type("[[a]]");
    F.PressEnter();
    TStringGrid& grid = *Form().ConverterTab().StringGrid1;
    grid.setCurrentCell(1, 1);
    // A menu key has no mouse position. The event's point is the top left corner, away from row 1,
    // so the test fails if the grid goes by the point instead of the current row. It is sent to
    // the grid itself and not to the viewport.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), grid.mapToGlobal(QPoint()));
    QApplication::sendEvent(&grid, &event);
    QCOMPARE(grid.currentRow(), 1);
    QVERIFY(Form().ConverterTab().TU_SG_Popup->isVisible());
    Form().ConverterTab().TU_SG_Popup->hide();
  }

  void VeryLongAndVeryDeepTermsAreShown_data() {
    QTest::addColumn<QString>("term");
    // "[ab]" has 4 characters, and 25000 times 4 makes the 100000 of the name.
    QTest::newRow("100000 characters") << QString("[ab]").repeated(25000);
    QTest::newRow("10000 levels") << Nested(10000, "a");
    QTest::newRow("wider than a column can be") << QString("[ab]").repeated(200000);
    // The nested term grows upwards with each level, while the repeated one above grows to the
    // side: one reaches the limit of the row and the other that of the column.
    QTest::newRow("higher than a row can be") << Nested(400000, "a");
  }

  void VeryLongAndVeryDeepTermsAreShown() {
    QFETCH(QString, term);
    // Sets the text in one go, as hundreds of thousands of single key presses would take far too
    // long. The first row follows without Enter.
    Form().ConverterTab().E_Form->setText(term);
    const QFontMetrics metrics = GridMetrics(Form());
    // The records keep the full size of the drawing, even where the row or column below is cut off
    // at Qt's limit.
    QCOMPARE(Form().Converter().Model().Drawing(0).Width, MeasuredWidth(metrics, term));
    QCOMPARE(Form().Converter().Model().Drawing(0).Height, MeasuredHeight(metrics, term));
    // Beyond the largest section Qt allows, the row or column ends there.
    TStringGrid& grid = *Form().ConverterTab().StringGrid1;
    QCOMPARE(grid.rowHeight(0), std::min(MeasuredHeight(metrics, term) + 4,
                                         grid.verticalHeader()->maximumSectionSize()));
    QCOMPARE(grid.columnWidth(1), std::min(MeasuredWidth(metrics, term) + 4,
                                           grid.horizontalHeader()->maximumSectionSize()));
    const QImage shown = Form().grab().toImage();
    const QRect cell = Form().ConverterTab().StringGrid1->CellRect(0, 1);
    // The cell's rectangle counts from the viewport and the picture from the window's corner, so
    // the point has to be mapped before its pixel is read.
    const QPoint firstBar = Form().ConverterTab().StringGrid1->viewport()->mapTo(
        &Form(), cell.topLeft() + QPoint(3, 2)); // the outermost overbar, 2 pixels in
    // A black pixel shows that the term was really painted at this size and not left blank.
    QCOMPARE(shown.pixelColor(firstBar), QColor(Qt::black));
  }
};

KF_UI_TEST(TConverterTest);

#include "ConverterTest.moc"
