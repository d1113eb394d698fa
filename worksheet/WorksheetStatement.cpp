// A connection opens a text's last statement as a cursor only when it yields a result set,
// and then carries out nothing of it; so a statement is first offered as a cursor, and run
// as an update when it is none. Parameters and zero bytes fail before anything reaches the
// engine, as they do for the main window's query.
#include "worksheet/WorksheetStatement.h"

#include "data/Exceptions.h"
#include "data/SqlParameters.h"
#include "data/ZeroByteCheck.h"

WorksheetStatement::WorksheetStatement(data::Connection& connection, QString sql,
                                       bool parametersBound)
    : connection_(connection), sql_(std::move(sql)), parametersBound_(parametersBound) {}

data::TDataSet::OpenResult WorksheetStatement::DoOpen() {
  data::RefuseZeroByte(sql_);
  QString sql = sql_;
  if (!parametersBound_) {
    const data::ScannedSql scanned = data::ScanParameters(sql_, connection_.Dialect());
    if (!scanned.names.isEmpty())
      throw data::EDatabaseError(
          QString("No value for parameter '%1'").arg(scanned.names.first()));
    sql = scanned.text;
  }
  const QByteArray text = sql.toUtf8();
  OpenResult result;
  result.cursor = connection_.OpenCursor(text);
  returnsRows_ = result.cursor != nullptr;
  if (returnsRows_)
    result.fields = result.cursor->Columns();
  else
    rowsAffected_ = connection_.Execute(text);
  return result;
}

// The statement's start, on one line, as the wait box names it.
QString WorksheetStatement::WorkDescription() const {
  constexpr int kShown = 60;
  const QString text = sql_.simplified();
  return "Running " + (text.size() > kShown ? text.left(kShown) + "..." : text);
}
