#include "data/SqlParameters.h"

#include "data/SqlTokenizer.h"

namespace data {
namespace {

// Length of the parameter name that follows a colon at `colon`, 0 when there is none.
qsizetype NameLength(QStringView sql, qsizetype colon, SqlDialect dialect) {
  qsizetype i = colon + 1;
  if (!dialect.IsSqlite() && (i >= sql.size() || !IsSqlNameStart(sql[i]))) return 0;
  while (i < sql.size() && IsSqlNameChar(sql[i])) ++i;
  return i - colon - 1;
}

}  // namespace

ScannedSql ScanParameters(const QString& sql, SqlDialect dialect) {
  ScannedSql scanned;
  SqlTokenizer tokens(sql, dialect);
  for (SqlToken token = tokens.Next(); token.kind != SqlToken::End; token = tokens.Next()) {
    if (!token.IsPunct(sql, ':')) {
      scanned.text += token.Text(sql);
      continue;
    }
    const qsizetype after = token.end;
    if (after < sql.size() && sql[after] == ':') {
      scanned.text += dialect.IsPostgres() ? QStringLiteral("::") : QStringLiteral(":");
      tokens.SeekTo(after + 1);
    } else if (const qsizetype length = NameLength(sql, token.start, dialect); length > 0) {
      scanned.names << sql.mid(after, length);
      scanned.text += '?';
      tokens.SeekTo(after + length);
    } else if (after < sql.size() && sql[after] == '"') {
      SqlTokenizer quoted(sql, dialect);
      quoted.SeekTo(after);
      const SqlToken name = quoted.Next();
      // An unterminated quoted name runs to the end of the text, without a closing quote.
      const qsizetype closing = name.end - after >= 2 && sql[name.end - 1] == '"' ? 1 : 0;
      scanned.names << sql.mid(after + 1, name.end - after - 1 - closing).replace("\"\"", "\"");
      scanned.text += '?';
      tokens.SeekTo(name.end);
    } else {
      scanned.text += ':';
    }
  }
  return scanned;
}

}  // namespace data
