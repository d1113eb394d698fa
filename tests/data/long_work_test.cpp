// Long engine work on SQLite through the threaded runner: a statement that would run for
// minutes is cancelled (the window thread serving events meanwhile), a cancelled UPDATE leaves
// no row changed, a cancelled fetch-all keeps what it read, quick work shows no box, and the
// alias's statement time-out ends a statement with a message that says so.
#include "SqliteFixture.h"
#include "support/ScriptedWait.h"

#include "data/Exceptions.h"
#include "data/TQuery.h"

#include <optional>

namespace data {
namespace {

using testsupport::ScriptedWaitBox;
using testsupport::ThreadedRunnerScope;

// Counts to a billion: minutes of work for the engine, no rows until the end.
const char* const kBillion =
    "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000000) "
    "SELECT count(*) FROM c";
// Rows without end (well, 10^12 of them), produced quickly.
const char* const kEndlessRows =
    "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000000000) "
    "SELECT n, 'row ' || n FROM c";

class LongWorkTest : public testing::SqliteFixture {
 protected:
  void SetUp() override {
    testing::SqliteFixture::SetUp();
    alias_ = MakeDatabase("Work",
                          "CREATE TABLE t(id INTEGER PRIMARY KEY, x INTEGER);"
                          "INSERT INTO t VALUES (1, 0), (2, 0), (3, 0);");
  }

  QString Run(TQuery& query, const char* sql, bool open) {
    query.DatabaseName = alias_;
    query.SQL.Clear();
    query.SQL.Add(sql);
    try {
      open ? query.Open() : query.ExecSQL();
    } catch (const EDBEngineError& failure) {
      return failure.Message;
    }
    return QString();
  }

  QString ValueOf(const char* sql) {
    TQuery query;
    EXPECT_EQ(Run(query, sql, true), QString());
    return query.Active() ? query.Fields(0)->AsString() : QString();
  }

  QString alias_;
};

TEST_F(LongWorkTest, CancelEndsALongStatementWhileTheWindowThreadServesEvents) {
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "Open" : "ExecSQL");
    ScriptedWaitBox box(0);
    ThreadedRunnerScope runner(box);
    TQuery query;
    EXPECT_EQ(Run(query, kBillion, open), "interrupted");
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(box.shows, 1);
    EXPECT_EQ(box.hides, 1);
    EXPECT_TRUE(box.shownWhat.startsWith("Running WITH RECURSIVE c(n)")) << box.shownWhat.toStdString();
    EXPECT_GT(runner.ticks, 3);
    // The connection is not left interrupted: the next statement runs.
    EXPECT_EQ(ValueOf("SELECT count(*) FROM t"), "3");
  }
}

TEST_F(LongWorkTest, CancelledUpdateChangesNoRow) {
  ScriptedWaitBox box(0);
  ThreadedRunnerScope runner(box);
  TQuery query;
  // Rows 1 and 2 are updated at once; row 3's new value takes a billion steps.
  const char* update =
      "UPDATE t SET x = x + (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
      "WHERE n < CASE WHEN t.id = 3 THEN 1000000000 ELSE 10 END) SELECT count(*) FROM c)";
  EXPECT_EQ(Run(query, update, false), "interrupted");
  EXPECT_EQ(box.shows, 1);
  EXPECT_EQ(ValueOf("SELECT group_concat(x) FROM (SELECT x FROM t ORDER BY id)"), "0,0,0");
}

TEST_F(LongWorkTest, CancelledFetchAllKeepsTheRowsRead) {
  TQuery query;
  ASSERT_EQ(Run(query, kEndlessRows, true), QString());
  ScriptedWaitBox box(2);  // the box counted rows twice before Cancel
  ThreadedRunnerScope runner(box);
  try {
    query.Last();
    FAIL() << "fetching endless rows ended";
  } catch (const EDBEngineError& failure) {
    EXPECT_EQ(failure.Message, "interrupted");
  }
  EXPECT_EQ(box.shows, 1);
  EXPECT_EQ(box.shownWhat, "Reading all rows");
  EXPECT_GT(box.rowsShown, 50);
  ASSERT_TRUE(query.Active());
  EXPECT_TRUE(query.AllFetched());
  const std::int64_t kept = query.FetchedCount();
  EXPECT_GE(kept, box.rowsShown);
  // Every row read is there, in order, up to the last one.
  query.MoveTo(kept - 1);
  EXPECT_EQ(query.Fields(0)->AsString(), QString::number(kept));
  EXPECT_EQ(query.Fields(1)->AsString(), "row " + QString::number(kept));
  query.First();
  EXPECT_EQ(query.Fields(0)->AsString(), "1");
}

TEST_F(LongWorkTest, QuickWorkShowsNothing) {
  ScriptedWaitBox box(-1);
  ThreadedRunnerScope runner(box, std::chrono::milliseconds(500));
  TQuery query;
  ASSERT_EQ(Run(query, "SELECT id, x FROM t ORDER BY id", true), QString());
  query.Last();
  EXPECT_EQ(query.FetchedCount(), 3);
  EXPECT_EQ(Run(query, "UPDATE t SET x = 7 WHERE id = 2", false), QString());
  EXPECT_EQ(box.shows, 0);
  EXPECT_EQ(ValueOf("SELECT x FROM t WHERE id = 2"), "7");
}

TEST_F(LongWorkTest, StatementTimeoutEndsTheStatementAndSaysSo) {
  Alias limited{"Limited", "SQLITE", FilePath("Work.sqlite")};
  limited.StatementTimeout = 1;
  aliases_.append(limited);
  QFile file(FilePath("aliases.ini"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(AliasRegistry::Format(aliases_));
  file.close();
  // With and without the runner: the time-out is the engine's, not the wait box's.
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "inline");
    ScriptedWaitBox box(-1);
    std::optional<ThreadedRunnerScope> runner;
    if (threaded) runner.emplace(box);
    TQuery query;
    query.DatabaseName = "Limited";
    query.SQL.Add(kBillion);
    try {
      query.Open();
      FAIL() << "a billion steps within a second";
    } catch (const EDBEngineError& failure) {
      EXPECT_EQ(failure.Message, "The statement time-out of 1 second ended the statement");
    }
    // The limit is per statement: the next one has its own second.
    query.SQL.Clear();
    query.SQL.Add("SELECT count(*) FROM t");
    query.Open();
    EXPECT_EQ(query.Fields(0)->AsString(), "3");
  }
}

}  // namespace
}  // namespace data
