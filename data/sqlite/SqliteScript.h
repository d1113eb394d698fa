// The statements of a SQLite script text, prepared one at a time: a statement is prepared only
// after the one before it has run, so it may use a table that one created. Whether a statement
// is the last is decided by reading the rest of the text by SQLite's lexical rules (only
// comments, white space and ";" left), never by preparing the next one early.
// The text is decoded once and walked forward, so a script of many statements costs time in
// proportion to its length.
#pragma once

#include "data/sqlite/SqliteHandle.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace data {

class SqliteScript {
 public:
  // Raises EDatabaseError when the text holds a zero byte: SQLite's parser would take it for
  // the end of the text and never read past it.
  SqliteScript(std::shared_ptr<SqliteDatabase> db, const QByteArray& sql);

  // The next statement, prepared and unstepped; nullptr when none is left.
  // Raises EDBEngineError when SQLite rejects it.
  std::unique_ptr<SqliteStatement> Next();
  // True when no statement is left after the ones Next has given.
  bool AtEnd() const;
  // The text from the next statement on (after a failed Next: from the refused statement on).
  QByteArray Rest() const { return sql_.mid(nextByte_); }

 private:
  std::shared_ptr<SqliteDatabase> db_;
  QByteArray sql_;
  QString text_;             // sql_ decoded, for the look-ahead
  qsizetype nextByte_ = 0;   // where the next statement starts in sql_
  qsizetype nextChar_ = 0;   // the same place in text_
};

}  // namespace data
