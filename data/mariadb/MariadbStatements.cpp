#include "data/mariadb/MariadbStatements.h"

#include "data/Exceptions.h"
#include "data/SqlTokenizer.h"

#include <QStringList>

namespace data {

namespace {

// The first words of a statement, upper case, as far as `count`.
QStringList LeadingWords(QStringView statement, SqlDialect dialect, int count) {
  QStringList words;
  SqlTokenizer tokens(statement, dialect);
  for (SqlToken token = tokens.NextSignificant();
       token.kind == SqlToken::Word && words.size() < count; token = tokens.NextSignificant())
    words << token.Text(statement).toString().toUpper();
  return words;
}

// CREATE [OR REPLACE] [DEFINER = ...] [AGGREGATE] PROCEDURE|FUNCTION|TRIGGER|EVENT: a statement
// whose body may be BEGIN ... END with statements of its own. Seen word by word: BEGIN and
// CASE open a block that END closes; END IF, END LOOP, END WHILE and END REPEAT close the
// compound statement of their second word, which opened no block here.
class BlockDepth {
 public:
  void See(QStringView word) {
    const QString upper = word.toString().toUpper();
    if (words_ < 8) {
      ++words_;
      if (words_ == 1) creates_ = upper == QLatin1String("CREATE");
      if (creates_ && (upper == QLatin1String("PROCEDURE") || upper == QLatin1String("FUNCTION") ||
                       upper == QLatin1String("TRIGGER") || upper == QLatin1String("EVENT")))
        routine_ = true;
    }
    if (!routine_) return;
    const bool afterEnd = pendingEnd_;
    pendingEnd_ = false;
    if (afterEnd && (upper == QLatin1String("IF") || upper == QLatin1String("LOOP") ||
                     upper == QLatin1String("WHILE") || upper == QLatin1String("REPEAT"))) {
      ++depth_;  // the END before this word closed none of our blocks
      return;
    }
    if (upper == QLatin1String("END") && depth_ > 0) {
      --depth_;
      pendingEnd_ = true;
    } else if (!afterEnd && (upper == QLatin1String("BEGIN") || upper == QLatin1String("CASE"))) {
      ++depth_;
    }
  }
  // Any other token: an END before it closed a block, whatever word comes later.
  void SeeOther() { pendingEnd_ = false; }
  bool Inside() const { return depth_ > 0; }

 private:
  int words_ = 0;
  bool creates_ = false;
  bool routine_ = false;
  bool pendingEnd_ = false;  // the word before was an END that closed a block
  int depth_ = 0;
};

}  // namespace

QList<MariadbStatement> SplitMariadbStatements(QStringView sql, SqlDialect dialect) {
  QList<MariadbStatement> statements;
  SqlTokenizer tokens(sql, dialect);
  MariadbStatement current{-1, -1};
  BlockDepth block;
  for (SqlToken token = tokens.NextSignificant();; token = tokens.NextSignificant()) {
    const bool ends = token.kind == SqlToken::End || (token.IsPunct(sql, ';') && !block.Inside());
    if (ends) {
      if (current.start >= 0) statements.append(current);
      if (token.kind == SqlToken::End) break;
      current = MariadbStatement{-1, -1};
      block = BlockDepth();
      continue;
    }
    if (current.start < 0) current.start = token.start;
    current.end = token.end;
    if (token.kind == SqlToken::Word) {
      block.See(token.Text(sql));
    } else {
      block.SeeOther();
    }
  }
  return statements;
}

QString ImplicitCommitName(QStringView statement, SqlDialect dialect) {
  const QStringList words = LeadingWords(statement, dialect, 4);
  if (words.isEmpty()) return QString();
  static const QStringList kCommitting = {
      "ALTER",  "CREATE",  "DROP",    "RENAME", "TRUNCATE", "GRANT",  "REVOKE",
      "LOCK",   "UNLOCK",  "ANALYZE", "CHECK",  "OPTIMIZE", "REPAIR", "FLUSH",
      "RESET",  "INSTALL", "UNINSTALL", "LOAD", "CACHE"};
  // The kind of object a statement names after its verb, when it names one there.
  static const QStringList kKinds = {
      "TABLE",   "TABLES",   "VIEW",     "INDEX", "DATABASE", "SCHEMA", "PROCEDURE", "FUNCTION",
      "TRIGGER", "EVENT",    "SEQUENCE", "USER",  "ROLE",     "SERVER", "TABLESPACE"};
  if (!kCommitting.contains(words[0])) return QString();
  // A temporary table is the session's own: the server commits nothing for it.
  if (words.value(1) == QLatin1String("TEMPORARY")) return QString();
  // CREATE OR REPLACE VIEW is named as CREATE VIEW.
  const QString kind = words.value(1) == QLatin1String("OR") ? words.value(3) : words.value(1);
  return kKinds.contains(kind) ? words[0] + " " + kind : words[0];
}

void RefuseClientCommands(QStringView sql, const QList<MariadbStatement>& statements,
                          SqlDialect dialect) {
  for (const MariadbStatement& statement : statements) {
    const QStringView text = sql.mid(statement.start, statement.end - statement.start);
    if (LeadingWords(text, dialect, 1).value(0) == QLatin1String("DELIMITER")) {
      throw EDatabaseError(QStringLiteral(
          "DELIMITER is a command of the mysql client, not SQL: leave it out and end each"
          " statement with a semicolon (a routine's BEGIN ... END body keeps its own)"));
    }
  }
}

}  // namespace data
