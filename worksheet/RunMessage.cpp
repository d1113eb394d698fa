/*
 * Formats the Messages tab's lines from row counts, times and server or error text; PlaceOf turns
 * an offset into the line and column an error names.
 */
#include "worksheet/RunMessage.h"

#include <algorithm>

namespace {

// Singular only for exactly one row with no suffix: 1 gives "1 row", 0 gives "0 rows", 1 with "+"
// gives "1+ rows".
QString RowCount(std::int64_t rows, const char* suffix = "") {
  return QString("%1%2 %3").arg(rows).arg(suffix).arg(rows == 1 && !*suffix ? "row" : "rows");
}

}  // namespace

TextPlace PlaceOf(QStringView text, qsizetype position) {
  position = std::clamp<qsizetype>(position, 0, text.size());
  const QStringView before = text.left(position);
  const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
  return {static_cast<int>(before.count(u'\n')) + 1,
          static_cast<int>(position - lineStart) + 1};
}

RunMessage RunMessage::RowsReturned(std::int64_t rows, bool allRead, qint64 ms) {
  return {Rows, QString("%1 returned in %2 ms").arg(RowCount(rows, allRead ? "" : "+")).arg(ms)};
}

RunMessage RunMessage::RowsAffected(std::int64_t rows, qint64 ms) {
  return {Count, QString("%1 affected in %2 ms").arg(RowCount(rows)).arg(ms)};
}

RunMessage RunMessage::FromServer(const QString& severity, const QString& text) {
  return {Notice, severity + ": " + text};
}

RunMessage RunMessage::Failure(const QString& message, TextPlace place, qsizetype position) {
  return {Error,
          QString("Error at line %1, column %2: %3").arg(place.line).arg(place.column).arg(message),
          position};
}
