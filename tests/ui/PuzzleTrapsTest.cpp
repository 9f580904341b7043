// The puzzle editor where it used to catch a user: "+" on an attribute without a name, dragging
// an attribute by its name, the condition tool bar's two buttons, a condition dragged past
// another onto "Löschen", the context menus, binding from the keyboard, and the figures, table
// and names a user reads.
#include "tests/ui/PuzzleTest.h"
#include "tests/ui/UiTest.h"

#include <QAccessible>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <QToolButton>
#include <cmath>

class TPuzzleTrapsTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

  QRect ItemRect(int Index) {
    return Form().PuzzleEditor().E_Conditions->visualRect(
        Form().PuzzleEditor().E_Conditions->model()->index(Index, 0));
  }

  // Rot, Blau, Gelb; "nur 1 aus {a}" and "[x]"; a condition of each, nothing bound.
  void MakePuzzle() {
    SetAttributes(Form(), {"Rot", "Blau", "Gelb"});
    SetFunctions(Form(), {{"<1|{a}>", "nur 1 aus {a}"}, {"[x]", ""}});
    AddCondition(Form(), 0);
    AddCondition(Form(), 1);
    Form().PuzzleEditor().E_Conditions->doItemsLayout();
  }

  // Each condition as its function row and bindings: "0 a= | 1 x=-1".
  QString Conditions() {
    QStringList shown;
    for (const TPuzzleCondition& condition : Form().Puzzle().Conditions) {
      QString text = QString::number(condition.Condition.FunctionRow);
      for (const TConditionVariable& variable : condition.Condition.Variables) {
        QStringList values;
        for (int value : variable.Values) {
          values << QString::number(value);
        }
        text += QString(" %1=%2").arg(QChar::fromLatin1(variable.Letter), values.join(','));
      }
      shown << text;
    }
    return shown.join(" | ");
  }

  // Whether Move begins a drag from Source. This platform ends a drag at once, with nothing
  // dropped; the drag object stays until the events are next processed.
  bool DragBegins(QObject* Source, const std::function<void()>& Move) {
    QTest::qWait(1); // drags of earlier presses are gone
    Move();
    const bool began = Source->findChild<QDrag*>() != nullptr;
    QTest::qWait(1);
    return began;
  }

private slots:
  void init() {
    F.Start();
    Form().PageControl1->setCurrentWidget(&Form().PuzzleEditor());
  }
  void cleanup() { F.Stop(); }

  void AddShowsWhereTheNameGoes_data() {
    QTest::addColumn<bool>("lastNamed");
    QTest::addColumn<int>("rows");
    QTest::newRow("last without name") << false << 1;
    QTest::newRow("last named") << true << 2;
  }

  // The cursor stands in the name cell, with a hint, and without a name the status line says
  // why no row came; typing the name lets that word go.
  void AddShowsWhereTheNameGoes() {
    QFETCH(bool, lastNamed);
    QFETCH(int, rows);
    TStringGrid& grid = *Form().PuzzleEditor().E_Specifications;
    if (lastNamed) {
      grid.SetCells(1, 0, "Rot");
    }
    QTest::mouseClick(Form().PuzzleEditor().B_SpecificationAdd, Qt::LeftButton);
    QCOMPARE(grid.RowCount(), rows);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->parentWidget(), grid.viewport());
    QVERIFY(grid.CellRect(rows - 1, 1).contains(editor->geometry().center()));
    QCOMPARE(editor->placeholderText(), QString("Name eingeben"));
    const bool told = Form().StatusText().contains("noch keinen Namen");
    QCOMPARE(told, !lastNamed);
    QTest::keyClicks(editor, "Blau");
    QCOMPARE(grid.Cells(1, rows - 1), QString("Blau"));
    QVERIFY(!Form().StatusText().contains("noch keinen Namen"));
  }

  // A press on a name that does not move far enough is the grid's: it selects, and a double
  // click edits; past the drag distance the attribute is dragged.
  void ANameStartsADragPastTheDragDistance() {
    MakePuzzle();
    TStringGrid& grid = *Form().PuzzleEditor().E_Specifications;
    QWidget* area = grid.viewport();
    const QPoint name = grid.CellRect(2, 1).center();
    const int distance = QApplication::startDragDistance();
    QTest::mousePress(area, Qt::LeftButton, {}, name);
    QCOMPARE(grid.currentRow(), 2);
    // Nearly the drag distance, up onto the row above: the pressed row stays current.
    const QPoint near = name - QPoint(0, distance - 1);
    QVERIFY(grid.RowAt(near) == 1 || distance <= grid.rowHeight(1) / 2);
    QVERIFY(!DragBegins(&grid, [&] { QTest::mouseMove(area, near); }));
    QCOMPARE(grid.currentRow(), 2);
    QTest::mouseRelease(area, Qt::LeftButton, {}, near);
    QVERIFY(!area->findChild<QLineEdit*>());

    QTest::mousePress(area, Qt::LeftButton, {}, name);
    QVERIFY(DragBegins(&grid, [&] { QTest::mouseMove(area, name + QPoint(distance + 5, 0)); }));
    QCOMPARE(grid.currentRow(), 2);

    QTest::mouseDClick(area, Qt::LeftButton, {}, name);
    auto* editor = area->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("Gelb"));
  }

  // The second condition dragged straight up passes over the first before the drag begins; the
  // one dropped on "Löschen" is still the second.
  void TheConditionDroppedOnLoeschenIsTheOneDragged() {
    MakePuzzle();
    QWidget* list = Form().PuzzleEditor().E_Conditions->viewport();
    const QPoint start = ItemRect(1).center();
    QTest::mousePress(list, Qt::LeftButton, {}, start);
    QCOMPARE(Form().PuzzleEditor().E_Conditions->currentRow(), 1);
    const QPoint overFirst(start.x(), ItemRect(0).bottom() - 1);
    QVERIFY((start - overFirst).manhattanLength() < QApplication::startDragDistance());
    QTest::mouseMove(list, overFirst);
    QCOMPARE(Form().PuzzleEditor().E_Conditions->currentRow(), 1);
    // Past the drag distance the drag begins; dropped on the button, it deletes what was pressed.
    QVERIFY(DragBegins(Form().PuzzleEditor().E_Conditions, [&] {
      QTest::mouseMove(list, {start.x(), ItemRect(0).top() - 1});
    }));
    QVERIFY(Form().ToolButton6DragOver(Form().PuzzleEditor().E_Conditions));
    Form().ToolButton6DragDrop(Form().PuzzleEditor().E_Conditions);
    QCOMPARE(Conditions(), QString("0 a="));
  }

  void LoeschenDeletesTheSelectedCondition_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("click") << 0;
    QTest::newRow("Del") << 1;
    QTest::newRow("context menu") << 2;
  }

  void LoeschenDeletesTheSelectedCondition() {
    QFETCH(int, way);
    MakePuzzle();
    Form().PuzzleEditor().E_Conditions->setCurrentRow(0);
    Form().PuzzleEditor().E_Conditions->setFocus();
    if (way == 0) {
      QTest::mouseClick(Form().PuzzleEditor().ToolButton6, Qt::LeftButton);
    } else if (way == 1) {
      QTest::keyClick(Form().PuzzleEditor().E_Conditions, Qt::Key_Delete);
    } else {
      QMenu* menu = OpenContextMenu(*Form().PuzzleEditor().E_Conditions, ItemRect(0).center());
      QVERIFY(menu);
      QAction* remove = MenuPath(menu, {QString::fromUtf8("Bedingung löschen")});
      QVERIFY(remove);
      remove->trigger();
      menu->close();
    }
    QCOMPARE(Conditions(), QString("1 x=-1"));
    // With nothing selected nothing goes.
    Form().PuzzleEditor().E_Conditions->setCurrentIndex({});
    QTest::mouseClick(Form().PuzzleEditor().ToolButton6, Qt::LeftButton);
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 1);
  }

  void TheClearButtonSaysWhatItDoes() {
    QToolButton* button = Form().PuzzleEditor().ToolButton5;
    QVERIFY(button->text() != QString::fromUtf8("Hinzufügen"));
    QVERIFY(button->toolTip().contains("Alle Bedingungen"));
    QVERIFY(button->toolTip().contains("entfernen"));
    QVERIFY(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name) ==
            button->text());
  }

  void ClearingAsksWithNeinAsDefault_data() {
    QTest::addColumn<bool>("pressYes");
    QTest::addColumn<int>("left");
    QTest::newRow("Enter") << false << 2;
    QTest::newRow("Ja") << true << 0;
  }

  // The real question box: Enter answers "Nein" and keeps the list.
  void ClearingAsksWithNeinAsDefault() {
    QFETCH(bool, pressYes);
    QFETCH(int, left);
    MakePuzzle();
    Form().Ask = nullptr;
    QString question;
    bool neinIsDefault = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) {
        return;
      }
      question = box->text();
      neinIsDefault = box->defaultButton() == box->button(QMessageBox::No);
      if (pressYes) {
        box->button(QMessageBox::Yes)->click();
      } else {
        QTest::keyClick(box, Qt::Key_Return);
      }
    });
    answer.start(20);
    QTest::mouseClick(Form().PuzzleEditor().ToolButton5, Qt::LeftButton);
    QVERIFY(neinIsDefault);
    QVERIFY(question.contains("Alle 2 Bedingungen"));
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), left);
  }

  void ContextMenusDoWhatBarsAndDragsDo_data() {
    QTest::addColumn<int>("view"); // 0 attributes, 1 functions, 2 conditions
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<int>("attributes");
    QTest::addColumn<int>("functions");
    QTest::addColumn<QString>("conditions");
    const QString unchanged = "0 a= | 1 x=-1";
    QTest::newRow("add attribute")
        << 0 << 1 << QStringList{QString::fromUtf8("Merkmal hinzufügen")} << 4 << 2 << unchanged;
    QTest::newRow("delete attribute")
        << 0 << 0 << QStringList{QString::fromUtf8("Letztes Merkmal löschen")} << 2 << 2
        << unchanged;
    QTest::newRow("bind attribute")
        << 0 << 2
        << QStringList{"An Platzhalter der ausgewählten Bedingung binden", "Platzhalter x: (leer)"}
        << 3 << 2 << "0 a= | 1 x=2";
    QTest::newRow("add function") << 1 << 1
                                  << QStringList{QString::fromUtf8("Funktion hinzufügen (Kopie)")}
                                  << 3 << 3 << unchanged;
    QTest::newRow("new condition") << 1 << 1 << QStringList{"Neue Bedingung aus dieser Funktion"}
                                   << 3 << 2 << "0 a= | 1 x=-1 | 1 x=-1";
    QTest::newRow("function to condition")
        << 1 << 0 << QStringList{"Der ausgewählten Bedingung zuweisen"} << 3 << 2 << "0 a= | 0 a=";
    QTest::newRow("bind placeholder")
        << 2 << 0 << QStringList{"Platzhalter a: (leer)", "b: Blau"} << 3 << 2 << "0 a=1 | 1 x=-1";
    QTest::newRow("delete condition")
        << 2 << 1 << QStringList{QString::fromUtf8("Bedingung löschen")} << 3 << 2 << "0 a=";
    QTest::newRow("condition from function")
        << 2 << 0 << QStringList{QString::fromUtf8("Neue Bedingung aus Funktion „nur 1 aus {a}“")}
        << 3 << 2 << "0 a= | 1 x=-1 | 0 a=";
  }

  // A right click on a row opens its menu there; the second condition is the selected one.
  void ContextMenusDoWhatBarsAndDragsDo() {
    QFETCH(int, view);
    QFETCH(int, row);
    QFETCH(QStringList, path);
    QFETCH(int, attributes);
    QFETCH(int, functions);
    QFETCH(QString, conditions);
    MakePuzzle();
    Form().PuzzleEditor().E_Conditions->setCurrentRow(1);
    Form().PuzzleEditor().E_Functions->setCurrentCell(0, 0);
    TStringGrid* grids[] = {Form().PuzzleEditor().E_Specifications,
                            Form().PuzzleEditor().E_Functions};
    QAbstractItemView& target = view < 2 ? static_cast<QAbstractItemView&>(*grids[view])
                                         : *Form().PuzzleEditor().E_Conditions;
    const QPoint at = view < 2 ? grids[view]->CellRect(row, 1).center() : ItemRect(row).center();
    QMenu* menu = OpenContextMenu(target, at);
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QCOMPARE(target.currentIndex().row(), row);
    QAction* action = MenuPath(menu, path);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    {
      TMessageBoxAnswer yes(QMessageBox::Yes);
      action->trigger();
    }
    menu->close();
    QCOMPARE(Form().PuzzleEditor().E_Specifications->RowCount(), attributes);
    QCOMPARE(Form().PuzzleEditor().E_Functions->RowCount(), functions);
    QCOMPARE(Conditions(), conditions);
  }

  // Without a mouse: the arrow keys select the first condition, the menu key opens its menu at it,
  // and the keys walk to the second attribute of its placeholder.
  void APlaceholderIsBoundFromTheKeyboard() {
    MakePuzzle();
    TConditionList& list = *Form().PuzzleEditor().E_Conditions;
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_End);
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(list.currentRow(), 0);
    QMenu* menu = OpenContextMenu(list, list.visualRect(list.currentIndex()).center(),
                                  QContextMenuEvent::Keyboard);
    QVERIFY(menu);
    QVERIFY(ItemRect(0).contains(list.viewport()->mapFromGlobal(menu->pos())));
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction()->text(), QString("Platzhalter a: (leer)"));
    QTest::keyClick(menu, Qt::Key_Right);
    auto* attributesMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(attributesMenu && attributesMenu != menu);
    if (attributesMenu->activeAction() == nullptr) {
      QTest::keyClick(attributesMenu, Qt::Key_Down);
    }
    QTest::keyClick(attributesMenu, Qt::Key_Down);
    QCOMPARE(attributesMenu->activeAction()->text(), QString("b: Blau"));
    QTest::keyClick(attributesMenu, Qt::Key_Return);
    QTRY_COMPARE(Conditions(), QString("0 a=1 | 1 x=-1"));
  }

  void UncheckedConditionsStayReadable_data() {
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("selected");
    QTest::newRow("checked") << true << false;
    QTest::newRow("unchecked") << false << false;
    QTest::newRow("unchecked, selected") << false << true;
  }

  // Text and placeholders keep a contrast of at least 4.5 to 1 to what they stand on, and an
  // unchecked or a selected line looks different from a checked one.
  void UncheckedConditionsStayReadable() {
    QFETCH(bool, checked);
    QFETCH(bool, selected);
    SetAttributes(Form(), {"Rot", "Blau"});
    SetFunctions(Form(), {{"[x][y]", "nicht x und y zugleich"}});
    AddCondition(Form(), 0, {{0}, {1}});
    AddCondition(Form(), 0, {{0}, {1}});
    SetConditionCheck(Form(), 1, checked ? Qt::Checked : Qt::Unchecked);
    Form().PuzzleEditor().E_Conditions->setCurrentRow(1);
    if (!selected) {
      Form().PuzzleEditor().E_Conditions->selectionModel()->clearSelection();
    }
    Form().PuzzleEditor().E_Conditions->doItemsLayout();
    const QImage picture = Form().PuzzleEditor().E_Conditions->viewport()->grab().toImage();
    const auto luminance = [](QColor C) {
      const auto channel = [](double V) {
        return V <= 0.03928 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * channel(C.redF()) + 0.7152 * channel(C.greenF()) +
             0.0722 * channel(C.blueF());
    };
    // The darkest and the lightest pixel of a span of the line: the text and its ground.
    const auto contrast = [&](int Left, int Right, int Row) {
      const QRect line = ItemRect(Row);
      double dark = 1;
      double light = 0;
      for (int x = Left; x < Right; ++x) {
        for (int y = line.top(); y <= line.bottom(); ++y) {
          const double l = luminance(picture.pixelColor(x, y));
          dark = std::min(dark, l);
          light = std::max(light, l);
        }
      }
      return (light + 0.05) / (dark + 0.05);
    };
    const std::vector<TPlaceholderExtent>& extents = Form().PuzzleEditor().E_Conditions->Extents(1);
    QCOMPARE(extents.size(), std::size_t(2));
    const int textLeft = ItemRect(1).left() + 24;
    QVERIFY(contrast(extents[0].Left, extents[0].Right, 1) >= 4.5);
    QVERIFY(contrast(extents[0].Right + 2, extents[1].Left - 2, 1) >= 4.5); // " und "
    QVERIFY(textLeft < extents[0].Left);
    const int top = ItemRect(1).top();
    const QColor ground = picture.pixelColor(extents[0].Left + 1, top);
    const QColor checkedGround = picture.pixelColor(
        Form().PuzzleEditor().E_Conditions->Extents(0)[0].Left + 1, ItemRect(0).top());
    QCOMPARE(ground == checkedGround, checked);
    const QColor between = picture.pixelColor(extents[0].Right + 1, top);
    const QColor checkedBetween = picture.pixelColor(
        Form().PuzzleEditor().E_Conditions->Extents(0)[0].Right + 1, ItemRect(0).top());
    QCOMPARE(between == checkedBetween, !selected);
  }

  void CombinationsAreWrittenTheGermanWayBesideTheirCaption_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
  }

  void CombinationsAreWrittenTheGermanWayBesideTheirCaption() {
    QFETCH(QLocale, locale);
    const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    QLocale::setDefault(locale);
    QStringList names;
    for (int i = 0; i < MaxAttributes; ++i) {
      names << QString("M%1").arg(i);
    }
    SetAttributes(Form(), names);
    Form().UpdateCombinationCount();
    QLabel* count = Form().PuzzleEditor().L_Kombinationen;
    QCOMPARE(count->text(), QString("4.503.599.627.370.496"));
    // The whole number is shown, and not over the caption's text.
    const QFontMetrics metrics(count->font());
    const int textWidth = metrics.horizontalAdvance(count->text());
    QVERIFY(textWidth <= count->contentsRect().width());
    const QRect numberArea(count->geometry().right() - textWidth, count->geometry().top(),
                           textWidth, count->geometry().height());
    QLabel* caption = Form().PuzzleEditor().Label1;
    const QRect captionArea(caption->geometry().topLeft(),
                            QSize(QFontMetrics(caption->font()).horizontalAdvance(caption->text()),
                                  caption->geometry().height()));
    QVERIFY(!numberArea.intersects(captionArea));
  }

  // Screen readers can tell every control of the puzzle and solution tabs.
  void TheControlsHaveAccessibleNames() {
    for (QWidget* tab :
         std::initializer_list<QWidget*>{&Form().PuzzleEditor(), &Form().SolutionView()}) {
      for (QWidget* control : tab->findChildren<QWidget*>()) {
        const bool speaks =
            qobject_cast<QAbstractItemView*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QAbstractButton*>(control) || control->objectName().startsWith("L_");
        // Qt's own parts (a tool bar's extension button) are left to Qt.
        if (!speaks || control->objectName().isEmpty() || control->objectName().startsWith("qt_") ||
            control->parentWidget()->inherits("QAbstractItemView")) {
          continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(),
                 qPrintable(control->objectName()));
        if (control->objectName().startsWith("L_")) {
          QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
      }
    }
  }
};

KF_UI_TEST(TPuzzleTrapsTest);

#include "PuzzleTrapsTest.moc"
