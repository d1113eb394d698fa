// The Messages tab's words, a place in the text, and the fitted column widths.
#include "worksheet/ColumnFit.h"
#include "worksheet/RunMessage.h"

#include <gtest/gtest.h>

namespace {

TEST(RunMessage, SaysWhatEachStatementDid) {
  struct Case {
    RunMessage message;
    const char* text;
  } cases[] = {
      {RunMessage::RowsReturned(12, true, 3), "12 rows returned in 3 ms"},
      {RunMessage::RowsReturned(1, true, 0), "1 row returned in 0 ms"},
      {RunMessage::RowsReturned(0, true, 5), "0 rows returned in 5 ms"},
      {RunMessage::RowsReturned(50, false, 7), "50+ rows returned in 7 ms"},
      {RunMessage::RowsAffected(1, 2), "1 row affected in 2 ms"},
      {RunMessage::RowsAffected(3000000000LL, 9), "3000000000 rows affected in 9 ms"},
      {RunMessage::FromServer("NOTICE", "table t does not exist, skipping"),
       "NOTICE: table t does not exist, skipping"},
      {RunMessage::Failure("no such table: t", {4, 2}, 40),
       "Error at line 4, column 2: no such table: t"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message.text, c.text);
  EXPECT_EQ(RunMessage::Failure("x", {1, 1}, 40).position, 40);
}

TEST(PlaceOf, CountsLinesAndColumnsFromOne) {
  const QString text = "ab\ncd\n\nefg";
  struct Case {
    qsizetype position;
    TextPlace place;
  } cases[] = {
      {0, {1, 1}}, {2, {1, 3}}, {3, {2, 1}}, {6, {3, 1}}, {8, {4, 2}},
      {99, {4, 4}},  // past the end: the end
      {-5, {1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceOf(text, c.position), c.place) << c.position;
}

TEST(ColumnFit, WidestOfTitleAndValuesWithinBounds) {
  const ColumnFit fit{10, 40, 300};
  struct Case {
    int title;
    QList<int> values;
    int width;
  } cases[] = {
      {50, {20, 30}, 60},        // the title is widest
      {20, {20, 130, 90}, 140},  // a value is widest
      {5, {}, 40},               // never narrower than the minimum
      {20, {2000}, 300},         // a long value is elided at the maximum
  };
  for (const Case& c : cases) EXPECT_EQ(fit.Width(c.title, c.values), c.width) << c.title;
}

}  // namespace
