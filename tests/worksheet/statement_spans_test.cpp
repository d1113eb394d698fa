// The statements of a script and the one under the cursor, by each engine's lexical rules.
#include "data/SqlStatementSpans.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using data::SqlDialect;

// Turns each span from SplitSqlStatements into its text, from start up to end exclusive, so a case
// can compare readable strings; the expected texts show that a span leaves out the surrounding
// whitespace and the ";" that ends it.
QStringList Statements(const QString& sql, SqlDialect dialect) {
  QStringList found;
  for (const data::SqlStatementSpan& span : data::SplitSqlStatements(sql, dialect))
    found << sql.mid(span.start, span.end - span.start);
  return found;
}

// Each case is one script with the statements it must split into; "  select 1 ;\n\n;; select 2;
// \n" still gives two, so repeated semicolons and trailing whitespace make no empty statements,
// and a script of comments alone gives none.
TEST(SplitSqlStatements, SemicolonsInsideQuotedTextCommentsAndBodiesNeverSplit) {
  struct Case {
    SqlDialect dialect;
    QString sql;
    QStringList statements;
  } cases[] = {
      {SqlDialect::Sqlite(), "select 1; select 2", {"select 1", "select 2"}},
      {SqlDialect::Sqlite(), "  select 1 ;\n\n;; select 2;  \n", {"select 1", "select 2"}},
      {SqlDialect::Sqlite(), "select ';' ; select \"a;b\" from t", {"select ';'", "select \"a;b\" from t"}},
      {SqlDialect::Sqlite(), "select [x;y], `p;q` from t;", {"select [x;y], `p;q` from t"}},
      {SqlDialect::Sqlite(), "select 1 -- one; two\n; select 2 /* ; */", {"select 1", "select 2"}},
      {SqlDialect::Sqlite(), "-- only a comment;\n/* ; */", {}},
      // A trigger's body holds statements of its own; CASE ... END inside it nests.
      {SqlDialect::Sqlite(),
       "create trigger t after insert on a begin insert into b values (case when 1 then 2 "
       "end); delete from c; end; select 3",
       {"create trigger t after insert on a begin insert into b values (case when 1 then 2 "
        "end); delete from c; end",
        "select 3"}},
      {SqlDialect::Postgres(),
       "create function f() returns int as $body$ begin; return 1; end $body$ language plpgsql;"
       " select f()",
       {"create function f() returns int as $body$ begin; return 1; end $body$ language plpgsql",
        "select f()"}},
      {SqlDialect::Postgres(), "select E'it\\'s;'; select 2", {"select E'it\\'s;'", "select 2"}},
      {SqlDialect::Postgres(), "select 1 /* a /* b; */ c; */; select 2", {"select 1", "select 2"}},
      // SQLite's comments do not nest: the first "*/" ends it, and the ";" after it splits.
      {SqlDialect::Sqlite(), "select 1 /* a /* b */; select 2", {"select 1", "select 2"}},
      {SqlDialect::Sqlite(), "begin; insert into t values (1); commit",
       {"begin", "insert into t values (1)", "commit"}},
  };
  // Each failure prints the script, so the failing case can be told apart from the others.
  for (const Case& c : cases)
    EXPECT_EQ(Statements(c.sql, c.dialect), c.statements) << c.sql.toStdString();
}

// The cursor picks the statement it stands in, or one whose ";" stands before it on the same line:
// three characters past the first ";" still picks the first statement, while the empty line after
// that line already belongs to the second.
TEST(StatementAtCursor, TheStatementTheCursorStandsInOrEndsOnTheSameLine) {
  // The ";" inside the "-- x; y" comment does not split, so the second statement runs over two
  // lines up to "+ 1".
  const QString sql = "select ';' as a;  \n\nselect 2 -- x; y\n  + 1;\nselect 3";
  const qsizetype second = sql.indexOf("select 2");
  const qsizetype third = sql.indexOf("select 3");
  struct Case {
    qsizetype cursor;
    const char* statement;
  } cases[] = {
      {0, "select ';' as a"},
      {8, "select ';' as a"},                        // inside the string
      {sql.indexOf(";  ") + 1, "select ';' as a"},   // right after its ";"
      {sql.indexOf(";  ") + 3, "select ';' as a"},   // same line, after the ";"
      {sql.indexOf("\n\n") + 1, "select 2 -- x; y\n  + 1"},  // the empty line before the next
      {sql.indexOf("x; y") + 2, "select 2 -- x; y\n  + 1"},  // inside its comment
      {second, "select 2 -- x; y\n  + 1"},
      {third + 3, "select 3"},
      {sql.size(), "select 3"},
  };
  for (const Case& c : cases) {
    const data::SqlStatementSpan span = data::StatementAtCursor(sql, SqlDialect::Sqlite(), c.cursor);
    EXPECT_EQ(sql.mid(span.start, span.end - span.start), c.statement) << c.cursor;
  }
  // A text that holds only a comment has no statement: the returned span is empty, and only its
  // length is checked, not where it stands.
  const data::SqlStatementSpan none = data::StatementAtCursor(u" -- ;\n", SqlDialect::Sqlite(), 2);
  EXPECT_EQ(none.end - none.start, 0);
}

// On Postgres the semicolons in the $$ body are body text, so a cursor on "perform 2" picks the
// whole DO statement, which ends before the ";" that follows the closing $$.
TEST(StatementAtCursor, DollarBodyIsOneStatementOnPostgres) {
  const QString sql = "do $$ begin perform 1; perform 2; end $$;\nselect 1";
  const data::SqlStatementSpan span =
      data::StatementAtCursor(sql, SqlDialect::Postgres(), sql.indexOf("perform 2"));
  EXPECT_EQ(sql.mid(span.start, span.end - span.start), "do $$ begin perform 1; perform 2; end $$");
}

}  // namespace
