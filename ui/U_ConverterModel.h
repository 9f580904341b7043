#pragma once
// The converter's rows: the input row "Eingabe" and the steps of the last transformation, each
// with its label and its term. A run that goes on and on keeps only its first steps and its
// latest, with a line between them that says how many steps are left out. A term is measured for
// drawing only when its row's drawing is asked for, so that the rows cost the window no work
// until they are shown. The grid shows the rows; copying reads the term from here, never the text
// shown.
#include "derivation/DerivationSteps.h"
#include "engine/U_Term.h"

#include <QAbstractTableModel>
#include <QRect>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A mark beside a row's label: a step of a rule that changes a term's value, or the last step's
// value compared with the input's.
enum class TRowMark { None, Warning, Confirmed };

struct TConverterRow {
  // Empty for the input row before anything was typed: it shows nothing then.
  std::string Label;
  std::string Term;
  TRowMark Mark = TRowMark::None;
  // The label's tool tip (UTF-8), saying what the mark means; empty: none.
  std::string Note;
  // More than 0 for the line of the steps left out: how many they are. That line has no term;
  // Term holds its text.
  long long LeftOut = 0;
  // The part of Term that the row's step changed, marked in its drawing; Length 0: no mark.
  TTermSpan Changed;
};

// The form in which a term is measured and drawn: an empty cross gets two spaces inside, so that
// it has an overbar, and an empty term is one space.
std::string DisplayForm(const std::string& Term, const TTermDrawInfo& Info);

// "1 Schritt", "2.500 Schritte": a number of steps as the window writes it.
QString StepCountText(long long Steps);

class TConverterModel : public QAbstractTableModel {
public:
  static constexpr int LabelColumn = 0;
  static constexpr int TermColumn = 1;
  // The label of the line of the steps left out.
  static constexpr const char* LeftOutLabel = "...";

  // Measure fills Info, the drawing of a row, from the row's term.
  using TMeasure = std::function<void(const TConverterRow& Row, TTermDrawInfo& Info)>;

  explicit TConverterModel(TMeasure Measure, QObject* Parent = nullptr);

  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  // The label with its mark and note, and the term in its display form.
  QVariant data(const QModelIndex& Index, int Role) const override;

  const TConverterRow& Row(int Index) const { return Stored(Index).Row; }
  // The drawing of the row's term, measured the first time it is asked for.
  const TTermDrawInfo& Drawing(int Index) const;
  // Where the part the row's step changed lies in its drawing; empty for a row without one.
  QRect ChangedRect(int Index) const;
  // Whether the row's drawing has been measured: the row has been shown.
  bool RowMeasured(int Index) const { return Stored(Index).Measured; }

  // Only the input row stays: Input, or a row that shows nothing.
  void Reset(const TConverterRow& Input);
  void SetInputRow(const TConverterRow& Input);
  // Steps that follow the last one kept; none may come once a latest step is shown.
  void Append(std::vector<TConverterRow> Rows);
  // The run's latest step, beyond the kept ones, with the number of steps between them that are
  // left out: it takes the place of the latest step shown before.
  void SetLatest(TConverterRow Latest, long long LeftOut);
  bool HasLatest() const { return FHasLatest; }
  // How many steps are left out between the kept ones and the latest.
  long long LeftOut() const;
  // Only the rows before First stay.
  void RemoveRowsFrom(int First);
  void SetMark(int Index, TRowMark Mark, const std::string& Note);
  // Every row is measured again when it is next shown, as after a change of the notation.
  void ForgetDrawings();

private:
  struct TStoredRow {
    explicit TStoredRow(TConverterRow Shown = {}) : Row(std::move(Shown)) {}
    TConverterRow Row;
    mutable TTermDrawInfo Info;
    mutable QRect ChangedRect;
    mutable bool Measured = false;
  };

  TMeasure FMeasure;
  std::vector<TStoredRow> FRows{TStoredRow{}};
  bool FHasLatest = false;

  const TStoredRow& Stored(int Index) const { return FRows.at(static_cast<std::size_t>(Index)); }

  bool HasLeftOutLine() const;
  static TConverterRow LeftOutLine(long long LeftOut);
};
