#include "userfiles/PasswordStatement.h"

#include "data/SqlLiteral.h"
#include "data/SqlTokenizer.h"

#include <QBitArray>
#include <algorithm>

namespace data {

namespace {

// Bodies nested deeper than this are not read again: one that holds the word "password" at
// all counts. Ordinary nesting is two or three deep; the cap keeps a hostile text of
// thousands of nested $tag$s linear.
constexpr int kDeepestBody = 16;

const SqlDialect kDialects[] = {SqlDialect::Sqlite(), SqlDialect::Postgres(true),
                                SqlDialect::Postgres(false)};

bool IsRoleWord(const SqlToken& token, QStringView sql) {
  return token.IsWord(sql, "ROLE") || token.IsWord(sql, "USER") || token.IsWord(sql, "GROUP");
}

// Reads one dialect's tokens, string bodies read again in place, as one stream of words.
class PasswordScan {
 public:
  explicit PasswordScan(SqlDialect dialect) : dialect_(dialect) {}
  bool Found() const { return found_; }
  void Read(QStringView sql, int depth);

 private:
  void Word(QStringView sql, const SqlToken& token, int depth);
  void Literal(QStringView sql, const SqlToken& token, SqlTokenizer tokensAfter, int depth);

  SqlDialect dialect_;
  bool afterCreateOrAlter_ = false;  // the last token was the word CREATE or ALTER
  bool afterBackslash_ = false;      // the last token was a backslash
  int roleDepth_ = -1;  // the body depth at which the role statement read now began; -1: none
  bool found_ = false;
};

void PasswordScan::Read(QStringView sql, int depth) {
  SqlTokenizer tokens(sql, dialect_);
  for (SqlToken token = tokens.NextSignificant(); token.kind != SqlToken::End && !found_;
       token = tokens.NextSignificant()) {
    const bool backslash = token.IsPunct(sql, '\\');
    if (token.kind == SqlToken::String) {
      Literal(sql, token, tokens, depth);
    } else if (token.kind == SqlToken::Word) {
      Word(sql, token, depth);
    } else {
      // A ";" ends the role statement begun at its own level or deeper, not one it is a
      // piece of text in.
      if (token.IsPunct(sql, ';') && roleDepth_ >= depth) roleDepth_ = -1;
      afterCreateOrAlter_ = false;
    }
    afterBackslash_ = backslash;
  }
}

void PasswordScan::Word(QStringView sql, const SqlToken& token, int depth) {
  const bool password = token.IsWord(sql, "PASSWORD");
  if (afterBackslash_ && password) found_ = true;
  if (afterCreateOrAlter_ && IsRoleWord(token, sql))
    roleDepth_ = roleDepth_ < 0 ? depth : std::min(roleDepth_, depth);
  if (roleDepth_ >= 0 && password) found_ = true;
  afterCreateOrAlter_ = token.IsWord(sql, "CREATE") || token.IsWord(sql, "ALTER");
}

// `tokensAfter` stands after the literal: a U&'' string may name its escape character there.
void PasswordScan::Literal(QStringView sql, const SqlToken& token, SqlTokenizer tokensAfter,
                           int depth) {
  const SqlLiteral literal = SqlLiteral::Of(sql, token, dialect_);
  if (depth >= kDeepestBody) {
    if (literal.Body(sql).contains(u"password", Qt::CaseInsensitive)) found_ = true;
    return;
  }
  QChar escape = u'\\';
  if (literal.kind == SqlLiteral::Unicode && tokensAfter.NextSignificant().IsWord(sql, "UESCAPE")) {
    const SqlToken given = tokensAfter.NextSignificant();
    if (given.kind == SqlToken::String && given.end - given.start >= 3) escape = sql[given.start + 1];
  }
  Read(literal.Value(sql, escape), depth + 1);
}

// Every character that some dialect reads inside a string literal's body.
QBitArray LiteralBodies(QStringView sql) {
  QBitArray inBody(sql.size());
  for (const SqlDialect dialect : kDialects) {
    SqlTokenizer tokens(sql, dialect);
    for (SqlToken token = tokens.Next(); token.kind != SqlToken::End; token = tokens.Next()) {
      if (token.kind != SqlToken::String) continue;
      const SqlLiteral literal = SqlLiteral::Of(sql, token, dialect);
      if (literal.bodyEnd > literal.bodyStart)
        inBody.fill(true, literal.bodyStart, literal.bodyEnd);
    }
  }
  return inBody;
}

}  // namespace

bool SetsPassword(QStringView sql) {
  // Without the word, only an escape (or a U&'' string's own escape character) could spell it.
  if (!sql.contains(u"password", Qt::CaseInsensitive) && !sql.contains(u'\\') &&
      !sql.contains(u"uescape", Qt::CaseInsensitive))
    return false;
  for (const SqlDialect dialect : kDialects) {
    PasswordScan scan(dialect);
    scan.Read(sql, 0);
    if (scan.Found()) return true;
  }
  return false;
}

QString MaskStringLiterals(QStringView sql) {
  const QBitArray inBody = LiteralBodies(sql);
  QString masked;
  masked.reserve(sql.size());
  for (qsizetype at = 0; at < sql.size(); ++at) {
    if (!inBody.testBit(at)) {
      masked += sql[at];
    } else if (at == 0 || !inBody.testBit(at - 1)) {
      masked += u"********";
    }
  }
  return masked;
}

QString KeepableStatementText(const QString& sql) {
  return SetsPassword(sql) ? MaskStringLiterals(sql) : sql;
}

}  // namespace data
