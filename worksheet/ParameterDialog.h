// The small dialog that asks for the values of a statement's parameter markers, one line per
// name, filled with the values given last time in the same worksheet.
#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

class QLineEdit;

class ParameterDialog : public QDialog {
  Q_OBJECT

 public:
  ParameterDialog(const QStringList& names, const QHash<QString, QString>& values,
                  QWidget* parent);
  // The values as typed, by name.
  QHash<QString, QString> Values() const;

  // Shows the dialog modally; on OK, `values` takes the typed values. False when cancelled.
  static bool Ask(const QStringList& names, QHash<QString, QString>& values, QWidget* parent);

 private:
  QStringList names_;
  QList<QLineEdit*> edits_;
};
