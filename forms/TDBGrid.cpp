// The data-aware grid: a QTableView over DBGridModel that keeps its current cell and the
// dataset's current record in step, and guards every dataset call it makes from Qt's own code.
#include "forms/TDBGrid.h"

#include "data/ErrorTexts.h"
#include "data/Exceptions.h"
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "forms/ClipboardTable.h"
#include "forms/DBGridCells.h"
#include "forms/DBGridModel.h"
#include "forms/TForm.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace forms {

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), model_(new DBGridModel(this)) {
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A block of cells (Shift with the arrows, or a drag) copies as a table.
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setTabKeyNavigation(true);
  setWordWrap(false);
  setShowGrid(true);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  SetUpRowHeader(verticalHeader());
  model_->OnReset = [this] { ModelReset(); };
  model_->OnRecordMoved = [this] { RecordMoved(); };
}

TDBGrid::~TDBGrid() {
  // The model's link must not call back into a view that is going away.
  model_->OnReset = nullptr;
  model_->OnRecordMoved = nullptr;
  model_->SetDataSet(nullptr);
}

void TDBGrid::SetDataSource(data::TDataSource* source) {
  source_ = source;
  model_->SetDataSet(source != nullptr ? source->DataSet() : nullptr);
}

int TDBGrid::FieldCount() const {
  const data::TDataSet* dataSet = model_->DataSet();
  return dataSet != nullptr && dataSet->Active() ? dataSet->FieldCount() : 0;
}

data::TField* TDBGrid::Fields(int index) const {
  const data::TDataSet* dataSet = model_->DataSet();
  if (dataSet == nullptr)
    throw data::EDatabaseError(data::ListIndexOutOfBounds(index));
  return dataSet->Fields(index);  // a closed dataset has no fields and raises the same
}

data::TField* TDBGrid::SelectedField() const {
  const int count = FieldCount();
  if (count == 0) return nullptr;
  return model_->DataSet()->Fields(std::clamp(selectedIndex_, 0, count - 1));
}

void TDBGrid::SetSelectedIndex(int index) {
  const int count = FieldCount();
  if (count == 0 || index < 0 || index >= count || index == selectedIndex_) return;
  const QModelIndex current = currentIndex();
  if (current.isValid()) {
    setCurrentIndex(model_->index(current.row(), index));  // enters the column as a user would
    return;
  }
  selectedIndex_ = index;
  if (OnColEnter) TForm::Guard([this] { OnColEnter(); });
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!current.isValid()) return;
  const bool columnEntered = current.column() != selectedIndex_;
  selectedIndex_ = current.column();
  MoveToRecord(current.row());
  if (columnEntered && OnColEnter) TForm::Guard([this] { OnColEnter(); });
}

// A cell that follows the dataset's own move is on its record already, so nothing calls back
// into the dataset then.
void TDBGrid::MoveToRecord(int row) {
  data::TDataSet* dataSet = model_->DataSet();
  if (dataSet == nullptr || !dataSet->Active() || dataSet->RecNo() == row) return;
  // The move raises data change; a failure in a viewer's handler is reported here.
  TForm::Guard([dataSet, row] { dataSet->MoveTo(row); });
}

// The indicator column.
void TDBGrid::SetUpRowHeader(QHeaderView* header) {
  // A fixed row height keeps a header of a million rows cheap.
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setDefaultSectionSize(fontMetrics().height() + 4);
  header->setDefaultAlignment(Qt::AlignCenter);
  header->setSectionsClickable(false);
  header->setFixedWidth(fontMetrics().height());
}

void TDBGrid::rowsInserted(const QModelIndex& parent, int start, int end) {
  QTableView::rowsInserted(parent, start, end);
  if (end >= kRowHeaderKeptRows) rowHeaderGrown_ = true;
}

// The row header keeps a slot for every row it has shown, even after the rows are gone: once
// a long result has closed, a fresh header lets that memory go with the result's.
void TDBGrid::ReleaseRowHeader() {
  if (!rowHeaderGrown_) return;
  rowHeaderGrown_ = false;
  const bool hidden = verticalHeader()->isHidden();
  auto* header = new QHeaderView(Qt::Vertical, this);
  SetUpRowHeader(header);
  setVerticalHeader(header);  // the view deletes the header it replaces
  // A child made after its window was shown stays hidden until told otherwise.
  header->setHidden(hidden);
}

void TDBGrid::ModelReset() {
  if (FieldCount() == 0) ReleaseRowHeader();
  const int count = FieldCount();
  // Closing keeps the column, so the next result opens on the same one where it has it.
  if (count > 0 && selectedIndex_ >= count) selectedIndex_ = 0;
  SizeColumns();
  ShowCurrentRecord();
}

void TDBGrid::RecordMoved() { ShowCurrentRecord(); }

void TDBGrid::ShowCurrentRecord() {
  const int row = model_->CurrentRow();
  if (row < 0 || row >= model_->rowCount() || selectedIndex_ >= model_->columnCount()) return;
  const QModelIndex target = model_->index(row, selectedIndex_);
  if (target == currentIndex()) return;
  setCurrentIndex(target);
  scrollTo(target);
}

void TDBGrid::SizeColumns() {
  const int charWidth = fontMetrics().averageCharWidth();
  for (int i = 0; i < FieldCount(); ++i) {
    const data::TField* field = Fields(i);
    const int chars = DBGridColumnChars(field->DataType(), field->Size(),
                                        static_cast<int>(field->FieldName().size()));
    setColumnWidth(i, chars * charWidth + 8);
  }
}

void TDBGrid::GoToEnd(bool last) {
  data::TDataSet* dataSet = model_->DataSet();
  if (dataSet == nullptr || !dataSet->Active()) return;
  // The rows fetched and the move come back as the dataset's events; the cell follows there.
  TForm::Guard([dataSet, last] { last ? dataSet->Last() : dataSet->First(); });
  ShowCurrentRecord();
}

// One cell copies its value exactly; a block of cells copies as a spreadsheet pastes it,
// with the column titles first.
void TDBGrid::CopySelection() {
  const QModelIndexList cells = selectedIndexes();
  if (cells.size() <= 1) {
    QApplication::clipboard()->setText(model_->FullText(currentIndex()));
    return;
  }
  int top = cells.first().row(), bottom = top;
  int left = cells.first().column(), right = left;
  for (const QModelIndex& cell : cells) {
    top = std::min(top, cell.row());
    bottom = std::max(bottom, cell.row());
    left = std::min(left, cell.column());
    right = std::max(right, cell.column());
  }
  QStringList titles;
  for (int column = left; column <= right; ++column)
    titles << model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  QList<QStringList> rows;
  for (int row = top; row <= bottom; ++row) {
    QStringList values;
    for (int column = left; column <= right; ++column)
      values << model_->FullText(model_->index(row, column));
    rows << values;
  }
  QApplication::clipboard()->setText(ClipboardTable(titles, rows));
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
    event->accept();
    return;
  }
  const bool control = event->modifiers() == Qt::ControlModifier;
  if (control && (event->key() == Qt::Key_End || event->key() == Qt::Key_Home)) {
    GoToEnd(event->key() == Qt::Key_End);
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace forms
