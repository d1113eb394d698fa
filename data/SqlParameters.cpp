#include "data/SqlParameters.h"

#include "data/SqlTokenizer.h"

namespace data {
namespace {

// Length of the name that follows a colon at `colon`, 0 when there is none.
qsizetype NameLength(QStringView sql, qsizetype colon) {
  qsizetype i = colon + 1;
  while (i < sql.size() && IsSqlNameChar(sql[i])) ++i;
  return i - colon - 1;
}

}  // namespace

ScannedSql ScanParameters(const QString& sql) {
  ScannedSql scanned;
  SqlTokenizer tokens(sql);
  for (SqlToken token = tokens.Next(); token.kind != SqlToken::End; token = tokens.Next()) {
    if (!token.IsPunct(sql, ':')) {
      scanned.text += token.Text(sql);
      continue;
    }
    const qsizetype after = token.end;
    if (after < sql.size() && sql[after] == ':') {
      scanned.text += ':';
      tokens.SeekTo(after + 1);
    } else if (const qsizetype length = NameLength(sql, token.start); length > 0) {
      scanned.names << sql.mid(after, length);
      scanned.text += '?';
      tokens.SeekTo(after + length);
    } else if (after < sql.size() && sql[after] == '"') {
      SqlTokenizer quoted(sql);
      quoted.SeekTo(after);
      const SqlToken name = quoted.Next();
      scanned.names << sql.mid(after + 1, name.end - after - 2).replace("\"\"", "\"");
      scanned.text += '?';
      tokens.SeekTo(name.end);
    } else {
      scanned.text += ':';
    }
  }
  return scanned;
}

}  // namespace data
