// Parameters and zero bytes are checked before anything reaches the engine: the program never
// supplies values, so a statement with a parameter can only fail, and must fail without side
// effects. Parameters are found by the lexical rules of the engine the alias uses.
#include "data/TQuery.h"

#include "data/Exceptions.h"
#include "data/LongWork.h"
#include "data/Session.h"
#include "data/SqlParameters.h"
#include "data/ZeroByteCheck.h"

namespace data {

TQuery::TQuery() {
  SQL.OnChanging = [this] { Close(); };
}

QByteArray TQuery::PreparedText(Connection& connection) const {
  const QString sql = SQL.Text();
  RefuseZeroByte(sql);
  if (!ParamCheck) return sql.toUtf8();
  const ScannedSql scanned = ScanParameters(sql, connection.Dialect());
  if (!scanned.names.isEmpty())
    throw EDatabaseError(QString("No value for parameter '%1'").arg(scanned.names.first()));
  return scanned.text.toUtf8();
}

TDataSet::OpenResult TQuery::DoOpen() {
  Connection& connection = Session::Default().OpenDatabase(DatabaseName);
  const QByteArray text = PreparedText(connection);
  OpenResult result;
  result.cursor = connection.OpenCursor(text);
  if (!result.cursor) throw EDatabaseError("Error creating cursor handle");
  result.fields = result.cursor->Columns();
  return result;
}

void TQuery::ExecSQL() {
  Close();
  RowsAffected = 0;
  RunLongWork(WorkDescription(), [this] {
    Connection& connection = Session::Default().OpenDatabase(DatabaseName);
    RowsAffected = connection.Execute(PreparedText(connection));
  });
}

// The statement's start, on one line, as the wait box names it.
QString TQuery::WorkDescription() const {
  constexpr int kShown = 60;
  const QString text = SQL.Text().simplified();
  return "Running " + (text.size() > kShown ? text.left(kShown) + "..." : text);
}

}  // namespace data
