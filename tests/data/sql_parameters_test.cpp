// Parameter markers: what is a parameter, what reaches the engine.
#include "data/SqlParameters.h"

#include <gtest/gtest.h>

namespace data {
namespace {

struct ParamCase {
  const char* sql;
  const char* text;  // what the engine would get
  QStringList names;
};

TEST(ScanParameters, FindsMarkersOnlyOutsideQuotesAndComments) {
  const ParamCase cases[] = {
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
      {"SELECT $$ :x $$, $t$ :y $t$", "SELECT $$ :x $$, $t$ :y $t$", {}},
      {"SELECT a: FROM t", "SELECT a: FROM t", {}},
      {"SELECT :\"my param\"", "SELECT ?", {"my param"}},
      {"SELECT ':x", "SELECT ':x", {}},  // an unterminated string runs to the end
      {"SELECT :1", "SELECT ?", {"1"}},
      {"x:::y", "x:?", {"y"}},
  };
  for (const ParamCase& c : cases) {
    const ScannedSql scanned = ScanParameters(c.sql);
    EXPECT_EQ(scanned.text, c.text) << c.sql;
    EXPECT_EQ(scanned.names, c.names) << c.sql;
  }
}

}  // namespace
}  // namespace data
