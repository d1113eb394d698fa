// The parameter scanner held against the engines' own lexers: a statement with a
// parameter-like text inside a string, a quoted name or a comment runs through TQuery on the
// real engine and gives back the literal; where the scanner sees a parameter, the engine's own
// reading agrees (SQLite names the parameter itself; PostgreSQL rejects the bare colon).
// Also: a zero byte in a statement is refused before any of it runs.
#include "EngineFixture.h"
#include "MariadbTestServer.h"
#include "PgTestServer.h"

#include "data/AliasRegistry.h"
#include "data/Exceptions.h"
#include "data/Session.h"
#include "data/SqlParameters.h"
#include "data/TQuery.h"
#include "support/MessageThrown.h"

#include <QFile>
#include <sqlite3.h>

using namespace data;
using pgtest::Engine;

namespace {

struct LexCase {
  const char* sql;
  const char* value;      // the first value the engine returns, when no parameter is found
  const char* parameter;  // the parameter the statement holds, or nullptr
};

const LexCase kSqliteCases[] = {
    {"SELECT 'it''s :x'", "it's :x", nullptr},
    {"SELECT 'a\\' || ':x'", "a\\:x", nullptr},
    {"SELECT \"a:b\" FROM (SELECT 'v' AS \"a:b\")", "v", nullptr},
    {"SELECT `a:b` FROM (SELECT 'v' AS `a:b`)", "v", nullptr},
    {"SELECT [a:b] FROM (SELECT 'v' AS [a:b])", "v", nullptr},
    {"SELECT 'one' /* :x */", "one", nullptr},
    {"SELECT 'one' -- c\r+ :x\n", "one", nullptr},
    {"SELECT 'it\\' || :x || '\\'", nullptr, "x"},
    {"SELECT 1 /* a /* b */ + :x -- */", nullptr, "x"},
    {"SELECT $$, :x, $$", nullptr, "x"},
    {"SELECT :prix€", nullptr, "prix€"},
};

const LexCase kPostgresCases[] = {
    {"SELECT '2024-05-01'::date, 42::text", "2024-05-01", nullptr},
    {"SELECT E'it\\'s :x'", "it's :x", nullptr},
    {"SELECT e'\\\\' || ':x'", "\\:x", nullptr},
    {"SELECT 'a\\' || ':x'", "a\\:x", nullptr},
    {"SELECT $$it's :x$$", "it's :x", nullptr},
    {"SELECT $tag$ $$ :x $tag$", " $$ :x ", nullptr},
    {"SELECT $a$ $b$ :x $b$ $a$", " $b$ :x $b$ ", nullptr},
    {"SELECT U&'d\\0061t\\+000061 :x'", "data :x", nullptr},
    {"SELECT 'one' /* a /* :x */ :y */", "one", nullptr},
    {"SELECT \"a:b\" FROM (SELECT 'v' AS \"a:b\") s", "v", nullptr},
    {"SELECT (ARRAY['p','q','r'])[2:3]", "{q,r}", nullptr},
    {"SELECT E'a\\\\' || :x", nullptr, "x"},
    {"SELECT 'a\\' || :x", nullptr, "x"},
    {"SELECT 1 -- c\r+ :x", nullptr, "x"},
    {"SELECT 1 /* a /* b */ */ + :x", nullptr, "x"},
    {"SELECT a$b$c + :x FROM (SELECT 1 AS a$b$c) s", nullptr, "x"},
};

// MariaDB: backslash escapes in strings, "..." is a string, `...` a name, # and "-- " comments,
// "--" without a blank is two minus signs, /*! ... */ runs what it holds, ":=" assigns.
const LexCase kMariadbCases[] = {
    {"SELECT 'it\\'s :x'", "it's :x", nullptr},
    {"SELECT \"a:b\"", "a:b", nullptr},
    {"SELECT \"it\\\"s :x\"", "it\"s :x", nullptr},
    {"SELECT `a:b` FROM (SELECT 'v' AS `a:b`) s", "v", nullptr},
    {"SELECT `a``:b` FROM (SELECT 'v' AS `a``:b`) s", "v", nullptr},
    {"SELECT 'one' # :x\n", "one", nullptr},
    {"SELECT 'one' -- :x\n", "one", nullptr},
    {"SELECT 'one' /*! , ':x' */", "one", nullptr},
    {"SELECT @v := 5", "5", nullptr},
    {"SELECT 'a\\\\', :x", nullptr, "x"},
    {"SELECT 1--1, :x", nullptr, "x"},
    {"SELECT 1 /* a /* b */ + :x", nullptr, "x"},
};

// The colon parameters SQLite's own parser finds in the text.
QStringList SqliteParameterNames(const QString& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  const QByteArray text = sql.toUtf8();
  const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr);
  EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db) << " in " << text.constData();
  QStringList names;
  for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
    const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(statement, i));
    if (name.startsWith(':')) names << name.mid(1);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return names;
}

class SqlLexingTest : public pgtest::EngineTest {
 protected:
  void SetUp() override {
    pgtest::EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Alias alias;
    if (IsPostgres()) {
      alias = pgtest::FreshDatabase();
    } else if (IsMariadb()) {
      alias = mariadbtest::FreshDatabase();
    } else {
      alias.Driver = "SQLITE";
      alias.Path = dir_.filePath("suite.sqlite");
    }
    alias.Name = "Lexing";
    const QString registry = dir_.filePath("aliases.ini");
    QFile file(registry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AliasRegistry::Format({alias}));
    file.close();
    Session::Default().SetRegistryPath(registry);
    if (IsPostgres()) Session::Default().SetLoginPrompt(pgtest::PasswordPrompt(pgtest::Server()));
    if (IsMariadb()) Session::Default().SetLoginPrompt(mariadbtest::PasswordPrompt());
  }
  void TearDown() override {
    Session::Default().SetLoginPrompt(nullptr);
    Session::Default().SetRegistryPath(QString());
  }

  void SetSql(const QString& sql, bool paramCheck = true) {
    query_.Close();
    query_.DatabaseName = "Lexing";
    query_.ParamCheck = paramCheck;
    query_.SQL.Clear();
    query_.SQL.Add(sql);
  }
  // The first value of the statement's result.
  QString FirstValue(const QString& sql) {
    SetSql(sql);
    query_.Open();
    return QString::fromUtf8(query_.Fields(0)->AsString());
  }
  // The message the statement fails with, empty when it runs.
  QString Failure(const QString& sql, bool paramCheck, bool open = true) {
    SetSql(sql, paramCheck);
    const QString message =
        testsupport::MessageThrownBy<EDatabaseError>([&] { open ? query_.Open() : query_.ExecSQL(); });
    return message == testsupport::kNothingThrown ? QString() : message;
  }
  int CountOfOnes() {
    return FirstValue("SELECT count(*) FROM t WHERE n = 1").toInt();
  }

  TQuery query_;
};

TEST_P(SqlLexingTest, WhatTheEngineReadsAsOneStringIsOneString) {
  const auto run = [&](const LexCase& c) {
    const QString sql = QString::fromUtf8(c.sql);
    SCOPED_TRACE(c.sql);
    if (GetParam() == Engine::Sqlite) {
      const QStringList expected = c.parameter ? QStringList{QString::fromUtf8(c.parameter)}
                                               : QStringList{};
      EXPECT_EQ(SqliteParameterNames(sql), expected);
    }
    if (!c.parameter) {
      EXPECT_EQ(FirstValue(sql), QString::fromUtf8(c.value));
      return;
    }
    EXPECT_EQ(Failure(sql, true),
              QString("No value for parameter '%1'").arg(QString::fromUtf8(c.parameter)));
    if (IsPostgres()) {
      EXPECT_EQ(Failure(sql, false), "syntax error at or near \":\"");
    }
    if (IsMariadb()) {
      EXPECT_TRUE(Failure(sql, false).startsWith("You have an error in your SQL syntax"));
    }
  };
  if (IsPostgres()) {
    for (const LexCase& c : kPostgresCases) run(c);
  } else if (IsMariadb()) {
    for (const LexCase& c : kMariadbCases) run(c);
  } else {
    for (const LexCase& c : kSqliteCases) run(c);
  }
}

// SQLite has no :: operator (a doubled colon is one colon) and never takes backslash escapes.
class PostgresLexingTest : public SqlLexingTest {};

TEST_P(PostgresLexingTest, CastsReachTheServerUnchanged) {
  SetSql("SELECT '2024-05-01'::date, 42::text, 'a::b'::text");
  query_.Open();
  EXPECT_EQ(query_.Fields(0)->AsString(), "2024-05-01");
  EXPECT_EQ(query_.Fields(1)->AsString(), "42");
  EXPECT_EQ(query_.Fields(2)->AsString(), "a::b");
  EXPECT_EQ(Failure("SELECT x::text FROM (SELECT 1 AS x) s WHERE x = :wanted", true),
            "No value for parameter 'wanted'");
}

TEST_P(PostgresLexingTest, PlainStringsFollowTheSessionsStandardConformingStrings) {
  SetSql("SET standard_conforming_strings = off", true);
  query_.ExecSQL();
  EXPECT_EQ(FirstValue("SELECT 'it\\'s :x'"), "it's :x");
  EXPECT_EQ(Failure("SELECT '\\\\' || :x", true), "No value for parameter 'x'");
  SetSql("SET standard_conforming_strings = on", true);
  query_.ExecSQL();
  EXPECT_EQ(Failure("SELECT 'it\\' || :x", true), "No value for parameter 'x'");
}

class MariadbLexingTest : public SqlLexingTest {};

TEST_P(MariadbLexingTest, StringsFollowTheSessionsNoBackslashEscapes) {
  SetSql("SET sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')", true);
  query_.ExecSQL();
  EXPECT_EQ(FirstValue("SELECT 'a\\'"), "a\\");
  EXPECT_EQ(Failure("SELECT 'a\\', :x", true), "No value for parameter 'x'");
  SetSql("SET sql_mode = REPLACE(@@sql_mode, 'NO_BACKSLASH_ESCAPES', '')", true);
  query_.ExecSQL();
  EXPECT_EQ(FirstValue("SELECT 'it\\'s :x'"), "it's :x");
}

// DELIMITER belongs to the mysql client: it is refused before anything of the text runs, and
// a routine's body keeps its own semicolons without it.
TEST_P(MariadbLexingTest, DelimiterIsRefusedAndRoutineBodiesNeedNone) {
  Exec("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (0)");
  const QString refused = Failure("UPDATE t SET n = 1; DELIMITER //\nSELECT 1 //", true, false);
  EXPECT_TRUE(refused.startsWith("DELIMITER is a command of the mysql client, not SQL"))
      << refused.toStdString();
  EXPECT_EQ(CountOfOnes(), 0);
  SetSql("CREATE PROCEDURE mark() BEGIN\n"
         "  IF (SELECT count(*) FROM t) > 0 THEN UPDATE t SET n = 1; END IF;\n"
         "  BEGIN SELECT 1; END;\n"
         "END;\n"
         "CALL mark()");
  query_.ExecSQL();
  EXPECT_EQ(CountOfOnes(), 1);
}

TEST_P(SqlLexingTest, ZeroByteIsRefusedBeforeAnythingRuns) {
  Exec("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (0)");
  struct Case {
    QString sql;
    QString where;
  };
  const Case cases[] = {
      {QString("UPDATE t SET n = 1;") + QChar(0) + "SELECT 2", "line 1, column 20"},
      {QString("UPDATE t SET n = 1;\r\nSELECT 'a") + QChar(0) + "b'", "line 2, column 10"},
      {QString("UPDATE t SET n = 1; -- \u00e9\r\n") + QChar(0), "line 2, column 1"},
  };
  for (const Case& c : cases) {
    const QString message = "The statement holds a zero byte at " + c.where + "; nothing was run";
    for (const bool paramCheck : {true, false}) {
      EXPECT_EQ(Failure(c.sql, paramCheck, true), message);
      EXPECT_EQ(Failure(c.sql, paramCheck, false), message);
    }
  }
  EXPECT_EQ(CountOfOnes(), 0);
  if (!IsPostgres()) {
    // The driver refuses it as well instead of stalling at the zero byte.
    EXPECT_THROW(connection_->Execute(QByteArray("UPDATE t SET n = 1;\0SELECT 2", 28)),
                 EDatabaseError);
    EXPECT_EQ(CountOfOnes(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEngine, SqlLexingTest, pgtest::AllEngines(), pgtest::EngineName);
INSTANTIATE_TEST_SUITE_P(Mariadb, MariadbLexingTest, ::testing::Values(Engine::Mariadb),
                         pgtest::EngineName);
INSTANTIATE_TEST_SUITE_P(Postgres, PostgresLexingTest, ::testing::Values(Engine::Postgres),
                         pgtest::EngineName);

}  // namespace
