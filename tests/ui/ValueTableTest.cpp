// The value table dialog: one row per assignment, the variables' columns and "Wert", and a clear
// refusal of a term without a table.
#include "ui/U_ValueTableDialog.h"
#include "tests/ui/UiTest.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <stdexcept>

namespace {

// The shown table, header first, each row its cells joined.
QStringList ShownTable(const TValueTableDialog& Dialog) {
  // Reading goes through the view's own model, so the test sees the header and cell texts the user
  // would, and the dialog need not be shown.
  const QAbstractItemModel& model = *Dialog.TableView()->model();
  QStringList lines;
  QString header;
  for (int column = 0; column < model.columnCount(); ++column) {
    header += model.headerData(column, Qt::Horizontal).toString() + ' ';
  }
  // Each column name was followed by a space; trimming drops the last one.
  lines << header.trimmed();
  for (int row = 0; row < model.rowCount(); ++row) {
    QString line;
    for (int column = 0; column < model.columnCount(); ++column) {
      line += model.index(row, column).data().toString();
    }
    lines << line;
  }
  return lines;
}

} // namespace

class TValueTableTest : public QObject {
  Q_OBJECT

private slots:
  void ShowsEveryAssignment_data() {
    QTest::addColumn<QString>("Term");
    QTest::addColumn<QStringList>("Table");
    // Each row is the values of a and b, then the result: "100" means a=1, b=0 gives 0, the one
    // case where [a]b fails.
    QTest::newRow("implication") << "[a]b" << QStringList{"a b Wert", "001", "011", "100", "111"};
    QTest::newRow("blank variable")
        << "[ ]" << QStringList{QString::fromUtf8("\u2423 Wert"), "01", "10"};
    // Without variables there is still one assignment, the empty one, hence a single row.
    QTest::newRow("no variables") << "[]" << QStringList{"Wert", "1"};
  }

  void ShowsEveryAssignment() {
    QFETCH(QString, Term);
    QFETCH(QStringList, Table);
    const TValueTableDialog dialog(Term.toStdString(), TCrosses{});
    QCOMPARE(ShownTable(dialog), Table);
  }

  void ClosesWithAGermanButton() {
    const TValueTableDialog dialog("a", TCrosses{});
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Close)->text(), QString::fromUtf8("Schließen"));
  }

  void RefusesATermWithoutATable() {
    try {
      // The letters a to m make 13 variables, one above the limit, so the constructor itself must
      // throw.
      const TValueTableDialog dialog("[abcdefghijklm]", TCrosses{});
      QFAIL("a dialog was made");
    } catch (const std::runtime_error& error) {
      QCOMPARE(
          QString::fromUtf8(error.what()),
          QString::fromUtf8("Der Term hat 13 Variablen; eine Wertetabelle zeigt höchstens 12"));
    }
  }
};

// Registers during static initialisation, before main walks the list; the test object is only made
// when its turn comes.
KF_UI_TEST(TValueTableTest);

#include "ValueTableTest.moc"
