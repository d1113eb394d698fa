// The grid's model keeps the view's row count in step with the rows the dataset has fetched:
// rows appended are inserted; opening or closing resets the whole model.
#include "forms/DBGridModel.h"

#include "data/TDataSet.h"
#include "forms/DBGridCells.h"
#include "forms/TForm.h"

#include <algorithm>
#include <climits>

namespace forms {

namespace {

// The view counts rows in an int; a longer result shows its first INT_MAX rows.
int ViewRows(std::int64_t rows) { return static_cast<int>(std::min<std::int64_t>(rows, INT_MAX)); }

}  // namespace

DBGridModel::DBGridModel(QObject* parent) : QAbstractTableModel(parent) {
  link_.OnOpened = [this] { Reset(); };
  link_.OnClosed = [this] { Reset(); };
  link_.OnRowsAppended = [this](std::int64_t first, std::int64_t count) {
    RowsAppended(first, count);
  };
  link_.OnRecordMoved = [this](std::int64_t from, std::int64_t to) { RecordMoved(from, to); };
}

DBGridModel::~DBGridModel() = default;

void DBGridModel::SetDataSet(data::TDataSet* dataSet) {
  link_.SetDataSet(dataSet);
  Reset();
}

bool DBGridModel::Showing() const {
  const data::TDataSet* dataSet = DataSet();
  return dataSet != nullptr && dataSet->Active();
}

int DBGridModel::CurrentRow() const { return Showing() ? ViewRows(DataSet()->RecNo()) : -1; }

// Opened or closed: the rows, the columns and the current record are all new.
void DBGridModel::Reset() {
  beginResetModel();
  rows_ = Showing() ? ViewRows(DataSet()->FetchedCount()) : 0;
  endResetModel();
  if (OnReset) OnReset();
}

void DBGridModel::RowsAppended(std::int64_t first, std::int64_t count) {
  const int end = ViewRows(first + count);
  if (end <= rows_) return;
  beginInsertRows(QModelIndex(), rows_, end - 1);
  rows_ = end;
  endInsertRows();
}

void DBGridModel::RecordMoved(std::int64_t from, std::int64_t to) {
  RepaintIndicator(from);
  RepaintIndicator(to);
  if (OnRecordMoved) OnRecordMoved();
}

void DBGridModel::RepaintIndicator(std::int64_t row) {
  if (row >= 0 && row < rows_) {
    const int section = static_cast<int>(row);
    emit headerDataChanged(Qt::Vertical, section, section);
  }
}

int DBGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DBGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !Showing() ? 0 : DataSet()->FieldCount();
}

// A cell the dataset has published; Qt may ask about an index of a result just closed,
// before the model has heard of the close. While a fetch runs the worker appends beyond the
// published rows only, so the rows shown so far are read as usual.
bool DBGridModel::Readable(const QModelIndex& index) const {
  const data::TDataSet* dataSet = DataSet();
  return index.isValid() && index.row() < rows_ &&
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
    return section == CurrentRow() ? QStringLiteral("\u25B6") : QString();
  if (section < 0 || section >= columnCount()) return QVariant();
  return DataSet()->Fields(section)->FieldName();
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool DBGridModel::canFetchMore(const QModelIndex& parent) const {
  const data::TDataSet* dataSet = DataSet();
  return !parent.isValid() && dataSet != nullptr && dataSet->Active() && !dataSet->AllFetched();
}

void DBGridModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  // Called by the view while it scrolls: an engine failure must not unwind through Qt. The
  // rows that arrive (those read before a failure too) come back as a rows-appended event.
  TForm::Guard([this] { DataSet()->FetchMore(kFetchBatch); });
}

}  // namespace forms
