// Long work on both engines through the threaded runner: Cancel ends a long statement with the
// engine's own words (the window thread having served events meanwhile), a cancelled UPDATE
// leaves no row changed, a cancelled fetch-all keeps what it read, and the alias's statement
// time-out ends a statement with the engine's message, with the runner or without it. SQLite
// alone: quick work shows no box. PostgreSQL alone (Cancel there is the protocol's cancel
// request and the engine is a server that may stop answering): index and structure reads wait
// in the box and cancel, a backend that stopped answering is given up on a second Cancel or by
// itself a few seconds after the first (saying that the user abandoned it), closing a
// half-read result runs as long work, and a server that accepts and never answers is
// abandoned on Cancel or at the connect time-out.
#include "EngineFixture.h"
#include "MariadbTestServer.h"
#include "PgTestServer.h"
#include "support/ScriptedWait.h"
#include "support/SilentServer.h"

#include "data/AliasRegistry.h"
#include "data/Exceptions.h"
#include "data/LoginCredentials.h"
#include "data/Session.h"
#include "data/TQuery.h"
#include "data/TTable.h"

#include <QFile>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <csignal>
#include <unistd.h>

using namespace data;
using pgtest::Engine;
using testsupport::ScriptedWaitBox;
using testsupport::ThreadedRunnerScope;

namespace {

const char* const kCancelled = "canceling statement due to user request";

// What each engine is given to work on, and its words for how the work ended.
struct EngineWork {
  const char* longStatement;   // minutes of work, no rows until the end
  const char* longShownAs;     // the start of the wait box's text for it
  const char* cancelled;       // a statement ended by Cancel
  const char* slowUpdate;      // rows 1 and 2 updated at once, row 3's new value takes minutes
  const char* xInIdOrder;      // t.x of every row, comma-separated in id order
  const char* endlessRows;     // rows without end, produced quickly
  const char* timedOut;        // a statement ended by the alias's time-out
};

const EngineWork kSqliteWork = {
    "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000000) "
    "SELECT count(*) FROM c",
    "Running WITH RECURSIVE c(n)",
    "interrupted",
    "UPDATE t SET x = x + (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
    "WHERE n < CASE WHEN t.id = 3 THEN 1000000000 ELSE 10 END) SELECT count(*) FROM c)",
    "SELECT group_concat(x) FROM (SELECT x FROM t ORDER BY id)",
    "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000000000) "
    "SELECT n, 'row ' || n FROM c",
    "The statement time-out of 1 second ended the statement",
};

const EngineWork kPostgresWork = {
    "SELECT pg_sleep(60)",
    "Running SELECT pg_sleep(60)",
    kCancelled,
    "UPDATE t SET x = x + CASE WHEN id = 3 THEN (SELECT 1 FROM pg_sleep(60)) ELSE 1 END",
    "SELECT string_agg(x::text, ',' ORDER BY id) FROM t",
    "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT n, 'row ' || n FROM c",
    "canceling statement due to statement timeout",
};

// MariaDB's sequence tables make rows without end; a join of two makes long work.
const EngineWork kMariadbWork = {
    "SELECT max(a.seq * b.seq) FROM seq_1_to_100000 a, seq_1_to_100000 b",
    "Running SELECT max(a.seq * b.seq)",
    "Query execution was interrupted",
    "UPDATE t SET x = x + CASE WHEN id = 3 THEN"
    " (SELECT max(a.seq * b.seq) FROM seq_1_to_100000 a, seq_1_to_100000 b) ELSE 1 END",
    "SELECT group_concat(x ORDER BY id) FROM t",
    "SELECT seq, concat('row ', seq) FROM seq_1_to_1000000000000",
    "Query execution was interrupted (max_statement_time exceeded)",
};

// The aliases "Work" and "Limited" (a statement time-out of one second) on the engine's
// database, holding t(id, x) with three rows whose x is 0.
class LongWorkTest : public pgtest::EngineTest {
 protected:
  void SetUp() override {
    pgtest::EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    LoginCredentials::ForgetAll();
    Alias alias;
    if (IsPostgres()) {
      alias = pgtest::FreshDatabase();
      Session::Default().SetLoginPrompt(pgtest::PasswordPrompt(pgtest::Server()));
    } else if (IsMariadb()) {
      alias = mariadbtest::FreshDatabase();
      Session::Default().SetLoginPrompt(mariadbtest::PasswordPrompt());
    } else {
      alias = Alias{"", "SQLITE", dir_.filePath("suite.sqlite")};
    }
    alias.Name = "Work";
    Alias limited = alias;
    limited.Name = "Limited";
    limited.StatementTimeout = 1;
    WriteRegistry({alias, limited});
    Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, x INTEGER)");
    Exec("INSERT INTO t VALUES (1, 0), (2, 0), (3, 0)");
  }
  void TearDown() override {
    Session::Default().SetLoginPrompt(nullptr);
    Session::Default().SetRegistryPath(QString());
  }

  const EngineWork& Work() const {
    return IsMariadb() ? kMariadbWork : IsPostgres() ? kPostgresWork : kSqliteWork;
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
};

TEST_P(LongWorkTest, CancelEndsALongStatementWhileTheWindowThreadServesEvents) {
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "Open" : "ExecSQL");
    ScriptedWaitBox box(0);
    ThreadedRunnerScope runner(box);
    TQuery query;
    EXPECT_EQ(Run(query, "Work", Work().longStatement, open), Work().cancelled);
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(box.shows, 1);
    EXPECT_EQ(box.hides, 1);
    EXPECT_TRUE(box.shownWhat.startsWith(Work().longShownAs)) << box.shownWhat.toStdString();
    EXPECT_GT(runner.ticks, 3);
    // The connection is not left interrupted: the next statement runs.
    EXPECT_EQ(ValueOf("SELECT count(*) FROM t"), "3");
  }
}

TEST_P(LongWorkTest, CancelledUpdateChangesNoRow) {
  ScriptedWaitBox box(0);
  ThreadedRunnerScope runner(box);
  TQuery query;
  EXPECT_EQ(Run(query, "Work", Work().slowUpdate, false), Work().cancelled);
  EXPECT_EQ(box.shows, 1);
  EXPECT_EQ(ValueOf(Work().xInIdOrder), "0,0,0");
}

TEST_P(LongWorkTest, CancelledFetchAllKeepsTheRowsRead) {
  TQuery query;
  ASSERT_EQ(Run(query, "Work", Work().endlessRows, true), QString());
  ScriptedWaitBox box(2);  // the box counted rows twice before Cancel
  ThreadedRunnerScope runner(box);
  try {
    query.Last();
    FAIL() << "fetching endless rows ended";
  } catch (const EDBEngineError& failure) {
    EXPECT_EQ(failure.Message, Work().cancelled);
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
  // The link is usable again.
  EXPECT_EQ(ValueOf("SELECT count(*) FROM t"), "3");
}

TEST_P(LongWorkTest, StatementTimeoutEndsTheStatementAndSaysSo) {
  // With and without the runner: the time-out is the engine's, not the wait box's.
  for (const bool threaded : {false, true}) {
    for (const bool open : {true, false}) {
      SCOPED_TRACE(std::string(threaded ? "threaded " : "inline ") + (open ? "Open" : "ExecSQL"));
      ScriptedWaitBox box(-1);
      std::optional<ThreadedRunnerScope> runner;
      if (threaded) runner.emplace(box);
      TQuery query;
      EXPECT_EQ(Run(query, "Limited", Work().longStatement, open), Work().timedOut);
      // The limit is per statement: the next one has its own second.
      EXPECT_EQ(Run(query, "Limited", "SELECT count(*) FROM t", true), QString());
      EXPECT_EQ(query.Fields(0)->AsString(), "3");
    }
  }
  // The alias without a limit is not affected (a server can be told to sleep that long).
  if (IsPostgres()) {
    EXPECT_EQ(ValueOf("SELECT pg_sleep(1.5)::text"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEngine, LongWorkTest, pgtest::AllEngines(), pgtest::EngineName);

// What only SQLite is tested for.
class SqliteLongWorkTest : public LongWorkTest {};

TEST_P(SqliteLongWorkTest, QuickWorkShowsNothing) {
  ScriptedWaitBox box(-1);
  ThreadedRunnerScope runner(box, std::chrono::milliseconds(500));
  TQuery query;
  ASSERT_EQ(Run(query, "Work", "SELECT id, x FROM t ORDER BY id", true), QString());
  query.Last();
  EXPECT_EQ(query.FetchedCount(), 3);
  EXPECT_EQ(Run(query, "Work", "UPDATE t SET x = 7 WHERE id = 2", false), QString());
  EXPECT_EQ(box.shows, 0);
  EXPECT_EQ(ValueOf("SELECT x FROM t WHERE id = 2"), "7");
}

INSTANTIATE_TEST_SUITE_P(SqliteOnly, SqliteLongWorkTest, ::testing::Values(Engine::Sqlite),
                         pgtest::EngineName);

// What only a server engine can show: catalogue reads behind a lock, a backend that stopped
// answering, a half-read result whose close talks to the server, a server that never answers.
class PostgresLongWorkTest : public LongWorkTest {};

// Refreshing a table's index definitions reads the catalogue like opening it does: while
// another session holds pg_index the wait box shows, and Cancel ends the read.
TEST_P(PostgresLongWorkTest, IndexRefreshWaitsInTheWaitBoxAndCancels) {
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
TEST_P(PostgresLongWorkTest, WalkWaitingForASliceWaitsInTheWaitBoxAndCancels) {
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

TEST_P(PostgresLongWorkTest, CancelPressedAgainGivesUpOnABackendThatStoppedAnswering) {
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
TEST_P(PostgresLongWorkTest, CancelUnansweredAbandonsTheConnectionByItself) {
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
TEST_P(PostgresLongWorkTest, ClosingAHalfReadResultWaitsInTheWaitBoxAndCancels) {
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

TEST_P(PostgresLongWorkTest, SilentServerIsAbandonedOnCancelAndAtTheConnectTimeout) {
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

INSTANTIATE_TEST_SUITE_P(PostgresOnly, PostgresLongWorkTest, ::testing::Values(Engine::Postgres),
                         pgtest::EngineName);

}  // namespace
