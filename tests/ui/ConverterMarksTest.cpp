// The converter's marks: a step of a rule that changes a term's value, the last step compared
// with the input, and the value table of a row.
#include "tests/ui/UiTest.h"
#include "ui/U_Converter.h"
#include "ui/U_ValueTableDialog.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QTableView>
#include <QTest>

namespace {

// Renders at one fixed size so that icons can be compared pixel by pixel; QIcon has no equality
// operator of its own.
QImage IconImage(const QIcon& Icon) {
  return Icon.pixmap(16, 16).toImage();
}

// The mark of a row as the test names it: "" for none, "warning" or "confirmed".
QString MarkName(const QVariant& Decoration) {
  if (!Decoration.isValid()) {
    return {};
  }
  const QImage shown = IconImage(Decoration.value<QIcon>());
  const QStyle& style = *QApplication::style();
  // The expected icons come from the running application's style, so the comparison holds under
  // whichever style draws the window.
  if (shown == IconImage(style.standardIcon(QStyle::SP_MessageBoxWarning))) {
    return "warning";
  }
  if (shown == IconImage(style.standardIcon(QStyle::SP_DialogApplyButton))) {
    return "confirmed";
  }
  // No data row expects this name, so an unknown icon fails the comparison instead of passing as
  // unmarked.
  return "other";
}

} // namespace

// Drives the form through its fixture (rules, typed term, Enter), then reads marks and notes back
// from column 0 of the converter's model, as decoration and tooltip. Value tables are reached
// through the grid's popup menu. F.Start comes first in each test, and cleanup stops the form
// again.
class TConverterMarksTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

  QString Mark(int Row) {
    return MarkName(Form().Converter().Model().index(Row, 0).data(Qt::DecorationRole));
  }
  QString Note(int Row) {
    return Form().Converter().Model().index(Row, 0).data(Qt::ToolTipRole).toString();
  }

  // The value table dialog opened from the grid's menu on Row.
  const QAbstractItemModel* ValueTableOfRow(int Row) {
    Form().ConverterTab().StringGrid1->setCurrentCell(Row, 1);
    // The entry is picked by its position, so a change in the menu's order breaks this helper.
    Form().ConverterTab().TU_SG_Popup->actions().at(1)->trigger();
    const auto dialogs = Form().ConverterTab().StringGrid1->findChildren<TValueTableDialog*>();
    // The newest dialog comes last among the grid's children; null tells the caller that none was
    // opened.
    return dialogs.isEmpty() ? nullptr : dialogs.last()->TableView()->model();
  }

private slots:
  void cleanup() { F.Stop(); }

  // Labels, Marks and Notes run parallel, one entry per grid row with the input row first.
  void StepsAndResultAreMarked_data() {
    QTest::addColumn<QStringList>("Rules");
    QTest::addColumn<QString>("Input");
    QTest::addColumn<QStringList>("Labels");
    QTest::addColumn<QStringList>("Marks");
    QTest::addColumn<QStringList>("Notes");
    QTest::newRow("sound rule") << QStringList{"C1=[[a]]=a"} << "[[x]]"
                                << QStringList{"Eingabe", "C1", "Ende"}
                                << QStringList{"", "", "confirmed"}
                                << QStringList{"", "", "gleicher Wert wie die Eingabe"};
    // A cross inverts its content: at a=0 the pattern [a] gives 1 but the replacement 0. The
    // step's note names the rule's variable a, the result's note the term's variable x.
    QTest::newRow("unsound rule")
        << QStringList{"X=[a]=a"} << "[x]" << QStringList{"Eingabe", "X", "Ende"}
        << QStringList{"", "warning", "warning"}
        << QStringList{"", "Regel ungültig bei a=0: Muster 1, Ersatz 0",
                       "anderer Wert als die Eingabe bei x=0: Eingabe 1, Ergebnis 0"};
    // The input's value is that of the term with its substitutions applied, "[[[]]]".
    QTest::newRow("substitution") << QStringList{"C1=[[a]]=a"} << "[[x]];x=[]"
                                  << QStringList{"Eingabe", "C1", "Ende"}
                                  << QStringList{"", "", "confirmed"}
                                  << QStringList{"", "", "gleicher Wert wie die Eingabe"};
    // The 21 variables exceed the 12 a value table can show; the result is still compared with the
    // input.
    QTest::newRow("many variables")
        << QStringList{"C1=[[a]]=a"} << "[[abcdefghijklmnopqrstu]]"
        << QStringList{"Eingabe", "C1", "Ende"} << QStringList{"", "", "confirmed"}
        << QStringList{"", "", "gleicher Wert wie die Eingabe"};
  }

  void StepsAndResultAreMarked() {
    QFETCH(QStringList, Rules);
    QFETCH(QString, Input);
    QFETCH(QStringList, Labels);
    QFETCH(QStringList, Marks);
    QFETCH(QStringList, Notes);
    F.Start(Rules);
    F.Type(Input);
    F.PressEnter();
    // Fails first when the row count differs, so the loop below asks just for rows that exist.
    QCOMPARE(F.Column(0), Labels);
    QStringList marks;
    QStringList notes;
    for (int row = 0; row < Labels.size(); ++row) {
      marks << Mark(row);
      notes << Note(row);
    }
    QCOMPARE(marks, Marks);
    QCOMPARE(notes, Notes);
    // A marked label is shown whole, icon and all.
    TStringGrid& grid = *Form().ConverterTab().StringGrid1;
    for (int row = 1; row < Labels.size(); ++row) {
      if (!Marks[row].isEmpty()) {
        QVERIFY(grid.columnWidth(0) >= grid.sizeHintForIndex(grid.model()->index(row, 0)).width());
        // Without this check, a size hint that left out the icon would let the width check above
        // pass.
        QVERIFY(grid.sizeHintForIndex(grid.model()->index(row, 0)).width() >
                GridMetrics(Form()).horizontalAdvance(Labels[row]) + 16);
      }
    }
  }

  void ValueTableOfTheInputAppliesItsSubstitutions() {
    F.Start();
    F.Type("[a]c;a=b");
    // Enter is not pressed: the input row offers its table without a run.
    const QAbstractItemModel* table = ValueTableOfRow(0);
    QVERIFY(table);
    // Columns for b and c plus the value; a has none, as b replaces it.
    QCOMPARE(table->columnCount(), 3);
    QCOMPARE(table->headerData(0, Qt::Horizontal).toString(), QString("b"));
    QCOMPARE(table->headerData(2, Qt::Horizontal).toString(), QString("Wert"));
    QCOMPARE(table->rowCount(), 4);
    // Rows count up in binary with b as the higher digit, so index 2 is b=1, c=0. There [b]c is 0,
    // the one such row of the four.
    QCOMPARE(table->index(2, 2).data().toString(), QString("0")); // b marked, c unmarked
  }

  void ValueTableOfAStep() {
    F.Start({"C1=[[a]]=a"});
    F.Type("[[x]]y");
    F.PressEnter();
    const QAbstractItemModel* table =
        ValueTableOfRow(Form().ConverterTab().StringGrid1->RowCount() - 1);
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->index(0, 2).data().toString(), QString("0"));
    QCOMPARE(table->index(1, 2).data().toString(), QString("1"));
  }

  void ValueTableOfTooManyVariablesShowsTheErrorBox() {
    F.Start();
    // Thirteen letters, one more than the table's limit.
    F.Type("abcdefghijklm");
    // Must exist before the menu entry is triggered, since the box appears during that call.
    TMessageBoxWatcher boxes;
    QVERIFY(!ValueTableOfRow(0));
    QCOMPARE(boxes.Texts,
             QStringList{"Der Term hat 13 Variablen; eine Wertetabelle zeigt höchstens 12"});
  }
};

KF_UI_TEST(TConverterMarksTest);

#include "ConverterMarksTest.moc"
