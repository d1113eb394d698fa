// A small SQL tokenizer: enough of SQLite's, PostgreSQL's and MariaDB's lexical rules (see SqlDialect) to
// tell quoted text, quoted names and comments from the statement around them, the way the
// engine itself does. Used to find the parts of a CREATE INDEX statement, keywords of a
// CREATE TABLE, the statements of a script and the parameter markers of a query.
#pragma once

#include "data/SqlDialect.h"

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
  SqlTokenizer(QStringView sql, SqlDialect dialect) : sql_(sql), dialect_(dialect) {}

  // The next token; an unterminated string, name or comment runs to the end of the text.
  // Every token but End is at least one character long.
  SqlToken Next();
  // The next token that is not white space or a comment.
  SqlToken NextSignificant();
  void SeekTo(qsizetype position) { pos_ = position; }
  qsizetype Position() const { return pos_; }

 private:
  bool StartsLineComment(qsizetype at) const;
  qsizetype LineCommentEnd(qsizetype from) const;
  qsizetype BlockCommentEnd(qsizetype from) const;
  qsizetype QuotedEnd(qsizetype from, QChar close, bool backslashEscapes) const;
  qsizetype DollarQuoteEnd(qsizetype from) const;
  bool StartsEscapeString(qsizetype at) const;

  QStringView sql_;
  SqlDialect dialect_;
  qsizetype pos_ = 0;
};

// White space as both engines have it: ASCII only (a no-break space is a name character).
bool IsSqlSpace(QChar c);
// May start a name: an ASCII letter, "_" or any character beyond ASCII.
bool IsSqlNameStart(QChar c);
// May continue a name: a name start, an ASCII digit or "$".
bool IsSqlNameChar(QChar c);

}  // namespace data
