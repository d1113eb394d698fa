// "Statement History": the statements run earlier, newest first, with when, where and how
// each ran, one line each (app/HistoryListModel.h). Typing in the filter field narrows the
// list at once; Return or a double click takes the current statement, and Up and Down move
// through the list from the filter field.
#pragma once

#include "app/HistoryListModel.h"
#include "userfiles/StatementHistory.h"

#include <QDialog>
#include <QList>
#include <optional>

class QLineEdit;
class QTreeView;

class HistoryDialog : public QDialog {
  Q_OBJECT

 public:
  explicit HistoryDialog(QList<data::HistoryEntry> entries, QWidget* parent = nullptr);

  // Narrows the list to the entries the filter matches and makes the first of them current.
  void ApplyFilter(const QString& filter);
  // The entry of the current row; nullopt when no row is current (nothing matches).
  std::optional<data::HistoryEntry> Chosen() const;
  // Indexes into the entries of the rows shown, top to bottom.
  QList<int> ShownRows() const;

  // Every word of the filter, in any case, occurs in the statement or the alias.
  static bool Matches(const data::HistoryEntry& entry, const QString& filter);
  // How the run ended, e.g. "12 ms, 3 rows changed" or "Error: no such table: t".
  static QString OutcomeText(const data::HistoryEntry& entry);

  QLineEdit* edtFilter;
  QTreeView* lvHistory;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SizeColumns();

  QList<data::HistoryEntry> entries_;
  HistoryListModel* model_;
};
