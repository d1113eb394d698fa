// Cells copied as a spreadsheet pastes them: what is quoted and what goes in as it is.
#include "forms/ClipboardTable.h"

#include <gtest/gtest.h>

namespace {

// Each value is the only cell under the title t, so the copy is the title line, the value and a
// line break; only a tab, a line break or a double quote calls for quotes, inner quotes are
// doubled (one quote becomes four characters), and commas, semicolons and apostrophes go in as
// they are.
TEST(ClipboardTable, ValuesAreQuotedOnlyWhereASpreadsheetNeedsIt) {
  struct Case {
    QString value;
    QString copied;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"two words, a comma; 'single'", "two words, a comma; 'single'"},
      {"a\tb", "\"a\tb\""},
      {"line 1\nline 2", "\"line 1\nline 2\""},
      {"line 1\r\nline 2", "\"line 1\r\nline 2\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {QString::fromUtf8("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(forms::ClipboardTable({"t"}, {{c.value}}), "t\n" + c.copied + "\n")
        << c.value.toStdString();
}

TEST(ClipboardTable, TitlesFirstThenOneLineARow) {
  // Titles follow the same quoting rule as values, and an empty cell leaves nothing between its
  // tabs.
  EXPECT_EQ(forms::ClipboardTable({"id", "Full \"name\""}, {{"1", "Ann"}, {"2", ""}, {"", "x\ty"}}),
            "id\t\"Full \"\"name\"\"\"\n"
            "1\tAnn\n"
            "2\t\n"
            "\t\"x\ty\"\n");
  // With no rows only the title line is copied, still ending in a line break.
  EXPECT_EQ(forms::ClipboardTable({"only"}, {}), "only\n");
}

}  // namespace
