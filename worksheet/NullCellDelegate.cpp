/*
 * Decides from the grid model's data set whether a cell holds NULL and, for such a cell, draws an
 * italic "NULL" in the disabled text colour.
 */
#include "worksheet/NullCellDelegate.h"

#include "data/TDataSet.h"
#include "forms/DBGridModel.h"

bool NullCellDelegate::IsNull(const QModelIndex& index) {
  const auto* model = qobject_cast<const forms::DBGridModel*>(index.model());
  // Another model, an inactive data set or a row past those fetched counts as not NULL, so the
  // cell is drawn as usual.
  if (model == nullptr || !index.isValid()) return false;
  const data::TDataSet* dataSet = model->DataSet();
  if (dataSet == nullptr || !dataSet->Active() || index.row() >= dataSet->FetchedCount())
    return false;
  return dataSet->Rows().IsNull(index.row(), index.column());
}

void NullCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (!IsNull(index)) return;
  option->text = QStringLiteral("NULL");
  option->font.setItalic(true);
  const QPalette::ColorGroup group =
      option->state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  option->palette.setColor(group, QPalette::Text,
                           option->palette.color(QPalette::Disabled, QPalette::Text));
}
