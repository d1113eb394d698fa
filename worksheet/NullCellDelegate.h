// Draws a NULL in a result grid as a dimmed "NULL", so it cannot be taken for an empty string
// (which stays an empty cell). Only the drawing changes: the grid's model, and so copying,
// keep their own rules (a NULL copies as nothing).
#pragma once

#include <QStyledItemDelegate>

class NullCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Whether the grid cell at `index` (of a forms::DBGridModel) holds NULL.
  static bool IsNull(const QModelIndex& index);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
