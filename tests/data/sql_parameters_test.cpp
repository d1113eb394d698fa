// Parameter markers: what is a parameter, what reaches the engine, by each engine's lexical
// rules. The engines themselves check these rules in tests/pg/sql_lexing_test.cpp.
#include "data/SqlParameters.h"
#include "data/ZeroByteCheck.h"

#include "data/Exceptions.h"
#include "support/MessageThrown.h"

#include <gtest/gtest.h>

namespace data {
namespace {

struct ParamCase {
  const char* sql;
  const char* text;  // what the engine would get
  QStringList names;
};

void ExpectScans(const std::vector<ParamCase>& cases, SqlDialect dialect) {
  for (const ParamCase& c : cases) {
    const ScannedSql scanned = ScanParameters(QString::fromUtf8(c.sql), dialect);
    EXPECT_EQ(scanned.text, QString::fromUtf8(c.text)) << c.sql;
    EXPECT_EQ(scanned.names, c.names) << c.sql;
  }
}

TEST(ScanParameters, FindsMarkersOnlyOutsideQuotesAndComments) {
  ExpectScans(
      {
          {"SELECT 1", "SELECT 1", {}},
          {"SELECT * FROM t WHERE a = :a", "SELECT * FROM t WHERE a = ?", {"a"}},
          {"SELECT :first, :second_2", "SELECT ?, ?", {"first", "second_2"}},
          {"SELECT x::int", "SELECT x:int", {}},
          {"SELECT ':notaparam'", "SELECT ':notaparam'", {}},
          {"SELECT 'it''s :x'", "SELECT 'it''s :x'", {}},
          {"SELECT \":x\" FROM t", "SELECT \":x\" FROM t", {}},
          {"SELECT [:x], `:y`", "SELECT [:x], `:y`", {}},
          {"SELECT 1 -- :c\n, :d", "SELECT 1 -- :c\n, ?", {"d"}},
          {"SELECT /* :c */ 2", "SELECT /* :c */ 2", {}},
          {"SELECT a: FROM t", "SELECT a: FROM t", {}},
          {"SELECT :\"my param\"", "SELECT ?", {"my param"}},
          {"SELECT ':x", "SELECT ':x", {}},  // an unterminated string runs to the end
          {"SELECT :1", "SELECT ?", {"1"}},
          {"x:::y", "x:?", {"y"}},
      },
      SqlDialect::Sqlite());
}

TEST(ScanParameters, SqliteKnowsNoBackslashEscapesNestingOrDollarQuotes) {
  ExpectScans(
      {
          // A backslash is text: the quote after it ends the string.
          {"SELECT 'it\\' || :x || '\\'", "SELECT 'it\\' || ? || '\\'", {"x"}},
          {"SELECT E'it\\'s :x'", "SELECT E'it\\'s ?'", {"x"}},
          // The first */ ends the comment.
          {"SELECT 1 /* a /* b */ + :x -- */", "SELECT 1 /* a /* b */ + ? -- */", {"x"}},
          // A line comment runs to a line feed; a carriage return does not end it.
          {"SELECT 1 -- c\r+ :x\n", "SELECT 1 -- c\r+ :x\n", {}},
          // "$" starts SQLite's own parameters, never a string.
          {"SELECT $$ :x $$, $t$ :y $t$", "SELECT $$ ? $$, $t$ ? $t$", {"x", "y"}},
          // Names run over every character beyond ASCII, a no-break space included.
          {"SELECT :prix€, :naïve, :a\u00a0b", "SELECT ?, ?, ?", {"prix€", "naïve", "a\u00a0b"}},
          {"SELECT :\"unterminated", "SELECT ?", {"unterminated"}},
      },
      SqlDialect::Sqlite());
}

TEST(ScanParameters, PostgresCastsStringsAndCommentsFollowTheServersLexer) {
  ExpectScans(
      {
          {"SELECT '2024-05-01'::date, 42::text", "SELECT '2024-05-01'::date, 42::text", {}},
          {"x:::y", "x::?", {"y"}},
          {"SELECT $$ :x $$, $t$ :y $$ :z $t$", "SELECT $$ :x $$, $t$ :y $$ :z $t$", {}},
          {"SELECT $a$ $b$ :x $b$ $a$", "SELECT $a$ $b$ :x $b$ $a$", {}},
          {"SELECT $1, :a", "SELECT $1, ?", {"a"}},
          // "$" continues a name: no dollar quote starts inside a$b$c.
          {"SELECT a$b$c, :x", "SELECT a$b$c, ?", {"x"}},
          {"SELECT E'it\\'s :x', e'\\\\' || :y", "SELECT E'it\\'s :x', e'\\\\' || ?", {"y"}},
          // Plain strings keep backslashes as text while standard_conforming_strings is on.
          {"SELECT 'a\\' || :x", "SELECT 'a\\' || ?", {"x"}},
          {"SELECT U&'d\\0061t\\+000061 :x'", "SELECT U&'d\\0061t\\+000061 :x'", {}},
          {"SELECT 1 /* a /* :b */ :c */ + :d", "SELECT 1 /* a /* :b */ :c */ + ?", {"d"}},
          {"SELECT 1 -- c\r+ :x", "SELECT 1 -- c\r+ ?", {"x"}},
          {"SELECT \"a\"\":x\"", "SELECT \"a\"\":x\"", {}},
          // Brackets and backticks quote nothing here; a slice bound is a number, no name.
          {"SELECT arr[1:2], `:x`", "SELECT arr[1:2], `?`", {"x"}},
          {"SELECT :\"my param\"", "SELECT ?", {"my param"}},
      },
      SqlDialect::Postgres());
}

TEST(ScanParameters, PostgresWithoutStandardStringsEscapesInPlainStrings) {
  ExpectScans({{"SELECT 'it\\'s :x'", "SELECT 'it\\'s :x'", {}},
               {"SELECT '\\\\' || :x", "SELECT '\\\\' || ?", {"x"}}},
              SqlDialect::Postgres(false));
}

TEST(ZeroByte, FoundByLineAndColumnAcrossEveryKindOfLineBreak) {
  struct Case {
    QString text;
    int line;
    int column;
  };
  const Case cases[] = {
      {"SELECT 1", 0, 0},
      {QString(1, QChar(0)), 1, 1},
      {QString("UPDATE t SET n = 1;") + QChar(0) + "SELECT 2", 1, 20},
      {QString("a\r\nb\rc\nd\n\rxy") + QChar(0), 6, 3},
      {QString("a\r") + QChar(0), 2, 1},
      {QString::fromUtf8("'😀é'") + QChar(0), 1, 5},
  };
  for (const Case& c : cases) {
    const TextPosition found = FindZeroByte(c.text);
    EXPECT_EQ(found.line, c.line) << c.text.toStdString();
    EXPECT_EQ(found.column, c.column) << c.text.toStdString();
  }
  EXPECT_EQ(testsupport::MessageThrownBy<EDatabaseError>([&] { RefuseZeroByte(QString("SELECT 1;\r\nSELECT '") + QChar(0) + "'"); }),
            "The statement holds a zero byte at line 2, column 9; nothing was run");
}

}  // namespace
}  // namespace data
