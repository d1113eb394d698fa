// Parameter values put into a statement's text as literals, by each engine's lexical rules.
#include "worksheet/ParameterValues.h"

#include "support/MessageThrown.h"

#include <gtest/gtest.h>

namespace {

using data::SqlDialect;

TEST(WithParameterValues, EachMarkerBecomesItsValueAsAStringLiteral) {
  const QHash<QString, QString> values = {{"id", "12"}, {"name", "O'Brien"}, {"x", "a\\b"}};
  struct Case {
    SqlDialect dialect;
    const char* sql;
    const char* text;
  } cases[] = {
      {SqlDialect::Sqlite(), "select * from t where id = :id and n = :name or id = :id",
       "select * from t where id = '12' and n = 'O''Brien' or id = '12'"},
      // Markers inside strings, names and comments stay as written.
      {SqlDialect::Sqlite(), "select ':id', \":id\" -- :id\n, :x", "select ':id', \":id\" -- :id\n, 'a\\b'"},
      {SqlDialect::Postgres(), "select :id::int, $$ :name $$", "select '12'::int, $$ :name $$"},
      {SqlDialect::Postgres(false), "select :x", "select 'a\\\\b'"},
      // MariaDB reads backslash escapes unless NO_BACKSLASH_ESCAPES: a value's backslash is
      // doubled there, so it can never end the literal early.
      {SqlDialect::Mariadb(), "select :x", "select 'a\\\\b'"},
      {SqlDialect::Mariadb(false), "select :x", "select 'a\\b'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WithParameterValues(c.sql, c.dialect, values), c.text) << c.sql;
  EXPECT_EQ(ParameterNames("select :b, :a, :b", SqlDialect::Sqlite()), QStringList({"b", "a"}));
}

TEST(WithParameterValues, RefusesAMissingValueAndABareMarkerBesideNamedOnes) {
  EXPECT_EQ(testsupport::MessageThrownBy([] {
              WithParameterValues("select :a, :b", SqlDialect::Sqlite(), {{"a", "1"}});
            }),
            "No value for parameter 'b'");
  EXPECT_EQ(testsupport::MessageThrownBy([] {
              WithParameterValues("select ?, :a", SqlDialect::Sqlite(), {{"a", "1"}});
            }),
            "No value for parameter '?'");
}

}  // namespace
