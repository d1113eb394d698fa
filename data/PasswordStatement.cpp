#include "data/PasswordStatement.h"

#include "data/SqlTokenizer.h"

namespace data {

namespace {

bool IsRoleWord(const SqlToken& token, QStringView sql) {
  return token.IsWord(sql, "ROLE") || token.IsWord(sql, "USER") || token.IsWord(sql, "GROUP");
}

// Walks the statements of the text: each starts after a ";" and is a role statement when it
// begins with CREATE or ALTER followed by a role word.
bool SetsPasswordIn(QStringView sql, SqlDialect dialect) {
  SqlTokenizer tokens(sql, dialect);
  int wordsSeen = 0;        // significant tokens of the current statement so far
  bool creatingOrAltering = false;
  bool roleStatement = false;
  for (SqlToken token = tokens.NextSignificant(); token.kind != SqlToken::End;
       token = tokens.NextSignificant()) {
    if (token.IsPunct(sql, ';')) {
      wordsSeen = 0;
      creatingOrAltering = roleStatement = false;
      continue;
    }
    if (wordsSeen == 0)
      creatingOrAltering = token.IsWord(sql, "CREATE") || token.IsWord(sql, "ALTER");
    if (wordsSeen == 1) roleStatement = creatingOrAltering && IsRoleWord(token, sql);
    if (roleStatement && token.IsWord(sql, "PASSWORD")) return true;
    ++wordsSeen;
  }
  return false;
}

}  // namespace

bool SetsPassword(QStringView sql) {
  for (const SqlDialect dialect :
       {SqlDialect::Sqlite(), SqlDialect::Postgres(true), SqlDialect::Postgres(false)}) {
    if (SetsPasswordIn(sql, dialect)) return true;
  }
  return false;
}

}  // namespace data
