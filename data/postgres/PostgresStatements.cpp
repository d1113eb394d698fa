#include "data/postgres/PostgresStatements.h"

#include "data/SqlTokenizer.h"

#include <QStringList>

namespace data {

namespace {

// CREATE [OR REPLACE] FUNCTION|PROCEDURE: a statement whose body may be BEGIN ATOMIC ... END.
bool StartsRoutine(const QStringList& words) {
  const auto routine = [](const QString& word) {
    return word == QLatin1String("FUNCTION") || word == QLatin1String("PROCEDURE");
  };
  if (words.value(0) != QLatin1String("CREATE")) return false;
  if (routine(words.value(1))) return true;
  return words.value(1) == QLatin1String("OR") && words.value(2) == QLatin1String("REPLACE") &&
         routine(words.value(3));
}

// Follows one statement's words: inside a routine, BEGIN and CASE open a block that END
// closes, and a semicolon inside a block does not end the statement.
class BlockDepth {
 public:
  void See(QStringView word) {
    if (leading_.size() < 4) {
      leading_ << word.toString().toUpper();
      routine_ = StartsRoutine(leading_);
    }
    if (!routine_) return;
    if (word.compare(u"BEGIN", Qt::CaseInsensitive) == 0 ||
        word.compare(u"CASE", Qt::CaseInsensitive) == 0) {
      ++depth_;
    } else if (depth_ > 0 && word.compare(u"END", Qt::CaseInsensitive) == 0) {
      --depth_;
    }
  }
  bool Inside() const { return depth_ > 0; }

 private:
  QStringList leading_;  // the statement's first words, upper case
  bool routine_ = false;
  int depth_ = 0;
};

}  // namespace

QList<StatementSpan> SplitPostgresStatements(QStringView sql) {
  QList<StatementSpan> statements;
  SqlTokenizer tokens(sql, SqlDialect::Postgres());
  StatementSpan current{-1, -1};
  BlockDepth block;
  for (SqlToken token = tokens.NextSignificant();; token = tokens.NextSignificant()) {
    const bool ends = token.kind == SqlToken::End || (token.IsPunct(sql, ';') && !block.Inside());
    if (ends) {
      if (current.start >= 0) statements.append(current);
      if (token.kind == SqlToken::End) break;
      current = StatementSpan{-1, -1};
      block = BlockDepth();
      continue;
    }
    if (current.start < 0) current.start = token.start;
    current.end = token.end;
    if (token.kind == SqlToken::Word) block.See(token.Text(sql));
  }
  return statements;
}

}  // namespace data
