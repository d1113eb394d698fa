// Whether a token runs on past the line is asked of the tokenizer itself: with one more
// character after the line, a terminated string or comment ends where it did, an open one
// takes that character in too.
#include "worksheet/SqlLineScanner.h"

#include "data/SqlTokenizer.h"

#include <QSet>
#include <optional>
#include <algorithm>

namespace {

// Only these kinds are coloured. A word is coloured only when it is a keyword; any other token
// gets no style and keeps the editor's plain text colour.
std::optional<LineToken::Style> StyleOf(QStringView text, const data::SqlToken& token) {
  switch (token.kind) {
    case data::SqlToken::Comment: return LineToken::Comment;
    case data::SqlToken::String: return LineToken::String;
    case data::SqlToken::QuotedName: return LineToken::QuotedName;
    case data::SqlToken::Number: return LineToken::Number;
    case data::SqlToken::Word:
      if (IsSqlKeyword(token.Text(text))) return LineToken::Keyword;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// Only a token that reaches the end of the text can be open. A "--" comment always stops at the
// line's end, so it is never carried. For "'abc" the probe "'abcx" gives a token ending at 5, the
// probed size, so the string is open. For "'abc'" the string ends at 5 while the probed size is 6,
// so it is closed.
bool RunsOn(const QString& text, const data::SqlToken& token, data::SqlDialect dialect) {
  if (token.end != text.size()) return false;
  const QStringView opened = token.Text(text);
  if (token.kind == data::SqlToken::Comment && opened.startsWith(u"--")) return false;
  const QString probed = text + u'x';
  data::SqlTokenizer probe(probed, dialect);
  probe.SeekTo(token.start);
  return probe.Next().end == probed.size();
}

// How deep an open block comment is nested at its end (PostgreSQL nests, SQLite does not).
int OpenCommentDepth(QStringView comment, data::SqlDialect dialect) {
  if (!dialect.IsPostgres()) return 1;
  int depth = 0;
  for (qsizetype i = 0; i + 1 < comment.size(); ++i) {
    if (comment[i] == u'/' && comment[i + 1] == u'*') {
      ++depth;
      ++i;
    } else if (comment[i] == u'*' && comment[i + 1] == u'/') {
      --depth;
      ++i;
    }
  }
  return std::max(depth, 1);
}

// The text that opened a token left open at the end of the line.
QString OpenerOf(QStringView opened, data::SqlToken::Kind kind, data::SqlDialect dialect) {
  if (kind == data::SqlToken::Comment)
    return QString("/*").repeated(OpenCommentDepth(opened, dialect));
  if (kind == data::SqlToken::QuotedName) return opened.left(1).toString();
  // A dollar quote runs to its second "$": "$body$ x" gives index 5 and the opener "$body$".
  // Otherwise it runs to the first quote, which keeps a prefix: "E'ab" gives "E'".
  const qsizetype close = opened.startsWith(u'$') ? opened.indexOf(u'$', 1) : opened.indexOf(u'\'');
  return opened.left(close + 1).toString();
}

}  // namespace

ScannedLine ScanSqlLine(QStringView line, QStringView openAtStart, data::SqlDialect dialect) {
  // The carried opener is scanned as if it stood before the line; its length is taken off every
  // position handed back.
  const QString text = openAtStart.toString() + line.toString();
  const qsizetype prefix = openAtStart.size();
  ScannedLine scanned;
  data::SqlTokenizer tokenizer(text, dialect);
  data::SqlToken last;
  for (data::SqlToken token = tokenizer.Next(); token.kind != data::SqlToken::End;
       token = tokenizer.Next()) {
    // The last token is kept whatever its style, because it alone is probed for running past the
    // line.
    last = token;
    const std::optional<LineToken::Style> style = StyleOf(text, token);
    if (!style) continue;
    // A token that began inside the carried opener is clipped to the line. With opener "'" (prefix
    // 1) and line "ab'", the text "'ab'" gives a string from 0 to 4, clipped to start 1:
    // LineToken{0, 3}.
    const qsizetype start = std::max(token.start, prefix);
    if (token.end > start) scanned.tokens << LineToken{start - prefix, token.end - start, *style};
  }
  if (last.kind != data::SqlToken::End && RunsOn(text, last, dialect))
    scanned.openAtEnd = OpenerOf(last.Text(text), last.kind, dialect);
  return scanned;
}

bool IsSqlKeyword(QStringView word) {
  // The set is built on the first call only, as a function-local static.
  static const QSet<QString> keywords = [] {
    const char* const list[] = {
        "ABORT", "ADD", "ALL", "ALTER", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC",
        "BEGIN", "BETWEEN", "BY", "CASCADE", "CASE", "CAST", "CHECK", "COLLATE", "COLUMN",
        "COMMIT", "CONFLICT", "CONSTRAINT", "CREATE", "CROSS", "CURRENT_DATE",
        "CURRENT_TIME", "CURRENT_TIMESTAMP", "DATABASE", "DECLARE", "DEFAULT", "DELETE",
        "DESC", "DISTINCT", "DO", "DROP", "ELSE", "END", "ESCAPE", "EXCEPT", "EXISTS",
        "EXPLAIN", "FALSE", "FETCH", "FOR", "FOREIGN", "FROM", "FULL", "FUNCTION", "GRANT",
        "GROUP", "HAVING", "IF", "ILIKE", "IN", "INDEX", "INNER", "INSERT", "INTERSECT",
        "INTO", "IS", "ISNULL", "JOIN", "KEY", "LANGUAGE", "LEFT", "LIKE", "LIMIT", "NATURAL",
        "NOT", "NOTNULL", "NULL", "OFFSET", "ON", "OR", "ORDER", "OUTER", "OVER",
        "PARTITION", "PRAGMA", "PRIMARY", "PROCEDURE", "REFERENCES", "RELEASE", "RENAME",
        "REPLACE", "RETURNING", "RETURNS", "REVOKE", "RIGHT", "ROLLBACK", "SAVEPOINT",
        "SCHEMA", "SELECT", "SEQUENCE", "SET", "SHOW", "START", "TABLE", "TEMP", "TEMPORARY",
        "THEN", "TO", "TRANSACTION", "TRIGGER", "TRUE", "TRUNCATE", "UNION", "UNIQUE",
        "UPDATE", "USING", "VACUUM", "VALUES", "VIEW", "WHEN", "WHERE", "WINDOW", "WITH",
        "WITHOUT"};
    QSet<QString> set;
    for (const char* keyword : list) set.insert(QString::fromLatin1(keyword));
    return set;
  }();
  // Words are compared upper-cased, so "select" and "Select" both match "SELECT".
  return keywords.contains(word.toString().toUpper());
}
