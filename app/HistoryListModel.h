// The rows of the "Statement History" list: the entries a filter lets through, each drawn as
// one line when the view asks for it. Nothing is measured or built per entry up front, so the
// list opens in the same time for ten thousand entries as for a hundred; the statement
// column shows the first line of the statement, cut short, with "…" when more follows.
#pragma once

#include "userfiles/StatementHistory.h"

#include <QAbstractTableModel>
#include <QList>

class HistoryListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kTime, kAlias, kOutcome, kStatement, kColumns };

  // The longest statement line drawn, in characters; the view elides it further to its width.
  static constexpr qsizetype kLineChars = 300;
  // How much of a statement its tooltip shows.
  static constexpr qsizetype kToolTipChars = 2000;

  // REQUIRES: `entries` outlives the model.
  explicit HistoryListModel(const QList<data::HistoryEntry>& entries, QObject* parent = nullptr);

  // Shows the entries at these indexes, in this order.
  void SetShown(QList<int> shown);
  const QList<int>& Shown() const { return shown_; }

  // The statement's first line (leading blank lines skipped, white space runs made one
  // blank), cut to kLineChars, with "…" when the statement goes on.
  static QString FirstLine(const QString& statement);
  // How the run ended, e.g. "12 ms, 3 rows changed" or "Error: no such table: t".
  static QString OutcomeText(const data::HistoryEntry& entry);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QString Text(const data::HistoryEntry& entry, int column) const;

  const QList<data::HistoryEntry>& entries_;
  QList<int> shown_;
};
