// Long work on PostgreSQL through the threaded runner: Cancel sends the protocol's cancel
// request (the statement ends with the server's own words, the window thread having served
// events meanwhile), a cancelled UPDATE is rolled back, a cancelled fetch-all keeps what it
// read, the alias's statement time-out ends a statement, a backend that stopped answering is
// given up on a second Cancel or by itself a few seconds after the first (saying that the
// user abandoned it), and a server that accepts and never answers is abandoned on Cancel or at
// the connect time-out.
#include "EngineFixture.h"
#include "PgTestServer.h"
#include "support/ScriptedWait.h"
#include "support/SilentServer.h"

#include "data/AliasRegistry.h"
#include "data/Exceptions.h"
#include "data/postgres/PostgresCredentials.h"
#include "data/Session.h"
#include "data/TQuery.h"
#include "data/TTable.h"

#include <QFile>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <csignal>
#include <unistd.h>

using namespace data;
using testsupport::ScriptedWaitBox;
using testsupport::ThreadedRunnerScope;

namespace {

const char* const kCancelled = "canceling statement due to user request";

class PostgresLongWorkTest : public pgtest::PostgresTest {
 protected:
  void SetUp() override {
    pgtest::PostgresTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    PostgresCredentials::ForgetAll();
    Alias alias = pgtest::FreshDatabase();
    alias.Name = "Work";
    Alias limited = alias;
    limited.Name = "Limited";
    limited.StatementTimeout = 1;
    WriteRegistry({alias, limited});
    Session::Default().SetLoginPrompt(pgtest::PasswordPrompt(pgtest::Server()));
    connection_->Execute("CREATE TABLE t(id int PRIMARY KEY, x int);"
                         "INSERT INTO t VALUES (1, 0), (2, 0), (3, 0)");
  }
  void TearDown() override {
    Session::Default().SetLoginPrompt(nullptr);
    Session::Default().SetRegistryPath(QString());
  }

  void WriteRegistry(const QList<Alias>& aliases) {
    const QString registry = dir_.filePath("aliases.ini");
    QFile file(registry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AliasRegistry::Format(aliases));
    file.close();
    Session::Default().SetRegistryPath(registry);
  }

  // The failure's message, or empty when the statement succeeded.
  static QString Run(TQuery& query, const QString& alias, const char* sql, bool open) {
    query.DatabaseName = alias;
    query.SQL.Clear();
    query.SQL.Add(sql);
    try {
      open ? query.Open() : query.ExecSQL();
    } catch (const EDBEngineError& failure) {
      return failure.Message;
    }
    return QString();
  }

  static QString ValueOf(const char* sql) {
    TQuery query;
    EXPECT_EQ(Run(query, "Work", sql, true), QString());
    return query.Active() ? query.Fields(0)->AsString() : QString();
  }

  QTemporaryDir dir_;
};

TEST_F(PostgresLongWorkTest, CancelEndsASleepingStatementWhileTheWindowThreadServesEvents) {
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "Open" : "ExecSQL");
    ScriptedWaitBox box(0);
    ThreadedRunnerScope runner(box);
    TQuery query;
    EXPECT_EQ(Run(query, "Work", "SELECT pg_sleep(60)", open), kCancelled);
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(box.shows, 1);
    EXPECT_EQ(box.hides, 1);
    EXPECT_GT(runner.ticks, 3);
    EXPECT_EQ(ValueOf("SELECT count(*) FROM t"), "3");
  }
}

// Refreshing a table's index definitions reads the catalogue like opening it does: while
// another session holds pg_index the wait box shows, and Cancel ends the read.
TEST_F(PostgresLongWorkTest, IndexRefreshWaitsInTheWaitBoxAndCancels) {
  TTable table;
  table.DatabaseName = "Work";
  table.TableName = "t";
  table.Open();
  table.IndexDefs.Update();  // the first refresh takes what opening read
  connection_->Execute("BEGIN; LOCK TABLE pg_catalog.pg_index IN ACCESS EXCLUSIVE MODE");
  ScriptedWaitBox box(0);
  {
    ThreadedRunnerScope runner(box);
    try {
      table.IndexDefs.Update();
      ADD_FAILURE() << "the refresh read the indexes through a lock";
    } catch (const EDBEngineError& failure) {
      EXPECT_EQ(failure.Message, kCancelled);
    }
    EXPECT_GT(runner.ticks, 3);
  }
  connection_->Execute("ROLLBACK");
  EXPECT_EQ(box.shows, 1);
  EXPECT_EQ(box.shownWhat, "Reading the indexes of t");
  table.IndexDefs.Update();
  EXPECT_EQ(table.IndexDefs.Count(), 1);
}

// The report's walk over every table opens a table whose slice is still on its way: it waits
// in the wait box, Cancel ends the read, and the walk can go on from where it was.
TEST_F(PostgresLongWorkTest, WalkWaitingForASliceWaitsInTheWaitBoxAndCancels) {
  connection_->Execute("BEGIN; LOCK TABLE pg_catalog.pg_depend IN ACCESS EXCLUSIVE MODE");
  TTable table;
  table.DatabaseName = "Work";
  table.TableName = "t";
  // The list of tables reads no pg_depend; the first slice, sent at once, waits for it.
  table.Prefetched = Session::Default().OpenDatabase("Work").StreamStructures({"t"});
  ScriptedWaitBox box(0);
  {
    ThreadedRunnerScope runner(box);
    try {
      table.Open();
      ADD_FAILURE() << "the table opened through a lock";
    } catch (const EDBEngineError& failure) {
      EXPECT_EQ(failure.Message, kCancelled);
    }
  }
  connection_->Execute("ROLLBACK");
  EXPECT_EQ(box.shows, 1);
  EXPECT_EQ(box.shownWhat, "Reading the structure of t");
  table.Open();
  EXPECT_EQ(table.FieldCount(), 2);
  table.Prefetched.reset();
  EXPECT_EQ(ValueOf("SELECT count(*) FROM t"), "3");
}

TEST_F(PostgresLongWorkTest, CancelledUpdateChangesNoRow) {
  ScriptedWaitBox box(0);
  ThreadedRunnerScope runner(box);
  TQuery query;
  const char* update =
      "UPDATE t SET x = x + CASE WHEN id = 3 THEN (SELECT 1 FROM pg_sleep(60)) ELSE 1 END";
  EXPECT_EQ(Run(query, "Work", update, false), kCancelled);
  EXPECT_EQ(ValueOf("SELECT string_agg(x::text, ',' ORDER BY id) FROM t"), "0,0,0");
}

TEST_F(PostgresLongWorkTest, CancelledFetchAllKeepsTheRowsRead) {
  TQuery query;
  ASSERT_EQ(Run(query, "Work",
                "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) "
                "SELECT n, 'row ' || n FROM c",
                true),
            QString());
  ScriptedWaitBox box(2);  // the box counted rows twice before Cancel
  ThreadedRunnerScope runner(box);
  try {
    query.Last();
    FAIL() << "fetching endless rows ended";
  } catch (const EDBEngineError& failure) {
    EXPECT_EQ(failure.Message, kCancelled);
  }
  EXPECT_EQ(box.shows, 1);
  EXPECT_GT(box.rowsShown, 50);
  ASSERT_TRUE(query.Active());
  EXPECT_TRUE(query.AllFetched());
  const std::int64_t kept = query.FetchedCount();
  EXPECT_GE(kept, box.rowsShown);
  query.MoveTo(kept - 1);
  EXPECT_EQ(query.Fields(0)->AsString(), QString::number(kept));
  EXPECT_EQ(query.Fields(1)->AsString(), "row " + QString::number(kept));
  // The link is usable again.
  EXPECT_EQ(ValueOf("SELECT count(*) FROM t"), "3");
}

TEST_F(PostgresLongWorkTest, StatementTimeoutEndsTheStatementAndSaysSo) {
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "Open" : "ExecSQL");
    TQuery query;
    EXPECT_EQ(Run(query, "Limited", "SELECT pg_sleep(5)", open),
              "canceling statement due to statement timeout");
    EXPECT_EQ(Run(query, "Limited", "SELECT 1", true), QString());
  }
  // The alias without a limit is not affected.
  EXPECT_EQ(ValueOf("SELECT pg_sleep(1.5)::text"), "");
}

TEST_F(PostgresLongWorkTest, CancelPressedAgainGivesUpOnABackendThatStoppedAnswering) {
  const pid_t backend = ValueOf("SELECT pg_backend_pid()").toInt();
  ASSERT_GT(backend, 0);
  ASSERT_EQ(::kill(backend, SIGSTOP), 0);
  ScriptedWaitBox box(0);
  box.cancelAgainAfter = 3;
  QString message;
  {
    ThreadedRunnerScope runner(box);
    TQuery query;
    message = Run(query, "Work", "SELECT count(*) FROM t", false);
  }
  ::kill(backend, SIGCONT);
  EXPECT_EQ(message, kAbandonedMessage);
  EXPECT_GE(box.refreshes, 3);
  // The program stays usable: the link connects again for the next statement.
  EXPECT_EQ(ValueOf("SELECT count(*) FROM t"), "3");
}

// Pressed once only, Cancel gives up on a backend that stopped answering by itself after a few
// seconds, with the same words; the next statement connects again.
TEST_F(PostgresLongWorkTest, CancelUnansweredAbandonsTheConnectionByItself) {
  const pid_t backend = ValueOf("SELECT pg_backend_pid()").toInt();
  ASSERT_GT(backend, 0);
  ASSERT_EQ(::kill(backend, SIGSTOP), 0);
  ScriptedWaitBox box(0);
  QString message;
  {
    ThreadedRunnerScope runner(box);
    TQuery query;
    message = Run(query, "Work", "SELECT count(*) FROM t", true);
  }
  ::kill(backend, SIGCONT);
  EXPECT_EQ(message, kAbandonedMessage);
  EXPECT_EQ(ValueOf("SELECT count(*) FROM t"), "3");
}

// The silent listener under an alias of its own.
Alias SilentAlias(const testsupport::SilentServer& server, const QString& name) {
  Alias alias;
  alias.Name = name;
  alias.Driver = "POSTGRESQL";
  alias.Host = "127.0.0.1";
  alias.Port = server.Port();
  alias.Database = "quiet";
  alias.User = "nobody";
  return alias;
}

// Closing or replacing a half-read result talks to the server (COMMIT of the cursor's own
// transaction, CLOSE of a cursor in the user's): it runs as long work, so a backend that has
// stopped answering shows the wait box, and Cancel pressed twice gives the link up, while the
// window thread serves events. (A watchdog wakes the backend after a while, so the test ends
// even when the close would hang.)
TEST_F(PostgresLongWorkTest, ClosingAHalfReadResultWaitsInTheWaitBoxAndCancels) {
  for (const bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "in the user's transaction, replaced" : "closed");
    TQuery query;
    if (inTransaction) {
      ASSERT_EQ(Run(query, "Work", "BEGIN", false), QString());
    }
    ASSERT_EQ(Run(query, "Work", "SELECT pg_backend_pid(), g FROM generate_series(1, 1000000) g",
                  true),
              QString());
    const pid_t backend = query.Fields(0)->AsString().toInt();
    ASSERT_GT(backend, 0);
    ASSERT_EQ(::kill(backend, SIGSTOP), 0);
    std::mutex lock;
    std::condition_variable closed;
    bool done = false;
    std::thread watchdog([&] {
      std::unique_lock<std::mutex> guard(lock);
      closed.wait_for(guard, std::chrono::seconds(10), [&] { return done; });
      ::kill(backend, SIGCONT);
    });
    ScriptedWaitBox box(0);
    box.cancelAgainAfter = 2;
    {
      ThreadedRunnerScope runner(box, std::chrono::milliseconds(100));
      if (inTransaction) {
        query.SQL.Clear();  // a new statement replaces the result
      } else {
        query.Close();
      }
      EXPECT_GT(runner.ticks, 3);
    }
    {
      std::lock_guard<std::mutex> guard(lock);
      done = true;
    }
    closed.notify_all();
    watchdog.join();
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(box.shows, 1);
    EXPECT_EQ(box.shownWhat, "Closing the result");
    EXPECT_EQ(box.hides, 1);
    // The program stays usable: the link connects again for the next statement.
    EXPECT_EQ(ValueOf("SELECT count(*) FROM t"), "3");
  }
}

TEST_F(PostgresLongWorkTest, SilentServerIsAbandonedOnCancelAndAtTheConnectTimeout) {
  testsupport::SilentServer silent;
  ASSERT_TRUE(silent.Listening());
  WriteRegistry({SilentAlias(silent, "Quiet")});
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "timed out");
    ScriptedWaitBox box(cancel ? 0 : -1);
    ThreadedRunnerScope runner(box);
    QStringList names;
    try {
      Session::Default().GetTableNames("Quiet", "*.*", true, false, names);
      FAIL() << "a silent server connected";
    } catch (const EDBEngineError& failure) {
      if (cancel) {
        EXPECT_EQ(failure.Message, "Connecting cancelled");
      } else {
        EXPECT_EQ(failure.Message, "timeout expired: the server did not answer within 10 seconds");
      }
    }
    EXPECT_EQ(box.shows, 1);
    EXPECT_EQ(box.shownWhat, "Connecting to Quiet");
    EXPECT_GT(runner.ticks, 3);
  }
  EXPECT_EQ(silent.Accepted(), 2);
}

}  // namespace
