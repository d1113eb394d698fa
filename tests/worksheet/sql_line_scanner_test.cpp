// Highlighting tokens line by line, with what is open at a line's end carried to the next.
#include "worksheet/SqlLineScanner.h"

#include <gtest/gtest.h>

namespace {

using data::SqlDialect;

// The line's coloured pieces as "style:text".
QStringList Pieces(const QString& line, const ScannedLine& scanned) {
  // The labels are looked up by token.style, so the expected pieces below are only right if this
  // order follows the scanner's style numbering.
  static const char* const names[] = {"kw", "str", "com", "num", "name"};
  QStringList pieces;
  for (const LineToken& token : scanned.tokens)
    pieces << QString("%1:%2").arg(names[token.style], line.mid(token.start, token.length));
  return pieces;
}

TEST(ScanSqlLine, ColoursTokensAsTheEngineReadsThem) {
  struct Case {
    SqlDialect dialect;
    QString line;
    QStringList pieces;
  } cases[] = {
      {SqlDialect::Sqlite(), "SELECT 12, 'a''b', \"Col\" FROM t -- x",
       {"kw:SELECT", "num:12", "str:'a''b'", "name:\"Col\"", "kw:FROM", "com:-- x"}},
      {SqlDialect::Sqlite(), "select [odd name], name", {"kw:select", "name:[odd name]"}},
      {SqlDialect::Postgres(), "select E'\\'', $q$ '; $q$",
       {"kw:select", "str:E'\\''", "str:$q$ '; $q$"}},
      {SqlDialect::Postgres(), "/* a /* b */ c */ select", {"com:/* a /* b */ c */", "kw:select"}},
  };
  for (const Case& c : cases) {
    // Every case starts with nothing open (an empty QString), and each must leave nothing open at
    // its end.
    const ScannedLine scanned = ScanSqlLine(c.line, QString(), c.dialect);
    EXPECT_EQ(Pieces(c.line, scanned), c.pieces) << c.line.toStdString();
    EXPECT_EQ(scanned.openAtEnd, QString()) << c.line.toStdString();
  }
}

TEST(ScanSqlLine, CarriesWhatIsOpenAtTheLineEndToTheNext) {
  struct Case {
    SqlDialect dialect;
    QStringList lines;
    QStringList openAtEnds;   // after each line
    QStringList lastPieces;   // of the last line
  } cases[] = {
      {SqlDialect::Sqlite(), {"select 'one", "two' from t"}, {"'", ""}, {"str:two'", "kw:from"}},
      {SqlDialect::Postgres(), {"select E'a\\'", "b' x"}, {"E'", ""}, {"str:b'"}},
      {SqlDialect::Postgres(),
       {"do $fn$ begin", "  perform 1; 'not closed", "end $fn$; select"},
       {"$fn$", "$fn$", ""},
       {"str:end $fn$", "kw:select"}},
      {SqlDialect::Postgres(), {"/* a /* b", "*/ still", "*/ select"}, {"/*/*", "/*", ""},
       {"com:*/", "kw:select"}},
      // SQLite's comments do not nest: one "*/" ends it.
      {SqlDialect::Sqlite(), {"/* a /* b", "*/ select"}, {"/*", ""}, {"com:*/", "kw:select"}},
      {SqlDialect::Sqlite(), {"select \"long", "name\""}, {"\"", ""}, {"name:name\""}},
      // A line comment ends with its line.
      {SqlDialect::Sqlite(), {"-- 'open", "select"}, {"", ""}, {"kw:select"}},
  };
  // In the dollar-quoted case, the quote in "'not closed" lies inside the body, so the open state
  // stays "$fn$" and does not become a string.
  for (const Case& c : cases) {
    QString open;
    ScannedLine scanned;
    QStringList openAtEnds;
    for (const QString& line : c.lines) {
      scanned = ScanSqlLine(line, open, c.dialect);
      open = scanned.openAtEnd;
      openAtEnds << open;
    }
    EXPECT_EQ(openAtEnds, c.openAtEnds) << c.lines.join('|').toStdString();
    // Only the last line's pieces are compared; the openAtEnds check covers every line.
    EXPECT_EQ(Pieces(c.lines.last(), scanned), c.lastPieces) << c.lines.join('|').toStdString();
  }
}

}  // namespace
