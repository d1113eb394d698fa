// The table model behind TDBGrid: one column per field of a dataset, one row per record the
// dataset has fetched. Rows are read from the dataset's row store in place, never through its
// fields, so showing the grid counts no field value reads. More rows are asked of the dataset
// only when the view wants them (canFetchMore / fetchMore). The model follows the dataset's
// notifications as they say what happened, and reads its state (active, fields, current
// record) from the dataset itself; the one count it keeps is the rows the view has been told
// of, which Qt needs to hear of before they show.
//
// Thread contract: the model lives on the window thread and reads only what the data set
// publishes there (active, fields, current record, the published row count and rows below
// it, the end of the result), never what the worker changes during a fetch; so Qt may paint,
// ask canFetchMore and headerData while "Reading all rows" runs, and rows published during
// the read show as they come.
#pragma once

#include "data/TDataSource.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>

namespace data {
class TDataSet;
}

namespace forms {

class DBGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit DBGridModel(QObject* parent = nullptr);
  ~DBGridModel() override;

  // Follows this dataset's notifications from now on; null shows nothing.
  void SetDataSet(data::TDataSet* dataSet);
  data::TDataSet* DataSet() const { return link_.DataSet(); }

  // The row the indicator marks: the dataset's current record; -1 while there is none.
  int CurrentRow() const;

  // After the model has caught up with a notification of the dataset.
  std::function<void()> OnReset;        // opened or closed: rows and columns are new
  std::function<void()> OnRecordMoved;  // the current record may have moved

  // Rows asked of the dataset when the view scrolls past the fetched ones.
  static constexpr int kFetchBatch = 1000;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // The value of a cell exactly (DBGridCopyText), for copying.
  QString FullText(const QModelIndex& index) const;

 private:
  void Reset();
  void RowsAppended(std::int64_t first, std::int64_t count);
  void RecordMoved(std::int64_t from, std::int64_t to);
  void RepaintIndicator(std::int64_t row);
  bool Showing() const;
  bool Readable(const QModelIndex& index) const;

  data::TDataSource link_;  // the model's own link, beside any other viewer of the dataset
  int rows_ = 0;            // rows the view has been told of
};

}  // namespace forms
