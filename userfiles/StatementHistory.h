// The statement history: every statement run from either statement box, with its alias, the
// time, the elapsed milliseconds and its outcome, in a SQLite database in the user's data
// folder. Several running copies of the program write to it at once: the database is in WAL
// mode with a busy timeout, so a writer waits for another instead of losing its entry.
// A statement that sets a password is never stored (userfiles/PasswordStatement.h). A statement
// is stored up to its first 64 KiB (UTF-8) with its whole length noted, so one huge run
// cannot swell the file nor freeze whatever reads the history back.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace data {

class SqliteDatabase;

enum class StatementBox { Result, Update };

struct HistoryEntry {
  StatementBox Box = StatementBox::Result;
  QString Alias;
  QDateTime RunAt;                   // when the run started (UTC, milliseconds)
  std::optional<qint64> ElapsedMs;   // none when the run failed before the engine was called
  std::optional<qint64> RowsChanged; // an update run that succeeded
  std::optional<QString> Error;      // the failure's message; none on success
  QString Statement;                 // the text that was run, or its stored beginning
  std::optional<qint64> StatementLength;  // the whole text's length in characters, when
                                          // only its beginning was stored

  bool Cut() const { return StatementLength.has_value(); }
};

// A statement as stored for stepping back through a box's statements.
struct StoredStatement {
  QString Text;
  std::optional<qint64> Length;  // as HistoryEntry::StatementLength

  bool operator==(const StoredStatement&) const = default;
};

class StatementHistory {
 public:
  // The database file; it is created on first use.
  explicit StatementHistory(QString path);
  ~StatementHistory();
  StatementHistory(const StatementHistory&) = delete;
  StatementHistory& operator=(const StatementHistory&) = delete;

  // "history.sqlite" in the user's data folder.
  static QString DefaultPath();

  // How much of a statement is stored, in UTF-8 bytes.
  static constexpr qsizetype kStoredBytes = 64 * 1024;

  // Stores the entry unless its statement sets a password; returns whether it was stored.
  // A statement beyond kStoredBytes is stored cut, at a character's boundary.
  // Raises EDBEngineError with the engine's message.
  bool Add(const HistoryEntry& entry);
  // The newest entries first, at most `limit`.
  QList<HistoryEntry> Recent(int limit);
  // The statements run from `box`, newest first, at most `limit`; a statement run several
  // times in a row is listed once, as a shell lists a repeated command.
  QList<StoredStatement> Statements(StatementBox box, int limit);

 private:
  std::shared_ptr<SqliteDatabase> Open();
  static void AddLengthColumn(const std::shared_ptr<SqliteDatabase>& db);

  QString path_;
  std::shared_ptr<SqliteDatabase> db_;  // opened on first use
};

}  // namespace data
