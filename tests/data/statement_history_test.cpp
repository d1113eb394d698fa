// The statement history database: entries come back as stored, each box's statements step
// back newest first, a password statement is never stored, and two programs writing at once
// lose nothing.
#include "data/Exceptions.h"
#include "data/StatementHistory.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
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
  EXPECT_EQ(history.Statements(StatementBox::Result, 10),
            QStringList({"SELECT 1", "SELECT 2", "SELECT 1"}));
  EXPECT_EQ(history.Statements(StatementBox::Result, 2), QStringList({"SELECT 1", "SELECT 2"}));
  EXPECT_EQ(history.Statements(StatementBox::Update, 10), QStringList({"DELETE FROM t"}));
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

TEST_F(StatementHistoryTest, AFolderThatCannotHoldItIsReported) {
  StatementHistory history(dir.filePath("missing/history.sqlite"));
  EXPECT_THROW(history.Add(Entry(StatementBox::Result, "SELECT 1")), data::EDBEngineError);
  EXPECT_THROW(history.Recent(1), data::EDBEngineError);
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
  const QStringList all = history.Statements(StatementBox::Update, 10 * kEach);
  EXPECT_EQ(all.size(), 2 * kEach);
  EXPECT_EQ(all.filter(QRegularExpression("^child ")).size(), kEach);
  EXPECT_EQ(all.filter(QRegularExpression("^parent ")).size(), kEach);
}

}  // namespace
