#include "userfiles/StatementHistory.h"

#include "data/Exceptions.h"
#include "data/FileName.h"
#include "userfiles/PasswordStatement.h"
#include "userfiles/UserDataFolder.h"

#include <sqlite3.h>
#include <algorithm>
#include <sys/stat.h>

namespace data {

namespace {

// Long enough for another copy's write to finish (each is one short insert), short enough
// that a database locked for good is reported rather than freezing the window.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS history("
    " id INTEGER PRIMARY KEY,"
    " box TEXT NOT NULL,"          // 'result' or 'update'
    " alias TEXT NOT NULL,"
    " run_at TEXT NOT NULL,"       // ISO 8601, UTC, milliseconds
    " elapsed_ms INTEGER,"
    " rows_changed INTEGER,"
    " error TEXT,"
    " statement TEXT NOT NULL,"    // its first kStoredBytes
    " statement_length INTEGER);"  // characters of the whole, when it was cut; else NULL
    "CREATE INDEX IF NOT EXISTS history_box ON history(box, id);";

// The beginning of `text` that fits in `bytes` of UTF-8, never half a character. Each UTF-16
// unit takes at least one byte, so no more than `bytes` units are converted: a statement of
// many megabytes costs what is stored.
QByteArray Utf8Beginning(const QString& text, qsizetype bytes) {
  qsizetype units = std::min(text.size(), bytes);
  if (units < text.size() && units > 0 && text[units - 1].isHighSurrogate()) --units;
  QByteArray utf8 = QStringView(text).first(units).toUtf8();
  if (utf8.size() <= bytes) return utf8;
  qsizetype end = bytes;
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  utf8.truncate(end);
  return utf8;
}

const char* BoxName(StatementBox box) { return box == StatementBox::Result ? "result" : "update"; }

StatementBox BoxFromName(QByteArrayView name) {
  return name == "update" ? StatementBox::Update : StatementBox::Result;
}

// One prepared statement, finalised with the object. Errors raise through `fail`.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Raise();
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int index, const QString& text) { Bind(index, text.toUtf8()); }
  void Bind(int index, const QByteArray& bytes) {
    sqlite3_bind_text(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
  }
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
    AddLengthColumn();
  } catch (const EDBEngineError&) {
    Fail();
  }
  return db_;
}

// A history made before statements were cut has no statement_length column; each of its
// entries was stored whole. Two copies may add it at once: the second finds it there.
void StatementHistory::AddLengthColumn() {
  sqlite3_stmt* probe = nullptr;
  const bool present = sqlite3_prepare_v2(db_, "SELECT statement_length FROM history", -1,
                                          &probe, nullptr) == SQLITE_OK;
  sqlite3_finalize(probe);
  if (present) return;
  if (sqlite3_exec(db_, "ALTER TABLE history ADD COLUMN statement_length INTEGER", nullptr,
                   nullptr, nullptr) == SQLITE_OK)
    return;
  const QString why = QString::fromUtf8(sqlite3_errmsg(db_));
  if (!why.startsWith(QStringLiteral("duplicate column name"))) throw EDBEngineError(why);
}

bool StatementHistory::Add(const HistoryEntry& entry) {
  if (SetsPassword(entry.Statement)) return false;
  Statement insert(Open(),
                   "INSERT INTO history(box, alias, run_at, elapsed_ms, rows_changed, error,"
                   " statement, statement_length) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  insert.Bind(1, QString::fromLatin1(BoxName(entry.Box)));
  insert.Bind(2, entry.Alias);
  insert.Bind(3, entry.RunAt.toUTC().toString(Qt::ISODateWithMs));
  insert.Bind(4, entry.ElapsedMs);
  insert.Bind(5, entry.RowsChanged);
  insert.Bind(6, entry.Error);
  const QByteArray stored = Utf8Beginning(entry.Statement, kStoredBytes);
  insert.Bind(7, stored);
  if (QString::fromUtf8(stored).size() < entry.Statement.size())
    insert.Bind(8, qint64{entry.Statement.size()});
  insert.Step();
  return true;
}

QList<HistoryEntry> StatementHistory::Recent(int limit) {
  Statement select(Open(),
                   "SELECT box, alias, run_at, elapsed_ms, rows_changed, error, statement,"
                   " statement_length FROM history ORDER BY id DESC LIMIT ?");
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
    entry.StatementLength = select.OptionalNumber(7);
    entries.append(entry);
  }
  return entries;
}

QList<StoredStatement> StatementHistory::Statements(StatementBox box, int limit) {
  Statement select(Open(),
                   "SELECT statement, statement_length FROM history WHERE box = ?"
                   " ORDER BY id DESC");
  select.Bind(1, QString::fromLatin1(BoxName(box)));
  QList<StoredStatement> statements;
  while (statements.size() < limit && select.Step()) {
    StoredStatement statement{select.Text(0), select.OptionalNumber(1)};
    if (statements.isEmpty() || statements.last() != statement)
      statements.append(std::move(statement));
  }
  return statements;
}

}  // namespace data
