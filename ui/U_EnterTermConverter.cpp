// The term converter tab: the input row, the step rows of a transformation, the drawing of the
// terms in the grid, and the copy command of the grid's context menu.
#include "U_Application.h"
#include "U_Clipbrd.h"
#include "U_EnterTerm.h"
#include "U_Latin1.h"
#include "U_RunningTransform.h"
#include "U_Utils.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>

#include <limits>
#include <stdexcept>

namespace {

constexpr int LabelColumn = 0;
constexpr int TermColumn = 1; // column 0 is fixed, so the current column is always this one

// A running transformation lets the window catch up this often, not after every step: servicing
// it costs far more than a step of a small term.
constexpr qint64 ServiceIntervalMs = 100;

// A copied picture beyond this many pixels (32 MiB at one bit per pixel) is refused.
constexpr long long MaxPicturePixels = 1LL << 28;

// A cell is 4 pixels larger than what it shows, without overflowing on an immense term.
int CellExtent(int Measured) {
  constexpr int Largest = std::numeric_limits<int>::max();
  return Measured < Largest - 4 ? Measured + 4 : Largest;
}

// An empty cross as written, and as shown: with two spaces inside, so that it gets an overbar.
std::string EmptyCross(const TTermDrawInfo& Info) {
  return {Info.StartCross, Info.EndCross};
}

std::string ShownEmptyCross(const TTermDrawInfo& Info) {
  return {Info.StartCross, ' ', ' ', Info.EndCross};
}

} // namespace

std::string TForm1::DisplayForm(const std::string& Term) const {
  const std::string display =
      ReplaceText(Term, EmptyCross(DrawTemplate), ShownEmptyCross(DrawTemplate));
  return display.empty() ? " " : display;
}

void TForm1::ShowTermRow(int Row, const QString& Label, const std::string& Display) {
  TTermDrawInfo& info = RowDrawInfos[Row];
  FGridCanvas.SetFont(StringGrid1->font());
  MeasureTerm(Display, info);
  StringGrid1->WidenColumn(TermColumn, CellExtent(info.Width));
  StringGrid1->SetRowHeight(Row, CellExtent(info.Height));
  StringGrid1->SetCells(LabelColumn, Row, Label);
  StringGrid1->SetCells(TermColumn, Row, FromLatin1(Display));
}

void TForm1::E_FormChange() {
  const std::string display = DisplayForm(ToLatin1(E_Form->text()));
  if (StringGrid1->RowCount() > 1) {
    ResetTransformGrid(); // a changed input discards the steps of the old one
  }
  ShowTermRow(0, QStringLiteral("Eingabe"), display);
}

void TForm1::E_FormKeyPress(char& Key) {
  switch (Key) {
  case '(':
  case '-':
    Key = DrawTemplate.StartCross;
    break;
  case ')':
  case '/':
    Key = DrawTemplate.EndCross;
    break;
  case '\r':
    // Record 0 was measured at the last change: depth 0 means as many opening as closing
    // crosses, in whatever order.
    if (!FTransformRunning && RowDrawInfos[0].Depth == 0) {
      RunTransform(ToLatin1(E_Form->text()));
    }
    break;
  default:
    break;
  }
}

// Only typed characters are mapped: pasted text arrives as a paste command, not as its
// characters, and stays as it is. Like the edit itself, a key held with Ctrl (and no Alt) types
// nothing; with AltGr, which some systems report as Ctrl+Alt, it does.
bool TForm1::FilterFormKey(QKeyEvent& Event) {
  const Qt::KeyboardModifiers modifiers = Event.modifiers() & ~Qt::KeypadModifier;
  const bool typesText = Event.text().size() == 1 && Event.text()[0].unicode() <= 0xFF &&
                         modifiers != Qt::ControlModifier &&
                         modifiers != (Qt::ControlModifier | Qt::ShiftModifier);
  char key = 0;
  if (Event.key() == Qt::Key_Return || Event.key() == Qt::Key_Enter) {
    key = '\r';
  } else if (typesText) {
    key = static_cast<char>(Event.text()[0].unicode());
  } else {
    return false;
  }
  const char typed = key;
  E_FormKeyPress(key);
  if (key == typed) {
    return false;
  }
  if (!E_Form->isReadOnly()) {
    E_Form->insert(FromLatin1(std::string(1, key)));
  }
  return true;
}

void TForm1::RunTransform(const std::string& Term) {
  StringGrid1->SetRowCount(1);
  RowDrawInfos.resize(1);
  DrawTemplate.Canvas = &FGridCanvas;
  TTransformOptions options;
  options.StopRequested = [this] { return ServiceWindowDuringTransform(); };
  options.OnWarning = [](const std::string& Message) {
    TApplication::ShowWarningOnce(QString::fromUtf8(Message));
  };
  const TRunningTransform running(*this);
  try {
    TransformTerm(
        Term, DrawTemplate.StartCross, DrawTemplate.EndCross,
        [this](const std::string& Label, const std::string& Step, int MaxDepth,
               int CountAtMaxDepth) { AddTransformRow(Label, Step, MaxDepth, CountAtMaxDepth); },
        options);
  } catch (const std::exception&) {
    // Closing the window stops a running transformation; that is the user's wish, not an error
    // worth a message box over a window that is gone.
    if (isVisible()) {
      throw;
    }
  }
}

bool TForm1::ServiceWindowDuringTransform() {
  if (FServiceClock.elapsed() >= ServiceIntervalMs) {
    QCoreApplication::processEvents();
    FServiceClock.restart();
  }
  return FStopRequested;
}

void TForm1::AddTransformRow(const std::string& Label, const std::string& Term, int, int) {
  const int row = StringGrid1->RowCount();
  StringGrid1->SetRowCount(row + 1);
  FGridCanvas.SetFont(StringGrid1->font());
  int labelWidth = 0;
  int labelHeight = 0;
  FGridCanvas.TextExtent(Label, labelWidth, labelHeight);
  StringGrid1->WidenColumn(LabelColumn, CellExtent(labelWidth));
  RowDrawInfos.push_back(DrawTemplate);
  ShowTermRow(row, FromLatin1(Label), DisplayForm(Term));
}

bool TForm1::StringGrid1DrawCell(QPainter& Painter, const QStyleOptionViewItem& Option,
                                 const QModelIndex& Index) {
  const int row = Index.row();
  if (Index.column() != TermColumn || row >= static_cast<int>(RowDrawInfos.size())) {
    return false;
  }
  // The term replaces whatever the grid would draw, its selection highlight included.
  const QColor gridColour = StringGrid1->palette().color(QPalette::Base);
  Painter.fillRect(Option.rect, gridColour);
  Painter.setPen(Qt::black);
  Painter.setBrush(gridColour);
  Painter.setClipRect(Option.rect, Qt::IntersectClip);
  TTermDrawInfo& info = RowDrawInfos[row];
  info.Canvas = &FGridCanvas;
  FGridCanvas.SetFont(StringGrid1->font());
  FGridCanvas.Begin(Painter);
  DrawTerm(ToLatin1(Index.data().toString()), info, Option.rect.left() + 2, Option.rect.top() + 2);
  FGridCanvas.End();
  return true;
}

void TForm1::ResetTransformGrid() {
  StringGrid1->ClearCells();
  StringGrid1->SetRowCount(1);
  RowDrawInfos.assign(1, DrawTemplate);
  StringGrid1->setCurrentCell(0, TermColumn);
}

bool TForm1::StringGrid1ContextPopup(const std::optional<QPoint>& MousePos) {
  if (!MousePos) {
    return StringGrid1->currentRow() >= 0;
  }
  // A point on no cell (below the rows or right of the columns) opens no menu.
  const int row = StringGrid1->RowAt(*MousePos);
  if (row < 0 || StringGrid1->ColumnAt(*MousePos) < 0) {
    return false;
  }
  StringGrid1->setCurrentCell(row, TermColumn);
  return true;
}

bool TForm1::FilterGridContextMenu(QContextMenuEvent& Event) {
  QWidget* viewport = StringGrid1->viewport();
  const bool fromKeyboard = Event.reason() == QContextMenuEvent::Keyboard;
  const std::optional<QPoint> mousePos =
      fromKeyboard ? std::nullopt : std::optional(viewport->mapFromGlobal(Event.globalPos()));
  if (StringGrid1ContextPopup(mousePos)) {
    const QPoint menuPos =
        fromKeyboard
            ? viewport->mapToGlobal(StringGrid1->visualRect(StringGrid1->currentIndex()).center())
            : Event.globalPos();
    TU_SG_Popup->popup(menuPos);
  }
  return true;
}

QImage TForm1::TermPicture(const std::string& Display) {
  TQtCanvas canvas(StringGrid1->font());
  TTermDrawInfo info = DrawTemplate;
  info.Canvas = &canvas;
  MeasureTerm(Display, info);
  if (info.Width <= 0 || info.Height <= 0) {
    return QImage();
  }
  QImage picture;
  if (static_cast<long long>(info.Width) * info.Height <= MaxPicturePixels) {
    picture = QImage(info.Width, info.Height, QImage::Format_Mono);
  }
  if (picture.isNull()) {
    throw std::runtime_error("Das Bild des Terms ist zu groß für die Zwischenablage");
  }
  // A one-bit picture is filled by colour index, not by colour: index 1 is white here.
  picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  picture.fill(1);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  canvas.Begin(painter);
  DrawTerm(Display, info, 0, 0);
  canvas.End();
  return picture;
}

void TForm1::Kopieren1Click() {
  Clipboard().Clear();
  const std::string display = ToLatin1(StringGrid1->Cells(TermColumn, StringGrid1->currentRow()));
  Clipboard().PutText(
      ReplaceText(display, ShownEmptyCross(DrawTemplate), EmptyCross(DrawTemplate)));
  // A row that holds no text at all (the input row before the first change) has no picture.
  if (display.empty()) {
    return;
  }
  const QImage picture = TermPicture(display);
  if (!picture.isNull()) {
    Clipboard().PutHandle(picture);
  }
}
