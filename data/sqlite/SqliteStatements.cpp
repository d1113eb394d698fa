/*
 * Splits a SQLite script into views of its statements by walking its significant tokens. A ";"
 * ends a statement only when sqlite3_complete accepts the text up to it, so the semicolons inside
 * a trigger's BEGIN...END stay in the trigger.
 */
#include "data/sqlite/SqliteStatements.h"

#include "data/SqlTokenizer.h"

#include <sqlite3.h>

namespace data {

QList<QStringView> SplitSqliteStatements(QStringView sql) {
  QList<QStringView> statements;
  SqlTokenizer tokens(sql, SqlDialect::Sqlite());
  qsizetype start = -1;
  qsizetype end = -1;
  const auto endStatement = [&] {
    if (start >= 0) statements.append(sql.mid(start, end - start));
    start = -1;
  };
  for (SqlToken token = tokens.NextSignificant(); token.kind != SqlToken::End;
       token = tokens.NextSignificant()) {
    if (token.IsPunct(sql, ';')) {
      if (start < 0) continue;
      if (sqlite3_complete(sql.mid(start, token.end - start).toUtf8().constData())) {
        // end still marks the token before this ";", so the view leaves the semicolon out.
        endStatement();
        continue;
      }
    } else if (start < 0) {
      start = token.start;
    }
    end = token.end;
  }
  // A last statement with no closing ";" is kept too.
  endStatement();
  return statements;
}

}  // namespace data
