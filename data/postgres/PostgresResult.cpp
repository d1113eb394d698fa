#include "data/postgres/PostgresResult.h"

#include "data/Exceptions.h"
#include "data/postgres/PostgresLink.h"

#include <QStringList>

namespace data {

namespace {

// libpq's texts look like "ERROR:  message\n" or span several lines with a tab indent
// ("server closed the connection unexpectedly\n\tThis probably means ..."). The severity mark,
// the indent and the trailing break go; the lines stay lines, since each is a sentence of its
// own and joined they read as one garbled one.
QString Tidy(const QString& text) {
  static const char* const kSeverities[] = {"FATAL:  ", "ERROR:  ", "PANIC:  "};
  QStringList lines;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    QString tidy = line.trimmed();
    for (const char* severity : kSeverities) {
      if (tidy.startsWith(QLatin1String(severity))) tidy = tidy.mid(qstrlen(severity)).trimmed();
    }
    if (!tidy.isEmpty()) lines << tidy;
  }
  return lines.join('\n');
}

}  // namespace

QString PostgresResultMessage(const PGresult* result, PGconn* connection) {
  if (result != nullptr) {
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    if (primary != nullptr && *primary != '\0') return QString::fromUtf8(primary).trimmed();
    QString text = Tidy(QString::fromUtf8(PQresultErrorMessage(result)));
    if (!text.isEmpty()) return text;
  }
  if (connection != nullptr) return Tidy(QString::fromUtf8(PQerrorMessage(connection)));
  return QStringLiteral("out of memory");
}

QString PostgresConnectionMessage(PGconn* connection) {
  if (connection == nullptr) return QStringLiteral("out of memory");
  const QString text = QString::fromUtf8(PQerrorMessage(connection));
  // The server's refusal follows the last severity mark; keep only that line.
  const int fatal = text.lastIndexOf(QLatin1String("FATAL:  "));
  if (fatal >= 0) return Tidy(text.mid(fatal).section('\n', 0, 0));
  return Tidy(text);
}

void RaisePostgresError(const PGresult* result, PGconn* connection) {
  // A FATAL error ends the server's session: the connection is gone, although libpq may not
  // have read its end yet (a terminated backend says so first, then closes).
  const char* severity = PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED);
  if (severity != nullptr && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
    throw EConnectionLost(PostgresResultMessage(result, connection));
  RaisePostgresFailure(PostgresResultMessage(result, connection), connection);
}

void RaisePostgresFailure(const QString& message, PGconn* connection) {
  if (connection != nullptr && SaidBy(connection) == ServerSaid::Gone)
    throw EConnectionLost(message);
  throw EDBEngineError(message);
}

}  // namespace data
