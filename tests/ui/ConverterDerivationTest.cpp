// The converter's derivations: "Weg finden" from the input to the goal field, its outcomes in the
// status line and the grid, and the rows it shows read back by the checker.
#include "derivation/DerivationCheck.h"
#include "tests/ui/PuzzleTest.h"
#include "tests/ui/UiTest.h"
#include "ui/U_Application.h"
#include "ui/U_Converter.h"
#include "ui/U_Latin1.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The shipped algebra's rules, with which a derivation is found where the two forms agree.
const QStringList AlgebraRules = {"J1=[[a]a]=",          "J2=[[ac][bc]]=[[a][b]]c", "C1=[[a]]=a",
                                  "C3=[]a=[]",           "C2=[ab]b=[a]b",           "C4=[[a]b]a=a",
                                  "C6=[[a][b]][[a]b]=a", "C7=[[[a]b]c]=[ac][[b]c]"};

} // namespace

class TConverterDerivationTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

  // Types Start into the input and Goal into the goal field, presses Enter in the goal field and
  // waits for the search to end.
  void SearchByEnter(const QString& Start, const QString& Goal) {
    F.Type(Start);
    QTest::keyClicks(Form().ConverterTab().E_Goal, Goal);
    QTest::keyClick(Form().ConverterTab().E_Goal, Qt::Key_Return);
    QVERIFY(F.WaitForRun());
  }

  // Whether the grid's rows hold as a derivation with the rules in use.
  void VerifyRowsCheck() {
    TPatterns patterns;
    LoadPatterns(patterns);
    const TDerivationCheck check = CheckDerivation(Form().Converter().Derivation(), patterns);
    QVERIFY2(check.Valid, check.Reason.c_str());
    QVERIFY(check.StepCount > 0);
  }

  QAction* RulesAction(const QString& Caption) {
    for (QAction* action : Form().findChildren<QAction*>()) {
      if (action->text() == Caption) {
        return action;
      }
    }
    qFatal("Menüpunkt fehlt");
  }
  // Writes a rule file of one's own holding Rules and chooses it in the menu "Regeln".
  void ChooseOwnRules(const QString& FileName, const QByteArray& Rules) {
    QFile file(FileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Zeichen]\nStartCross=[\nEndCross=]\n[Regeln]\n" + Rules);
    file.close();
    Form().ChooseRuleFile = [FileName] { return FileName; };
    RulesAction("Regeldatei &öffnen...")->trigger();
  }
  QString RuleFileLabel() { return Form().findChild<QLabel*>("L_RuleFile")->text(); }

private slots:
  void init() { F.Start(AlgebraRules); }
  // The choice of rule file is remembered: the tests after these start with the usual one.
  void cleanup() {
    Form().SetRuleFile({});
    F.Stop();
  }

  void FoundDerivationShowsAsCheckedRows_data() {
    QTest::addColumn<QString>("Start");
    QTest::addColumn<QString>("Goal");
    QTest::addColumn<QString>("End");
    QTest::newRow("reflection") << "[[a]]"
                                << "a"
                                << "a";
    QTest::newRow("position to the empty goal") << "[[a]a]"
                                                << ""
                                                << "";
    QTest::newRow("extension") << "[[a][b]][[a]b]"
                               << "a"
                               << "a";
    QTest::newRow("typed crosses") << "((x)x/"
                                   << ""
                                   << "";
  }
  void FoundDerivationShowsAsCheckedRows() {
    QFETCH(QString, Start);
    QFETCH(QString, Goal);
    QFETCH(QString, End);
    SearchByEnter(Start, Goal);
    QVERIFY2(Form().StatusText().startsWith("Weg gefunden: "), qPrintable(Form().StatusText()));
    const QStringList labels = F.Column(0);
    const QStringList terms = F.Column(1);
    QVERIFY(labels.size() >= 3);
    QCOMPARE(labels.first(), QString("Eingabe"));
    QCOMPARE(terms.first(), Form().ConverterTab().E_Form->text());
    QCOMPARE(labels.last(), QString("Ende"));
    // The grid shows an empty form as a space; the row holds the form itself.
    QCOMPARE(FromLatin1(Form().Converter().Derivation().back().Term), End);
    VerifyRowsCheck();
  }

  // The rows of a found derivation mark the part their step changed; the input and the end,
  // which are no steps, mark none.
  void FoundStepsMarkWhatTheyChanged() {
    SearchByEnter("[[a]]b", "ab");
    TConverterModel& model = Form().Converter().Model();
    const int last = model.rowCount() - 1;
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1", "Ende"}));
    QCOMPARE(model.Row(1).Changed, (TTermSpan{0, 1}));
    QVERIFY(!model.ChangedRect(1).isEmpty());
    QVERIFY(model.ChangedRect(0).isEmpty());
    QVERIFY(model.ChangedRect(last).isEmpty());
  }

  // The value decides at once: the status line names an assignment that tells the two apart.
  void DifferentValuesAreNamedWithAnAssignment() {
    SearchByEnter("[a]b", "a");
    const QString status = Form().StatusText();
    QVERIFY2(status.startsWith("verschieden bei "), qPrintable(status));
    QVERIFY2(status.contains("Start") && status.contains("Ziel"), qPrintable(status));
    // No derivation was found, so the grid shows only the input.
    QCOMPARE(F.Column(0), QStringList{"Eingabe"});
  }

  void MenuActionSearchesAndEnterInTheInputStillTransforms() {
    F.Type("[[a]]");
    QTest::keyClicks(Form().ConverterTab().E_Goal, "a");
    auto* action = Form().findChild<QAction*>("A_FindDerivation");
    QVERIFY(action != nullptr);
    QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F8));
    action->trigger();
    QVERIFY(F.WaitForRun());
    QVERIFY2(Form().StatusText().startsWith("Weg gefunden: "), qPrintable(Form().StatusText()));
    F.PressEnter();
    QVERIFY2(Form().StatusText().startsWith("Umformung beendet"), qPrintable(Form().StatusText()));
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1", "Ende"}));
  }

  // With reflection alone the cross around a letter and its negation never goes.
  void NoDerivationWithinTheBoundsNamesThem() {
    F.Stop();
    F.Start({"C1=[[a]]=a"});
    SearchByEnter("[[a]a]", "");
    const QString status = Form().StatusText();
    QVERIFY2(status.startsWith("Keine Herleitung innerhalb der Grenzen gefunden: Formen bis "),
             qPrintable(status));
    QVERIFY(!Form().ConverterTab().E_Form->isReadOnly());
  }

  void GoalFieldTypesCrossesAndStaysEditableAfterASearch() {
    QTest::keyClicks(Form().ConverterTab().E_Goal, "(a)-/");
    QCOMPARE(Form().ConverterTab().E_Goal->text(), QString("[a][]"));
    QVERIFY(!Form().ConverterTab().E_Goal->placeholderText().isEmpty());
    SearchByEnter("[]", "");
    QVERIFY(!Form().ConverterTab().E_Goal->isReadOnly());
  }

  // Each broken step is marked with its line and why, and those after it are checked from its
  // term on, so one fault hides no other.
  void OpenedDerivationMarksEveryStepThatDoesNotHold() {
    const QString fileName = F.Dir() + "/broken.txt";
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Eingabe\t[[a]]b\n"
               "C1\ta\n"     // does not hold: the b is lost
               "C1\t[[c]]\n" // does not hold: C1 forward takes a cross away
               "C1\tc\n"     // holds from the term before
               "Ende\tc\n");
    file.close();
    Form().Converter().ChooseDerivationFile = [&](bool Save) {
      return Save ? QString() : fileName;
    };
    Form().Converter().OpenDerivationClicked();
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1", "C1", "C1", "Ende"}));
    QCOMPARE(Form().ConverterTab().E_Form->text(), QString("[[a]]b"));
    TConverterModel& model = Form().Converter().Model();
    const auto note = [&](int Row) { return model.index(Row, 0).data(Qt::ToolTipRole).toString(); };
    QVERIFY2(note(1).startsWith("Zeile 2: "), qPrintable(note(1)));
    QVERIFY2(note(2).startsWith("Zeile 3: "), qPrintable(note(2)));
    for (int row : {0, 3, 4}) {
      QVERIFY2(note(row).isEmpty(), qPrintable(note(row)));
    }
    QVERIFY2(Form().StatusText().contains("2 von 5 Zeilen halten nicht"),
             qPrintable(Form().StatusText()));
  }

  // A found derivation saved and opened again is the same rows and holds; the file is the text
  // form, with a TAB between label and term.
  void SavedDerivationOpensAgainAndHolds() {
    SearchByEnter("[[a][b]][[a]b]", "a");
    const TDerivation found = Form().Converter().Derivation();
    const QString fileName = F.Dir() + "/saved";
    Form().Converter().ChooseDerivationFile = [&](bool) { return fileName; };
    Form().Converter().SaveDerivationClicked();
    QFile file(fileName + ".txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.startsWith("Eingabe\t[[a][b]][[a]b]\n"), text.constData());
    QVERIFY2(text.endsWith("Ende\ta\n"), text.constData());
    Form().ConverterTab().E_Form->clear();
    Form().Converter().ChooseDerivationFile = [&](bool) { return fileName + ".txt"; };
    Form().Converter().OpenDerivationClicked();
    const TDerivation opened = Form().Converter().Derivation();
    QCOMPARE(opened.size(), found.size());
    for (std::size_t step = 0; step < found.size(); ++step) {
      QCOMPARE(opened[step].Label, found[step].Label);
      QCOMPARE(opened[step].Term, found[step].Term);
    }
    QVERIFY2(Form().StatusText().startsWith("Herleitung gültig: "),
             qPrintable(Form().StatusText()));
  }

  // A file that is no derivation is refused with why, and the grid keeps what it showed.
  void FileThatIsNoDerivationIsRefused() {
    const QString fileName = F.Dir() + "/nonsense.txt";
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Eingabe ohne Tabulator\n");
    file.close();
    F.Type("[a]");
    Form().Converter().ChooseDerivationFile = [&](bool) { return fileName; };
    TMessageBoxWatcher watcher;
    // As the menu calls it: an error goes to a message box.
    ShowErrors([this] { Form().Converter().OpenDerivationClicked(); });
    QCOMPARE(watcher.Texts.size(), 1);
    QVERIFY2(watcher.Texts.first().contains("Zeile 1"), qPrintable(watcher.Texts.first()));
    QCOMPARE(Form().ConverterTab().E_Form->text(), QString("[a]"));
  }

  // Escape stops a search at once, wherever the focus is, and the status line says so; the
  // forms can be edited again and the grid keeps what it showed.
  void EscapeStopsASearch() {
    F.Type("[[a][b]][a[c]][[b][c]][[d]e]");
    QTest::keyClicks(Form().ConverterTab().E_Goal, "[[a][b]][a[c]][[d]e]");
    QTest::keyClick(Form().ConverterTab().E_Goal, Qt::Key_Return);
    QVERIFY(Form().Running());
    QTest::qWait(100);
    QVERIFY2(Form().StatusText().startsWith("Weg wird gesucht: "), qPrintable(Form().StatusText()));
    QElapsedTimer stopping;
    stopping.start();
    QTest::keyClick(Form().ConverterTab().StringGrid1, Qt::Key_Escape);
    QVERIFY(QTest::qWaitFor([&] { return !Form().Running(); }, 5000));
    QVERIFY2(stopping.elapsed() < 500, qPrintable(QString::number(stopping.elapsed())));
    QCOMPARE(Form().StatusText(), QString("Suche abgebrochen"));
    QVERIFY(!Form().ConverterTab().E_Form->isReadOnly());
    QVERIFY(!Form().ConverterTab().E_Goal->isReadOnly());
    QCOMPARE(F.Column(0), QStringList{"Eingabe"});
  }

  // "Lösen" reads the rule file chosen in the menu "Regeln" as the converter does: the rewriting
  // of a puzzle's term takes other steps with other rules, and the same again once the file
  // beside the program is back.
  void SolveUsesTheChosenRuleFile() {
    SetAttributes(Form(), {"Rot", QString::fromUtf8("Grün"), "Blau"});
    AddCondition(Form(), 0, {{0, 1, 2}});
    const auto stepsOfSolve = [this] {
      F.Solve();
      return Form().PuzzleEditor().L_Steps->text();
    };
    const QString withAlgebra = stepsOfSolve();
    QTemporaryDir ownDir;
    ChooseOwnRules(ownDir.filePath("ohne.ini"), "");
    const QString withoutRules = stepsOfSolve();
    QVERIFY2(withoutRules != withAlgebra, qPrintable(withoutRules + " " + withAlgebra));
    RulesAction("&Rätselregeln")->trigger();
    QCOMPARE(stepsOfSolve(), withAlgebra);
  }

  // A rule file of one's own serves the converter, is named in the status line and is still in
  // use after a restart; the puzzle rules bring the file beside the program back.
  void ChosenRuleFileIsUsedAndRemembered() {
    QTemporaryDir ownDir;
    const QString ownFile = ownDir.filePath("eigene.ini");
    ChooseOwnRules(ownFile, "Eigen=[[a]]=a\n");
    QCOMPARE(RuleFileLabel(), QString("Regeln: eigene.ini"));
    F.Type("[[b]]");
    F.PressEnter();
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "Eigen", "Ende"}));

    F.Stop();
    F.Start(AlgebraRules);
    QCOMPARE(Form().RuleFile(), ownFile);
    QCOMPARE(RuleFileLabel(), QString("Regeln: eigene.ini"));
    F.Type("[[b]]");
    F.PressEnter();
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "Eigen", "Ende"}));

    RulesAction("&Rätselregeln")->trigger();
    QCOMPARE(RuleFileLabel(), QString("Regeln: kreuzform.ini"));
    QVERIFY(Form().RuleFile().isEmpty());
    Form().ConverterTab().E_Form->clear();
    F.Type("[[b]]");
    F.PressEnter();
    QCOMPARE(F.Column(0), (QStringList{"Eingabe", "C1", "Ende"}));
  }
};

KF_UI_TEST(TConverterDerivationTest);

#include "ConverterDerivationTest.moc"
