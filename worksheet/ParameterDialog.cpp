/*
 * Builds one line edit per parameter name, filled from the given values, and reads them back by
 * position; Ask runs it modally and merges the typed values into the caller's map.
 */
#include "worksheet/ParameterDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

// edits_ is filled in the order of names_, which Values relies on to pair each name with its edit;
// a name absent from `values` starts empty.
ParameterDialog::ParameterDialog(const QStringList& names, const QHash<QString, QString>& values,
                                 QWidget* parent)
    : QDialog(parent), names_(names) {
  setWindowTitle(QStringLiteral("Parameter values"));
  auto* form = new QFormLayout(this);
  for (const QString& name : names) {
    auto* edit = new QLineEdit(values.value(name));
    edit->setObjectName(name);
    edit->setMinimumWidth(240);
    form->addRow(QStringLiteral(":") + name, edit);
    edits_ << edit;
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
  // The first value is selected so that it can be overwritten at once.
  if (!edits_.isEmpty()) edits_.first()->selectAll();
}

QHash<QString, QString> ParameterDialog::Values() const {
  QHash<QString, QString> values;
  for (qsizetype i = 0; i < names_.size(); ++i) values.insert(names_[i], edits_[i]->text());
  return values;
}

bool ParameterDialog::Ask(const QStringList& names, QHash<QString, QString>& values,
                          QWidget* parent) {
  ParameterDialog dialog(names, values, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Inserting one hash into another merges them: names not asked here keep the values given
  // earlier.
  values.insert(dialog.Values());
  return true;
}
