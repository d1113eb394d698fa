// One pass of the tokenizer; a statement ends at a top-level ";" or at the end of the text.
#include "data/SqlStatementSpans.h"

#include "data/SqlTokenizer.h"

namespace data {
namespace {

// Follows one statement's words far enough to tell whether a ";" ends it: inside a SQLite
// trigger's body it does not, until the END that closes the body (CASE ... END nests inside).
class StatementDepth {
 public:
  explicit StatementDepth(SqlDialect dialect) : sqlite_(!dialect.IsPostgres()) {}

  void Word(QStringView sql, const SqlToken& token, bool first) {
    if (!sqlite_) return;
    if (first) createStatement_ = token.IsWord(sql, "CREATE");
    if (createStatement_ && token.IsWord(sql, "TRIGGER")) trigger_ = true;
    if (!trigger_) return;
    if (token.IsWord(sql, "BEGIN") || token.IsWord(sql, "CASE")) ++depth_;
    if (token.IsWord(sql, "END") && depth_ > 0) --depth_;
  }
  bool Ends() const { return depth_ == 0; }
  void Reset() { *this = StatementDepth(sqlite_); }

 private:
  explicit StatementDepth(bool sqlite) : sqlite_(sqlite) {}
  bool sqlite_;
  bool createStatement_ = false;
  bool trigger_ = false;
  int depth_ = 0;
};

// Where the line holding `from` ends.
qsizetype LineEndAfter(QStringView sql, qsizetype from) {
  const qsizetype end = sql.indexOf(u'\n', from);
  return end < 0 ? sql.size() : end;
}

}  // namespace

QList<SqlStatementSpan> SplitSqlStatements(QStringView sql, SqlDialect dialect) {
  QList<SqlStatementSpan> spans;
  SqlTokenizer tokenizer(sql, dialect);
  StatementDepth depth(dialect);
  SqlStatementSpan current;
  bool inStatement = false;
  for (SqlToken token = tokenizer.NextSignificant(); token.kind != SqlToken::End;
       token = tokenizer.NextSignificant()) {
    if (token.IsPunct(sql, ';') && depth.Ends()) {
      if (inStatement) {
        current.close = token.end;
        spans << current;
      }
      inStatement = false;
      depth.Reset();
      continue;
    }
    if (token.kind == SqlToken::Word) depth.Word(sql, token, !inStatement);
    if (!inStatement) current.start = token.start;
    inStatement = true;
    current.end = current.close = token.end;
  }
  if (inStatement) spans << current;
  return spans;
}

SqlStatementSpan StatementAtCursor(QStringView sql, SqlDialect dialect, qsizetype position) {
  const QList<SqlStatementSpan> spans = SplitSqlStatements(sql, dialect);
  if (spans.isEmpty()) return {position, position, position};
  for (qsizetype i = 0; i < spans.size(); ++i) {
    const bool beforeNext = i + 1 == spans.size() || position < spans[i + 1].start;
    if (position <= spans[i].close || (beforeNext && position <= LineEndAfter(sql, spans[i].close)))
      return spans[i];
  }
  return spans.last();
}

}  // namespace data
