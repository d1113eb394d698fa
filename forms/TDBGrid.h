// TDBGrid: a read-only, data-aware grid over a data source. One column per field of the
// dataset, in result order, with the field names as titles; an indicator column marks the
// current record. The current cell and the dataset's current record move together: moving
// the cell moves the record (which raises the dataset's data change), and a record moved by
// the program moves the cell. Rows are read from the dataset only as the view needs them.
#pragma once

#include <QTableView>
#include <functional>

namespace data {
class TDataSource;
class TField;
}  // namespace data

namespace forms {

class DBGridModel;

class TDBGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TDBGrid(QWidget* parent = nullptr);
  ~TDBGrid() override;

  // Shows the dataset the source holds at this call; bind again after the source is pointed
  // at another dataset.
  void SetDataSource(data::TDataSource* source);
  data::TDataSource* DataSource() const { return source_; }

  // Fields behind the columns: none while the dataset is closed.
  int FieldCount() const;
  data::TField* Fields(int index) const;  // raises EDatabaseError outside 0..FieldCount()-1
  // The field of the current column; null while there is none (closed, no fields).
  data::TField* SelectedField() const;
  int SelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(int index);

  // The current column changed (by the user or by SetSelectedIndex).
  std::function<void()> OnColEnter;

  DBGridModel* GridModel() const { return model_; }

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;

 private:
  // Rows a row header may have held before a closed result gets a fresh one.
  static constexpr int kRowHeaderKeptRows = 64 * 1024;

  void SetUpRowHeader(QHeaderView* header);
  void ReleaseRowHeader();
  void ModelReset();
  void RecordMoved();
  void ShowCurrentRecord();
  void SizeColumns();
  void MoveToRecord(int row);
  void GoToEnd(bool last);
  void CopySelection();

  DBGridModel* model_;
  data::TDataSource* source_ = nullptr;
  int selectedIndex_ = 0;  // current column, kept while the dataset closes and opens again
  bool rowHeaderGrown_ = false;  // the row header has held more than kRowHeaderKeptRows rows
};

}  // namespace forms
