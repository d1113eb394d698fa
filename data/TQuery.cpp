// Parameters are checked before anything reaches the engine: the program never supplies
// values, so a statement with a parameter can only fail, and must fail without side effects.
#include "data/TQuery.h"

#include "data/Exceptions.h"
#include "data/Session.h"
#include "data/SqlParameters.h"

namespace data {

TQuery::TQuery() {
  SQL.OnChanging = [this] { Close(); };
}

QByteArray TQuery::PreparedText() const {
  if (!ParamCheck) return SQL.Text().toUtf8();
  const ScannedSql scanned = ScanParameters(SQL.Text());
  if (!scanned.names.isEmpty())
    throw EDatabaseError(QString("No value for parameter '%1'").arg(scanned.names.first()));
  return scanned.text.toUtf8();
}

TDataSet::OpenResult TQuery::DoOpen() {
  const QByteArray text = PreparedText();
  Connection& connection = Session::Default().OpenDatabase(DatabaseName);
  OpenResult result;
  result.cursor = connection.OpenCursor(text);
  if (!result.cursor) throw EDatabaseError("Error creating cursor handle");
  result.fields = result.cursor->Columns();
  return result;
}

void TQuery::ExecSQL() {
  Close();
  const QByteArray text = PreparedText();
  Session::Default().OpenDatabase(DatabaseName).Execute(text);
}

}  // namespace data
