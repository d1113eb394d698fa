// The statement history database: entries come back as stored, each box's statements step
// back newest first, a password statement is never stored, and two programs writing at once
// lose nothing.
#include "data/Exceptions.h"
#include "userfiles/StatementHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using data::HistoryEntry;
using data::StatementBox;
using data::StatementHistory;

HistoryEntry Entry(StatementBox box, const QString& statement) {
  HistoryEntry entry;
  entry.Box = box;
  entry.Alias = "Sample";
  entry.RunAt = QDateTime::currentDateTimeUtc();
  entry.ElapsedMs = 3;
  entry.Statement = statement;
  return entry;
}

QStringList Texts(const QList<data::StoredStatement>& statements) {
  QStringList texts;
  for (const data::StoredStatement& statement : statements) texts << statement.Text;
  return texts;
}

class StatementHistoryTest : public ::testing::Test {
 protected:
  QString Path() const { return dir.filePath("history.sqlite"); }
  QTemporaryDir dir;
};

TEST_F(StatementHistoryTest, EntriesComeBackAsStored) {
  HistoryEntry update = Entry(StatementBox::Update, "UPDATE t SET a = 'it''s'\r\nWHERE b = 1");
  update.Alias = QString(70, QChar(u'ä')) + "\"quoted\"";  // beyond 63 bytes, quotes
  update.RunAt = QDateTime(QDate(2026, 12, 17), QTime(7, 40, 14, 123), Qt::UTC);
  update.ElapsedMs = -5;  // the tick counter wrapped: shown as the label shows it
  update.RowsChanged = 4000000000;
  HistoryEntry failed = Entry(StatementBox::Result, QString("SELECT '") + QChar(0) + "x' ∑");
  failed.ElapsedMs.reset();
  failed.Error = "no such table: nowhere";

  StatementHistory history(Path());
  ASSERT_TRUE(history.Add(update));
  ASSERT_TRUE(history.Add(failed));
  const QList<HistoryEntry> entries = history.Recent(10);
  ASSERT_EQ(entries.size(), 2);
  const HistoryEntry& newest = entries[0];
  EXPECT_EQ(newest.Box, StatementBox::Result);
  EXPECT_EQ(newest.Statement, failed.Statement);
  EXPECT_FALSE(newest.ElapsedMs.has_value());
  EXPECT_FALSE(newest.RowsChanged.has_value());
  EXPECT_EQ(newest.Error, failed.Error);
  const HistoryEntry& oldest = entries[1];
  EXPECT_EQ(oldest.Box, StatementBox::Update);
  EXPECT_EQ(oldest.Alias, update.Alias);
  EXPECT_EQ(oldest.RunAt, update.RunAt);
  EXPECT_EQ(oldest.ElapsedMs, -5);
  EXPECT_EQ(oldest.RowsChanged, 4000000000);
  EXPECT_FALSE(oldest.Error.has_value());
  EXPECT_EQ(oldest.Statement, update.Statement);
  EXPECT_EQ(history.Recent(1).size(), 1);
}

TEST_F(StatementHistoryTest, EachBoxStepsBackThroughItsOwnStatements) {
  StatementHistory history(Path());
  for (const char* sql : {"SELECT 1", "SELECT 2", "SELECT 2", "SELECT 1"})
    history.Add(Entry(StatementBox::Result, sql));
  history.Add(Entry(StatementBox::Update, "DELETE FROM t"));
  // A statement run again right after itself is one step; run again later, it is another.
  EXPECT_EQ(Texts(history.Statements(StatementBox::Result, 10)),
            QStringList({"SELECT 1", "SELECT 2", "SELECT 1"}));
  EXPECT_EQ(Texts(history.Statements(StatementBox::Result, 2)),
            QStringList({"SELECT 1", "SELECT 2"}));
  EXPECT_EQ(Texts(history.Statements(StatementBox::Update, 10)), QStringList({"DELETE FROM t"}));
}

TEST_F(StatementHistoryTest, PasswordStatementsAreNotStored) {
  StatementHistory history(Path());
  EXPECT_FALSE(history.Add(Entry(StatementBox::Update, "ALTER ROLE alice PASSWORD 'secret'")));
  EXPECT_FALSE(history.Add(Entry(
      StatementBox::Update,
      "DO $$ BEGIN\n  EXECUTE 'alter role x password ''secret''';\nEND $$")));
  EXPECT_FALSE(history.Add(Entry(StatementBox::Result, "\\password")));
  EXPECT_TRUE(history.Add(Entry(StatementBox::Update, "SELECT password FROM users")));
  ASSERT_EQ(history.Recent(10).size(), 1);
  // Nor is it anywhere in the database's files.
  for (const QString& name : {Path(), Path() + "-wal"}) {
    QFile file(name);
    if (file.open(QIODevice::ReadOnly)) {
      EXPECT_FALSE(file.readAll().contains("secret")) << name.toStdString();
    }
  }
}

// A huge statement is stored up to its first 64 KiB, cut between characters, with its whole
// length noted; what fits is stored whole and noted as such.
TEST_F(StatementHistoryTest, HugeStatementsAreStoredCutWithTheirLength) {
  struct Case {
    const char* title;
    QString statement;
    qsizetype storedChars;  // characters of it stored
  };
  const qsizetype limit = StatementHistory::kStoredBytes;
  const QString select = "SELECT '";
  const Case cases[] = {
      {"ASCII, just fits", select + QString(limit - select.size(), 'x'), limit},
      {"ASCII, one over", select + QString(limit - select.size() + 1, 'x'), limit},
      {"6 MB", select + QString(6 * 1000 * 1000, QChar(u'x')), limit},
      // "ä" takes two bytes: the cut never splits one.
      {"two-byte characters", select + QString(limit, QChar(u'ä')),
       select.size() + (limit - select.size()) / 2},
      // A character beyond the basic plane is two UTF-16 units and four bytes.
      {"four-byte characters", select + QString::fromUcs4(U"\U0001F600").repeated(limit / 4),
       select.size() + (limit - select.size()) / 4 * 2},
  };
  StatementHistory history(Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_TRUE(history.Add(Entry(StatementBox::Result, c.statement)));
    const HistoryEntry stored = history.Recent(1).value(0);
    EXPECT_EQ(stored.Statement, c.statement.first(c.storedChars));
    EXPECT_LE(stored.Statement.toUtf8().size(), limit);
    EXPECT_EQ(stored.Cut(), c.storedChars < c.statement.size());
    if (stored.Cut()) {
      EXPECT_EQ(*stored.StatementLength, c.statement.size());
    }
    const data::StoredStatement step = history.Statements(StatementBox::Result, 1).value(0);
    EXPECT_EQ(step.Text, stored.Statement);
    EXPECT_EQ(step.Length, stored.StatementLength);
  }
  EXPECT_LT(QFileInfo(Path()).size() + QFileInfo(Path() + "-wal").size(), 2 * 1024 * 1024);
}

// A history written before statements were cut gains the length column on first use, and
// its entries read as whole.
TEST_F(StatementHistoryTest, AnEarlierHistoryIsTakenOver) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(Path()).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE history(id INTEGER PRIMARY KEY, box TEXT NOT NULL,"
                           " alias TEXT NOT NULL, run_at TEXT NOT NULL, elapsed_ms INTEGER,"
                           " rows_changed INTEGER, error TEXT, statement TEXT NOT NULL);"
                           "INSERT INTO history(box, alias, run_at, statement)"
                           " VALUES ('result', 'a', '2026-01-01T00:00:00.000Z', 'SELECT old');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  StatementHistory history(Path());
  ASSERT_TRUE(history.Add(Entry(StatementBox::Result, QString(100000, 'y'))));
  const QList<HistoryEntry> entries = history.Recent(10);
  ASSERT_EQ(entries.size(), 2);
  EXPECT_TRUE(entries[0].Cut());
  EXPECT_EQ(entries[1].Statement, "SELECT old");
  EXPECT_FALSE(entries[1].Cut());
}

TEST_F(StatementHistoryTest, AFolderThatCannotHoldItIsReported) {
  StatementHistory history(dir.filePath("missing/history.sqlite"));
  EXPECT_THROW(history.Add(Entry(StatementBox::Result, "SELECT 1")), data::EDBEngineError);
  EXPECT_THROW(history.Recent(1), data::EDBEngineError);
}

// The statements are the user's own: the file is readable by the user alone, and a link
// planted where the history belongs is refused rather than followed to another file.
TEST_F(StatementHistoryTest, TheFileIsTheUsersAloneAndNeverReachedThroughALink) {
  {
    StatementHistory history(Path());
    ASSERT_TRUE(history.Add(Entry(StatementBox::Result, "SELECT 1")));
  }
  EXPECT_EQ(QFileInfo(Path()).permissions() & ~(QFile::ReadUser | QFile::WriteUser |
                                                QFile::ReadOwner | QFile::WriteOwner),
            QFile::Permissions())
      << "the history is readable by others";

  const QString elsewhere = dir.filePath("elsewhere.sqlite");
  const QString linked = dir.filePath("linked.sqlite");
  ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                      QFile::encodeName(linked).constData()),
            0);
  StatementHistory throughLink(linked);
  EXPECT_THROW(throughLink.Add(Entry(StatementBox::Result, "SELECT 2")), data::EDBEngineError);
  EXPECT_FALSE(QFileInfo::exists(elsewhere)) << "the link was followed";
}

// A history that could not be opened is tried again on its next use.
TEST_F(StatementHistoryTest, AFailedOpenIsTriedAgain) {
  const QString folder = dir.filePath("later");
  StatementHistory history(folder + "/history.sqlite");
  EXPECT_THROW(history.Add(Entry(StatementBox::Result, "SELECT 1")), data::EDBEngineError);
  ASSERT_TRUE(QDir().mkdir(folder));
  EXPECT_TRUE(history.Add(Entry(StatementBox::Result, "SELECT 2")));
  EXPECT_EQ(Texts(history.Statements(StatementBox::Result, 5)), QStringList{"SELECT 2"});
}

// Two running copies of the program, each with its own connection, add entries at the same
// time from the first write on (the database does not exist yet): none is lost.
TEST_F(StatementHistoryTest, TwoProgramsWritingAtOnceLoseNothing) {
  constexpr int kEach = 300;
  auto writeMany = [this](const QString& who) {
    StatementHistory history(Path());
    for (int i = 0; i < kEach; ++i)
      history.Add(Entry(StatementBox::Update, QString("%1 %2").arg(who).arg(i)));
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int status = 0;
    try {
      writeMany("child");
    } catch (...) {
      status = 1;
    }
    _exit(status);
  }
  writeMany("parent");
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  StatementHistory history(Path());
  const QStringList all = Texts(history.Statements(StatementBox::Update, 10 * kEach));
  EXPECT_EQ(all.size(), 2 * kEach);
  EXPECT_EQ(all.filter(QRegularExpression("^child ")).size(), kEach);
  EXPECT_EQ(all.filter(QRegularExpression("^parent ")).size(), kEach);
}

}  // namespace
