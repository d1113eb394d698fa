// The grid's model keeps the view's row count in step with the rows the dataset has fetched:
// fetching more appends rows; opening or closing resets the whole model.
#include "forms/DBGridModel.h"

#include "data/LongWork.h"
#include "data/TDataSet.h"
#include "forms/DBGridCells.h"
#include "forms/TForm.h"

#include <algorithm>
#include <climits>

namespace forms {

DBGridModel::DBGridModel(QObject* parent) : QAbstractTableModel(parent) {
  link_.OnStateChange = [this] { StateChanged(); };
  link_.OnDataChange = [this](data::TField*) { DataChanged(); };
}

DBGridModel::~DBGridModel() = default;

void DBGridModel::SetDataSet(data::TDataSet* dataSet) {
  link_.SetDataSet(dataSet);
  Reset();
}

int DBGridModel::FetchedRows() const {
  const data::TDataSet* dataSet = DataSet();
  if (dataSet == nullptr || !dataSet->Active()) return 0;
  return static_cast<int>(std::min<std::int64_t>(dataSet->FetchedCount(), INT_MAX));
}

void DBGridModel::StateChanged() {
  const data::TDataSet* dataSet = DataSet();
  const bool active = dataSet != nullptr && dataSet->Active();
  // Rows only ever grow while a dataset stays open; anything else is a new result.
  if (active != showing_ || FetchedRows() < rows_)
    Reset();
  else
    AppendFetchedRows();
}

void DBGridModel::DataChanged() {
  // A move may have fetched rows without a state change of its own (moving to the last record).
  AppendFetchedRows();
  MarkCurrentRow();
  if (OnRecordMoved) OnRecordMoved();
}

void DBGridModel::Reset() {
  beginResetModel();
  const data::TDataSet* dataSet = DataSet();
  showing_ = dataSet != nullptr && dataSet->Active();
  rows_ = FetchedRows();
  columns_ = showing_ ? dataSet->FieldCount() : 0;
  currentRow_ = showing_ ? static_cast<int>(std::min<std::int64_t>(dataSet->RecNo(), INT_MAX)) : -1;
  endResetModel();
  if (OnReset) OnReset();
}

void DBGridModel::AppendFetchedRows() {
  if (!showing_) return;
  const int fetched = FetchedRows();
  if (fetched <= rows_) return;
  beginInsertRows(QModelIndex(), rows_, fetched - 1);
  rows_ = fetched;
  endInsertRows();
}

void DBGridModel::MarkCurrentRow() {
  const data::TDataSet* dataSet = DataSet();
  const int row = showing_ ? static_cast<int>(std::min<std::int64_t>(dataSet->RecNo(), INT_MAX)) : -1;
  if (row == currentRow_) return;
  const int previous = currentRow_;
  currentRow_ = row;
  if (previous >= 0 && previous < rows_) emit headerDataChanged(Qt::Vertical, previous, previous);
  if (row >= 0 && row < rows_) emit headerDataChanged(Qt::Vertical, row, row);
}

int DBGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DBGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

// A cell the dataset holds right now; Qt may ask about an index of a result just closed,
// before the model has heard of the close.
// While long work runs, the worker appends to the dataset's rows: the grid paints blank
// until the work ends and tells it what arrived.
bool DBGridModel::Readable(const QModelIndex& index) const {
  const data::TDataSet* dataSet = DataSet();
  return !data::LongWorkInProgress() && index.isValid() && index.row() < rows_ && index.column() < columns_ &&
         dataSet != nullptr && dataSet->Active() && index.column() < dataSet->FieldCount() &&
         index.row() < dataSet->FetchedCount();
}

QVariant DBGridModel::data(const QModelIndex& index, int role) const {
  if (!Readable(index)) return QVariant();
  const data::TDataSet* dataSet = DataSet();
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(DBGridCellAlignment(dataSet->Fields(index.column())->DataType()));
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return QVariant();
  const int limit = role == Qt::ToolTipRole ? kToolTipTextLimit : kCellTextLimit;
  const data::RowStore& rows = dataSet->Rows();
  return DBGridCellText(dataSet->Fields(index.column())->DataType(),
                        rows.Value(index.row(), index.column()),
                        rows.IsNull(index.row(), index.column()), limit);
}

QString DBGridModel::FullText(const QModelIndex& index) const {
  if (!Readable(index)) return QString();
  const data::TDataSet* dataSet = DataSet();
  const data::RowStore& rows = dataSet->Rows();
  return DBGridCopyText(dataSet->Fields(index.column())->DataType(),
                        rows.Value(index.row(), index.column()),
                        rows.IsNull(index.row(), index.column()));
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Vertical)
    return section == currentRow_ ? QStringLiteral("\u25B6") : QString();
  const data::TDataSet* dataSet = DataSet();
  if (section < 0 || section >= columns_ || dataSet == nullptr || section >= dataSet->FieldCount())
    return QVariant();
  return dataSet->Fields(section)->FieldName();
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool DBGridModel::canFetchMore(const QModelIndex& parent) const {
  const data::TDataSet* dataSet = DataSet();
  return !parent.isValid() && showing_ && dataSet != nullptr && !dataSet->AllFetched();
}

void DBGridModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  // Called by the view while it scrolls: an engine failure must not unwind through Qt.
  TForm::Guard([this] { DataSet()->FetchMore(kFetchBatch); });
  // Rows read before a failure are kept by the dataset, so they are shown too.
  AppendFetchedRows();
}

}  // namespace forms
