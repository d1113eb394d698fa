// The structure report's pages on real SQLite databases: what each band shows, which table is
// on which page, what the print buttons leave behind, and a failure while the report runs.
#include "report_fixture.h"

#include <QMap>

namespace {

using reporting::ImageItem;
using reporting::Page;
using reporting::PageModel;

// A condition longer than the 221 bytes an engine descriptor could hold.
const QString kLongCondition =
    "note IS NOT NULL AND note <> 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' AND "
    "note <> 'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb' AND "
    "note <> 'cccccccccccccccccccccccccccccccccccccccccccccccccccccccccc' AND length(note) < 90";

class ReportPagesTest : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    script =
        "CREATE TABLE alpha (id INTEGER PRIMARY KEY, name VARCHAR(30) NOT NULL, note TEXT);\n"
        "CREATE UNIQUE INDEX ix_name ON alpha (name COLLATE NOCASE DESC);\n"
        "CREATE INDEX ix_expr ON alpha (lower(note), length(name));\n"
        "CREATE INDEX ix_part ON alpha (note) WHERE " + kLongCondition.toUtf8() + ";\n"
        "CREATE TABLE beta (a INT, b BLOB);\n"
        "CREATE TABLE gamma (x VARCHAR(5), y REAL);\n"
        "CREATE INDEX ix_plain ON gamma (x, y);\n";
    path = MakeDatabase("db", script.constData());
    ShowTables("db", {"alpha", "beta", "gamma"});
  }

  // The texts each element printed on the pages, in order.
  static QStringList Texts(const PageModel& model, const QString& element) {
    QStringList texts;
    for (const Page& page : model.pages) texts << page.TextsOf(element);
    return texts;
  }

  // The tick images of the field band, by element position: (left, top) in mm.
  static std::vector<QPointF> Ticks(const Page& page) {
    std::vector<QPointF> ticks;
    for (const auto& item : page.items)
      if (const auto* image = std::get_if<ImageItem>(&item)) ticks.push_back(image->box.topLeft());
    return ticks;
  }

  QByteArray script;  // the database of every test: alpha, beta, gamma
  QString path;
};

TEST_F(ReportPagesTest, SelectedTableShowsItsFieldsAndIndexDefinitions) {
  const PageModel model = PressPrint(frmTables->btnPrintThisStruct);
  ASSERT_EQ(model.pages.size(), 1u);
  const Page& page = model.pages[0];
  EXPECT_EQ(page.TextOf("labTableName"), "alpha");
  EXPECT_EQ(page.TextOf("labDatabase"), "Database: db");
  EXPECT_EQ(page.TextOf("QRSysData2"), "1");
  EXPECT_EQ(page.TextsOf("labFieldname"), QStringList({"id", "name", "note"}));
  EXPECT_EQ(page.TextsOf("labType"), QStringList({"32-bit integer", "String", "Text memo"}));
  EXPECT_EQ(page.TextsOf("labSize"), QStringList({"---", "30", "---"}));
  EXPECT_EQ(page.TextsOf("QRLabel9"), QStringList({"Index Definitions"}));

  struct IndexRow {
    QString name, options, fields, expression, condition;
  };
  const IndexRow expected[] = {
      {"<Primary>", "Primary   Unique   ", "id", "", ""},
      {"ix_expr", "Expression   ", "", "lower(note), length(name)", ""},
      {"ix_name", "Unique   Descending   Case-Insensitive", "name", "", ""},
      {"ix_part", "<None>", "note", "", kLongCondition},
  };
  const QStringList names = page.TextsOf("labIndexName");
  ASSERT_EQ(names.size(), std::size(expected));
  for (int i = 0; i < names.size(); ++i) {
    const IndexRow& row = expected[i];
    EXPECT_EQ(names[i], row.name);
    EXPECT_EQ(page.TextsOf("labIndexOptions")[i], row.options) << row.name.toStdString();
    EXPECT_EQ(page.TextsOf("labIndexFields")[i], row.fields) << row.name.toStdString();
    EXPECT_EQ(page.TextsOf("QRLabel15")[i], row.expression) << row.name.toStdString();
    // The last index's long condition wraps within the page: its lines together.
    const QStringList conditionLines =
        page.TextsOf("labFilterExpression").mid(i, i + 1 < names.size() ? 1 : -1);
    EXPECT_TRUE(WrapsWhole(conditionLines, row.condition)) << row.name.toStdString();
  }
  EXPECT_GT(kLongCondition.size(), 221);

  // Ticks: id is the key (indexed), name is required; nothing for note.
  const double bandTop = 10 + 27.8 + 10.8;
  const std::vector<QPointF> expectedTicks = {{10 + 167.2, bandTop + 2.1},
                                              {10 + 148.2, bandTop + 10.6 + 2.1}};
  const std::vector<QPointF> ticks = Ticks(page);
  ASSERT_EQ(ticks.size(), expectedTicks.size());
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_NEAR(ticks[i].x(), expectedTicks[i].x(), 1e-9);
    EXPECT_NEAR(ticks[i].y(), expectedTicks[i].y(), 1e-9);
  }
}

TEST_F(ReportPagesTest, TableWithoutIndexesHasNoIndexHeading) {
  SelectTable(1);
  frmTables->OpenSelectedTable(false);
  const PageModel model = PressPrint(frmTables->btnPrintThisStruct);
  ASSERT_EQ(model.pages.size(), 1u);
  EXPECT_EQ(model.pages[0].TextOf("labTableName"), "beta");
  EXPECT_EQ(model.pages[0].TextsOf("labFieldname"), QStringList({"a", "b"}));
  EXPECT_TRUE(model.pages[0].TextOf("QRLabel9").isNull());
  EXPECT_TRUE(model.pages[0].TextOf("QRLabel11").isNull());
}

TEST_F(ReportPagesTest, AllTablesEachOnItsOwnPagesWithRunningPageNumbers) {
  // A fourth table with enough fields to need a second page of its own.
  QByteArray wide = "CREATE TABLE delta (";
  for (int i = 0; i < 30; ++i) wide += (i ? ", f" : "f") + QByteArray::number(i) + " INT";
  Exec(path, wide + ");");
  frmTables->lstTables->addItem("delta");
  SelectTable(2);
  frmTables->OpenSelectedTable(false);

  int selectedWhilePreviewed = -1;
  const PageModel model = PressPrint(frmTables->btnPrintAllStruct, [&](reporting::Preview&) {
    selectedWhilePreviewed = SelectedTable();
  });
  QStringList headers;
  for (std::size_t i = 0; i < model.pages.size(); ++i) {
    EXPECT_EQ(model.pages[i].TextOf("QRSysData2"), QString::number(i + 1));
    headers << model.pages[i].TextOf("labTableName");
  }
  EXPECT_EQ(headers, QStringList({"alpha", "beta", "gamma", "delta", "delta"}));
  EXPECT_EQ(Texts(model, "labFieldname").mid(0, 7),
            QStringList({"id", "name", "note", "a", "b", "x", "y"}));
  EXPECT_EQ(model.pages[4].TextsOf("labFieldname").last(), "f29");
  EXPECT_EQ(selectedWhilePreviewed, 3) << "the last table is selected while the preview is up";
  // After the preview: the table selected before is selected again and its fields listed.
  EXPECT_EQ(SelectedTable(), 2);
  EXPECT_EQ(FieldListNames(), QStringList({"x", "y"}));
  EXPECT_EQ(frmTables->tblInfo->TableName, "gamma");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

TEST_F(ReportPagesTest, ThreeTablesLeaveTheThirdSelectedWhileThePreviewIsUp) {
  int selectedWhilePreviewed = -1;
  const PageModel model = PressPrint(frmTables->btnPrintAllStruct, [&](reporting::Preview&) {
    selectedWhilePreviewed = SelectedTable();
  });
  ASSERT_EQ(model.pages.size(), 3u);
  EXPECT_EQ(selectedWhilePreviewed, 2);
  EXPECT_EQ(SelectedTable(), 0);
  EXPECT_EQ(FieldListNames(), QStringList({"id", "name", "note"}));
}

TEST_F(ReportPagesTest, SelectedStructureReportsTheOpenTableOnlyAndReopensNothing) {
  // The list's selection moves without a click: tblInfo stays open on alpha, and the report
  // must read tblInfo as it is.
  SelectTable(2);
  const QStringList fieldsBefore = FieldListNames();
  const PageModel model = PressPrint(frmTables->btnPrintThisStruct);
  ASSERT_EQ(model.pages.size(), 1u);
  EXPECT_EQ(model.pages[0].TextOf("labTableName"), "alpha");
  EXPECT_EQ(SelectedTable(), 2);
  EXPECT_EQ(frmTables->tblInfo->TableName, "alpha");
  EXPECT_EQ(FieldListNames(), fieldsBefore);
}

TEST_F(ReportPagesTest, PrintingFromThePreviewStartsAgainWithTheFirstTable) {
  SelectTable(1);
  frmTables->OpenSelectedTable(false);
  int printedPages = 0;
  PressPrint(frmTables->btnPrintAllStruct, [&](reporting::Preview& preview) {
    ASSERT_TRUE(preview.Print());
    printedPages = preview.PageCount();
  });
  EXPECT_EQ(dialogs.PrinterSetups, 1) << "the printer is chosen before printing";
  const QString text = PdfText(dir.filePath("printed.pdf"));
  const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
  ASSERT_EQ(pages.size(), printedPages);
  const char* tables[] = {"alpha", "beta", "gamma"};
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(pages[i].contains(QString("Table: ") + tables[i]) ||
                pages[i].contains(QRegularExpression(QString("Table:\\s+") + tables[i])))
        << pages[i].toStdString();
  EXPECT_EQ(SelectedTable(), 1);
}

// The all-tables report reads every table's structure at once; its pages are the ones the
// tables give one at a time, with names that need quoting, long ones and partial conditions.
TEST_F(ReportPagesTest, AllTablesInBulkGivesThePagesOfEachTableReadAlone) {
  const QString longName = QString::fromUtf8("Größe \"je\" Monat; it's ") + QString(80, u'ü');
  const QByteArray quoted = '"' + QString(longName).replace('"', "\"\"").toUtf8() + '"';
  Exec(path, "CREATE TABLE " + quoted + " (k INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT NOT NULL);"
             "CREATE INDEX long_part ON " + quoted + " (v DESC) WHERE v <> 'x; WHERE y';"
             "CREATE TABLE pair (a INT, b TEXT COLLATE NOCASE, PRIMARY KEY (a, b)) WITHOUT ROWID;");
  const QStringList tables = {"alpha", "beta", "gamma", longName, "pair"};
  // The table list is read on connecting: connect again, as a user would, to see the new ones.
  if (Connected()) frmMain->btnConnectClick();
  const PageModel perTable = PerTablePages("db", tables);

  ShowTables("db", tables);
  const PageModel bulk = PressPrint(frmTables->btnPrintAllStruct);
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  ExpectSamePages(bulk, perTable);
  EXPECT_TRUE(Texts(bulk, "labFilterExpression").contains("v <> 'x; WHERE y'"));
  // alpha's fourth index has the long condition; it wraps: its lines together.
  EXPECT_TRUE(WrapsWhole(bulk.pages[0].TextsOf("labFilterExpression").mid(3), kLongCondition));
}

// A table that cannot be read costs the all-tables report only its own page: dropped by
// another session after the list was read (in the middle of the list, or last), or a view
// whose table is gone. Its page says why where its fields would be, every other table prints
// as it did before, the preview opens and the selection comes back afterwards.
TEST_F(ReportPagesTest, TableThatCannotBeReadGetsAPageSayingWhyAndTheReportGoesOn) {
  struct Case {
    const char* title;
    QByteArray before;  // run on a new database before connecting
    QByteArray after;   // run once the list is read and the report printed whole
    QStringList tables;
    QMap<QString, QString> unreadable;  // table -> the engine's message
  };
  const Case cases[] = {
      {"middle", "", "DROP TABLE beta;", {"alpha", "beta", "gamma"},
       {{"beta", "no such table: beta"}}},
      {"last", "", "DROP TABLE gamma;", {"alpha", "beta", "gamma"},
       {{"gamma", "no such table: gamma"}}},
      {"view", "CREATE TABLE base (k INT); CREATE VIEW seen AS SELECT k FROM base;",
       "DROP TABLE base;", {"alpha", "base", "beta", "gamma", "seen"},
       {{"base", "no such table: base"}, {"seen", "no such table: main.base"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The database anew, read on connecting.
    if (Connected()) frmMain->btnConnectClick();
    ASSERT_TRUE(QFile::remove(path));
    Exec(path, script + c.before);
    ShowTables("db", c.tables);
    const PageModel before = PressPrint(frmTables->btnPrintAllStruct);
    ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
    ASSERT_EQ(before.pages.size(), static_cast<std::size_t>(c.tables.size()));

    Exec(path, c.after);
    bool previewShown = false;
    const PageModel after =
        PressPrint(frmTables->btnPrintAllStruct, [&](reporting::Preview&) { previewShown = true; });
    EXPECT_TRUE(previewShown);
    EXPECT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
    ASSERT_EQ(after.pages.size(), before.pages.size());
    for (std::size_t i = 0; i < after.pages.size(); ++i) {
      const Page& page = after.pages[i];
      const QString table = c.tables[static_cast<int>(i)];
      SCOPED_TRACE(table.toStdString());
      EXPECT_EQ(page.TextOf("labTableName"), table);
      if (!c.unreadable.contains(table)) {
        EXPECT_EQ(PageSignature(page), PageSignature(before.pages[i]));
        continue;
      }
      EXPECT_TRUE(WrapsWhole(page.TextsOf("labUnreadable"),
                             "The structure of " + table + " could not be read: " +
                                 c.unreadable[table]));
      EXPECT_TRUE(page.TextOf("QRLabel7").isNull()) << "no field heading";
      EXPECT_TRUE(page.TextsOf("labFieldname").isEmpty());
      EXPECT_TRUE(page.TextOf("QRLabel9").isNull()) << "no index heading";
    }
    // The steps after the preview ran: the first table, selected before, is listed again.
    EXPECT_EQ(SelectedTable(), 0);
    EXPECT_EQ(FieldListNames(), QStringList({"id", "name", "note"}));
  }
}

TEST_F(ReportPagesTest, AllTablesOnAnEmptyListSaysThereIsNothingToPrint) {
  frmTables->lstTables->clear();
  bool previewShown = false;
  PressPrint(frmTables->btnPrintAllStruct, [&](reporting::Preview&) { previewShown = true; });
  EXPECT_FALSE(previewShown);
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Icon, forms::MsgIcon::Information);
  EXPECT_EQ(dialogs.Boxes[0].Text,
            "This database has no tables, so there is no structure to print.");
}

}  // namespace
