/*
 * Keeps a log of run statements in a SQLite file, opened on the first call to Add, Recent or
 * Statements through Open, which creates the file, turns on WAL and makes the schema. Add writes
 * one row unless SetsPassword flags the statement. Recent reads rows of both boxes, newest first.
 * Statements reads one box's texts, newest first, with repeats in a row dropped. The local
 * Statement class wraps one prepared statement and turns every engine error into EDBEngineError.
 * Fail closes the handle, so the next call opens the file again.
 */
#include "data/StatementHistory.h"

#include "data/Exceptions.h"
#include "data/FileName.h"
#include "data/PasswordStatement.h"
#include "data/UserDataFolder.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace data {

namespace {

// Long enough for another copy's write to finish (each is one short insert), short enough
// that a database locked for good is reported rather than freezing the window.
constexpr int kBusyTimeoutMs = 5000;

// The index on (box, id) serves the WHERE box = ? ORDER BY id DESC query in Statements.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS history("
    " id INTEGER PRIMARY KEY,"
    " box TEXT NOT NULL,"          // 'result' or 'update'
    " alias TEXT NOT NULL,"
    " run_at TEXT NOT NULL,"       // ISO 8601, UTC, milliseconds
    " elapsed_ms INTEGER,"
    " rows_changed INTEGER,"
    " error TEXT,"
    " statement TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS history_box ON history(box, id);";

const char* BoxName(StatementBox box) { return box == StatementBox::Result ? "result" : "update"; }

// Any stored name but "update" reads as Result.
StatementBox BoxFromName(QByteArrayView name) {
  return name == "update" ? StatementBox::Update : StatementBox::Result;
}

// One prepared statement, finalised with the object. Errors raise through `fail`.
class Statement {
 public:
  // A length of -1 makes SQLite read the text up to its zero byte; only the first statement in it
  // is prepared.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Raise();
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must, since `bytes` is gone when this
  // call returns.
  void Bind(int index, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
  }
  // An empty optional binds nothing, and an unbound parameter reads as NULL; each Statement is
  // new, so no earlier value is left in place.
  void Bind(int index, const std::optional<QString>& text) {
    if (text) Bind(index, *text);
  }
  void Bind(int index, std::optional<qint64> number) {
    if (number) sqlite3_bind_int64(stmt_, index, *number);
  }
  void Bind(int index, qint64 number) { sqlite3_bind_int64(stmt_, index, number); }

  // True for a row, false when done.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Raise();
    return false;
  }

  bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  // sqlite3_column_text comes before sqlite3_column_bytes, so the byte count is that of the text
  // form; a NULL column gives a null pointer and a length of 0.
  QByteArrayView Bytes(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QByteArrayView(text, sqlite3_column_bytes(stmt_, column));
  }
  QString Text(int column) const { return QString::fromUtf8(Bytes(column)); }
  std::optional<QString> OptionalText(int column) const {
    if (IsNull(column)) return std::nullopt;
    return Text(column);
  }
  std::optional<qint64> OptionalNumber(int column) const {
    if (IsNull(column)) return std::nullopt;
    return sqlite3_column_int64(stmt_, column);
  }

 private:
  [[noreturn]] void Raise() { throw EDBEngineError(QString::fromUtf8(sqlite3_errmsg(db_))); }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw EDBEngineError(QString::fromUtf8(sqlite3_errmsg(db)));
}

}  // namespace

StatementHistory::StatementHistory(QString path) : path_(std::move(path)) {}

StatementHistory::~StatementHistory() { sqlite3_close_v2(db_); }

QString StatementHistory::DefaultPath() {
  return UserDataFolder() + QStringLiteral("/history.sqlite");
}

// The message is read before the handle is closed. A null db_ means open gave no handle, and
// close_v2 accepts null. Setting db_ to null makes the next Open start over.
void StatementHistory::Fail() {
  const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                              : QStringLiteral("Cannot open file %1").arg(path_);
  sqlite3_close_v2(db_);
  db_ = nullptr;
  throw EDBEngineError(message);
}

sqlite3* StatementHistory::Open() {
  if (db_) return db_;
  const QByteArray file = FileNameToBytes(path_);
  // SQLITE_OPEN_NOFOLLOW makes the open fail when the path is a symbolic link.
  if (sqlite3_open_v2(file.constData(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                      nullptr) != SQLITE_OK) {
    Fail();
  }
  // The statements are the user's own: readable by the user alone (the WAL files SQLite
  // makes beside it take the database file's mode).
  ::chmod(file.constData(), S_IRUSR | S_IWUSR);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  try {
    Exec(db_, "PRAGMA journal_mode=WAL");
    Exec(db_, kSchema);
  } catch (const EDBEngineError&) {
    Fail();
  }
  return db_;
}

bool StatementHistory::Add(const HistoryEntry& entry) {
  // A statement that sets a password is never stored, and the file is not even opened.
  if (SetsPassword(entry.Statement)) return false;
  Statement insert(Open(),
                   "INSERT INTO history(box, alias, run_at, elapsed_ms, rows_changed, error,"
                   " statement) VALUES (?, ?, ?, ?, ?, ?, ?)");
  insert.Bind(1, QString::fromLatin1(BoxName(entry.Box)));
  insert.Bind(2, entry.Alias);
  // Stored in UTC with milliseconds, the form Recent parses back with Qt::ISODateWithMs.
  insert.Bind(3, entry.RunAt.toUTC().toString(Qt::ISODateWithMs));
  insert.Bind(4, entry.ElapsedMs);
  insert.Bind(5, entry.RowsChanged);
  insert.Bind(6, entry.Error);
  insert.Bind(7, entry.Statement);
  insert.Step();
  return true;
}

QList<HistoryEntry> StatementHistory::Recent(int limit) {
  Statement select(Open(),
                   "SELECT box, alias, run_at, elapsed_ms, rows_changed, error, statement"
                   " FROM history ORDER BY id DESC LIMIT ?");
  // SQLite takes a negative LIMIT as no limit, so limit = -1 returns every row.
  select.Bind(1, qint64{limit});
  QList<HistoryEntry> entries;
  while (select.Step()) {
    HistoryEntry entry;
    entry.Box = BoxFromName(select.Bytes(0));
    entry.Alias = select.Text(1);
    entry.RunAt = QDateTime::fromString(select.Text(2), Qt::ISODateWithMs);
    entry.ElapsedMs = select.OptionalNumber(3);
    entry.RowsChanged = select.OptionalNumber(4);
    entry.Error = select.OptionalText(5);
    entry.Statement = select.Text(6);
    entries.append(entry);
  }
  return entries;
}

QStringList StatementHistory::Statements(StatementBox box, int limit) {
  Statement select(Open(), "SELECT statement FROM history WHERE box = ? ORDER BY id DESC");
  select.Bind(1, QString::fromLatin1(BoxName(box)));
  QStringList statements;
  // The limit counts kept texts, not rows read, and is checked before Step, so no extra row is
  // fetched. Rows "a", "a", "b", "a", newest first, give "a", "b", "a". A limit of 0 or less gives
  // an empty list.
  while (statements.size() < limit && select.Step()) {
    QString statement = select.Text(0);
    if (statements.isEmpty() || statements.last() != statement)
      statements.append(std::move(statement));
  }
  return statements;
}

}  // namespace data
