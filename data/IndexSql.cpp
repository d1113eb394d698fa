#include "data/IndexSql.h"

#include "data/SqlTokenizer.h"

namespace data {

namespace {

// The condition runs to the end of its last token: a comment after it is no part of it,
// comments inside it are.
IndexSqlParts WithCondition(IndexSqlParts parts, const QString& sql, SqlTokenizer& tokens) {
  const qsizetype start = tokens.Position();
  qsizetype end = start;
  for (SqlToken token = tokens.NextSignificant(); token.kind != SqlToken::End;
       token = tokens.NextSignificant())
    end = token.end;
  parts.condition = sql.mid(start, end - start).trimmed();
  return parts;
}

}  // namespace

IndexSqlParts ParseCreateIndex(const QString& sql, SqlDialect dialect) {
  IndexSqlParts parts;
  SqlTokenizer tokens(sql, dialect);
  SqlToken token = tokens.NextSignificant();
  // The key list is the first parenthesis after ON (neither the index's name nor the table's
  // can hold one unquoted; PostgreSQL's USING method has none).
  while (token.kind != SqlToken::End && !token.IsWord(sql, "ON")) token = tokens.NextSignificant();
  while (token.kind != SqlToken::End && !token.IsPunct(sql, '(')) token = tokens.NextSignificant();
  if (token.kind == SqlToken::End) return parts;
  const qsizetype listStart = token.end;
  int depth = 1;
  while (depth > 0) {
    token = tokens.NextSignificant();
    if (token.kind == SqlToken::End) return parts;
    if (token.IsPunct(sql, '(')) ++depth;
    if (token.IsPunct(sql, ')')) --depth;
  }
  parts.keyList = sql.mid(listStart, token.start - listStart).trimmed();
  depth = 0;
  for (token = tokens.NextSignificant(); token.kind != SqlToken::End;
       token = tokens.NextSignificant()) {
    if (token.IsPunct(sql, '(')) ++depth;
    if (token.IsPunct(sql, ')')) --depth;
    if (depth == 0 && token.IsWord(sql, "WHERE")) return WithCondition(parts, sql, tokens);
  }
  return parts;
}

}  // namespace data
