// Owning wrappers of SQLite's handles. A cursor keeps the database handle alive through a
// shared pointer, so closing the session while a result is open never frees it under the
// cursor; sqlite3_close_v2 defers the real close to the last statement's finalisation.
#pragma once

#include "data/LongWork.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace data {

class SqliteDatabase {
 public:
  enum class Opening {
    UserDatabase,  // an alias's file: it must exist already
    ProgramFile,   // a file the program keeps itself: made when missing, never reached
                   // through a symbolic link
  };

  // Opens the database file for reading and writing with the safe defaults.
  // Raises EDBEngineError with the engine's message.
  explicit SqliteDatabase(const QString& path, Opening opening = Opening::UserDatabase);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  sqlite3* Handle() const { return db_; }
  // Raises EDBEngineError with the engine's current message, or the time-out's own when the
  // statement time-out ended the statement.
  [[noreturn]] void Fail() const;

  // Runs every statement of `sql`, rows unread. Raises EDBEngineError.
  void Exec(const char* sql);
  // How long a statement waits for another connection's lock before it fails.
  void SetBusyTimeout(int milliseconds);

  // Seconds a statement of the user may run (0: no limit).
  void SetStatementTimeout(int seconds) { timeoutSeconds_ = seconds; }

  // Held across one call into the engine: Cancel of the current long work stops it, and for a
  // user's statement (not a catalogue read) the statement time-out runs from here.
  class Activity {
   public:
    Activity(SqliteDatabase& db, bool userStatement);
    ~Activity();
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

   private:
    SqliteDatabase& db_;
    InterruptHook hook_;
    bool outermost_;
  };

 private:
  void ApplySafeDefaults();
  static int Progress(void* database);

  sqlite3* db_ = nullptr;
  // Why the progress handler stops the statement in hand. sqlite3_interrupt is not used: it
  // stays in effect until every statement of the connection has ended, and a half-read result
  // counts as running, so it would fail that result's next rows and every read after it.
  std::atomic<bool> stop_{false};  // set by Cancel from the window thread
  int timeoutSeconds_ = 0;
  std::int64_t deadline_ = 0;      // steady clock, ns; 0 while no user statement runs
  bool timedOut_ = false;
  int activityDepth_ = 0;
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
  void BindUtf8(int index, QByteArrayView utf8);
  void BindInt64(int index, qint64 number);
  // Steps once: true for a row, false when done. Raises EDBEngineError.
  bool Step();
  QString Text(int column) const;
  int Int(int column) const;
  qint64 Int64(int column) const;
  bool IsNull(int column) const;
  // The column's text as stored, valid until the next Step.
  QByteArrayView Utf8(int column) const;
  void Finalize();
  const SqliteDatabase& Database() const { return *db_; }
  SqliteDatabase& Database() { return *db_; }

 private:
  void Prepare(const char* sql, int bytes);

  std::shared_ptr<SqliteDatabase> db_;
  sqlite3_stmt* stmt_ = nullptr;
  qsizetype consumed_ = 0;
};

}  // namespace data
