// Quoting rules: '...' strings and "..." names with the quote doubled inside, [...] and `...`
// names (SQLite), $tag$...$tag$ strings (PostgreSQL), -- line and /* block */ comments.
#include "data/SqlTokenizer.h"

namespace data {

bool IsSqlNameChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }

bool SqlToken::IsWord(QStringView sql, const char* word) const {
  return kind == Word && Text(sql).compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
}

bool SqlToken::IsPunct(QStringView sql, char c) const {
  return kind == Punct && sql[start] == QLatin1Char(c);
}

qsizetype SqlTokenizer::SkipQuoted(qsizetype from, QChar close) const {
  qsizetype i = from + 1;
  while (i < sql_.size()) {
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
// dollar sign opens no such string (SQLite's $name parameters).
qsizetype SqlTokenizer::DollarQuoteEnd(qsizetype from) const {
  qsizetype i = from + 1;
  if (i < sql_.size() && sql_[i].isDigit()) return -1;
  while (i < sql_.size() && IsSqlNameChar(sql_[i])) ++i;
  if (i >= sql_.size() || sql_[i] != '$') return -1;
  const QStringView tag = sql_.mid(from, i + 1 - from);
  const qsizetype close = sql_.indexOf(tag, i + 1);
  return close < 0 ? sql_.size() : close + tag.size();
}

SqlToken SqlTokenizer::Next() {
  SqlToken token;
  token.start = pos_;
  if (pos_ >= sql_.size()) return token;
  const QChar c = sql_[pos_];
  const QChar next = pos_ + 1 < sql_.size() ? sql_[pos_ + 1] : QChar();
  qsizetype end = pos_ + 1;
  if (c.isSpace()) {
    token.kind = SqlToken::Space;
    while (end < sql_.size() && sql_[end].isSpace()) ++end;
  } else if (c == '-' && next == '-') {
    token.kind = SqlToken::Comment;
    end = sql_.indexOf('\n', pos_);
    end = end < 0 ? sql_.size() : end + 1;
  } else if (c == '/' && next == '*') {
    token.kind = SqlToken::Comment;
    end = sql_.indexOf(u"*/", pos_ + 2);
    end = end < 0 ? sql_.size() : end + 2;
  } else if (c == '\'') {
    token.kind = SqlToken::String;
    end = SkipQuoted(pos_, '\'');
  } else if (c == '"' || c == '`' || c == '[') {
    token.kind = SqlToken::QuotedName;
    end = SkipQuoted(pos_, c == '[' ? QChar(']') : c);
  } else if (c == '$' && DollarQuoteEnd(pos_) >= 0) {
    token.kind = SqlToken::String;
    end = DollarQuoteEnd(pos_);
  } else if (c.isDigit()) {
    token.kind = SqlToken::Number;
    while (end < sql_.size() && (sql_[end].isLetterOrNumber() || sql_[end] == '.')) ++end;
  } else if (IsSqlNameChar(c)) {
    token.kind = SqlToken::Word;
    while (end < sql_.size() && (IsSqlNameChar(sql_[end]) || sql_[end] == '$')) ++end;
  } else {
    token.kind = SqlToken::Punct;
  }
  token.end = end;
  pos_ = end;
  return token;
}

SqlToken SqlTokenizer::NextSignificant() {
  SqlToken token = Next();
  while (token.kind == SqlToken::Space || token.kind == SqlToken::Comment) token = Next();
  return token;
}

}  // namespace data
