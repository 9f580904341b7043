#include "ui/U_Converter.h"

#include "derivation/DerivationSteps.h"
#include "engine/TermValue.h"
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
#include <mutex>
#include <stdexcept>

namespace {

constexpr int LabelColumn = TConverterModel::LabelColumn;
constexpr int TermColumn = TConverterModel::TermColumn;

// The ground of the part a derivation's step changed: a light yellow, as a text marker leaves it.
const QColor ChangedPartColour(255, 240, 160);

// A copied picture beyond this many pixels (32 MiB at one bit per pixel) is refused.
constexpr long long MaxPicturePixels = 1LL << 28;

// A cell is 4 pixels larger than what it shows, without overflowing on an immense term.
int CellExtent(int Measured) {
  constexpr int Largest = std::numeric_limits<int>::max();
  return Measured < Largest - 4 ? Measured + 4 : Largest;
}

// Why Enter leaves Term alone, or nothing when its crosses balance.
QString UnbalancedReason(const std::string& Term, const TTermDrawInfo& Info) {
  const auto opening = std::count(Term.begin(), Term.end(), Info.Crosses.Start);
  const auto closing = std::count(Term.begin(), Term.end(), Info.Crosses.End);
  if (opening != closing) {
    return QStringLiteral("Nicht umgeformt: der Term hat %1 öffnende, aber %2 schließende Kreuze; "
                          "es müssen gleich viele sein.")
        .arg(opening)
        .arg(closing);
  }
  // As many of each, but one closing before its opening (‹a][›): C5 would take such text apart
  // into nonsense. What counts is the term that would be transformed, which substitutions behind
  // it may change; without them it is the input itself, whose places the message then names.
  const bool substituted = Term.find(';') != std::string::npos;
  const std::string transformed = substituted ? SubstitutedTerm(Term) : Term;
  try {
    CheckBalanced(transformed, Info.Crosses);
  } catch (const std::runtime_error& Fault) {
    const QString fault = QString::fromUtf8(Fault.what());
    return substituted
               ? QStringLiteral("Nicht umgeformt: nach den Ersetzungen gilt: %1.").arg(fault)
               : QStringLiteral("Nicht umgeformt: %1; die Kreuze müssen ineinander liegen.")
                     .arg(fault);
  }
  return {};
}

} // namespace

// Written on the worker: the rule checks before its first step, the comparison of its result with
// its start after its last. The window reads the checks while the steps come in, the comparison
// once the run has finished.
struct TConverter::TRunFindings {
  void SetRuleChecks(const TPatterns& Patterns) {
    auto checks = std::make_shared<const TRuleSetCheck>(Patterns);
    const std::lock_guard lock(Mutex);
    RuleChecks = std::move(checks);
  }
  std::shared_ptr<const TRuleSetCheck> Checks() {
    const std::lock_guard lock(Mutex);
    return RuleChecks;
  }

  // The last step against the input, so that a transformation that changed the value shows it
  // at a glance, whatever the rules' marks say.
  void CompareResult(const std::string& Start, const std::string& Result, TCrosses Crosses) {
    try {
      const TTermComparison comparison = CompareTerms(Start, Result, Crosses);
      if (comparison.Equal) {
        ResultMark = TRowMark::Confirmed;
        ResultNote = "gleicher Wert wie die Eingabe";
      } else {
        ResultMark = TRowMark::Warning;
        ResultNote =
            "anderer Wert als die Eingabe" + DifferenceText(comparison, "Eingabe", "Ergebnis");
      }
    } catch (const std::runtime_error& Refusal) {
      ResultMark = TRowMark::None;
      ResultNote = std::string("nicht mit der Eingabe verglichen: ") + Refusal.what();
    }
  }

  TRowMark ResultMark = TRowMark::None;
  std::string ResultNote;

private:
  std::mutex Mutex;
  std::shared_ptr<const TRuleSetCheck> RuleChecks;
};

TConverter::TConverter(QLineEdit& Input, TStringGrid& Grid, QMenu& Popup, TTransformRun& Run,
                       QObject* Parent)
    : QObject(Parent), FInput(Input), FGrid(Grid), FPopup(Popup), FRun(Run),
      FGridCanvas(Grid.font()),
      FModel([this](const TConverterRow& Row, TTermDrawInfo& Info) { Measure(Row, Info); }) {
  // The grid's surface exists as long as the converter, so every record can measure on it from
  // the start, even before the grid has painted anything.
  DrawTemplate = TTermDrawInfo{.Canvas = &FGridCanvas,
                               .Crosses = {'[', ']'},
                               .LineWidth = 1,
                               .Gap = 2,
                               .MaxDepth = 0,
                               .Depth = 0};
  FInput.setValidator(new TLatin1Validator(&FInput));
  FInput.setPlaceholderText(
      QStringLiteral("Term eingeben, etwa [[a]b]a – \u201E(\u201C oder \u201E-\u201C tippt "
                     "\u201E[\u201C, \u201E)\u201C oder \u201E/\u201C tippt \u201E]\u201C – "
                     "Enter formt um"));
  FGrid.SetDataModel(&FModel);
  FGrid.setItemDelegate(new TDrawCellDelegate(
      &FGrid, [this](QPainter& Painter, const QStyleOptionViewItem& Option,
                     const QModelIndex& Index) { return DrawCell(Painter, Option, Index); }));
  // A menu requested with the mouse arrives at the viewport, one from the keyboard at the grid.
  for (QObject* watched : {static_cast<QObject*>(&FInput), static_cast<QObject*>(&FGrid),
                           static_cast<QObject*>(FGrid.viewport())}) {
    watched->installEventFilter(this);
  }
  FSizeTimer.setSingleShot(true);
  FSizeTimer.setInterval(0);
  connect(&FSizeTimer, &QTimer::timeout, this, [this] { SizeShownRows(); });
  // Rows scrolled into view are sized before they are painted, so no row shows in a size it is
  // about to lose.
  connect(FGrid.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { SizeShownRows(); });
  connect(FPopup.addAction(QStringLiteral("&Wertetabelle")), &QAction::triggered, this,
          [this] { ShowErrors([this] { ShowValueTable(); }); });
  connect(FPopup.addAction(QStringLiteral("Umformung &exportieren...")), &QAction::triggered, this,
          [this] { ShowErrors([this] { ExportClicked(); }); });
  connect(&FRun, &TTransformRun::StepsArrived, this,
          [this](const std::vector<TTransformStep>& Steps, int Count, int Kept) {
            if (FRunning) {
              AddTransformRows(Steps, Count, Kept);
            }
          });
  // Rows a step by hand brings back when it is redone are sized as the step's own were.
  connect(&FHandSteps, &QUndoStack::indexChanged, this, [this] { SizeShownRows(); });
  connect(&FRun, &TTransformRun::Finished, this, [this](const TTransformOutcome& Outcome) {
    if (FRunning) {
      RunFinished(Outcome);
    }
  });
  Reset();
}

TConverterRow TConverter::InputRow(const std::string& Term) const {
  TConverterRow row;
  row.Label = "Eingabe";
  row.Term = Term;
  return row;
}

void TConverter::ResetRows(const TConverterRow& Input) {
  FModel.Reset(Input);
  FHandSteps.clear();
}

void TConverter::Measure(const TConverterRow& Row, TTermDrawInfo& Info) {
  Info = DrawTemplate;
  Info.Canvas = &FGridCanvas;
  if (Row.Label.empty()) {
    return;
  }
  FGridCanvas.SetFont(FGrid.font());
  MeasureTerm(DisplayForm(Row.Term, Info), Info);
}

// Sizes Row's height and widens the columns to what it shows; returns whether its height changed.
bool TConverter::SizeRow(int Row) {
  const TConverterRow& shown = FModel.Row(Row);
  const TTermDrawInfo& drawing = FModel.Drawing(Row);
  FGridCanvas.SetFont(FGrid.font());
  // "Eingabe" too: a label is never cut.
  if (!shown.Label.empty()) {
    int labelWidth = 0;
    int labelHeight = 0;
    FGridCanvas.TextExtent(shown.Label, labelWidth, labelHeight);
    FGrid.WidenColumn(LabelColumn, CellExtent(labelWidth));
  }
  // A marked label, and the line of the steps left out, are drawn by the grid itself, icon and
  // margins included: it says how much room that takes.
  if (shown.Mark != TRowMark::None) {
    const QModelIndex shownLabel = FGrid.model()->index(Row, LabelColumn);
    FGrid.WidenColumn(LabelColumn, CellExtent(FGrid.sizeHintForIndex(shownLabel).width()));
  }
  if (shown.LeftOut > 0) {
    const QModelIndex shownText = FGrid.model()->index(Row, TermColumn);
    FGrid.WidenColumn(TermColumn, CellExtent(FGrid.sizeHintForIndex(shownText).width()));
  } else {
    FGrid.WidenColumn(TermColumn, CellExtent(drawing.Width));
  }
  return FGrid.SetRowHeight(Row, CellExtent(drawing.Height));
}

// Sizing a row moves the ones below it, which may bring others into view or push them out, so the
// rows in view are found again until none changes. Each row changes at most once. Once no run
// adds rows, the rows of the grid's last page are sized too: the scroll bar's range depends on
// their heights alone, so the grid then scrolls exactly to its end.
void TConverter::SizeShownRows() {
  const int viewHeight = FGrid.viewport()->height();
  // A grid with no room shows no row; taking every row for one in view would size them all.
  if (FSizing || viewHeight <= 0) {
    return;
  }
  FSizing = true;
  FSizeTimer.stop();
  int lastPageHeight = FRunning ? viewHeight : 0;
  for (int row = FModel.rowCount() - 1; row >= 0 && lastPageHeight < viewHeight; --row) {
    SizeRow(row);
    lastPageHeight += FGrid.rowHeight(row);
  }
  for (bool resized = true; resized;) {
    resized = false;
    const int first = FGrid.rowAt(0);
    if (first < 0) {
      break;
    }
    int last = FGrid.rowAt(viewHeight - 1);
    if (last < 0) {
      last = FModel.rowCount() - 1;
    }
    for (int row = first; row <= last; ++row) {
      resized = SizeRow(row) || resized;
    }
  }
  FSizing = false;
}

// A new result starts narrow and at its beginning: the columns fit the rows it shows, not the
// widest term ever shown, and a grid scrolled far right would show nothing of it.
void TConverter::FitColumnsToRows() {
  FGrid.setColumnWidth(LabelColumn, FGrid.horizontalHeader()->defaultSectionSize());
  FGrid.setColumnWidth(TermColumn, 0);
  FGrid.horizontalScrollBar()->setValue(0);
  FGrid.verticalScrollBar()->setValue(0);
  SizeShownRows();
}

void TConverter::InputChanged() {
  if (FModel.rowCount() > 1) {
    Reset();
  }
  FModel.SetInputRow(InputRow(ToLatin1(FInput.text())));
  SizeShownRows();
  // What the status line said was about the term before this change.
  emit StatusMessage(QString());
}

void TConverter::KeyPress(char& Key) {
  switch (Key) {
  case '(':
  case '-':
    Key = DrawTemplate.Crosses.Start;
    break;
  case ')':
  case '/':
    Key = DrawTemplate.Crosses.End;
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
  ResetRows(InputRow(Term));
  FStepCount = 0;
  FKeptCount = 0;
  // Making a cell current scrolls it into view, which for a term wider than the grid hides the
  // labels: the new rows are shown from their beginning after that.
  FGrid.setCurrentCell(0, TermColumn);
  FitColumnsToRows();
  const TCrosses crosses = DrawTemplate.Crosses;
  FFindings = std::make_shared<TRunFindings>();
  // The rule file is read and its rules checked on the worker; each step's mark comes from the
  // very rule set that made it.
  FRun.Start(
      [Term, crosses, findings = FFindings](const TTransformOptions& Options,
                                            const TTransformStepEvent& OnStep) {
        TPatterns patterns;
        LoadPatterns(patterns, Options.RuleFileName);
        findings->SetRuleChecks(patterns);
        const std::string start = SubstitutedTerm(Term, Options.Limits);
        std::string result = TransformTerm(Term, crosses, patterns, OnStep, Options);
        findings->CompareResult(start, result, crosses);
        return result;
      },
      StepKeeping);
  FRunning = true;
  SetInputsReadOnly(true);
  emit StatusMessage(QStringLiteral("Umformung läuft ... (Esc bricht ab)"));
  emit RunningChanged(true);
}

// How a run ended, with its steps and, where there were more than the rows kept, how many of
// them the grid does not list: they would otherwise go unnoticed at the end of a long grid.
QString TConverter::EndText(const QString& How) const {
  QString text = QStringLiteral("Umformung %1: %2").arg(How, StepCountText(FStepCount));
  const long long leftOut = FModel.LeftOut();
  if (leftOut > 0) {
    text += QStringLiteral(", davon %1 nicht aufgelistet").arg(StepCountText(leftOut));
  }
  return text;
}

// While a run works on the two forms, they stay as they were when it started.
void TConverter::SetInputsReadOnly(bool ReadOnly) {
  FInput.setReadOnly(ReadOnly);
  if (FGoal != nullptr) {
    FGoal->setReadOnly(ReadOnly);
  }
}

void TConverter::RunFinished(const TTransformOutcome& Outcome) {
  FRunning = false;
  SetInputsReadOnly(false);
  emit RunningChanged(false);
  if (Outcome.Stopped) {
    emit StatusMessage(EndText(QStringLiteral("abgebrochen")));
  } else if (!Outcome.Error.empty()) {
    // A run that failed before its first step, such as on its rule file, has nothing to count.
    emit StatusMessage(FStepCount > 0 ? EndText(QStringLiteral("nicht beendet")) : QString());
    TApplication::ShowError(QString::fromUtf8(Outcome.Error));
  } else {
    MarkResult();
    emit StatusMessage(EndText(QStringLiteral("beendet")));
  }
  FFindings.reset();
  SizeShownRows();
}

// A derivation through a rule that changes a term's value proves nothing: its steps say so.
TConverterRow TConverter::MarkedStep(const TTransformStep& Step,
                                     const TRuleSetCheck* Checks) const {
  TConverterRow row;
  row.Label = Step.Label;
  row.Term = Step.Term;
  const TRuleCheck* check = Checks != nullptr ? Checks->ForStepLabel(Step.Label) : nullptr;
  // A derivation's step that read its rule backward has the mark behind the rule's name.
  if (check == nullptr && Checks != nullptr) {
    check = Checks->ForStepLabel(ParseStepLabel(Step.Label).Name);
  }
  if (check != nullptr && check->Verdict != TRuleVerdict::Sound) {
    row.Mark = TRowMark::Warning;
    row.Note = "Regel " + RuleCheckText(*check);
  }
  return row;
}

void TConverter::MarkResult() {
  const int last = FModel.rowCount() - 1;
  if (last < 1) {
    return;
  }
  FModel.SetMark(last, FFindings->ResultMark, FFindings->ResultNote);
}

void TConverter::AddTransformRows(const std::vector<TTransformStep>& Steps, int Count, int Kept) {
  // Rows may come from outside a run, with no rules to check them by.
  const std::shared_ptr<const TRuleSetCheck> checks = FFindings ? FFindings->Checks() : nullptr;
  std::vector<TConverterRow> rows;
  rows.reserve(static_cast<std::size_t>(Kept));
  for (int step = 0; step < Kept; ++step) {
    rows.push_back(MarkedStep(Steps[static_cast<std::size_t>(step)], checks.get()));
  }
  FModel.Append(std::move(rows));
  FStepCount += Count;
  FKeptCount += Kept;
  if (Count > Kept) {
    FModel.SetLatest(MarkedStep(Steps.back(), checks.get()), FStepCount - FKeptCount - 1);
  }
  SizeShownRows();
  emit StatusMessage(
      QStringLiteral("Umformung läuft: %1 (Esc bricht ab)").arg(StepCountText(FStepCount)));
}

bool TConverter::DrawCell(QPainter& Painter, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) {
  if (Index.column() != TermColumn || Index.row() >= FModel.rowCount()) {
    return false;
  }
  const TConverterRow& row = FModel.Row(Index.row());
  // The line of the steps left out is text, which the grid writes itself.
  if (row.LeftOut > 0) {
    return false;
  }
  // The term replaces whatever the grid would draw, its selection highlight included.
  const QColor gridColour = FGrid.palette().color(QPalette::Base);
  Painter.fillRect(Option.rect, gridColour);
  if (row.Label.empty()) {
    return true;
  }
  Painter.setPen(Qt::black);
  Painter.setClipRect(Option.rect, Qt::IntersectClip);
  const QPoint origin = Option.rect.topLeft() + QPoint(2, 2);
  // The part a derivation's step changed stands on a light ground; the term is then drawn over
  // it without filling its letters' cells, which would hide that ground.
  const QRect changed = FModel.ChangedRect(Index.row());
  if (changed.isEmpty()) {
    Painter.setBrush(gridColour);
  } else {
    Painter.fillRect(changed.translated(origin), ChangedPartColour);
    Painter.setBrush(Qt::NoBrush);
  }
  TTermDrawInfo info = FModel.Drawing(Index.row());
  info.Canvas = &FGridCanvas;
  FGridCanvas.SetFont(FGrid.font());
  FGridCanvas.Begin(Painter);
  DrawTerm(DisplayForm(row.Term, info), info, origin.x(), origin.y());
  FGridCanvas.End();
  return true;
}

void TConverter::Reset() {
  ResetRows(TConverterRow{});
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
  if (Event.type() == QEvent::KeyPress && (Watched == &FInput || Watched == FGoal)) {
    return FilterInputKey(*static_cast<QLineEdit*>(Watched), static_cast<QKeyEvent&>(Event));
  }
  // The event's type first: while the window closes, the half-destroyed grid still sends events.
  if (Event.type() == QEvent::ContextMenu && (Watched == &FGrid || Watched == FGrid.viewport())) {
    return FilterContextMenu(static_cast<QContextMenuEvent&>(Event));
  }
  // A larger grid shows more rows, which are sized once the new size has taken effect.
  if (Event.type() == QEvent::Resize && Watched == FGrid.viewport()) {
    FSizeTimer.start();
    return false;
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
// In the goal field the same keys type crosses, and Enter searches the way to its form.
bool TConverter::FilterInputKey(QLineEdit& Edit, QKeyEvent& Event) {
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
  if (&Edit == FGoal && key == '\r') {
    FindDerivationClicked();
    return true;
  }
  KeyPress(key);
  if (key == typed) {
    return false;
  }
  if (!Edit.isReadOnly()) {
    Edit.insert(FromLatin1(std::string(1, key)));
  }
  return true;
}

bool TConverter::FilterContextMenu(QContextMenuEvent& Event) {
  QWidget* viewport = FGrid.viewport();
  const bool fromKeyboard = Event.reason() == QContextMenuEvent::Keyboard;
  const std::optional<QPoint> mousePos =
      fromKeyboard ? std::nullopt : std::optional(viewport->mapFromGlobal(Event.globalPos()));
  if (mousePos) {
    OfferStepsAt(*mousePos);
  } else {
    RemoveOfferedSteps();
  }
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

// The line of the steps left out stands for terms the window did not keep; it has none to give.
bool TConverter::RefuseLeftOutLine(int Row) {
  if (Row < 0 || FModel.Row(Row).LeftOut == 0) {
    return false;
  }
  emit StatusMessage(QStringLiteral("Die Zeile \u201E%1\u201C steht für ausgelassene Schritte "
                                    "und hat keinen Term.")
                         .arg(QString::fromLatin1(TConverterModel::LeftOutLabel)));
  return true;
}

std::string TConverter::CopiedText(const std::string& Term) const {
  return DrawTemplate.Notation == TNotation::Parens ? ParensText(Term, DrawTemplate.Crosses) : Term;
}

void TConverter::CopyCurrentRow() {
  const int current = FGrid.currentRow();
  if (RefuseLeftOutLine(current)) {
    return;
  }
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
  const QImage picture = TermPicture(DisplayForm(row.Term, DrawTemplate));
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
  if (RefuseLeftOutLine(current)) {
    return;
  }
  auto* dialog = new TValueTableDialog(ValueTerm(current), DrawTemplate.Crosses, &FGrid);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}
