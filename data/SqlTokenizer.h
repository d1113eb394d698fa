// A small SQL tokenizer: enough of SQLite's and PostgreSQL's lexical rules to tell quoted text,
// quoted names and comments from the statement around them. Used to find the parts of a
// CREATE INDEX statement and the parameter markers of a query.
#pragma once

#include <QString>
#include <QStringView>

namespace data {

struct SqlToken {
  enum Kind { End, Space, Comment, String, QuotedName, Word, Number, Punct };
  Kind kind = End;
  qsizetype start = 0;  // offsets into the text, end exclusive
  qsizetype end = 0;

  QStringView Text(QStringView sql) const { return sql.mid(start, end - start); }
  bool IsWord(QStringView sql, const char* word) const;
  bool IsPunct(QStringView sql, char c) const;
};

class SqlTokenizer {
 public:
  explicit SqlTokenizer(QStringView sql) : sql_(sql) {}

  // The next token; an unterminated string, name or comment runs to the end of the text.
  SqlToken Next();
  // The next token that is not white space or a comment.
  SqlToken NextSignificant();
  void SeekTo(qsizetype position) { pos_ = position; }
  qsizetype Position() const { return pos_; }

 private:
  qsizetype SkipQuoted(qsizetype from, QChar close) const;
  qsizetype DollarQuoteEnd(qsizetype from) const;

  QStringView sql_;
  qsizetype pos_ = 0;
};

bool IsSqlNameChar(QChar c);

}  // namespace data
