/*
 * Implements the list box's selection and event rules, plus reads that work on any QListWidget.
 * ListItemIndex takes the index from the selection, not from the current row, and SetItemIndex and
 * focusInEvent clear the current index whenever nothing is selected, so the two stay one. The key
 * and mouse handlers compare ItemIndex before and after Qt's own handling and emit Click only on a
 * change the user made.
 */
#include "forms/TListBox.h"

#include "data/ErrorTexts.h"
#include "data/Exceptions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

namespace forms {

namespace {

// Gives every row the same fixed height while keeping the width Qt's delegate would give.
class FixedHeightDelegate : public QStyledItemDelegate {
 public:
  FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
  }

 private:
  int height_;
};

// Ties under the case-insensitive compare are ordered by exact compare, e.g. "ABC" before "abc",
// since 'A' (65) is below 'a' (97).
bool CaseInsensitiveLess(const QString& a, const QString& b) {
  const int order = QString::compare(a, b, Qt::CaseInsensitive);
  return order != 0 ? order < 0 : a < b;
}

}  // namespace

int ListItemIndex(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  // constFirst takes the first selected item; a TListBox, in single selection, has at most one.
  return selected.isEmpty() ? -1 : list->row(selected.constFirst());
}

QString ListItem(const QListWidget* list, int index) {
  if (index < 0 || index >= list->count()) {
    // Any index out of range, including the -1 of no selection, raises instead of giving an empty
    // text.
    throw data::EStringListError(data::ListIndexOutOfBounds(index));
  }
  return list->item(index)->text();
}

QString SelectedListItem(const QListWidget* list) { return ListItem(list, ListItemIndex(list)); }

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TListBox::SetItemHeight(int pixels) {
  setUniformItemSizes(true);
  setItemDelegate(new FixedHeightDelegate(pixels, this));
}

int TListBox::ItemIndex() const { return ListItemIndex(this); }

void TListBox::SetItemIndex(int index) {
  if (index < 0 || index >= count()) {
    clearSelection();
    // Clearing the current index as well keeps the next Down selecting the first item.
    selectionModel()->clearCurrentIndex();
    return;
  }
  setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TListBox::Clear() { clear(); }

void TListBox::AddStrings(const QStringList& lines) {
  if (!Sorted) {
    addItems(lines);
    return;
  }
  QStringList all = lines;
  for (int i = 0; i < count(); ++i) all << item(i)->text();
  std::stable_sort(all.begin(), all.end(), CaseInsensitiveLess);
  // Rebuilding the list loses the selection, so it is restored by text; with duplicate texts,
  // indexOf picks the first match.
  const int selected = ItemIndex();
  const QString selectedText = selected >= 0 ? item(selected)->text() : QString();
  clear();
  addItems(all);
  if (selected >= 0) SetItemIndex(all.indexOf(selectedText));
}

// Qt makes the first row current when an unselected list takes the focus, so a Down would
// then select the second; the list keeps no current row while nothing is selected.
void TListBox::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  if (ItemIndex() == -1 && currentIndex().isValid()) selectionModel()->clearCurrentIndex();
}

void TListBox::keyPressEvent(QKeyEvent* event) {
  const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (isReturn) {
    // Return and keypad Enter both reach KeyPress as CR.
    emit KeyPress(QChar(13));
  } else if (!event->text().isEmpty()) {
    emit KeyPress(event->text().at(0));
  }
  if (!isEnabled()) return;  // the key press handler may have disabled the list
  const int before = ItemIndex();
  QListWidget::keyPressEvent(event);
  if (ItemIndex() != before) emit Click();
}

void TListBox::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  // Any left press on an item raises Click, even on the item already selected.
  if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint())) emit Click();
}

void TListBox::mouseMoveEvent(QMouseEvent* event) {
  const int before = ItemIndex();
  QListWidget::mouseMoveEvent(event);
  // A drag with the left button held moves the selection and raises Click on each change.
  if ((event->buttons() & Qt::LeftButton) && ItemIndex() != before) emit Click();
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) emit DblClick();
}

}  // namespace forms

