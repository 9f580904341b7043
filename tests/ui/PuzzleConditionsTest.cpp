// The condition list through the real window: the drawing of a condition with the extents it
// records, hit testing, which drag each target takes, and what the drops do.
#include "tests/ui/PuzzleTest.h"
#include "tests/ui/UiTest.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

namespace {

// Checks the puzzle page's condition list by calling the form's press, drag-over and drop handlers
// directly, with points worked out from what was drawn. Painting the list records where each
// placeholder lies, and hit testing and drops depend on those extents, so a test has to render
// after a change before it aims at a placeholder. A press makes a row current, and the drop then
// acts on the current row of the grid or list it came from. Attributes and functions have to be
// set before conditions that refer to them by row number. A few tests send real mouse and tool tip
// events to the widgets instead.
const QColor Aqua(0, 255, 255);

// One kind of drag source with the answer expected from each of four targets. Name labels the test
// row, Source is the index for Source(), and the four flags follow the order in which the test
// asks the targets.
struct TSourceCase {
  const char* Name;
  int Source; // 0 attributes, 1 functions, 2 conditions, 3 none
  // Over a placeholder, as against OnText, which means a condition's text beside its placeholder.
  bool OnPlaceholder;
  bool OnText;
  bool BelowItems;
  bool OnDeleteButton;
};

// An attribute goes only onto a placeholder, a function anywhere in the list including the space
// below the items, a condition only onto the delete button, and a widget foreign to the puzzle
// page nowhere.
const TSourceCase SourceCases[] = {{"attribute", 0, true, false, false, false},
                                   {"function", 1, true, true, true, false},
                                   {"condition", 2, false, false, false, true},
                                   {"foreign", 3, false, false, false, false}};

} // namespace

class TPuzzleConditionsTest : public QObject {
  Q_OBJECT

private:
  TFormFixture F;

  TForm1& Form() { return F.Form(); }

  // Paints the list as the screen would; the drawing records the placeholders' extents.
  QImage Render() {
    // Item views may put off their layout; doing it now makes the item rectangles and the extents
    // recorded by the grab match the current conditions.
    Form().PuzzleEditor().E_Conditions->doItemsLayout();
    return Form().PuzzleEditor().E_Conditions->viewport()->grab().toImage();
  }

  // In viewport coordinates, the same the extents and the form's mouse handlers use, so scrolling
  // moves it.
  QRect ItemRect(int Index) {
    return Form().PuzzleEditor().E_Conditions->visualRect(
        Form().PuzzleEditor().E_Conditions->model()->index(Index, 0));
  }

  // Where placeholder Variable of condition Index was drawn first; -1 while it was not drawn.
  TPlaceholderExtent Occurrence(int Index, int Variable = 0) {
    // Returned by value, so a caller keeps the old extent even after the list is painted again.
    for (const TPlaceholderExtent& extent : Form().PuzzleEditor().E_Conditions->Extents(Index)) {
      if (extent.Variable == Variable) {
        return extent;
      }
    }
    return {Variable, -1, -1};
  }

  // Uses the list's own font, so that widths added up here agree with the positions in its
  // drawing.
  int Width(const QString& Text) {
    return QFontMetrics(Form().PuzzleEditor().E_Conditions->font()).horizontalAdvance(Text);
  }

  // Kind is an index from 0 to 3 in the order given at TSourceCase; 3 is the converter's input
  // field, which stands for any widget outside the puzzle page.
  QObject* Source(int Kind) {
    QObject* sources[] = {Form().PuzzleEditor().E_Specifications, Form().PuzzleEditor().E_Functions,
                          Form().PuzzleEditor().E_Conditions, Form().ConverterTab().E_Form};
    return sources[Kind];
  }

  // As the platform reports a double click: a click, then the second press as a double click.
  static void DoubleClick(TStringGrid& Grid, const QPoint& At) {
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, At);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, At, Grid.viewport()->mapToGlobal(At),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Grid.viewport(), &doubleClick);
    // Ends the second press, so the grid isn't left with a button held down.
    QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, {}, At);
  }

  // The first condition is the first function's ("nur 1 aus {a}", a list), the second one of
  // "[x]" without description, x bound to "Rot".
  void MakeTwoConditions() {
    SetAttributes(Form(), {"Rot", "Blau"});
    SetFunctions(Form(), {{"<1|{a}>", "nur 1 aus {a}"}, {"[x]", ""}});
    AddCondition(Form(), 0);
    // One inner list per variable, holding attribute rows: {{0}} binds the only variable, x, to
    // row 0, "Rot".
    AddCondition(Form(), 1, {{0}});
    // Without this drawing there would be no extents, and Occurrence would give -1 for both
    // conditions.
    Render();
  }

private slots:
  void init() {
    F.Start();
    // Brings the puzzle page to the front, so its widgets are shown and laid out when the tests
    // measure them.
    Form().PageControl1->setCurrentWidget(&Form().PuzzleEditor());
  }
  void cleanup() { F.Stop(); }

  void ItemsAreSixteenHigh() {
    AddCondition(Form(), 0);
    QCOMPARE(ItemRect(0).height(), 16);
    // The item carries no text of its own, so its height can't come from that. A new condition
    // starts out checked.
    QVERIFY(Form().PuzzleEditor().E_Conditions->model()->index(0, 0).data().toString().isEmpty());
    QCOMPARE(ConditionCheck(Form(), 0), Qt::Checked);
  }

  void PlaceholderIsDrawnOnAquaAtItsRecordedExtent_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("description");
    // The attribute rows bound to the function's only variable; row 1 is "Blau".
    QTest::addColumn<QList<int>>("bound");
    // The placeholder's parts from left to right as drawn. A list ends in "+", even when nothing
    // is bound yet; an unbound single variable shows four blanks.
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("empty list") << "<1|{a}>"
                                << "nur 1 aus {a}" << QList<int>{} << QStringList{"+"};
    QTest::newRow("list of two") << "<1|{a}>"
                                 << "nur 1 aus {a}" << QList<int>{0, 1}
                                 << QStringList{"Rot", ", ", "Blau", " ", "+"};
    QTest::newRow("unbound single") << "[x]"
                                    << "" << QList<int>{} << QStringList{"    "};
    QTest::newRow("bound single") << "[x]"
                                  << "" << QList<int>{1} << QStringList{"Blau"};
  }

  void PlaceholderIsDrawnOnAquaAtItsRecordedExtent() {
    QFETCH(QString, function);
    QFETCH(QString, description);
    QFETCH(QList<int>, bound);
    QFETCH(QStringList, pieces);
    SetAttributes(Form(), {"Rot", "Blau"});
    SetFunctions(Form(), {{function, description}});
    AddCondition(Form(), 0, {bound});
    // Not drawn yet, so no extent: the position comes from painting and not from adding the
    // condition.
    QCOMPARE(Occurrence(0).Left, -1);
    const QImage picture = Render();
    const TPlaceholderExtent occurrence = Occurrence(0);
    // The pixel just left of the placeholder is read further down, so Left has to be at least 1.
    QVERIFY(occurrence.Left > 0);
    const int top = ItemRect(0).top();
    const QColor listColour = Form().PuzzleEditor().E_Conditions->palette().color(QPalette::Base);
    // Names, blanks and "+" lie on aqua, the separators between list members on the list's
    // colour. The line's top row lies above every glyph: the background alone shows there.
    int x = occurrence.Left;
    for (const QString& piece : pieces) {
      // Only a lone blank counts as a separator; the four blanks of an unbound variable are a
      // different piece and lie on aqua.
      const bool separator = piece == ", " || piece == " ";
      // The end is fixed before x moves, and x runs on into the next piece. After the last piece
      // it stands at Left plus the widths of all pieces.
      for (const int end = x + Width(piece); x < end; ++x) {
        QCOMPARE(picture.pixelColor(x, top), separator ? listColour : Aqua);
      }
    }
    // Right is the first pixel after the aqua, not the last one on it.
    QCOMPARE(occurrence.Right, x);
    QCOMPARE(picture.pixelColor(occurrence.Left - 1, top), listColour);
    // Samples every seventh pixel from Right on, to show that no aqua runs on behind the
    // placeholder.
    for (int rest = occurrence.Right; rest < picture.width() - 1; rest += 7) {
      QCOMPARE(picture.pixelColor(rest, top), listColour);
    }
  }

  // A condition wider than the list can be scrolled into view sideways, its placeholders then
  // taking drops where they are shown, and its tool tip tells it whole.
  void AConditionWiderThanTheListScrollsSideways() {
    // The 200 letters push both placeholders, x and y, far beyond the list's right edge.
    const QString description = QString(200, 'w') + " x y";
    SetFunctions(Form(), {{"<1|{a}>", "nur 1 aus {a}"}, {"[x][y]", description}});
    QScrollBar& bar = *Form().PuzzleEditor().E_Conditions->horizontalScrollBar();
    AddCondition(Form(), 0);
    Render();
    QCOMPARE(bar.maximum(), 0); // a short condition needs no scrolling
    // The returned index is kept, as the item rectangle, the extents and the hit test all go by
    // it.
    const int wide = AddCondition(Form(), 1);
    Render();
    QCOMPARE(Form().ConditionAt(wide).Variables.size(), std::size_t{2});
    // Waits, since the scroll range may be brought up to date only when events are handled.
    QTRY_VERIFY(bar.maximum() > 0);
    const int visible = Form().PuzzleEditor().E_Conditions->viewport()->width();
    const int y = ItemRect(wide).center().y();
    int variable = -1;
    int item = -1;
    QVERIFY(Occurrence(wide, 0).Left >= visible); // beyond the edge, where no drop can reach
    // The last visible pixel lies on the long word, so there is an item under it but no
    // placeholder.
    QVERIFY(!Form().HitTestConditionVariable(visible - 1, y, variable, item));

    bar.setValue(bar.maximum());
    // The extents are relative to the viewport, so they have to be recorded anew after scrolling.
    Render();
    const TPlaceholderExtent x = Occurrence(wide, 0);
    const TPlaceholderExtent last = Occurrence(wide, 1);
    // Scrolled fully to the right, both placeholders lie within the visible width, in the order of
    // the description.
    QVERIFY(0 <= x.Left && x.Left < last.Left && last.Right <= visible);
    QVERIFY(Form().HitTestConditionVariable(last.Left + 1, y, variable, item));
    QCOMPARE(variable, 1);
    QCOMPARE(item, wide);

    // Sent directly, so the test needs neither a resting pointer nor the tool tip's delay.
    QHelpEvent help(
        QEvent::ToolTip, QPoint(visible / 2, y),
        Form().PuzzleEditor().E_Conditions->viewport()->mapToGlobal(QPoint(visible / 2, y)));
    QApplication::sendEvent(Form().PuzzleEditor().E_Conditions->viewport(), &help);
    // The text is 200 letters, a blank, four blanks for x, a blank and four blanks for y, 210
    // characters in all.
    QTRY_VERIFY(QToolTip::isVisible());
    // The unbound placeholders stand as four blanks, as drawn.
    QCOMPARE(QToolTip::text(), QString(200, 'w') + " " + QString(4, ' ') + " " + QString(4, ' '));
    QToolTip::hideText();
  }

  // A description cut by the function grid's edge shows whole as the cell's tool tip; a cell
  // shown whole has none.
  void ACutFunctionDescriptionShowsWholeAsItsTip() {
    const QString description =
        "nur 1 aus {a}, und zwar genau eines, nicht zwei und nicht keines, das sei klar";
    SetFunctions(Form(), {{"<1|{a}>", description}});
    Form().PuzzleEditor().AutoSizeFunctionColumns();
    TStringGrid& grid = *Form().PuzzleEditor().E_Functions;
    // The part of the description's cell that is in view; the cell itself may reach beyond the
    // viewport.
    const QRect shown = grid.CellRect(0, 1) & grid.viewport()->rect();
    // Makes sure the description really is cut, with 4 pixels allowed for the cell's margins. Were
    // it to fit, no tip would be due and the test would check the wrong case.
    QVERIFY(grid.fontMetrics().horizontalAdvance(description) + 4 > shown.width());
    const auto tipAt = [&](const QPoint& At) {
      QHelpEvent help(QEvent::ToolTip, At, grid.viewport()->mapToGlobal(At));
      QApplication::sendEvent(grid.viewport(), &help);
    };
    tipAt(shown.center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), description);
    // The short function text in column 0 fits its cell, so asking there has to take the first tip
    // away.
    tipAt(grid.CellRect(0, 0).center());
    QTRY_VERIFY(!QToolTip::isVisible());
  }

  void HitTestFindsThePlaceholderUnderAPoint() {
    MakeTwoConditions();
    const TPlaceholderExtent first = Occurrence(0);
    const TPlaceholderExtent second = Occurrence(1);
    const int y0 = ItemRect(0).center().y();
    const int y1 = ItemRect(1).center().y();
    // A point on a condition but beside its placeholder misses, yet still reports the item; above
    // or below all items the item is -1. One case works out Hit from the extents: whether the
    // first placeholder's left edge, taken on the second line, falls into the second placeholder
    // depends on the font.
    const struct {
      int X, Y;
      bool Hit;
      // Variable is compared only on a hit; its -1 in the missing cases is not checked.
      int Variable, Item;
    } cases[] = {{first.Left, y0, true, 0, 0},
                 {first.Right, y0, true, 0, 0},
                 {first.Left - 1, y0, false, -1, 0},
                 {first.Right + 1, y0, false, -1, 0},
                 {second.Left + 1, y1, true, 0, 1},
                 {first.Left, y1, second.Left <= first.Left && first.Left <= second.Right, 0, 1},
                 {first.Left, ItemRect(1).bottom() + 20, false, -1, -1},
                 {first.Left, -5, false, -1, -1}};
    for (const auto& c : cases) {
      // No case expects -7, so an item index left unset by the hit test shows up as an error.
      int variable = -7;
      int item = -7;
      QCOMPARE(Form().HitTestConditionVariable(c.X, c.Y, variable, item), c.Hit);
      QCOMPARE(item, c.Item);
      if (c.Hit) {
        QCOMPARE(variable, c.Variable);
      }
    }
  }

  void TargetsTakeDragsBySource_data() {
    // The columns follow the order of TSourceCase's fields, without the name, which labels the
    // row.
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("onPlaceholder");
    QTest::addColumn<bool>("onText");
    QTest::addColumn<bool>("belowItems");
    QTest::addColumn<bool>("onDeleteButton");
    for (const TSourceCase& c : SourceCases) {
      QTest::newRow(c.Name) << c.Source << c.OnPlaceholder << c.OnText << c.BelowItems
                            << c.OnDeleteButton;
    }
  }

  void TargetsTakeDragsBySource() {
    QFETCH(int, source);
    QFETCH(bool, onPlaceholder);
    QFETCH(bool, onText);
    QFETCH(bool, belowItems);
    QFETCH(bool, onDeleteButton);
    MakeTwoConditions();
    const int y = ItemRect(0).center().y();
    // One pixel inside the placeholder's left edge. Below, 3 pixels left of it is still on the
    // condition, and 10 pixels under the last item is on none.
    QCOMPARE(Form().E_ConditionsDragOver(Source(source), {Occurrence(0).Left + 1, y}),
             onPlaceholder);
    QCOMPARE(Form().E_ConditionsDragOver(Source(source), {Occurrence(0).Left - 3, y}), onText);
    QCOMPARE(Form().E_ConditionsDragOver(Source(source), {5, ItemRect(1).bottom() + 10}),
             belowItems);
    QCOMPARE(Form().ToolButton6DragOver(Source(source)), onDeleteButton);
  }

  void AFunctionDroppedBelowTheItemsMakesACondition() {
    MakeTwoConditions();
    // The drop is given only the source widget; which function is meant comes from the grid's
    // current row.
    Form().PuzzleEditor().E_Functions->setCurrentCell(1, 0);
    // Stands for the result of an earlier search. It no longer fits once a condition is added, so
    // the drop has to clear it.
    Form().PuzzleEditor().L_Loesungen->setText("4");
    Form().E_ConditionsDragDrop(Form().PuzzleEditor().E_Functions, {5, ItemRect(1).bottom() + 10});
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 3);
    QCOMPARE(Form().ConditionAt(2).FunctionRow, 1);
    QCOMPARE(ConditionCheck(Form(), 2), Qt::Checked);
    QCOMPARE(Form().PuzzleEditor().L_Loesungen->text(), QString());
  }

  void AFunctionDroppedOnAConditionRebindsItInPlace() {
    MakeTwoConditions();
    // A new condition is checked, so unchecking this one shows whether the drop keeps the existing
    // item's state.
    SetConditionCheck(Form(), 1, Qt::Unchecked);
    // The first two functions keep their rows, so the existing conditions still mean the same;
    // only row 2 with two variables is new.
    SetFunctions(Form(), {{"<1|{a}>", "nur 1 aus {a}"}, {"[x]", ""}, {"[x][y]", ""}});
    Form().PuzzleEditor().E_Functions->setCurrentCell(2, 0);
    Form().E_ConditionsDragDrop(Form().PuzzleEditor().E_Functions, ItemRect(1).center());
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 2);
    const TCondition& rebound = Form().ConditionAt(1);
    QCOMPARE(rebound.FunctionRow, 2);
    // Before the drop the condition had x bound to attribute row 0. The new function has an x too,
    // which keeps {0}, while y is new and starts unbound as {-1}.
    QCOMPARE(rebound.Variables[0].Values, std::vector<int>{0}); // x kept its attribute
    QCOMPARE(rebound.Variables[1].Values, std::vector<int>{-1});
    QCOMPARE(ConditionCheck(Form(), 1), Qt::Unchecked);
  }

  void AnAttributeDroppedOnAPlaceholderIsBound() {
    MakeTwoConditions();
    // Both points are worked out once and used for all drops. They lie one pixel inside the left
    // edge, so they stay on the placeholder while it grows to the right.
    const QPoint listPlaceholder(Occurrence(0).Left + 1, ItemRect(0).center().y());
    const QPoint singlePlaceholder(Occurrence(1).Left + 1, ItemRect(1).center().y());
    // The drops build on one another. The list starts empty: row 1 gives {1}, then row 0 gives {1,
    // 0}, in the order of dropping, and row 1 again changes nothing, as a list takes an attribute
    // once. The single variable holds {0}, and row 1 replaces it.
    const struct {
      QPoint At;
      int Row;
      int Item;
      std::vector<int> Values;
    } drops[] = {{listPlaceholder, 1, 0, {1}},
                 {listPlaceholder, 0, 0, {1, 0}},
                 {listPlaceholder, 1, 0, {1, 0}},
                 {singlePlaceholder, 1, 1, {1}}};
    for (const auto& drop : drops) {
      // The press makes the attribute current, and the drop reads it from there; it has to come
      // first.
      QVERIFY(Form().E_SpecificationsMouseDown(
          Form().PuzzleEditor().E_Specifications->CellRect(drop.Row, 0).center()));
      Form().E_ConditionsDragDrop(Form().PuzzleEditor().E_Specifications, drop.At);
      QCOMPARE(Form().ConditionAt(drop.Item).Variables[0].Values, drop.Values);
      // The bound names change the placeholder's width, so the extents are recorded again before
      // the next drop.
      Render();
    }
    // Dropped beside the placeholder nothing changes.
    Form().E_ConditionsDragDrop(Form().PuzzleEditor().E_Specifications,
                                {Occurrence(0).Left - 3, ItemRect(0).center().y()});
    QCOMPARE(Form().ConditionAt(0).Variables[0].Values, (std::vector<int>{1, 0}));
  }

  void PressesChooseWhatIsDragged() {
    MakeTwoConditions();
    TStringGrid& attributes = *Form().PuzzleEditor().E_Specifications;
    // A press below the last attribute starts no drag.
    QVERIFY(!Form().E_SpecificationsMouseDown({5, attributes.CellRect(1, 0).bottom() + 10}));
    QVERIFY(Form().E_SpecificationsMouseDown(attributes.CellRect(1, 0).center()));
    // A press in column 0 makes its row current by itself, so the drag carries the attribute
    // pressed.
    QCOMPARE(attributes.currentRow(), 1);
    // A name may be dragged as well; the grid itself makes the pressed name current.
    attributes.setCurrentCell(0, 1);
    QVERIFY(Form().E_SpecificationsMouseDown(attributes.CellRect(1, 1).center()));
    // The handler allows the drag from column 1 but leaves the current row at 0, although row 1
    // was pressed.
    QCOMPARE(attributes.currentRow(), 0);
    // The condition list behaves the same: nothing to drag below its items, while a press on an
    // item makes it current.
    QVERIFY(!Form().E_ConditionsMouseDown({5, ItemRect(1).bottom() + 10}));
    QVERIFY(Form().E_ConditionsMouseDown(ItemRect(1).center()));
    QCOMPARE(Form().PuzzleEditor().E_Conditions->currentRow(), 1);
  }

  void AConditionDroppedOnLoeschenIsDeleted() {
    MakeTwoConditions();
    Form().PuzzleEditor().E_Conditions->setCurrentRow(0);
    // Only a drag from the condition list deletes; one from the function grid leaves both
    // conditions in place.
    Form().ToolButton6DragDrop(Form().PuzzleEditor().E_Functions);
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 2);
    Form().ToolButton6DragDrop(Form().PuzzleEditor().E_Conditions);
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 1);
    // Condition 0 was deleted, so the second one, made from function row 1, moved up to index 0.
    QCOMPARE(Form().ConditionAt(0).FunctionRow, 1);
  }

  void HinzufuegenEmptiesTheList() {
    MakeTwoConditions();
    QTest::mouseClick(Form().PuzzleEditor().ToolButton5, Qt::LeftButton);
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 0);
    // A second click shows that an already empty list is accepted too.
    QTest::mouseClick(Form().PuzzleEditor().ToolButton5, Qt::LeftButton);
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 0);
  }

  void ADoubleClickOnAFunctionMakesACondition() {
    SetFunctions(Form(), {{"<1|{a}>", "nur 1 aus {a}"}, {"[x]", ""}});
    TStringGrid& functions = *Form().PuzzleEditor().E_Functions;
    const QPoint cell = functions.CellRect(1, 0).center();
    DoubleClick(functions, cell);
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 1);
    QCOMPARE(Form().ConditionAt(0).FunctionRow, 1);
    // A double click on a grid cell could also open its editor, a line edit inside the viewport;
    // here it may only make a condition.
    QVERIFY(!functions.viewport()->findChild<QLineEdit*>()); // no editor opened as well
    // Below the last row the current row is taken.
    DoubleClick(functions, {cell.x(), functions.CellRect(1, 0).bottom() + 20});
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 2);
    // The first double click left row 1 current, and the one below the rows uses it again.
    QCOMPARE(Form().ConditionAt(1).FunctionRow, 1);
  }

  // The grid shows no header, so a column is sized by dragging its right border in the grid; such
  // a press starts no drag of the function.
  void AFunctionColumnIsSizedAtItsBorder() {
    SetFunctions(Form(), {{"<1|{a}>", "nur 1 aus {a}"}});
    TStringGrid& functions = *Form().PuzzleEditor().E_Functions;
    const int width = functions.columnWidth(0);
    const int y = functions.CellRect(0, 0).center().y();
    // The column's left edge plus its width, the first pixel to the right of the column.
    const QPoint border(functions.columnViewportPosition(0) + width, y);
    // False means no drag begins. Ten pixels to either side of the border the press counts as one
    // on a function again.
    QVERIFY(!Form().E_FunctionsMouseDown(border));
    QVERIFY(Form().E_FunctionsMouseDown({border.x() - 10, y}));
    QVERIFY(Form().E_FunctionsMouseDown({border.x() + 10, y}));

    QTest::mousePress(functions.viewport(), Qt::LeftButton, {}, border);
    QTest::mouseMove(functions.viewport(), border + QPoint(25, 0));
    QTest::mouseRelease(functions.viewport(), Qt::LeftButton, {}, border + QPoint(25, 0));
    // The column follows the pointer, 25 pixels wider for 25 pixels moved.
    QCOMPARE(functions.columnWidth(0), width + 25);
    const QPoint wider = border + QPoint(25, 0);
    // The border has moved along, so the second press has to aim at its new place. Moving back by
    // 40 gives width + 25 - 40 = width - 15.
    QTest::mousePress(functions.viewport(), Qt::LeftButton, {}, wider);
    QTest::mouseMove(functions.viewport(), wider - QPoint(40, 0));
    QTest::mouseRelease(functions.viewport(), Qt::LeftButton, {}, wider - QPoint(40, 0));
    QCOMPARE(functions.columnWidth(0), width - 15);
    // Neither of the two drags was taken for a function being dropped.
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), 0);
  }

  void TheThousandthConditionIsTheLast() {
    for (int i = 0; i < MaxConditions; ++i) {
      // Index -1 appends a condition, so the list is filled to its limit without going through the
      // double click's check.
      Form().SetConditionFunction(0, -1);
    }
    SetFunctions(Form(), {{"<1|{a}>", "nur 1 aus {a}"}, {"[x]", ""}});
    // Created before the double click, so that the message is already being watched for when it
    // appears.
    TMessageBoxWatcher boxes;
    Form().E_FunctionsDblClick();
    QCOMPARE(boxes.Texts, QStringList{QString::fromUtf8(
                              "Es können keine weiteren Bedingungen eingegeben werden!")});
    // The refused double click added nothing.
    QCOMPARE(Form().PuzzleEditor().E_Conditions->count(), MaxConditions);
    Form().PuzzleEditor().E_Functions->setCurrentCell(1, 0);
    // An index of 0 or more changes that condition in place. It adds none, so it still works when
    // the list is full.
    Form().SetConditionFunction(1, 5);
    QCOMPARE(Form().ConditionAt(5).FunctionRow, 1);
  }
};

KF_UI_TEST(TPuzzleConditionsTest);

#include "PuzzleConditionsTest.moc"
