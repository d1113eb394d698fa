// The structure report's pages on a real PostgreSQL database: what the server can describe
// and SQLite cannot (named primary keys, casts in partial index conditions, citext and
// non-deterministic collations, descending keys, tables without columns, other schemas).
#include "report_fixture.h"

#include "PgTestServer.h"

#include <QDir>

namespace {

using reporting::Page;
using reporting::PageModel;

// Longer than an engine descriptor's 221 bytes, with casts, a doubled quote and a semicolon
// inside strings: the whole condition must reach the page.
constexpr char kSchema[] = R"sql(
  DROP TABLE IF EXISTS empty_t, orders, tags, "Old Orders";
  DROP SCHEMA IF EXISTS "Archive" CASCADE;
  DROP SCHEMA IF EXISTS "Lagerbestände_nach_Region_und_Monat_für_das_Geschäftsjahr_24" CASCADE;
  DROP COLLATION IF EXISTS ci;
  CREATE EXTENSION IF NOT EXISTS citext;
  CREATE COLLATION ci (provider = icu, locale = 'und-u-ks-level2', deterministic = false);

  CREATE TABLE empty_t ();
  CREATE TABLE orders (id integer CONSTRAINT orders_key PRIMARY KEY,
                       status varchar(12) NOT NULL, placed date, note text);
  CREATE INDEX ix_recent ON orders (placed DESC, status)
    WHERE status::text <> 'it''s void; or so' AND placed >= '2024-01-01'::date
      AND note IS DISTINCT FROM 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'
      AND length(note) < 90 AND status::text <> 'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb';
  CREATE TABLE tags (label citext PRIMARY KEY, code varchar(8) COLLATE ci);
  CREATE UNIQUE INDEX ix_code ON tags (code);

  CREATE TABLE "Old Orders" (kept boolean);
  CREATE SCHEMA "Archive";
  CREATE TABLE "Archive"."Old Orders" (id integer, "Placed On" date);
  CREATE INDEX "Old ix" ON "Archive"."Old Orders" ("Placed On");
)sql";

class ReportPostgres : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (!pgtest::ServerBinariesPresent()) GTEST_SKIP() << "no PostgreSQL server binaries";
    data::Alias alias = pgtest::FreshDatabase();
    pgtest::Connect(alias)->Execute(kSchema);
    alias.Name = "pgreport";
    data::Session::Default().Aliases().Add(alias);
    data::Session::Default().SetLoginPrompt(pgtest::PasswordPrompt(pgtest::Server()));
    data::Session::Default().GetTableNames(alias.Name, "*.*", true, false, tables);
  }

  // Opens `table` as the selected one of the listed tables and runs the named report.
  PageModel Report(QPushButton* button, const QString& table) {
    ShowTables("pgreport", tables, tables.indexOf(table));
    return PressPrint(button);
  }

  static int Lines(const Page& page) {
    int count = 0;
    for (const auto& item : page.items) count += std::holds_alternative<reporting::LineItem>(item);
    return count;
  }

  // Labels paint on white boxes too; only the field heading's bar is silver.
  static int SilverBars(const Page& page) {
    int count = 0;
    for (const auto& item : page.items)
      if (const auto* rect = std::get_if<reporting::RectItem>(&item))
        count += rect->fill == QColor(192, 192, 192);
    return count;
  }

  QStringList tables;
};

TEST_F(ReportPostgres, AllTablesEachOnItsPageEmptyTablePrintsOnlyItsHeader) {
  ASSERT_EQ(tables, QStringList({"Archive.Old Orders", "empty_t", "Old Orders", "orders", "tags"}));
  const PageModel model = Report(frmTables->btnPrintAllStruct, "orders");
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  ASSERT_EQ(model.pages.size(), 5u);
  for (std::size_t i = 0; i < model.pages.size(); ++i) {
    EXPECT_EQ(model.pages[i].TextOf("labTableName"), tables[i]);
    EXPECT_EQ(model.pages[i].TextOf("labDatabase"), "Database: pgreport");
  }

  // The table outside the search path is read from its own schema, not from its namesake.
  const Page& archived = model.pages[0];
  EXPECT_EQ(archived.TextsOf("labFieldname"), QStringList({"id", "Placed On"}));
  EXPECT_EQ(archived.TextsOf("labIndexName"), QStringList({"Old ix"}));
  EXPECT_EQ(archived.TextsOf("labIndexFields"), QStringList({"Placed On"}));
  EXPECT_EQ(model.pages[2].TextsOf("labFieldname"), QStringList({"kept"}));

  // A table without columns (and so without indexes): neither the grey field heading with its
  // closing line nor an index heading.
  const Page& empty = model.pages[1];
  EXPECT_TRUE(empty.TextOf("QRLabel7").isNull());
  EXPECT_TRUE(empty.TextsOf("labFieldname").isEmpty());
  EXPECT_TRUE(empty.TextOf("QRLabel9").isNull());
  EXPECT_EQ(Lines(empty), 0);
  EXPECT_EQ(SilverBars(empty), 0);
  // Its neighbour with fields has both shapes of the field group.
  EXPECT_EQ(Lines(archived), 1);
  EXPECT_EQ(SilverBars(archived), 1);
  EXPECT_EQ(archived.TextOf("QRLabel7"), "Field Name");
}

TEST_F(ReportPostgres, IndexDefinitionsAsTheServerDescribesThem) {
  struct IndexRow {
    QString name, options, fields, condition;
  };
  struct Case {
    QString table;
    std::vector<IndexRow> rows;
  };
  const Case cases[] = {
      {"orders",
       {{"orders_key", "Primary   Unique   ", "id", ""},
        {"ix_recent", "Descending   ", "placed;status",
         "status::text <> 'it''s void; or so'::text AND placed >= '2024-01-01'::date AND "
         "note IS DISTINCT FROM 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'::text AND "
         "length(note) < 90 AND "
         "status::text <> 'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb'::text"}}},
      {"tags",
       {{"tags_pkey", "Primary   Unique   Case-Insensitive", "label", ""},
        {"ix_code", "Unique   Case-Insensitive", "code", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table.toStdString());
    const PageModel model = Report(frmTables->btnPrintThisStruct, c.table);
    ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
    ASSERT_EQ(model.pages.size(), 1u);
    const Page& page = model.pages[0];
    EXPECT_EQ(page.TextOf("labTableName"), c.table);
    ASSERT_EQ(page.TextsOf("labIndexName").size(), static_cast<int>(c.rows.size()));
    for (int i = 0; i < static_cast<int>(c.rows.size()); ++i) {
      const IndexRow& row = c.rows[i];
      EXPECT_EQ(page.TextsOf("labIndexName")[i], row.name);
      EXPECT_EQ(page.TextsOf("labIndexOptions")[i], row.options) << row.name.toStdString();
      EXPECT_EQ(page.TextsOf("labIndexFields")[i], row.fields) << row.name.toStdString();
      EXPECT_EQ(page.TextsOf("QRLabel15")[i], "") << row.name.toStdString();
      // A condition wider than the page wraps: the last index's lines together.
      const bool last = i + 1 == static_cast<int>(c.rows.size());
      const QStringList conditionLines =
          page.TextsOf("labFilterExpression").mid(i, last ? -1 : 1);
      EXPECT_TRUE(WrapsWhole(conditionLines, row.condition)) << row.name.toStdString();
    }
  }
}

// Names of 63 bytes (the server's longest) with multi-byte letters, quotes and dots, in a
// schema of 63 bytes outside the search path: each listed name is longer than 63 bytes, and
// the report reaches every one of them.
TEST_F(ReportPostgres, AllTablesReachesLongQualifiedNames) {
  const QString schema =
      QString::fromUtf8("Lagerbestände_nach_Region_und_Monat_für_das_Geschäftsjahr_24");
  const QStringList longTables = {
      QString::fromUtf8("Tagesumsätze_je_Filiale_und_Warengruppe_über_alle_Kassen \"N\"."),
      QString::fromUtf8("it's.the_second_table_of_the_quarter_with_a_rather_long_name_q3"),
  };
  const auto quoted = [](QString name) { return '"' + name.replace('"', "\"\"") + '"'; };
  QString ddl = "CREATE SCHEMA " + quoted(schema) + ";";
  for (int i = 0; i < longTables.size(); ++i) {
    ASSERT_EQ(longTables[i].toUtf8().size(), 63);
    ddl += QString("CREATE TABLE %1.%2 (field_%3 integer PRIMARY KEY);")
               .arg(quoted(schema), quoted(longTables[i]))
               .arg(i);
  }
  pgtest::Connect(pgtest::FreshDatabase())->Execute(ddl.toUtf8());
  tables.clear();
  data::Session::Default().GetTableNames("pgreport", "*.*", true, false, tables);
  ASSERT_EQ(tables.size(), 7);

  const PageModel model = Report(frmTables->btnPrintAllStruct, "orders");
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  ASSERT_EQ(model.pages.size(), 7u);
  for (int i = 0; i < longTables.size(); ++i) {
    const QString listed = schema + '.' + longTables[i];
    const int position = static_cast<int>(tables.indexOf(listed));
    ASSERT_GE(position, 0) << listed.toStdString();
    const Page& page = model.pages[static_cast<std::size_t>(position)];
    // A name wider than its box wraps: its lines together, spaces aside, are the whole name.
    const auto noSpace = [](QString text) { return text.remove(' '); };
    EXPECT_EQ(noSpace(page.TextsOf("labTableName").join("")), noSpace(listed));
    EXPECT_EQ(page.TextsOf("labFieldname"), QStringList{QString("field_%1").arg(i)});
    EXPECT_EQ(page.TextsOf("labIndexFields"), QStringList{QString("field_%1").arg(i)});
  }
  pgtest::Connect(pgtest::FreshDatabase())
      ->Execute(("DROP SCHEMA " + quoted(schema) + " CASCADE").toUtf8());
}

// The all-tables report reads every table's structure in a few queries for the whole
// database; its pages are the ones each table gives read alone: long qualified names, serial
// and identity keys, partitions, partial conditions longer than a descriptor could hold.
TEST_F(ReportPostgres, AllTablesInBulkGivesThePagesOfEachTableReadAlone) {
  const QString schema =
      QString::fromUtf8("Lagerbestände_nach_Region_und_Monat_für_das_Geschäftsjahr_24");
  const QString longTable =
      QString::fromUtf8("Tagesumsätze_je_Filiale_und_Warengruppe_über_alle_Kassen \"N\".");
  const auto quoted = [](QString name) { return '"' + name.replace('"', "\"\"") + '"'; };
  const QString qualified = quoted(schema) + '.' + quoted(longTable);
  pgtest::Connect(pgtest::FreshDatabase())
      ->Execute(("CREATE SCHEMA " + quoted(schema) + ";"
                 "CREATE TABLE " + qualified + " (id serial PRIMARY KEY, n bigint GENERATED "
                 "ALWAYS AS IDENTITY, region text NOT NULL);"
                 "CREATE INDEX part_region ON " + qualified + " (lower(region)) "
                 "WHERE region <> 'it''s; WHERE' AND n > 0;"
                 "CREATE TABLE sales (id int, region text, PRIMARY KEY (region, id))"
                 " PARTITION BY LIST (region);"
                 "CREATE TABLE sales_north PARTITION OF sales FOR VALUES IN ('north');"
                 // Enough tables that the report's walk reads them in more than one slice.
                 "DO $$ BEGIN FOR i IN 1..40 LOOP EXECUTE format("
                 "'CREATE TABLE %I (id int PRIMARY KEY, v varchar(9), w int);"
                 " CREATE INDEX ON %I (v, w) WHERE w > %s', 'filler_' || i, 'filler_' || i, i);"
                 " END LOOP; END $$")
                    .toUtf8());
  tables.clear();
  data::Session::Default().GetTableNames("pgreport", "*.*", true, false, tables);
  ASSERT_TRUE(tables.contains(schema + '.' + longTable));
  const PageModel perTable = PerTablePages("pgreport", tables);

  const PageModel bulk = Report(frmTables->btnPrintAllStruct, "orders");
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  ExpectSamePages(bulk, perTable);
  pgtest::Connect(pgtest::FreshDatabase())
      ->Execute(("DROP TABLE sales; DROP SCHEMA " + quoted(schema) + " CASCADE;"
                 "DO $$ BEGIN FOR i IN 1..40 LOOP"
                 " EXECUTE format('DROP TABLE %I', 'filler_' || i); END LOOP; END $$")
                    .toUtf8());
}

// Tables dropped by another session after the table list was read, one in the middle of the
// list (in the second slice of the report's walk) and the last one: their pages say why where
// their fields would be, every other table prints as it did before, and the preview opens.
TEST_F(ReportPostgres, DroppedTablesGetAPageSayingWhyAndTheReportGoesOn) {
  pgtest::Connect(pgtest::FreshDatabase())
      ->Execute("DO $$ BEGIN FOR i IN 1..40 LOOP EXECUTE format("
                "'CREATE TABLE %I (id int PRIMARY KEY, v varchar(9))', 'filler_' || i);"
                " END LOOP; END $$");
  tables.clear();
  data::Session::Default().GetTableNames("pgreport", "*.*", true, false, tables);
  const QStringList dropped = {"filler_8", "tags"};
  ASSERT_GT(tables.indexOf("filler_8"), 32) << "in the walk's second slice";
  ASSERT_EQ(tables.last(), "tags");
  const PageModel before = Report(frmTables->btnPrintAllStruct, "orders");
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  ASSERT_EQ(before.pages.size(), static_cast<std::size_t>(tables.size()));

  pgtest::Connect(pgtest::FreshDatabase())->Execute("DROP TABLE filler_8, tags");
  bool previewShown = false;
  const PageModel after =
      PressPrint(frmTables->btnPrintAllStruct, [&](reporting::Preview&) { previewShown = true; });
  EXPECT_TRUE(previewShown);
  EXPECT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  ASSERT_EQ(after.pages.size(), before.pages.size());
  for (std::size_t i = 0; i < after.pages.size(); ++i) {
    const Page& page = after.pages[i];
    const QString table = tables[static_cast<int>(i)];
    SCOPED_TRACE(table.toStdString());
    EXPECT_EQ(page.TextOf("labTableName"), table);
    EXPECT_EQ(page.TextOf("QRSysData2"), QString::number(i + 1));
    if (!dropped.contains(table)) {
      EXPECT_EQ(PageSignature(page), PageSignature(before.pages[i]));
      continue;
    }
    EXPECT_TRUE(WrapsWhole(page.TextsOf("labUnreadable"),
                           "The structure of " + table + " could not be read: relation \"" +
                               table + "\" does not exist"));
    EXPECT_TRUE(page.TextOf("QRLabel7").isNull()) << "no field heading";
    EXPECT_TRUE(page.TextsOf("labFieldname").isEmpty());
    EXPECT_TRUE(page.TextOf("QRLabel9").isNull()) << "no index heading";
  }
  // The table selected before the report is selected and listed again.
  EXPECT_EQ(frmTables->tblInfo->TableName, "orders");
  EXPECT_TRUE(frmTables->tblInfo->Active());
  pgtest::Connect(pgtest::FreshDatabase())
      ->Execute("DO $$ BEGIN FOR i IN 1..40 LOOP"
                " EXECUTE format('DROP TABLE IF EXISTS %I', 'filler_' || i); END LOOP; END $$");
}

// Long names and expression keys as a real schema has them: a name breaks after its
// underscores, only where its column has no room left, and an expression index prints each
// key with its operator class, collation and direction. With BRODEX_SCREENSHOTS set to a
// folder, the PDF is left there for a look.
TEST_F(ReportPostgres, LongNamesWrapAtUnderscoresAndExpressionKeysKeepTheirOptions) {
  pgtest::Connect(pgtest::FreshDatabase())
      ->Execute("CREATE TABLE customer_billing_addresses ("
                " billing_address_identifier integer PRIMARY KEY,"
                " billing_postal_code varchar(10) NOT NULL,"
                " customer_billing_address_postal_code_extension_text varchar(40),"
                " payload jsonb);"
                "CREATE INDEX ix_postal_pattern ON customer_billing_addresses"
                " (lower(billing_postal_code) varchar_pattern_ops,"
                "  billing_address_identifier DESC);"
                "CREATE INDEX ix_payload_kind ON customer_billing_addresses"
                " ((payload ->> 'kind') DESC NULLS LAST) WHERE payload IS NOT NULL");
  tables.clear();
  data::Session::Default().GetTableNames("pgreport", "*.*", true, false, tables);
  const PageModel model = Report(frmTables->btnPrintThisStruct, "customer_billing_addresses");
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  ASSERT_EQ(model.pages.size(), 1u);
  const Page& page = model.pages[0];
  // Names that fit the room before the Type column print on one line, the longer one breaks
  // after an underscore.
  const QStringList names = page.TextsOf("labFieldname");
  EXPECT_EQ(names.mid(0, 2), QStringList({"billing_address_identifier", "billing_postal_code"}));
  EXPECT_TRUE(WrapsWhole(names.mid(2, names.size() - 3),
                         "customer_billing_address_postal_code_extension_text"));
  EXPECT_GT(names.size(), 4);
  for (const QString& line : names.mid(2, names.size() - 4))
    EXPECT_TRUE(line.endsWith('_')) << line.toStdString();
  EXPECT_TRUE(WrapsWhole(page.TextsOf("QRLabel15"),
                         "(payload ->> 'kind'::text) DESC NULLS LAST "
                         "lower(billing_postal_code::text) varchar_pattern_ops, "
                         "billing_address_identifier DESC"));
}

}  // namespace
