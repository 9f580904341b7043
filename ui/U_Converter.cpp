#include "ui/U_Converter.h"

#include "ui/U_Application.h"
#include "ui/U_Clipbrd.h"
#include "ui/U_Latin1.h"
#include "ui/U_StringGrid.h"
#include "ui/U_ValueTableDialog.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

constexpr int LabelColumn = TConverterModel::LabelColumn;
constexpr int TermColumn = TConverterModel::TermColumn;

// A copied picture beyond this many pixels (32 MiB at one bit per pixel) is refused.
constexpr long long MaxPicturePixels = 1LL << 28;

// A cell is 4 pixels larger than what it shows, without overflowing on an immense term.
int CellExtent(int Measured) {
  constexpr int Largest = std::numeric_limits<int>::max();
  return Measured < Largest - 4 ? Measured + 4 : Largest;
}

// Why Enter leaves Term alone, or nothing when its crosses balance.
QString UnbalancedReason(const std::string& Term, const TTermDrawInfo& Info) {
  const auto opening = std::count(Term.begin(), Term.end(), Info.StartCross);
  const auto closing = std::count(Term.begin(), Term.end(), Info.EndCross);
  if (opening == closing) {
    return {};
  }
  return QStringLiteral("Nicht umgeformt: der Term hat %1 öffnende, aber %2 schließende Kreuze; "
                        "es müssen gleich viele sein.")
      .arg(opening)
      .arg(closing);
}

} // namespace

TConverter::TConverter(QLineEdit& Input, TStringGrid& Grid, QMenu& Popup, TTransformRun& Run,
                       QObject* Parent)
    : QObject(Parent), FInput(Input), FGrid(Grid), FPopup(Popup), FRun(Run),
      FGridCanvas(Grid.font()) {
  // The grid's surface exists as long as the converter, so every record can measure on it from
  // the start, even before the grid has painted anything.
  DrawTemplate = TTermDrawInfo{.Canvas = &FGridCanvas,
                               .StartCross = '[',
                               .EndCross = ']',
                               .LineWidth = 1,
                               .Gap = 2,
                               .MaxDepth = 0,
                               .Depth = 0};
  FInput.setValidator(new TLatin1Validator(&FInput));
  FGrid.SetDataModel(&FModel);
  FGrid.setItemDelegate(new TDrawCellDelegate(
      &FGrid, [this](QPainter& Painter, const QStyleOptionViewItem& Option,
                     const QModelIndex& Index) { return DrawCell(Painter, Option, Index); }));
  // A menu requested with the mouse arrives at the viewport, one from the keyboard at the grid.
  for (QObject* watched : {static_cast<QObject*>(&FInput), static_cast<QObject*>(&FGrid),
                           static_cast<QObject*>(FGrid.viewport())}) {
    watched->installEventFilter(this);
  }
  connect(FPopup.addAction(QStringLiteral("&Wertetabelle")), &QAction::triggered, this,
          [this] { ShowErrors([this] { ShowValueTable(); }); });
  connect(FPopup.addAction(QStringLiteral("Umformung &exportieren...")), &QAction::triggered, this,
          [this] { ShowErrors([this] { ExportClicked(); }); });
  connect(&FRun, &TTransformRun::StepsArrived, this, [this](const auto& Steps) {
    if (FRunning) {
      AddTransformRows(Steps);
    }
  });
  connect(&FRun, &TTransformRun::Finished, this, [this](const TTransformOutcome& Outcome) {
    if (FRunning) {
      RunFinished(Outcome);
    }
  });
  Reset();
}

TConverterRow TConverter::MeasuredRow(const std::string& Label, const std::string& Term) {
  TConverterRow row;
  row.Label = Label;
  row.Term = Term;
  row.Info = DrawTemplate;
  row.Info.Canvas = &FGridCanvas;
  FGridCanvas.SetFont(FGrid.font());
  MeasureTerm(DisplayForm(Term, row.Info), row.Info);
  return row;
}

void TConverter::ShowRowSizes(int First, int Last) {
  FGridCanvas.SetFont(FGrid.font());
  for (int row = First; row <= Last; ++row) {
    const TConverterRow& shown = FModel.Row(row);
    // "Eingabe" too: a label is never cut.
    if (!shown.Label.empty()) {
      int labelWidth = 0;
      int labelHeight = 0;
      FGridCanvas.TextExtent(shown.Label, labelWidth, labelHeight);
      FGrid.WidenColumn(LabelColumn, CellExtent(labelWidth));
    }
    // A marked label is drawn by the grid itself, icon and margins included: it says how much
    // room that takes.
    if (shown.Mark != TRowMark::None) {
      const QModelIndex shownLabel = FGrid.model()->index(row, LabelColumn);
      FGrid.WidenColumn(LabelColumn, CellExtent(FGrid.sizeHintForIndex(shownLabel).width()));
    }
    FGrid.WidenColumn(TermColumn, CellExtent(shown.Info.Width));
    FGrid.SetRowHeight(row, CellExtent(shown.Info.Height));
  }
}

// A new result starts narrow and at its beginning: the columns fit the rows it shows, not the
// widest term ever shown, and a grid scrolled far right would show nothing of it.
void TConverter::FitColumnsToRows() {
  FGrid.setColumnWidth(LabelColumn, FGrid.horizontalHeader()->defaultSectionSize());
  FGrid.setColumnWidth(TermColumn, 0);
  ShowRowSizes(0, FModel.rowCount() - 1);
  FGrid.horizontalScrollBar()->setValue(0);
  FGrid.verticalScrollBar()->setValue(0);
}

void TConverter::InputChanged() {
  if (FModel.rowCount() > 1) {
    Reset();
  }
  FModel.SetInputRow(MeasuredRow("Eingabe", ToLatin1(FInput.text())));
  ShowRowSizes(0, 0);
}

void TConverter::KeyPress(char& Key) {
  switch (Key) {
  case '(':
  case '-':
    Key = DrawTemplate.StartCross;
    break;
  case ')':
  case '/':
    Key = DrawTemplate.EndCross;
    break;
  case '\r': {
    if (FRun.Running()) {
      emit StatusMessage(QStringLiteral("Es läuft schon eine Umformung (Esc bricht sie ab)."));
      break;
    }
    const std::string term = ToLatin1(FInput.text());
    const QString reason = UnbalancedReason(term, DrawTemplate);
    if (reason.isEmpty()) {
      RunTransform(term);
    } else {
      emit StatusMessage(reason);
    }
    break;
  }
  default:
    break;
  }
}

void TConverter::RunTransform(const std::string& Term) {
  // The rules are read here, not on the worker, so that each step's mark comes from the very rule
  // set that made it.
  TPatterns patterns;
  LoadPatterns(patterns);
  FRuleChecks = TRuleSetCheck(patterns);
  FStartTerm = SubstitutedTerm(Term);
  FModel.Reset(MeasuredRow("Eingabe", Term));
  // Making a cell current scrolls it into view, which for a term wider than the grid hides the
  // labels: the new rows are shown from their beginning after that.
  FGrid.setCurrentCell(0, TermColumn);
  FitColumnsToRows();
  const char startCross = DrawTemplate.StartCross;
  const char endCross = DrawTemplate.EndCross;
  FRun.Start([Term, startCross, endCross, patterns = std::move(patterns)](
                 const TTransformOptions& Options, const TTransformStepEvent& OnStep) {
    return TransformTerm(Term, startCross, endCross, patterns, OnStep, Options);
  });
  FRunning = true;
  FInput.setReadOnly(true);
  emit StatusMessage(QStringLiteral("Umformung läuft ... (Esc bricht ab)"));
  emit RunningChanged(true);
}

void TConverter::RunFinished(const TTransformOutcome& Outcome) {
  FRunning = false;
  FInput.setReadOnly(false);
  emit RunningChanged(false);
  if (Outcome.Stopped) {
    emit StatusMessage(QStringLiteral("Umformung abgebrochen"));
  } else if (!Outcome.Error.empty()) {
    emit StatusMessage(QString());
    TApplication::ShowError(QString::fromUtf8(Outcome.Error));
  } else {
    MarkResult();
    emit StatusMessage(QStringLiteral("Umformung beendet: %1 Schritte").arg(FModel.rowCount() - 1));
  }
}

// A derivation through a rule that changes a term's value proves nothing: its steps say so.
TConverterRow TConverter::MarkedStep(const TTransformStep& Step) {
  TConverterRow row = MeasuredRow(Step.Label, Step.Term);
  const TRuleCheck* check = FRuleChecks.ForStepLabel(Step.Label);
  if (check != nullptr && check->Verdict != TRuleVerdict::Sound) {
    row.Mark = TRowMark::Warning;
    row.Note = "Regel " + RuleCheckText(*check);
  }
  return row;
}

// The last step against the input, so that a transformation that changed the value shows it at
// a glance, whatever the rules' marks say.
void TConverter::MarkResult() {
  const int last = FModel.rowCount() - 1;
  if (last < 1) {
    return;
  }
  try {
    const TTermComparison comparison = CompareTerms(FStartTerm, FModel.Row(last).Term,
                                                    DrawTemplate.StartCross, DrawTemplate.EndCross);
    if (comparison.Equal) {
      FModel.SetMark(last, TRowMark::Confirmed, "gleicher Wert wie die Eingabe");
    } else {
      FModel.SetMark(last, TRowMark::Warning,
                     "anderer Wert als die Eingabe" +
                         DifferenceText(comparison, "Eingabe", "Ergebnis"));
    }
  } catch (const std::runtime_error& refusal) {
    FModel.SetMark(last, TRowMark::None,
                   std::string("nicht mit der Eingabe verglichen: ") + refusal.what());
  }
  ShowRowSizes(last, last);
}

void TConverter::AddTransformRows(const std::vector<TTransformStep>& Steps) {
  std::vector<TConverterRow> rows;
  rows.reserve(Steps.size());
  for (const TTransformStep& step : Steps) {
    rows.push_back(MarkedStep(step));
  }
  const int first = FModel.rowCount();
  FModel.Append(std::move(rows));
  ShowRowSizes(first, FModel.rowCount() - 1);
}

bool TConverter::DrawCell(QPainter& Painter, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) {
  if (Index.column() != TermColumn || Index.row() >= FModel.rowCount()) {
    return false;
  }
  // The term replaces whatever the grid would draw, its selection highlight included.
  const QColor gridColour = FGrid.palette().color(QPalette::Base);
  Painter.fillRect(Option.rect, gridColour);
  const TConverterRow& row = FModel.Row(Index.row());
  if (row.Label.empty()) {
    return true;
  }
  Painter.setPen(Qt::black);
  Painter.setBrush(gridColour);
  Painter.setClipRect(Option.rect, Qt::IntersectClip);
  TTermDrawInfo info = row.Info;
  info.Canvas = &FGridCanvas;
  FGridCanvas.SetFont(FGrid.font());
  FGridCanvas.Begin(Painter);
  DrawTerm(DisplayForm(row.Term, info), info, Option.rect.left() + 2, Option.rect.top() + 2);
  FGridCanvas.End();
  return true;
}

void TConverter::Reset() {
  TConverterRow empty;
  empty.Info = DrawTemplate;
  FModel.Reset(empty);
  FGrid.setCurrentCell(0, TermColumn);
}

bool TConverter::ContextPopup(const std::optional<QPoint>& MousePos) {
  if (!MousePos) {
    return FGrid.currentRow() >= 0;
  }
  // A point on no cell (below the rows or right of the columns) opens no menu.
  const int row = FGrid.RowAt(*MousePos);
  if (row < 0 || FGrid.ColumnAt(*MousePos) < 0) {
    return false;
  }
  FGrid.setCurrentCell(row, TermColumn);
  return true;
}

bool TConverter::eventFilter(QObject* Watched, QEvent* Event) {
  bool handled = false;
  ShowErrors([&] { handled = FilterEvent(Watched, *Event); });
  return handled || QObject::eventFilter(Watched, Event);
}

bool TConverter::FilterEvent(QObject* Watched, QEvent& Event) {
  if (Watched == &FInput && Event.type() == QEvent::KeyPress) {
    return FilterInputKey(static_cast<QKeyEvent&>(Event));
  }
  // The event's type first: while the window closes, the half-destroyed grid still sends events.
  if (Event.type() == QEvent::ContextMenu && (Watched == &FGrid || Watched == FGrid.viewport())) {
    return FilterContextMenu(static_cast<QContextMenuEvent&>(Event));
  }
  // The grid's own copy key would copy the text shown, which is not the term.
  if (Watched == &FGrid &&
      (Event.type() == QEvent::KeyPress || Event.type() == QEvent::ShortcutOverride) &&
      static_cast<QKeyEvent&>(Event).matches(QKeySequence::Copy)) {
    Event.accept();
    if (Event.type() == QEvent::KeyPress) {
      ShowErrors([this] { CopyCurrentRow(); });
    }
    return true;
  }
  return false;
}

// Only typed characters are mapped: pasted text arrives as a paste command, not as its
// characters, and stays as it is. Like the edit itself, a key held with Ctrl (and no Alt) types
// nothing; with AltGr, which some systems report as Ctrl+Alt, it does.
bool TConverter::FilterInputKey(QKeyEvent& Event) {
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
  KeyPress(key);
  if (key == typed) {
    return false;
  }
  if (!FInput.isReadOnly()) {
    FInput.insert(FromLatin1(std::string(1, key)));
  }
  return true;
}

bool TConverter::FilterContextMenu(QContextMenuEvent& Event) {
  QWidget* viewport = FGrid.viewport();
  const bool fromKeyboard = Event.reason() == QContextMenuEvent::Keyboard;
  const std::optional<QPoint> mousePos =
      fromKeyboard ? std::nullopt : std::optional(viewport->mapFromGlobal(Event.globalPos()));
  if (ContextPopup(mousePos)) {
    const QPoint menuPos =
        fromKeyboard ? viewport->mapToGlobal(FGrid.visualRect(FGrid.currentIndex()).center())
                     : Event.globalPos();
    FPopup.popup(menuPos);
  }
  return true;
}

QImage TConverter::TermPicture(const std::string& Display) {
  TQtCanvas canvas(FGrid.font());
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

std::string TConverter::CopiedText(const std::string& Term) const {
  return DrawTemplate.Notation == TNotation::Parens
             ? ParensText(Term, DrawTemplate.StartCross, DrawTemplate.EndCross)
             : Term;
}

void TConverter::CopyCurrentRow() {
  const int current = FGrid.currentRow();
  const bool shown = current >= 0 && !FModel.Row(current).Label.empty();
  const TConverterRow empty;
  const TConverterRow& row = shown ? FModel.Row(current) : empty;
  // A term refused in parentheses leaves the clipboard as it was.
  const std::string text = CopiedText(row.Term);
  Clipboard().Clear();
  Clipboard().PutText(text);
  // A row that shows nothing (the input row before the first change) has no picture.
  if (!shown) {
    return;
  }
  const QImage picture = TermPicture(DisplayForm(row.Term, row.Info));
  if (!picture.isNull()) {
    Clipboard().PutHandle(picture);
  }
}

std::string TConverter::ValueTerm(int Row) const {
  const std::string& term = FModel.Row(Row).Term;
  return Row == 0 ? SubstitutedTerm(term) : term;
}

void TConverter::ShowValueTable() {
  const int current = std::max(FGrid.currentRow(), 0);
  auto* dialog = new TValueTableDialog(ValueTerm(current), DrawTemplate.StartCross,
                                       DrawTemplate.EndCross, &FGrid);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}
