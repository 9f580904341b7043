#pragma once
// The converter's rows: the input row "Eingabe" and the steps of the last transformation, each
// with its label, its term and the measurements of its drawing. The grid shows them; copying reads
// the term from here, never the text shown.
#include "engine/U_Term.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

// A mark beside a row's label: a step of a rule that changes a term's value, or the last step's
// value compared with the input's.
enum class TRowMark { None, Warning, Confirmed };

struct TConverterRow {
  // Empty for the input row before anything was typed: it shows nothing then.
  std::string Label;
  std::string Term;
  TTermDrawInfo Info;
  TRowMark Mark = TRowMark::None;
  // The label's tool tip (UTF-8), saying what the mark means; empty: none.
  std::string Note;
};

// The form in which a term is measured and drawn: an empty cross gets two spaces inside, so that
// it has an overbar, and an empty term is one space.
std::string DisplayForm(const std::string& Term, const TTermDrawInfo& Info);

class TConverterModel : public QAbstractTableModel {
public:
  static constexpr int LabelColumn = 0;
  static constexpr int TermColumn = 1;

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& Parent = {}) const override;
  int columnCount(const QModelIndex& Parent = {}) const override;
  // The label with its mark and note, and the term in its display form.
  QVariant data(const QModelIndex& Index, int Role) const override;

  const TConverterRow& Row(int Index) const { return FRows.at(static_cast<std::size_t>(Index)); }
  TConverterRow& Row(int Index) { return FRows.at(static_cast<std::size_t>(Index)); }

  // Only the input row stays: Input, or a row that shows nothing.
  void Reset(const TConverterRow& Input);
  void SetInputRow(const TConverterRow& Input);
  void Append(std::vector<TConverterRow> Rows);
  void SetMark(int Index, TRowMark Mark, const std::string& Note);

private:
  std::vector<TConverterRow> FRows{TConverterRow{}};
};
