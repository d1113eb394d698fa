// Splitting a PostgreSQL text into statements: semicolons inside strings, quoted names,
// comments and the BEGIN ... END body of a routine do not end a statement.
#include "data/postgres/PostgresStatements.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace data {
namespace {

// Turns each span from SplitPostgresStatements back into text: mid takes a length, so end is one
// past the last character. For "SELECT 1; SELECT 2;" the texts are "SELECT 1" and "SELECT 2", with
// no semicolon or space between them in either, so a case can be written as plain strings.
QStringList Statements(const QString& sql) {
  QStringList texts;
  for (const StatementSpan& span : SplitPostgresStatements(sql)) {
    texts << sql.mid(span.start, span.end - span.start);
  }
  return texts;
}

// The cases show that blanks, comments and empty statements give no span, and that a trailing
// comment is no part of the statement before it. BEGIN ATOMIC holds its semicolons up to its own
// END, while a CASE ... END or a plpgsql BEGIN inside $$ opens nothing. An unterminated literal
// runs to the end of the text.
TEST(SplitPostgresStatements, EndsStatementsOnlyAtTopLevelSemicolons) {
  struct Case {
    const char* sql;
    QStringList statements;
  };
  const Case cases[] = {
      {"SELECT 1", {"SELECT 1"}},
      {"SELECT 1; SELECT 2;", {"SELECT 1", "SELECT 2"}},
      {" ; ;-- only a comment\n; /* and ; another */ ", {}},
      {"", {}},
      {"SELECT ';'; SELECT \"a;b\" FROM t", {"SELECT ';'", "SELECT \"a;b\" FROM t"}},
      {"SELECT 'it''s; so'; SELECT 2", {"SELECT 'it''s; so'", "SELECT 2"}},
      {"SELECT 1 /* ; */; SELECT $$;$$; SELECT $t$ $$ ; $t$",
       {"SELECT 1", "SELECT $$;$$", "SELECT $t$ $$ ; $t$"}},
      {"CREATE TABLE t (a int); -- trailing ; words\nSELECT 1 -- tail",
       {"CREATE TABLE t (a int)", "SELECT 1"}},
      {"BEGIN; SELECT 1; END;", {"BEGIN", "SELECT 1", "END"}},
      {"CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC "
       "SELECT CASE WHEN true THEN 1 END; END; SELECT f()",
       {"CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC "
        "SELECT CASE WHEN true THEN 1 END; END",
        "SELECT f()"}},
      {"create or replace procedure p() language sql begin atomic "
       "insert into t values (1); insert into t values (2); end; call p()",
       {"create or replace procedure p() language sql begin atomic "
        "insert into t values (1); insert into t values (2); end",
        "call p()"}},
      {"CREATE FUNCTION g() RETURNS int AS $$ BEGIN RETURN 1; END $$ LANGUAGE plpgsql; SELECT g()",
       {"CREATE FUNCTION g() RETURNS int AS $$ BEGIN RETURN 1; END $$ LANGUAGE plpgsql",
        "SELECT g()"}},
      {"CREATE FUNCTION h(x int) RETURNS int LANGUAGE sql RETURN CASE WHEN x > 0 THEN 1 END; "
       "SELECT h(1)",
       {"CREATE FUNCTION h(x int) RETURNS int LANGUAGE sql RETURN CASE WHEN x > 0 THEN 1 END",
        "SELECT h(1)"}},
      {"SELECT CASE WHEN true THEN 1 END; SELECT 2", {"SELECT CASE WHEN true THEN 1 END", "SELECT 2"}},
      {"SELECT 'unterminated; SELECT 2", {"SELECT 'unterminated; SELECT 2"}},
  };
  // The SQL is printed with a failing case, so the message shows which text split wrongly.
  for (const Case& c : cases) {
    EXPECT_EQ(Statements(QString::fromUtf8(c.sql)), c.statements) << c.sql;
  }
}

}  // namespace
}  // namespace data
