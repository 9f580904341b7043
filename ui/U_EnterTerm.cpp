// Setting up the window: layout, fonts, tool buttons, event routing and the initial state.
#include "U_EnterTerm.h"

#include "U_Application.h"
#include "U_Latin1.h"
#include "U_StringGrid.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QShortcut>

#include <utility>

TForm1::TForm1(QWidget* Parent) : QWidget(Parent) {
  Q_INIT_RESOURCE(ActionlistImages);
  setupUi(this);
  SetUpFonts();
  BindToolButtons();
  SetUpConverter();
  SetUpPuzzle();
  // Designed sizes of the puzzle tab's splitter panes; the splitters share out the rest.
  Splitter1->setSizes({204, 245});
  Splitter2->setSizes({228, 194});
  FormCreate();
}

// "MS Sans Serif" does not exist here: the default sans-serif font at the designed pixel sizes,
// 13 for the window and 16 for everything on the converter tab.
void TForm1::SetUpFonts() {
  QFont windowFont;
  windowFont.setStyleHint(QFont::SansSerif);
  windowFont.setFamily(windowFont.defaultFamily());
  windowFont.setPixelSize(13);
  setFont(windowFont);
  QFont converterFont = windowFont;
  converterFont.setPixelSize(16);
  TabSheet1->setFont(converterFont);
}

void TForm1::BindToolButtons() {
  const std::pair<QToolButton*, QAction*> bindings[] = {
      {ToolButton1, A_PuzzleLoad},
      {ToolButton2, A_PuzzleSave},
      {ToolButton7, A_PuzzleSolve},
      {B_SpecificationAdd, A_SpecificationsAdd},
      {B_SpecificationDelete, A_SpecificationsDelete},
      {ToolButton3, A_FunctionsAdd},
      {ToolButton4, A_FunctionsDelete}};
  for (const auto& [button, action] : bindings) {
    // A button shows its action's caption as written: Qt would drop the "..." of "Laden...".
    action->setIconText(action->text());
    button->setDefaultAction(action);
  }
}

void TForm1::SetUpConverter() {
  E_Form->setValidator(new TLatin1Validator(E_Form));
  E_Form->installEventFilter(this);
  connect(E_Form, &QLineEdit::textChanged, this,
          [this] { ShowErrors([this] { E_FormChange(); }); });

  StringGrid1->setItemDelegate(new TDrawCellDelegate(
      StringGrid1,
      [this](QPainter& Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) {
        return StringGrid1DrawCell(Painter, Option, Index);
      }));
  // A menu requested with the mouse arrives at the viewport, one from the keyboard at the grid.
  StringGrid1->installEventFilter(this);
  StringGrid1->viewport()->installEventFilter(this);
  connect(Kopieren1, &QAction::triggered, this,
          [this] { ShowErrors([this] { Kopieren1Click(); }); });
  SetUpExport();

  FStopShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  FStopShortcut->setEnabled(false);
  connect(FStopShortcut, &QShortcut::activated, this, [this] { FStopRequested = true; });
}

void TForm1::FormCreate() {
  // The grid's surface exists as long as the window, so every record can measure on it from
  // the start, even before the grid has painted anything.
  DrawTemplate = TTermDrawInfo{.Canvas = &FGridCanvas,
                               .StartCross = '[',
                               .EndCross = ']',
                               .LineWidth = 1,
                               .Gap = 2,
                               .MaxDepth = 0,
                               .Depth = 0};
  ResetTransformGrid();
  PuzzleFileName.clear();
  InitPuzzle();
  E_Form->setFocus();
}

bool TForm1::eventFilter(QObject* Watched, QEvent* Event) {
  bool handled = false;
  ShowErrors([&] { handled = FilterEvent(Watched, *Event); });
  return handled || QWidget::eventFilter(Watched, Event);
}

// Whether the window's handlers took Event, sent to Watched, for themselves.
bool TForm1::FilterEvent(QObject* Watched, QEvent& Event) {
  if (FilterPuzzleEvent(Watched, Event)) {
    return true;
  }
  if (Watched == E_Form && Event.type() == QEvent::KeyPress) {
    return FilterFormKey(static_cast<QKeyEvent&>(Event));
  }
  if ((Watched == StringGrid1 || Watched == StringGrid1->viewport()) &&
      Event.type() == QEvent::ContextMenu) {
    return FilterGridContextMenu(static_cast<QContextMenuEvent&>(Event));
  }
  return false;
}

void TForm1::closeEvent(QCloseEvent* Event) {
  // A transformation still running has nobody left to show its rows to.
  if (FTransformRunning) {
    FStopRequested = true;
  }
  QWidget::closeEvent(Event);
}
