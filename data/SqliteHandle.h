// Owning wrappers of SQLite's handles. A cursor keeps the database handle alive through a
// shared pointer, so closing the session while a result is open never frees it under the
// cursor; sqlite3_close_v2 defers the real close to the last statement's finalisation.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace data {

class SqliteDatabase {
 public:
  // Opens an existing database file for reading and writing with the safe defaults.
  // Raises EDBEngineError with the engine's message.
  explicit SqliteDatabase(const QString& path);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  sqlite3* Handle() const { return db_; }
  // Raises EDBEngineError with the engine's current message.
  [[noreturn]] void Fail() const;

 private:
  void ApplySafeDefaults();
  sqlite3* db_ = nullptr;
};

class SqliteStatement {
 public:
  // Prepares the first statement of `sql`.
  SqliteStatement(std::shared_ptr<SqliteDatabase> db, const QByteArray& sql);
  // The same for text that runs to its terminating zero byte. SQLite copies a text it is given
  // by length without that terminator, so a script walked statement by statement passes this.
  SqliteStatement(std::shared_ptr<SqliteDatabase> db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  sqlite3_stmt* Handle() const { return stmt_; }
  bool Empty() const { return stmt_ == nullptr; }  // the text held no statement
  // Bytes of the text this statement took, up to and including its ";" (all of them when the
  // text held nothing else); the next statement starts there.
  qsizetype Consumed() const { return consumed_; }
  void Bind(int index, const QString& text);
  // Steps once: true for a row, false when done. Raises EDBEngineError.
  bool Step();
  QString Text(int column) const;
  int Int(int column) const;
  void Finalize();

 private:
  void Prepare(const char* sql, int bytes);

  std::shared_ptr<SqliteDatabase> db_;
  sqlite3_stmt* stmt_ = nullptr;
  qsizetype consumed_ = 0;
};

}  // namespace data
