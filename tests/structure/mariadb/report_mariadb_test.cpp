// The structure report's pages on a real MariaDB database: names of the server's longest (64
// characters, multi-byte) and with both kinds of quote in them, keys on a prefix of a column,
// descending keys, a case-insensitive collation, and the all-tables report read in bulk giving
// the pages each table gives read alone.
#include "report_fixture.h"

#include "MariadbTestServer.h"

namespace {

using reporting::Page;
using reporting::PageModel;

QString LongName() {
  QString name = QString::fromUtf8("Lagerbestände_");
  while (name.size() < 64) name += QLatin1Char('x');  // (see catalogue_bulk_test)
  return name;
}

QByteArray Schema() {
  return ("CREATE TABLE orders (id INT AUTO_INCREMENT, region VARCHAR(20) NOT NULL,"
          "  note TEXT, placed DATE, PRIMARY KEY (id, region));"
          "CREATE INDEX ix_note ON orders (note(16), placed DESC);"
          "CREATE TABLE tags (label VARCHAR(40) COLLATE utf8mb4_general_ci PRIMARY KEY,"
          "  code CHAR(8));"
          "CREATE UNIQUE INDEX `ix \"code\"` ON tags (code DESC);"
          "CREATE TABLE `it's ``q``` (v BLOB, KEY v_prefix (v(10)));"
          "CREATE TABLE `" + LongName() + "` (`" + LongName() + "` BIGINT UNSIGNED PRIMARY KEY);")
      .toUtf8();
}

class ReportMariadb : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (!mariadbtest::ServerBinaryPresent()) GTEST_SKIP() << "no MariaDB server binary";
    data::Alias alias = mariadbtest::FreshDatabase();
    mariadbtest::Connect(alias)->Execute(Schema());
    alias.Name = "mariadbreport";
    data::Session::Default().Aliases().Add(alias);
    data::Session::Default().SetLoginPrompt(mariadbtest::PasswordPrompt());
    data::Session::Default().GetTableNames(alias.Name, "*.*", true, false, tables);
  }

  PageModel Report(QPushButton* button, const QString& table) {
    ShowTables("mariadbreport", tables, static_cast<int>(tables.indexOf(table)));
    return PressPrint(button);
  }

  QStringList tables;
};

TEST_F(ReportMariadb, IndexDefinitionsAsTheServerDescribesThem) {
  struct IndexRow {
    QString name, options, fields;
  };
  struct Case {
    QString table;
    std::vector<IndexRow> rows;
  };
  const Case cases[] = {
      {"orders",
       {{"PRIMARY", "Primary   Unique   ", "id;region"},
        {"ix_note", "Descending   ", "note(16);placed"}}},
      {"tags",
       {{"PRIMARY", "Primary   Unique   Case-Insensitive", "label"},
        {"ix \"code\"", "Unique   Descending   ", "code"}}},
      {"it's `q`", {{"v_prefix", "<None>", "v(10)"}}},
      {LongName(), {{"PRIMARY", "Primary   Unique   ", LongName()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table.toStdString());
    const PageModel model = Report(frmTables->btnPrintThisStruct, c.table);
    ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
    ASSERT_EQ(model.pages.size(), 1u);
    const Page& page = model.pages[0];
    const auto noSpace = [](QString text) { return text.remove(' '); };
    // A name wider than its box wraps: its lines together, spaces aside, are the whole name.
    EXPECT_EQ(noSpace(page.TextsOf("labTableName").join("")), noSpace(c.table));
    ASSERT_EQ(page.TextsOf("labIndexName").size(), static_cast<int>(c.rows.size()));
    for (int i = 0; i < static_cast<int>(c.rows.size()); ++i) {
      const IndexRow& row = c.rows[i];
      EXPECT_EQ(page.TextsOf("labIndexName")[i], row.name);
      EXPECT_EQ(page.TextsOf("labIndexOptions")[i], row.options) << row.name.toStdString();
      // (a long key name wraps onto the lines after its first)
      const QString fields = noSpace(page.TextsOf("labIndexFields").mid(i).join(""));
      EXPECT_TRUE(fields.startsWith(noSpace(row.fields))) << row.name.toStdString();
    }
  }
}

TEST_F(ReportMariadb, AllTablesInBulkGivesThePagesOfEachTableReadAlone) {
  ASSERT_EQ(tables.size(), 4);
  const PageModel bulk = Report(frmTables->btnPrintAllStruct, "orders");
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  ExpectSamePages(bulk, PerTablePages("mariadbreport", tables));
}

}  // namespace
