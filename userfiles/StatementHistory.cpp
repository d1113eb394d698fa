#include "userfiles/StatementHistory.h"

#include "data/Exceptions.h"
#include "data/FileName.h"
#include "userfiles/HistoryTime.h"
#include "userfiles/PasswordStatement.h"
#include "userfiles/UserDataFolder.h"

#include "data/sqlite/SqliteHandle.h"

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

// Binds an optional value; none leaves the parameter NULL.
void BindOptional(SqliteStatement& statement, int index, const std::optional<QString>& text) {
  if (text) statement.Bind(index, *text);
}
void BindOptional(SqliteStatement& statement, int index, std::optional<qint64> number) {
  if (number) statement.BindInt64(index, *number);
}

std::optional<QString> OptionalText(const SqliteStatement& statement, int column) {
  if (statement.IsNull(column)) return std::nullopt;
  return statement.Text(column);
}
std::optional<qint64> OptionalNumber(const SqliteStatement& statement, int column) {
  if (statement.IsNull(column)) return std::nullopt;
  return statement.Int64(column);
}

}  // namespace

StatementHistory::StatementHistory(QString path) : path_(std::move(path)) {}

StatementHistory::~StatementHistory() = default;

QString StatementHistory::DefaultPath() {
  return UserDataFolder() + QStringLiteral("/history.sqlite");
}

std::shared_ptr<SqliteDatabase> StatementHistory::Open() {
  if (db_) return db_;
  // A failure leaves the history closed, so the next use tries again.
  auto db = std::make_shared<SqliteDatabase>(path_, SqliteDatabase::Opening::ProgramFile);
  // The statements are the user's own: readable by the user alone (the WAL files SQLite
  // makes beside it take the database file's mode).
  ::chmod(FileNameToBytes(path_).constData(), S_IRUSR | S_IWUSR);
  db->SetBusyTimeout(kBusyTimeoutMs);
  db->Exec("PRAGMA journal_mode=WAL");
  db->Exec(kSchema);
  AddLengthColumn(db);
  db_ = std::move(db);
  return db_;
}

// A history made before statements were cut has no statement_length column; each of its
// entries was stored whole. Two copies may add it at once: the second finds it there.
void StatementHistory::AddLengthColumn(const std::shared_ptr<SqliteDatabase>& db) {
  try {
    SqliteStatement probe(db, "SELECT statement_length FROM history");
    return;
  } catch (const EDBEngineError&) {
  }
  try {
    db->Exec("ALTER TABLE history ADD COLUMN statement_length INTEGER");
  } catch (const EDBEngineError& error) {
    if (!error.Message.startsWith(QStringLiteral("duplicate column name"))) throw;
  }
}

bool StatementHistory::Add(const HistoryEntry& entry) {
  if (SetsPassword(entry.Statement)) return false;
  SqliteStatement insert(Open(),
                   "INSERT INTO history(box, alias, run_at, elapsed_ms, rows_changed, error,"
                   " statement, statement_length) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  insert.Bind(1, QString::fromLatin1(BoxName(entry.Box)));
  insert.Bind(2, entry.Alias);
  insert.Bind(3, entry.RunAt.toUTC().toString(Qt::ISODateWithMs));
  BindOptional(insert, 4, entry.ElapsedMs);
  BindOptional(insert, 5, entry.RowsChanged);
  BindOptional(insert, 6, entry.Error);
  const QByteArray stored = Utf8Beginning(entry.Statement, kStoredBytes);
  insert.BindUtf8(7, stored);
  if (QString::fromUtf8(stored).size() < entry.Statement.size())
    insert.BindInt64(8, entry.Statement.size());
  insert.Step();
  return true;
}

QList<HistoryEntry> StatementHistory::Recent(int limit) {
  SqliteStatement select(Open(),
                   "SELECT box, alias, run_at, elapsed_ms, rows_changed, error, statement,"
                   " statement_length FROM history ORDER BY id DESC LIMIT ?");
  select.BindInt64(1, limit);
  QList<HistoryEntry> entries;
  while (select.Step()) {
    HistoryEntry entry;
    entry.Box = BoxFromName(select.Utf8(0));
    entry.Alias = select.Text(1);
    entry.RunAt = HistoryTimeFromText(select.Utf8(2));
    entry.ElapsedMs = OptionalNumber(select, 3);
    entry.RowsChanged = OptionalNumber(select, 4);
    entry.Error = OptionalText(select, 5);
    entry.Statement = select.Text(6);
    entry.StatementLength = OptionalNumber(select, 7);
    entries.append(entry);
  }
  return entries;
}

QList<StoredStatement> StatementHistory::Statements(StatementBox box, int limit) {
  SqliteStatement select(Open(),
                   "SELECT statement, statement_length FROM history WHERE box = ?"
                   " ORDER BY id DESC");
  select.Bind(1, QString::fromLatin1(BoxName(box)));
  QList<StoredStatement> statements;
  while (statements.size() < limit && select.Step()) {
    StoredStatement statement{select.Text(0), OptionalNumber(select, 1)};
    if (statements.isEmpty() || statements.last() != statement)
      statements.append(std::move(statement));
  }
  return statements;
}

}  // namespace data
