#include "data/sqlite/SqliteHandle.h"

#include "data/Exceptions.h"
#include "data/FileName.h"

#include <chrono>
#include <sqlite3.h>

namespace data {
namespace {

constexpr int kBusyTimeoutMs = 3000;
// Virtual machine steps between two looks at Cancel and the clock: often enough to stop
// within a millisecond or so, rarely enough to cost nothing measurable.
constexpr int kProgressSteps = 1000;

std::int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

SqliteDatabase::SqliteDatabase(const QString& path, Opening opening) {
  // No SQLITE_OPEN_CREATE for a user's database: a wrong path must fail, never leave an empty
  // database behind.
  // A file name is only ever a file name: Debian's library reads "file:" names as URIs even
  // without SQLITE_OPEN_URI, and "" or ":memory:" would open a throwaway database, so the
  // engine only ever sees an absolute path (made by AbsoluteFileName: QFileInfo would keep
  // ":memory:" as it is, since Qt reads a leading colon as a resource).
  if (path.isEmpty()) throw EDBEngineError("unable to open database file");
  // (QFileInfo would keep ":memory:" as it is: Qt reads a leading colon as a resource.)
  // NOMUTEX: a connection is used by one thread at a time (the window thread, or the worker
  // while the window thread waits for it), so SQLite's per-call locking would be pure cost on
  // every column of every row.
  const QByteArray file = FileNameToBytes(AbsoluteFileName(path));
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;
  if (opening == Opening::ProgramFile) flags |= SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
  const int rc = sqlite3_open_v2(file.constData(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                                : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw EDBEngineError(message);
  }
  try {
    ApplySafeDefaults();
  } catch (...) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

void SqliteDatabase::Fail() const {
  if (timedOut_ && sqlite3_errcode(db_) == SQLITE_INTERRUPT) {
    throw EDBEngineError(QString("The statement time-out of %1 second%2 ended the statement")
                             .arg(timeoutSeconds_)
                             .arg(timeoutSeconds_ == 1 ? "" : "s"));
  }
  throw EDBEngineError(QString::fromUtf8(sqlite3_errmsg(db_)));
}

void SqliteDatabase::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
}

void SqliteDatabase::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_, milliseconds); }

int SqliteDatabase::Progress(void* database) {
  auto* self = static_cast<SqliteDatabase*>(database);
  if (self->stop_.load(std::memory_order_relaxed)) return 1;
  if (self->deadline_ != 0 && SteadyNanoseconds() >= self->deadline_) {
    self->timedOut_ = true;
    return 1;
  }
  return 0;
}

SqliteDatabase::Activity::Activity(SqliteDatabase& db, bool userStatement)
    : db_(db),
      hook_([&db] { db.stop_.store(true); }, QStringLiteral("interrupted")),
      outermost_(db.activityDepth_ == 0) {
  ++db_.activityDepth_;
  if (!outermost_) return;
  // A Cancel pressed before this call began has already refused it (the hook above).
  db_.stop_.store(LongWork::Current() != nullptr && LongWork::Current()->Cancelled());
  db_.timedOut_ = false;
  db_.deadline_ = userStatement && db_.timeoutSeconds_ > 0
                      ? SteadyNanoseconds() + std::int64_t(db_.timeoutSeconds_) * 1000000000
                      : 0;
}

SqliteDatabase::Activity::~Activity() {
  --db_.activityDepth_;
  if (outermost_) db_.deadline_ = 0;
}

void SqliteDatabase::ApplySafeDefaults() {
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_progress_handler(db_, kProgressSteps, &SqliteDatabase::Progress, this);
  // Reading the schema here turns "not a database" and a locked file into an error of the
  // connection instead of the first statement.
  const char* setup =
      "PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0; SELECT count(*) FROM sqlite_schema;";
  if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
}

SqliteStatement::SqliteStatement(std::shared_ptr<SqliteDatabase> db, const QByteArray& sql)
    : db_(std::move(db)) {
  Prepare(sql.constData(), static_cast<int>(sql.size()));
}

SqliteStatement::SqliteStatement(std::shared_ptr<SqliteDatabase> db, const char* sql)
    : db_(std::move(db)) {
  Prepare(sql, -1);
}

void SqliteStatement::Prepare(const char* sql, int bytes) {
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db_->Handle(), sql, bytes, &stmt_, &tail) != SQLITE_OK) db_->Fail();
  consumed_ = tail ? tail - sql : 0;
}

SqliteStatement::~SqliteStatement() { Finalize(); }

void SqliteStatement::Finalize() {
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}

void SqliteStatement::Bind(int index, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  if (sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    db_->Fail();
}

void SqliteStatement::BindUtf8(int index, QByteArrayView utf8) {
  if (sqlite3_bind_text(stmt_, index, utf8.data(), static_cast<int>(utf8.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    db_->Fail();
}

void SqliteStatement::BindInt64(int index, qint64 number) {
  if (sqlite3_bind_int64(stmt_, index, number) != SQLITE_OK) db_->Fail();
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_->Fail();
}

QString SqliteStatement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)) : QString();
}

int SqliteStatement::Int(int column) const { return sqlite3_column_int(stmt_, column); }

qint64 SqliteStatement::Int64(int column) const { return sqlite3_column_int64(stmt_, column); }

bool SqliteStatement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QByteArrayView SqliteStatement::Utf8(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return QByteArrayView(text, sqlite3_column_bytes(stmt_, column));
}

}  // namespace data
