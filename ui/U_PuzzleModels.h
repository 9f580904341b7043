#pragma once
// The Qt models through which the puzzle editor's views show and edit one TPuzzle: its
// attributes (letter, name) and functions (template, description) as two-column tables, its
// conditions as a checkable list. The puzzle itself belongs to the editor; the models only look at
// its records.
#include "puzzle/U_Puzzle.h"
#include "ui/U_Latin1.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>

#include <string>
#include <vector>

// A table of records with two text fields each, one column per field.
template <typename TRecord> class TFieldTableModel : public QAbstractTableModel {
public:
  using TField = std::string TRecord::*;

  TFieldTableModel(std::vector<TRecord>& Records, TField First, TField Second,
                   QObject* Parent = nullptr)
      : QAbstractTableModel(Parent), FRecords(Records), FFields{First, Second} {}

  int rowCount(const QModelIndex& Parent = {}) const override {
    return Parent.isValid() ? 0 : static_cast<int>(FRecords.size());
  }
  int columnCount(const QModelIndex& Parent = {}) const override {
    return Parent.isValid() ? 0 : 2;
  }

  QVariant data(const QModelIndex& Index, int Role) const override {
    if (!Index.isValid() || (Role != Qt::DisplayRole && Role != Qt::EditRole)) {
      return {};
    }
    return FromLatin1(Field(Index));
  }

  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override {
    if (!Index.isValid() || Role != Qt::EditRole) {
      return false;
    }
    const std::string text = ToLatin1(Value.toString());
    if (Field(Index) != text) {
      Field(Index) = text;
      emit dataChanged(Index, Index, {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
  }

  Qt::ItemFlags flags(const QModelIndex& Index) const override {
    return Index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                           : Qt::NoItemFlags;
  }

  bool insertRows(int Row, int Count, const QModelIndex& Parent = {}) override {
    if (Parent.isValid() || Row < 0 || Row > rowCount() || Count <= 0) {
      return false;
    }
    beginInsertRows({}, Row, Row + Count - 1);
    FRecords.insert(FRecords.begin() + Row, static_cast<std::size_t>(Count), TRecord{});
    endInsertRows();
    return true;
  }

  bool removeRows(int Row, int Count, const QModelIndex& Parent = {}) override {
    if (Parent.isValid() || Row < 0 || Count <= 0 || Row + Count > rowCount()) {
      return false;
    }
    beginRemoveRows({}, Row, Row + Count - 1);
    FRecords.erase(FRecords.begin() + Row, FRecords.begin() + Row + Count);
    endRemoveRows();
    return true;
  }

  // The records were replaced as a whole.
  void Reload() {
    beginResetModel();
    endResetModel();
  }

private:
  std::vector<TRecord>& FRecords;
  TField FFields[2];

  const std::string& Field(const QModelIndex& Index) const {
    return FRecords[static_cast<std::size_t>(Index.row())].*FFields[Index.column() == 0 ? 0 : 1];
  }
  std::string& Field(const QModelIndex& Index) {
    return FRecords[static_cast<std::size_t>(Index.row())].*FFields[Index.column() == 0 ? 0 : 1];
  }
};

using TAttributeModel = TFieldTableModel<TPuzzleAttribute>;
using TFunctionModel = TFieldTableModel<TPuzzleFunction>;

// The conditions, one line each with its check mark; the editor's delegate draws the line.
class TConditionModel : public QAbstractListModel {
public:
  explicit TConditionModel(std::vector<TPuzzleCondition>& Conditions, QObject* Parent = nullptr)
      : QAbstractListModel(Parent), FConditions(Conditions) {}

  int rowCount(const QModelIndex& Parent = {}) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;

  TCondition& Condition(int Row) { return FConditions.at(static_cast<std::size_t>(Row)).Condition; }
  void Append(const TCondition& Condition);
  void Remove(int Row);
  void Clear();
  // Condition Row was changed through Condition(Row).
  void Changed(int Row);
  void Reload();

private:
  std::vector<TPuzzleCondition>& FConditions;
};
