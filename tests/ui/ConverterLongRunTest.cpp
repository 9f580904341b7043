// Transformations that run long or for ever: the converter keeps the first steps of a run and its
// latest, with a line between them that says how many are left out; rows are measured only when
// they come into view; the window stays responsive and a stop ends the run; the rule file is read
// on the worker; the status line counts the steps.
#include "tests/ui/UiTest.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <limits>

#include <string>
#include <vector>

namespace {

// Wraps its match for ever: step i (from 1) of ‹[x]› is x inside 2i + 1 crosses.
const QStringList WrappingRule = {"R=[a]=[[[a]]]"};
// Doubles a term that C5 then shrinks again, so the term stays small for ten million steps.
const QStringList DoublingRule = {"X=a=aa"};

QString Nested(int Depth, const QString& Core) {
  return QString(Depth, '[') + Core + QString(Depth, ']');
}

// The number of crosses around the innermost x of a term of the wrapping rule.
int Depth(const QString& Term) {
  return static_cast<int>(Term.indexOf('x'));
}

} // namespace

// The rows of the model alone, with every change checked by Qt's model tester.
class TConverterModelTest : public QObject {
  Q_OBJECT

private:
  int FMeasured = 0;

  // Measures a row as wide as its term has characters, and counts how often it is called.
  TConverterModel::TMeasure CountingMeasure() {
    return [this](const TConverterRow& Row, TTermDrawInfo& Info) {
      ++FMeasured;
      Info.Width = static_cast<int>(Row.Term.size());
    };
  }

  static TConverterRow Step(const std::string& Label, const std::string& Term) {
    TConverterRow row;
    row.Label = Label;
    row.Term = Term;
    return row;
  }

  static QStringList Column(const TConverterModel& Model, int Col) {
    QStringList cells;
    for (int row = 0; row < Model.rowCount(); ++row) {
      cells << Model.index(row, Col).data().toString();
    }
    return cells;
  }

private slots:
  void init() { FMeasured = 0; }

  // Kept steps, then latest steps that each take the place of the one before, with the number
  // of steps left out before each.
  void TheLatestStepTakesThePlaceOfTheOneBefore_data() {
    QTest::addColumn<int>("kept");
    QTest::addColumn<QList<int>>("leftOut");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("terms");
    QTest::newRow("one beyond the kept, none left out")
        << 2 << QList<int>{0} << QStringList{"Eingabe", "K1", "K2", "L1"}
        << QStringList{"i", "k1", "k2", "l1"};
    QTest::newRow("the second latest brings the line")
        << 2 << QList<int>{0, 1} << QStringList{"Eingabe", "K1", "K2", "...", "L2"}
        << QStringList{"i", "k1", "k2", "1 Schritt ausgelassen", "l2"};
    QTest::newRow("the line counts on")
        << 1 << QList<int>{3, 4, 1234} << QStringList{"Eingabe", "K1", "...", "L3"}
        << QStringList{"i", "k1", "1.234 Schritte ausgelassen", "l3"};
    QTest::newRow("nothing kept") << 0 << QList<int>{2} << QStringList{"Eingabe", "...", "L1"}
                                  << QStringList{"i", "2 Schritte ausgelassen", "l1"};
  }

  void TheLatestStepTakesThePlaceOfTheOneBefore() {
    QFETCH(int, kept);
    QFETCH(QList<int>, leftOut);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, terms);
    TConverterModel model(CountingMeasure());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Reset(Step("Eingabe", "i"));
    std::vector<TConverterRow> rows;
    for (int i = 1; i <= kept; ++i) {
      rows.push_back(Step("K" + std::to_string(i), "k" + std::to_string(i)));
    }
    model.Append(std::move(rows));
    for (int i = 0; i < leftOut.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      model.SetLatest(Step("L" + n, "l" + n), leftOut[i]);
    }
    QCOMPARE(Column(model, 0), labels);
    QCOMPARE(Column(model, 1), terms);
    QCOMPARE(model.LeftOut(), leftOut.last());
    QVERIFY(model.HasLatest());
    // A new run starts from the input row alone and keeps its steps again.
    model.Reset(Step("Eingabe", "j"));
    QVERIFY(!model.HasLatest());
    QCOMPARE(model.LeftOut(), 0);
    model.Append({Step("K1", "k1")});
    QCOMPARE(Column(model, 0), (QStringList{"Eingabe", "K1"}));
  }

  // Rows are measured when their drawing or their text shown is asked for, and only once.
  void RowsAreMeasuredWhenAskedFor() {
    TConverterModel model(CountingMeasure());
    std::vector<TConverterRow> rows;
    for (int i = 0; i < 1000; ++i) {
      rows.push_back(Step("C5", std::string(static_cast<std::size_t>(i % 7 + 1), 'a')));
    }
    model.Append(std::move(rows));
    // Row 0 is the input row; row r is the step made from i = r - 1. Reading a row's label and
    // term, as copying and the export do, measures nothing.
    QCOMPARE(model.Row(700).Term, std::string(699 % 7 + 1, 'a'));
    QCOMPARE(FMeasured, 0);
    QVERIFY(!model.RowMeasured(500));
    QCOMPARE(model.index(500, 1).data().toString(), QString("aaa"));
    QCOMPARE(FMeasured, 1);
    QVERIFY(model.RowMeasured(500));
    QCOMPARE(model.Drawing(500).Width, 3);
    QCOMPARE(model.Drawing(998).Width, 4);
    QCOMPARE(FMeasured, 2);
    QVERIFY(!model.RowMeasured(499));
  }
};
KF_UI_TEST(TConverterModelTest);

class TConverterLongRunTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }
  TConverter& Converter() { return Form().Converter(); }

  // Presses Enter and Escape after Delay milliseconds, as the user would; returns when the run
  // has ended.
  void RunAndStopAfter(int Delay) {
    QTimer::singleShot(Delay, Form().ConverterTab().E_Form,
                       [this] { QTest::keyClick(Form().ConverterTab().E_Form, Qt::Key_Escape); });
    F.PressEnter();
  }

private slots:
  void cleanup() { F.Stop(); }

  // ‹[a][[a]b]› takes three steps without rules: "2 * C5", "C5" and "Ende".
  void TheFirstStepsAreKeptAndTheLatest_data() {
    QTest::addColumn<qlonglong>("steps");
    QTest::addColumn<qlonglong>("characters");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QString>("status");
    const qlonglong any = std::numeric_limits<qlonglong>::max();
    const QStringList allLabels = {"Eingabe", "2 * C5", "C5", "Ende"};
    const QStringList allTerms = {"[a][[a]b]", "[b][a]", "[a][b]", "[a][b]"};
    const QString allSteps = "Umformung beendet: 3 Schritte";
    QTest::newRow("all kept") << any << any << allLabels << allTerms << allSteps;
    QTest::newRow("all but the last kept, which comes anyway")
        << 2LL << any << allLabels << allTerms << allSteps;
    QTest::newRow("one kept") << 1LL << any << QStringList{"Eingabe", "2 * C5", "...", "Ende"}
                              << QStringList{"[a][[a]b]", "[b][a]", "1 Schritt ausgelassen",
                                             "[a][b]"}
                              << "Umformung beendet: 3 Schritte, davon 1 Schritt nicht aufgelistet";
    QTest::newRow("none kept") << 0LL << any << QStringList{"Eingabe", "...", "Ende"}
                               << QStringList{"[a][[a]b]", "2 Schritte ausgelassen", "[a][b]"}
                               << "Umformung beendet: 3 Schritte, davon 2 Schritte nicht "
                                  "aufgelistet";
    // "2 * C5" and "[b][a]" are 12 characters.
    QTest::newRow("characters for the first step only")
        << any << 12LL << QStringList{"Eingabe", "2 * C5", "...", "Ende"}
        << QStringList{"[a][[a]b]", "[b][a]", "1 Schritt ausgelassen", "[a][b]"}
        << "Umformung beendet: 3 Schritte, davon 1 Schritt nicht aufgelistet";
    QTest::newRow("characters for none")
        << any << 11LL << QStringList{"Eingabe", "...", "Ende"}
        << QStringList{"[a][[a]b]", "2 Schritte ausgelassen", "[a][b]"}
        << "Umformung beendet: 3 Schritte, davon 2 Schritte "
           "nicht aufgelistet";
  }

  void TheFirstStepsAreKeptAndTheLatest() {
    QFETCH(qlonglong, steps);
    QFETCH(qlonglong, characters);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, terms);
    QFETCH(QString, status);
    F.Start();
    Converter().StepKeeping = {steps, static_cast<std::size_t>(characters)};
    F.Type("[a][[a]b]");
    F.PressEnter();
    QCOMPARE(F.Column(0), labels);
    QCOMPARE(F.Column(1), terms);
    QCOMPARE(Form().StatusText(), status);
    // The result is compared with the input also when steps before it are left out.
    QCOMPARE(Converter().Model().index(labels.size() - 1, 0).data(Qt::ToolTipRole).toString(),
             QString("gleicher Wert wie die Eingabe"));
  }

  // The export of the derivation says where steps are left out, and how many.
  void TheExportOfALongRunSaysWhatIsLeftOut() {
    F.Start();
    Converter().StepKeeping.Steps = 1;
    F.Type("[a][[a]b]");
    F.PressEnter();
    const QString fileName = F.Dir() + "/umformung.txt";
    Converter().ExportDerivation(fileName.toStdString(), 1);
    QVERIFY(F.WaitForRun());
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
             (QStringList{"Eingabe\t[a][[a]b]", "2 * C5\t[b][a]", "...\t1 Schritt ausgelassen",
                          "Ende\t[a][b]"}));
  }

  // Stopped at any point, the rows are the run's first steps without a gap, the line counts the
  // steps between them and the latest, and the latest is the step the run had got to.
  void AnEndlessRunStoppedShowsItsFirstStepsAndItsLatest() {
    F.Start(WrappingRule);
    constexpr int kept = 50;
    Converter().StepKeeping.Steps = kept;
    F.Type("[x]");
    TMessageBoxWatcher boxes;
    RunAndStopAfter(400);
    QVERIFY(boxes.Texts.isEmpty());
    const QStringList labels = F.Column(0);
    const QStringList terms = F.Column(1);
    QCOMPARE(labels.size(), 1 + kept + 2);
    for (int step = 1; step <= kept; ++step) {
      QCOMPARE(labels[step], QString("R"));
      QCOMPARE(terms[step], Nested(2 * step + 1, "x"));
    }
    QCOMPARE(labels[kept + 1], QString("..."));
    QCOMPARE(labels[kept + 2], QString("R"));
    const int latest = (Depth(terms[kept + 2]) - 1) / 2;
    QVERIFY2(latest > kept + 1, qPrintable(QString::number(latest)));
    QCOMPARE(terms[kept + 2], Nested(2 * latest + 1, "x"));
    const QLocale german(QLocale::German);
    QCOMPARE(terms[kept + 1],
             QString("%1 Schritte ausgelassen").arg(german.toString(latest - kept - 1)));
    QCOMPARE(Form().StatusText(), QString("Umformung abgebrochen: %1 Schritte, davon %2 Schritte "
                                          "nicht aufgelistet")
                                      .arg(german.toString(latest))
                                      .arg(german.toString(latest - kept - 1)));
    // The line has no term to copy; saying so leaves the clipboard alone.
    Form().ConverterTab().StringGrid1->setCurrentCell(kept + 1, 1);
    QGuiApplication::clipboard()->setText("vorher");
    Form().Kopieren1Click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("vorher"));
    QVERIFY2(Form().StatusText().contains("ausgelassene Schritte"),
             qPrintable(Form().StatusText()));
  }

  // Escape stops a run also while another window is the active one, as after a dialog that left
  // the focus nowhere: the key that reaches the input then passes up to the window.
  void EscapeStopsARunWhileTheWindowIsNotTheActiveOne() {
    F.Start(DoublingRule);
    F.Type("[]ab");
    QTest::keyClick(Form().ConverterTab().E_Form, Qt::Key_Return);
    QTest::qWait(300);
    QVERIFY(Form().Running());
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(Form().ConverterTab().E_Form, Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([this] { return !Form().Running(); }, 2000));
    QVERIFY2(Form().StatusText().startsWith("Umformung abgebrochen: "),
             qPrintable(Form().StatusText()));
  }

  // The rule that doubles for ten million steps, stopped: the window kept answering, it holds no
  // more rows than it keeps, and only the rows in view were measured and sized.
  void AnEndlessRunLeavesTheWindowResponsiveAndMeasuresOnlyRowsInView() {
    F.Start(DoublingRule);
    F.Type("[]ab");
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    RunAndStopAfter(600);
    ticker.stop();
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY2(Form().StatusText().startsWith("Umformung abgebrochen: "),
             qPrintable(Form().StatusText()));
    TStringGrid& grid = *Form().ConverterTab().StringGrid1;
    const int rows = grid.RowCount();
    QVERIFY2(rows > 200, qPrintable(QString::number(rows)));
    QVERIFY(rows <= 1 + Converter().StepKeeping.Steps + 2);
    const int lastInView = grid.rowAt(grid.viewport()->height() - 1);
    QVERIFY(lastInView > 0 && lastInView < rows - 100);
    const QFontMetrics metrics = GridMetrics(Form());
    const TConverterModel& model = Converter().Model();
    for (int row = 0; row <= lastInView; ++row) {
      QVERIFY(model.RowMeasured(row));
      QCOMPARE(grid.rowHeight(row), MeasuredHeight(metrics, grid.Cells(1, row)) + 4);
    }
    // The rows of the last page are sized too once the run has ended, for the scroll bar's
    // range; none between.
    const int defaultHeight = grid.verticalHeader()->defaultSectionSize();
    for (int row = lastInView + 50; row < rows - 100; row += 97) {
      QVERIFY2(!model.RowMeasured(row), qPrintable(QString::number(row)));
      QCOMPARE(grid.rowHeight(row), defaultHeight);
    }
    // Scrolled to the end, the last rows are measured and sized as they come into view.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    const int last = rows - 1;
    QVERIFY(model.RowMeasured(last));
    QCOMPARE(grid.rowHeight(last), MeasuredHeight(metrics, grid.Cells(1, last)) + 4);
    QCOMPARE(grid.rowAt(grid.viewport()->height() - 1), last);
  }

  // The rule file is read on the worker; a file that cannot be read ends the run before its first
  // step with the error box, and only the input row stays.
  void AnUnreadableRuleFileIsReportedAndLeavesTheInputRow() {
    F.Start();
    QFile ruleFile(F.Dir() + "/kreuzform.ini");
    QVERIFY(ruleFile.open(QIODevice::WriteOnly));
    ruleFile.write("[Zeichen]\nStartCross=x\nEndCross=x\n");
    ruleFile.close();
    F.Type("[[a]]");
    TMessageBoxWatcher boxes;
    F.PressEnter();
    QCOMPARE(boxes.Texts.size(), 1);
    QVERIFY2(boxes.Texts[0].contains("StartCross und EndCross sind beide"),
             qPrintable(boxes.Texts[0]));
    QCOMPARE(F.Column(0), QStringList{"Eingabe"});
    QCOMPARE(Form().StatusText(), QString());
    QVERIFY(!Form().ConverterTab().E_Form->isReadOnly());
  }

  // What the rule file's reading found odd is shown also when the run never ends and is stopped.
  void ARuleFileWarningComesAlsoFromAStoppedRun() {
    F.Start({WrappingRule.front(), "R=a=a"});
    F.Type("[x]");
    TMessageBoxWatcher boxes;
    RunAndStopAfter(300);
    QCOMPARE(boxes.Texts.size(), 1);
    QVERIFY2(boxes.Texts[0].contains("mehrfach vergebene Regelnamen"), qPrintable(boxes.Texts[0]));
    QCOMPARE(boxes.Titles[0], QString("Warnung"));
    QCOMPARE(F.Column(0).value(1), QString("R"));
  }

  // "1 Schritt", not "1 Schritte"; and a message about the term goes once the term is edited.
  void TheStatusLineCountsStepsAndForgetsAnEditedTerm_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("status");
    QTest::newRow("one step") << ""
                              << "Umformung beendet: 1 Schritt";
    QTest::newRow("two steps") << "ba"
                               << "Umformung beendet: 2 Schritte";
    QTest::newRow("refused") << "[a"
                             << "Nicht umgeformt: der Term hat 1 öffnende, aber 0 schließende "
                                "Kreuze; es müssen gleich viele sein.";
  }

  void TheStatusLineCountsStepsAndForgetsAnEditedTerm() {
    QFETCH(QString, typed);
    QFETCH(QString, status);
    F.Start();
    F.Type(typed);
    F.PressEnter();
    QCOMPARE(Form().StatusText(), status);
    F.Type("c");
    QCOMPARE(Form().StatusText(), QString());
  }

  // An empty input says what to type.
  void TheEmptyInputShowsAHint() {
    F.Start();
    const QString hint = Form().ConverterTab().E_Form->placeholderText();
    QVERIFY2(hint.contains("Term") && hint.contains("Enter"), qPrintable(hint));
  }
};
KF_UI_TEST(TConverterLongRunTest);

#include "ConverterLongRunTest.moc"
