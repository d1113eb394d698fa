// Quoting rules per engine (SqlDialect): '...' strings and "..." names with the quote doubled
// inside on both; [...] and `...` names on SQLite; E'...' strings with backslash escapes and
// $tag$...$tag$ strings on PostgreSQL; -- line and /* block */ comments, nested on PostgreSQL;
// on MariaDB "..." strings, `...` names, # comments and backslash escapes (SqlDialect.h).
// Both engines take any character beyond ASCII as part of a name, so a name is scanned whole
// before a quote or "$" after it can mean anything.
#include "data/SqlTokenizer.h"

#include <algorithm>

namespace data {

namespace {

bool IsAsciiLetter(QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(QChar c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsSqlSpace(QChar c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsSqlNameStart(QChar c) { return IsAsciiLetter(c) || c == '_' || c.unicode() >= 0x80; }

bool IsSqlNameChar(QChar c) { return IsSqlNameStart(c) || IsAsciiDigit(c) || c == '$'; }

bool SqlToken::IsWord(QStringView sql, const char* word) const {
  return kind == Word && Text(sql).compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
}

bool SqlToken::IsPunct(QStringView sql, char c) const {
  return kind == Punct && sql[start] == QLatin1Char(c);
}

// SQLite ends the comment at a line feed only; PostgreSQL at a carriage return as well.
qsizetype SqlTokenizer::LineCommentEnd(qsizetype from) const {
  qsizetype i = from + 1;
  while (i < sql_.size() && sql_[i] != '\n' && !(dialect_.IsPostgres() && sql_[i] == '\r')) ++i;
  return i;
}

// PostgreSQL counts every "/*" inside a comment as a nested one that needs its own "*/".
qsizetype SqlTokenizer::BlockCommentEnd(qsizetype from) const {
  const bool nests = dialect_.IsPostgres();
  int depth = 1;
  qsizetype i = from + 2;
  while (i + 1 < sql_.size()) {
    if (sql_[i] == '*' && sql_[i + 1] == '/') {
      i += 2;
      if (--depth == 0) return i;
    } else if (nests && sql_[i] == '/' && sql_[i + 1] == '*') {
      i += 2;
      ++depth;
    } else {
      ++i;
    }
  }
  return sql_.size();
}

qsizetype SqlTokenizer::QuotedEnd(qsizetype from, QChar close, bool backslashEscapes) const {
  qsizetype i = from + 1;
  while (i < sql_.size()) {
    if (backslashEscapes && sql_[i] == '\\') {
      i += 2;  // the escaped character, a quote included, is text
      continue;
    }
    if (sql_[i] == close) {
      // A doubled closing quote stands for itself (not for "]", which cannot be doubled).
      if (close != ']' && i + 1 < sql_.size() && sql_[i + 1] == close) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return sql_.size();
}

// $$ or $tag$ opening a PostgreSQL string; returns the end of the whole string, or -1 when the
// dollar sign opens no such string ($1 parameters). The tag is a name without "$" that does
// not start with a digit; the string ends at the first repetition of the exact tag.
qsizetype SqlTokenizer::DollarQuoteEnd(qsizetype from) const {
  qsizetype i = from + 1;
  if (i < sql_.size() && IsSqlNameStart(sql_[i])) {
    while (i < sql_.size() && sql_[i] != '$' && IsSqlNameChar(sql_[i])) ++i;
  }
  if (i >= sql_.size() || sql_[i] != '$') return -1;
  const QStringView tag = sql_.mid(from, i + 1 - from);
  const qsizetype close = sql_.indexOf(tag, i + 1);
  return close < 0 ? sql_.size() : close + tag.size();
}

// E'...' (either case) at the start of a token is PostgreSQL's escape string.
bool SqlTokenizer::StartsEscapeString(qsizetype at) const {
  return dialect_.IsPostgres() && (sql_[at] == 'E' || sql_[at] == 'e') && at + 1 < sql_.size() &&
         sql_[at + 1] == '\'';
}

// MariaDB takes "--" for a comment only when blank space (or the end) follows: "1--1" is 2.
bool SqlTokenizer::StartsLineComment(qsizetype at) const {
  const QChar c = sql_[at];
  if (dialect_.IsMariadb() && c == '#') return true;
  if (c != '-' || at + 1 >= sql_.size() || sql_[at + 1] != '-') return false;
  if (!dialect_.IsMariadb()) return true;
  return at + 2 >= sql_.size() || IsSqlSpace(sql_[at + 2]);
}

SqlToken SqlTokenizer::Next() {
  SqlToken token;
  token.start = pos_;
  if (pos_ >= sql_.size()) return token;
  const bool postgres = dialect_.IsPostgres();
  const bool mariadb = dialect_.IsMariadb();
  const bool backslashes =
      (postgres || mariadb) && !dialect_.standardConformingStrings;
  const QChar c = sql_[pos_];
  const QChar next = pos_ + 1 < sql_.size() ? sql_[pos_ + 1] : QChar();
  qsizetype end = pos_ + 1;
  if (IsSqlSpace(c)) {
    token.kind = SqlToken::Space;
    while (end < sql_.size() && IsSqlSpace(sql_[end])) ++end;
  } else if (StartsLineComment(pos_)) {
    token.kind = SqlToken::Comment;
    end = LineCommentEnd(pos_);
  } else if (c == '/' && next == '*') {
    token.kind = SqlToken::Comment;
    end = BlockCommentEnd(pos_);
  } else if (c == '\'' || (mariadb && c == '"')) {
    token.kind = SqlToken::String;
    end = QuotedEnd(pos_, c, backslashes);
  } else if (StartsEscapeString(pos_)) {
    token.kind = SqlToken::String;
    end = QuotedEnd(pos_ + 1, '\'', true);
  } else if (c == '"' || (!postgres && c == '`') || (!postgres && !mariadb && c == '[')) {
    token.kind = SqlToken::QuotedName;
    end = QuotedEnd(pos_, c == '[' ? QChar(']') : c, false);
  } else if (postgres && c == '$' && DollarQuoteEnd(pos_) >= 0) {
    token.kind = SqlToken::String;
    end = DollarQuoteEnd(pos_);
  } else if (IsAsciiDigit(c)) {
    token.kind = SqlToken::Number;
    while (end < sql_.size() && (sql_[end].isLetterOrNumber() || sql_[end] == '.')) ++end;
  } else if (IsSqlNameStart(c)) {
    token.kind = SqlToken::Word;
    while (end < sql_.size() && IsSqlNameChar(sql_[end])) ++end;
  } else {
    token.kind = SqlToken::Punct;
  }
  token.end = std::min(end, sql_.size());
  pos_ = token.end;
  return token;
}

SqlToken SqlTokenizer::NextSignificant() {
  SqlToken token = Next();
  while (token.kind == SqlToken::Space || token.kind == SqlToken::Comment) token = Next();
  return token;
}

}  // namespace data
