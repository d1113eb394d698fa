/*
 * Table rows for the history list: the model holds a reference to the entries and a list of
 * indexes into them, rowCount is that list's size, and data maps each view row through it to an
 * entry, building text only when asked. SetShown swaps the whole list inside a model reset.
 */
#include "app/HistoryListModel.h"

namespace {

QString TimeText(const QDateTime& runAt) {
  // Whatever time spec RunAt carries, it is shown in local time.
  return runAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The first line of `text` that holds more than white space, as a view of it.
QStringView FirstNonBlankLine(QStringView text, bool* more) {
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
    const QStringView line = text.sliced(start, end - start);
    if (!line.trimmed().isEmpty()) {
      *more = !text.sliced(end).trimmed().isEmpty();
      return line;
    }
    start = end + 1;
  }
  *more = false;
  // Empty or all-blank text gives an empty view, so the column shows nothing.
  return {};
}

}  // namespace

HistoryListModel::HistoryListModel(const QList<data::HistoryEntry>& entries, QObject* parent)
    : QAbstractTableModel(parent), entries_(entries) {}

void HistoryListModel::SetShown(QList<int> shown) {
  beginResetModel();
  shown_ = std::move(shown);
  endResetModel();
}

QString HistoryListModel::FirstLine(const QString& statement) {
  bool more = false;
  QStringView line = FirstNonBlankLine(statement, &more);
  // A line of megabytes is simplified only as far as it is drawn.
  if (line.size() > 2 * kLineChars) {
    line = line.first(2 * kLineChars);
    more = true;
  }
  QString shown = line.toString().simplified();
  if (shown.size() > kLineChars) {
    shown.truncate(kLineChars);
    more = true;
  }
  return more ? shown + u'…' : shown;
}

QString HistoryListModel::OutcomeText(const data::HistoryEntry& entry) {
  QStringList parts;
  if (entry.ElapsedMs) parts << QStringLiteral("%1 ms").arg(*entry.ElapsedMs);
  // An error replaces the rows-changed part: elapsed 5 and an error show "5 ms, Error: …", and
  // with neither field set the text is empty.
  if (entry.Error) {
    parts << QStringLiteral("Error: ") + entry.Error->simplified();
  } else if (entry.RowsChanged) {
    parts << (*entry.RowsChanged == 1 ? QStringLiteral("1 row changed")
                                      : QStringLiteral("%1 rows changed").arg(*entry.RowsChanged));
  }
  return parts.join(QStringLiteral(", "));
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int HistoryListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QString HistoryListModel::Text(const data::HistoryEntry& entry, int column) const {
  switch (column) {
    case kTime: return TimeText(entry.RunAt);
    case kAlias: return entry.Alias;
    case kOutcome: return OutcomeText(entry);
    default: return FirstLine(entry.Statement);
  }
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= shown_.size()) return {};
  const data::HistoryEntry& entry = entries_[shown_[index.row()]];
  if (role == Qt::DisplayRole) return Text(entry, index.column());
  if (role == Qt::ToolTipRole && index.column() == kStatement) {
    if (entry.Statement.size() <= kToolTipChars) return entry.Statement;
    return entry.Statement.first(kToolTipChars) + u'…';
  }
  return {};
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // In Column order; sections outside 0 to 3 get no title.
  static const char* const titles[] = {"Run at", "Alias", "Outcome", "Statement"};
  return section >= 0 && section < kColumns ? QString::fromLatin1(titles[section]) : QVariant();
}
