// The window's layout: every control under its name and kind, the captions, the actions with
// their pictures, the fonts, and the initial puzzle.
#include "tests/ui/UiTest.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Brings an icon to the size and pixel format that ListImage() uses, so that two pictures differ
// in their pixels alone when compared.
QImage PictureOf(const QIcon& Icon) {
  return Icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A name without a picture gives a null image and no error. Callers that want to notice this check
// the size.
QImage ListImage(const QString& Name) {
  return QImage(":/ActionlistImages/" + Name + ".xpm").convertToFormat(QImage::Format_ARGB32);
}

// The caption of a control of any kind that has one.
QString CaptionOf(QObject* Control) {
  // Each kind of control keeps its caption in another property, so the kinds are tried in turn. A
  // new kind needs its own branch here, or it falls through to the window title.
  if (auto* groupBox = qobject_cast<QGroupBox*>(Control)) {
    return groupBox->title();
  }
  if (auto* label = qobject_cast<QLabel*>(Control)) {
    return label->text();
  }
  if (auto* button = qobject_cast<QToolButton*>(Control)) {
    return button->text();
  }
  // What is left is taken for a window. The title comes back as it was set, with the "[*]" that Qt
  // replaces on screen, and an object without such a property gives an empty string.
  return Control->property("windowTitle").toString();
}

} // namespace

// These tests read the finished window and hardly change it, so they share one: initTestCase()
// starts it before the first test and cleanupTestCase() stops it after the last. Qt Test runs the
// slots in the order they are declared, so what a test changes is still there for the next ones. A
// test that alters a grid has to put it back, as TheFirstPuzzle() expects the initial rows. The
// data functions list names and expected values, and the tests look up the controls by object
// name.
class TLayoutTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

private slots:
  void initTestCase() { F.Start(); }
  void cleanupTestCase() { F.Stop(); }

  void ControlsExistUnderTheirNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    const QList<std::pair<QString, QString>> controls = {{"PageControl1", "QTabWidget"},
                                                         {"E_Form", "QLineEdit"},
                                                         {"StringGrid1", "TStringGrid"},
                                                         {"E_Specifications", "TStringGrid"},
                                                         {"E_Functions", "TStringGrid"},
                                                         {"E_Loesung", "TStringGrid"},
                                                         {"E_Conditions", "TConditionList"},
                                                         {"E_Loesungsterm", "QLineEdit"},
                                                         {"Splitter1", "QSplitter"},
                                                         {"Splitter2", "QSplitter"},
                                                         {"TU_SG_Popup", "QMenu"},
                                                         {"B_SpecificationAdd", "QToolButton"},
                                                         {"B_SpecificationDelete", "QToolButton"}};
    for (const auto& [name, kind] : controls) {
      QTest::newRow(qPrintable(name)) << name << kind;
    }
    // Each entry stands for a series: a stem, how many there are and their class. {"TabSheet", 3,
    // ...} gives TabSheet1 to TabSheet3. The six series make 36 rows, 55 together with the 13
    // controls above and the 6 labels below.
    const QList<std::tuple<QString, int, QString>> numbered = {
        {"TabSheet", 3, "QWidget"}, {"Panel", 10, "QFrame"},          {"GroupBox", 5, "QGroupBox"},
        {"ToolBar", 4, "QToolBar"}, {"ToolButton", 8, "QToolButton"}, {"Label", 6, "QLabel"}};
    for (const auto& [stem, count, kind] : numbered) {
      for (int i = 1; i <= count; ++i) {
        const QString name = stem + QString::number(i);
        QTest::newRow(qPrintable(name)) << name << kind;
      }
    }
    for (const char* name : {"L_Kombinationen", "L_Steps", "L_TermLength", "L_TermDepth",
                             "L_CountMaxDepth", "L_Loesungen"}) {
      QTest::newRow(qPrintable(name)) << name << "QLabel";
    }
  }

  void ControlsExistUnderTheirNames() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    // findChild() searches all levels below the form, so a control may move to another panel
    // without breaking this test, but it may not be renamed.
    QObject* control = Form().findChild<QObject*>(name);
    QVERIFY2(control, qPrintable(name));
    // A derived class passes as well, since inherits() goes up the chain of base classes. It
    // compares names from the meta-object, so the program's own classes such as TStringGrid need
    // Q_OBJECT to be found. On failure the message shows the class the control really has.
    QVERIFY2(control->inherits(qPrintable(kind)), control->metaObject()->className());
  }

  void CaptionsAreExact_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The spaces around the titles of the group boxes are part of the expected text. The
    // comparison is exact, so dropping one fails the test.
    const QList<std::pair<QString, QString>> captions = {
        {"Form1", "Unbenannt[*] - kreuzform"}, // the puzzle file's name, "*" when changed
        {"GroupBox1", " Statistik "},
        {"GroupBox2", " Merkmale "},
        {"GroupBox3", " Funktionen "},
        {"GroupBox4", QString::fromUtf8(" Rätsel ")},
        {"GroupBox5", " Bedingungen "},
        {"Label1", "Anzahl Kombinationen:"},
        {"Label2", QString::fromUtf8("Anzahl Lösungen:")},
        {"Label3", "Schritte:"},
        {"Label4", "Max.Termtiefe"},
        {"Label5", QString::fromUtf8("Termlänge:")},
        {"Label6", "Anzahl Terme mit max. Termtiefe"},
        {"ToolButton5", "Alle entfernen"}, // it empties the list, as its picture shows
        {"ToolButton6", QString::fromUtf8("Löschen")},
        {"ToolButton8", "Term"}};
    for (const auto& [name, caption] : captions) {
      QTest::newRow(qPrintable(name)) << name << caption;
    }
  }

  void CaptionsAreExact() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // findChild() looks below the form and does not return the form itself, so the window's own
    // title needs this case.
    QObject* control = name == "Form1" ? &Form() : Form().findChild<QObject*>(name);
    QVERIFY(control);
    QCOMPARE(CaptionOf(control), caption);
  }

  void TabsInOrder() {
    QCOMPARE(Form().PageControl1->count(), 3);
    QCOMPARE(Form().PageControl1->tabText(0), QString("Formumwandler"));
    QCOMPARE(Form().PageControl1->tabText(1), QString::fromUtf8("Rätsel"));
    QCOMPARE(Form().PageControl1->tabText(2), QString::fromUtf8("Lösung"));
    // The converter is the page that is open at the start. TheInputHasTheFocus() further down
    // relies on it too, as a field on a hidden page could not have the focus.
    QCOMPARE(Form().PageControl1->currentWidget(), &Form().ConverterTab());
  }

  void ActionsCarryCaptionCategoryAndPicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("button");
    // Each row ties an action to its caption, category and picture and to the tool button that
    // shows it. The two add actions share caption and picture, as do the two delete actions, so
    // category and button are what tells them apart.
    QTest::newRow("A_SpecificationsAdd")
        << "A_SpecificationsAdd" << QString::fromUtf8("Hinzufügen") << "Specifications"
        << "add"
        << "B_SpecificationAdd";
    QTest::newRow("A_SpecificationsDelete")
        << "A_SpecificationsDelete" << QString::fromUtf8("Löschen") << "Specifications"
        << "delete"
        << "B_SpecificationDelete";
    QTest::newRow("A_PuzzleLoad") << "A_PuzzleLoad"
                                  << "Laden..."
                                  << "Puzzle"
                                  << "load"
                                  << "ToolButton1";
    QTest::newRow("A_PuzzleSave") << "A_PuzzleSave"
                                  << "Speichern..."
                                  << "Puzzle"
                                  << "save"
                                  << "ToolButton2";
    QTest::newRow("A_FunctionsAdd")
        << "A_FunctionsAdd" << QString::fromUtf8("Hinzufügen") << "Functions"
        << "add"
        << "ToolButton3";
    QTest::newRow("A_FunctionsDelete")
        << "A_FunctionsDelete" << QString::fromUtf8("Löschen") << "Functions"
        << "delete"
        << "ToolButton4";
    QTest::newRow("A_PuzzleSolve") << "A_PuzzleSolve" << QString::fromUtf8("Lösen...") << "Puzzle"
                                   << "solve"
                                   << "ToolButton7";
  }

  void ActionsCarryCaptionCategoryAndPicture() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, category);
    QFETCH(QString, picture);
    QFETCH(QString, button);
    auto* action = Form().findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    // property() gives an invalid value for a property that is not set, which turns into an empty
    // string and fails here.
    QCOMPARE(action->property("category").toString(), category);
    const QImage expected = ListImage(picture);
    // Checked before the comparison because a missing picture is a null image, and two null images
    // are equal: an action without an icon would then pass.
    QCOMPARE(expected.size(), QSize(16, 16));
    QCOMPARE(PictureOf(action->icon()), expected);
    auto* toolButton = Form().findChild<QToolButton*>(button);
    QVERIFY(toolButton);
    // A button with a default action takes text, icon and enabled state from it and triggers it
    // when clicked. The comparison of pointers makes sure it is this very action and not another
    // with the same caption.
    QCOMPARE(toolButton->defaultAction(), action);
    QCOMPARE(toolButton->text(), caption);
  }

  void ConditionButtonsShowTheirPictures_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("picture");
    QTest::newRow("ToolButton5") << "ToolButton5"
                                 << "clear";
    QTest::newRow("ToolButton6") << "ToolButton6"
                                 << "delete";
    QTest::newRow("ToolButton8") << "ToolButton8"
                                 << "solve";
  }

  void ConditionButtonsShowTheirPictures() {
    QFETCH(QString, button);
    QFETCH(QString, picture);
    auto* toolButton = Form().findChild<QToolButton*>(button);
    QVERIFY(toolButton);
    // These three buttons have no action behind them, so their pictures are set on the buttons
    // themselves. Their captions are checked in CaptionsAreExact().
    QVERIFY(!toolButton->defaultAction());
    QCOMPARE(PictureOf(toolButton->icon()), ListImage(picture));
  }

  void DeletingFunctionsIsOffered() {
    QVERIFY(Form().PuzzleEditor().A_FunctionsDelete->isEnabled());
  }

  void TheGridMenuHoldsKopierenWertetabelleAndTheExport() {
    const QList<QAction*> items = Form().ConverterTab().TU_SG_Popup->actions();
    // The count comes first, as the lines below use fixed indexes that a shorter menu would not
    // have.
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0], Form().ConverterTab().Kopieren1);
    // The "&" marks the letter that picks the command from the keyboard and belongs to the
    // action's text, so moving it fails the test.
    QCOMPARE(items[0]->text(), QString("&Kopieren"));
    QCOMPARE(items[1]->text(), QString("&Wertetabelle"));
    QCOMPARE(items[2]->text(), QString("Umformung &exportieren..."));
  }

  void FontsHaveTheDesignedPixelSizes() {
    // pixelSize() is -1 for a font whose size was set in points, so these checks also hold the
    // unit. The converter page and its controls use 16 pixels where the rest of the window uses
    // 13.
    QCOMPARE(Form().font().pixelSize(), 13);
    QCOMPARE(Form().PuzzleEditor().GroupBox1->font().pixelSize(), 13);
    QCOMPARE(Form().ConverterTab().font().pixelSize(), 16);
    QCOMPARE(Form().ConverterTab().E_Form->font().pixelSize(), 16);
    QCOMPARE(Form().ConverterTab().StringGrid1->font().pixelSize(), 16);
  }

  void FixedColumnCellsCannotBeSelected() {
    TStringGrid& grid = *Form().PuzzleEditor().E_Specifications;
    // index() takes row and column, so this is the cell of the first row in the fixed column.
    const QModelIndex fixed = grid.model()->index(0, 0);
    QVERIFY(!(fixed.flags() & Qt::ItemIsSelectable));
    QVERIFY(!(fixed.flags() & Qt::ItemIsEditable));
    // The fixed cells are painted in the palette's button colour. It is read from the grid, so the
    // test holds under any colour scheme.
    QCOMPARE(fixed.data(Qt::BackgroundRole).value<QBrush>().color(),
             grid.palette().color(QPalette::Button));
    QVERIFY(grid.model()->index(0, 1).flags() & Qt::ItemIsEditable);
    grid.setCurrentCell(0, 0);
    // Column 0 cannot become current: the request for it ends in the cell to its right.
    QCOMPARE(grid.currentColumn(), 1);
    // Rows added later must get a fixed cell too, not just those present at the start.
    grid.SetRowCount(3);
    QVERIFY(!(grid.model()->index(2, 0).flags() & Qt::ItemIsSelectable));
    // Back to the single row that TheFirstPuzzle() expects in the same window.
    grid.SetRowCount(1);
    Form().ConverterTab().StringGrid1->setCurrentCell(0, 0);
    QCOMPARE(Form().ConverterTab().StringGrid1->currentColumn(), 1);
  }

  void TheFirstPuzzle() {
    QCOMPARE(Form().PuzzleEditor().E_Specifications->RowCount(), 1);
    QCOMPARE(Form().PuzzleEditor().E_Specifications->Cells(0, 0), QString("a"));
    QCOMPARE(Form().PuzzleEditor().E_Specifications->Cells(1, 0), QString());
    QCOMPARE(Form().PuzzleEditor().E_Functions->RowCount(), 1);
    QCOMPARE(Form().PuzzleEditor().E_Functions->Cells(0, 0), QString("<1|{a}>"));
    QCOMPARE(Form().PuzzleEditor().E_Functions->Cells(1, 0), QString("nur 1 aus {a}"));
    // No condition and no solution exist before the user asks for one, so the list and both fields
    // are empty.
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 0);
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), QString());
    QCOMPARE(Form().PuzzleEditor().E_Loesungsterm->text(), QString());
  }

  void TheInputHasTheFocus() {
    // An inactive window has no focus widget, so the window is activated first. Activation can
    // take a few turns of the event loop, hence the comparison that is tried again until it holds.
    // The cast gives both sides the same type, which QCOMPARE needs.
    QApplication::setActiveWindow(&Form());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form().ConverterTab().E_Form));
  }
};

KF_UI_TEST(TLayoutTest);

// Captions and labels shown whole at the designed window size, in the font the window really has
// on this system.
class TCaptionsFitTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

private slots:
  // Unlike the class above, this one starts a new window for each data row, because the rows that
  // CaptionsFit() adds and the label column they widen would otherwise affect the next caption.
  // The size is set after the start, when the window exists.
  void init() {
    F.Start();
    Form().resize(758, 495);
  }
  void cleanup() { F.Stop(); }

  void CaptionsFit_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    // The first value picks the way of measuring in CaptionsFit(): the grid by its name, then
    // labels, then tool buttons.
    QTest::newRow("Laden...") << "ToolButton1"
                              << "Laden...";
    QTest::newRow("Speichern...") << "ToolButton2"
                                  << "Speichern...";
    QTest::newRow(qPrintable(QString::fromUtf8("Lösen...")))
        << "ToolButton7" << QString::fromUtf8("Lösen...");
    QTest::newRow("Anzahl Kombinationen:") << "Label1"
                                           << "Anzahl Kombinationen:";
    QTest::newRow("Anzahl Terme mit max. Termtiefe") << "Label6"
                                                     << "Anzahl Terme mit max. Termtiefe";
    QTest::newRow("Eingabe") << "StringGrid1"
                             << "Eingabe";
    QTest::newRow("65 * C5") << "StringGrid1"
                             << "65 * C5";
    QTest::newRow("Ende") << "StringGrid1"
                          << "Ende";
    QTest::newRow("a long rule name") << "StringGrid1"
                                      << "Doppelkreuzregel";
  }

  void CaptionsFit() {
    QFETCH(QString, control);
    QFETCH(QString, caption);
    if (control == "StringGrid1") {
      TStringGrid& grid = *Form().ConverterTab().StringGrid1;
      F.Type("[a]");
      // "Eingabe" is there already from typing. Other labels are put in directly as a step row, so
      // that "65 * C5" needs no term that really takes 65 steps.
      if (caption != "Eingabe") {
        Form().Converter().AddTransformRows({{caption.toStdString(), "[a]", 1, 1}}, 1, 1);
      }
      const int row = F.Column(0).indexOf(caption);
      // indexOf() gives -1 when the label is in no row.
      QVERIFY(row >= 0);
      // The grid draws a label 2 pixels in from the cell's left, and its grid line takes the
      // cell's last pixel.
      const int available = grid.columnWidth(0) - 2 - 1;
      // Three pixels are taken off: a column 4 pixels wider than its label leaves the text 1 pixel
      // to spare, and one 2 pixels wider would cut it off.
      QVERIFY2(grid.fontMetrics().horizontalAdvance(caption) <= available,
               qPrintable(QString("%1 of %2")
                              .arg(grid.fontMetrics().horizontalAdvance(caption))
                              .arg(available)));
      return;
    }
    // The search asks for a QLabel, so the name of a tool button gives null here and goes on to
    // the part below.
    if (auto* label = Form().findChild<QLabel*>(control)) {
      QCOMPARE(label->text(), caption);
      // The statistics and the tool bars are on the puzzle page, which is hidden at the start.
      // Controls on a hidden page are not visible and may not have their final sizes yet, so the
      // page is opened and its display awaited before measuring.
      Form().PageControl1->setCurrentWidget(&Form().PuzzleEditor());
      QTRY_VERIFY(label->isVisible());
      // The contents rectangle leaves out frame and margins, so it is the room the text really
      // has.
      QVERIFY(label->fontMetrics().horizontalAdvance(caption) <= label->contentsRect().width());
      // A label wide enough for its text could still reach beyond its parent and be cut off there.
      QVERIFY(label->parentWidget()->rect().contains(label->geometry()));
      return;
    }
    auto* button = Form().findChild<QToolButton*>(control);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    Form().PageControl1->setCurrentWidget(&Form().PuzzleEditor());
    QTRY_VERIFY(button->isVisible());
    // The style's size hint is what the caption needs with the button's margins in its font.
    QVERIFY2(button->width() >= button->sizeHint().width(),
             qPrintable(QString("%1 of %2").arg(button->width()).arg(button->sizeHint().width())));
    // Strictly smaller, as a button exactly as wide as its text would have no room for a border.
    QVERIFY(button->fontMetrics().horizontalAdvance(caption) < button->width());
    // The tool bar shows the whole button, not a part of it or a menu arrow in its place.
    const QRect inToolBar(button->mapTo(button->parentWidget(), QPoint(0, 0)), button->size());
    QVERIFY(button->parentWidget()->rect().contains(inToolBar));
  }
};

// Both classes of this file are registered separately, and the one moc include below serves both.
// It has to stay at the end, since the code it brings in needs the full class definitions.
KF_UI_TEST(TCaptionsFitTest);

#include "LayoutTest.moc"
