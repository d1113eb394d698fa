// End to end: the all-tables report of the sample database saved from the preview as a PDF,
// whose text holds every table's header, fields and index definitions. With
// BRODEX_SCREENSHOTS set to a folder, the PDF is also left there for a look at the pages.
#include "report_fixture.h"

#include "data/IndexDef.h"
#include "data/TTable.h"

#include <QDir>
#include <QRegularExpression>

namespace {

class ReportPdfTest : public ReportFixture {};

// pdftotext -layout spaces words as they stand on the page; compare words, not spacing.
QString Words(const QString& text) { return text.simplified(); }

TEST_F(ReportPdfTest, SampleDatabaseReportHasEveryTableFieldAndIndex) {
  QStringList tables;
  data::Session::Default().GetTableNames("Sample", "*.*", false, false, tables);
  ASSERT_GE(tables.size(), 5);
  ShowTables("Sample", tables);

  const QString pdf = dir.filePath("sample-report.pdf");
  const QString screenshots = qEnvironmentVariable("BRODEX_SCREENSHOTS");
  PressPrint(frmTables->btnPrintAllStruct, [&](reporting::Preview& preview) {
    preview.SaveAsPdf(pdf);
    if (screenshots.isEmpty()) return;
    QDir().mkpath(screenshots);
    preview.resize(760, 900);
    preview.NextPage();
    preview.grab().save(screenshots + "/report-preview.png");
  });
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  if (!screenshots.isEmpty()) {
    QFile::remove(screenshots + "/structure-report.pdf");
    QFile::copy(pdf, screenshots + "/structure-report.pdf");
  }
  const QString text = Words(PdfText(pdf));
  ASSERT_FALSE(text.isEmpty());

  EXPECT_TRUE(text.contains("Table Structure Report"));
  EXPECT_TRUE(text.contains("Database: Sample"));
  // What the table layer says about each table must be on paper.
  data::TTable table;
  table.DatabaseName = "Sample";
  for (const QString& name : tables) {
    table.Close();
    table.TableName = name;
    table.Open();
    EXPECT_TRUE(text.contains("Table: " + name)) << name.toStdString();
    for (int i = 0; i < table.FieldCount(); ++i)
      EXPECT_TRUE(text.contains(table.Fields(i)->FieldName())) << name.toStdString();
    table.IndexDefs.Update();
    for (int i = 0; i < table.IndexDefs.Count(); ++i) {
      const data::IndexDef& def = table.IndexDefs.Items(i);
      const QString shownName = def.Name.isEmpty() ? QString("<Primary>") : def.Name;
      EXPECT_TRUE(text.contains("Index Name: " + shownName)) << shownName.toStdString();
      if (!def.Fields.isEmpty()) {
        EXPECT_TRUE(text.contains("Fields: " + def.Fields));
      }
      if (!def.Condition.isEmpty()) {
        EXPECT_TRUE(text.contains(Words(def.Condition)));
      }
    }
  }
  // A few the sample is known to hold.
  EXPECT_TRUE(text.contains("Sub (Filter) Expression: Deposit < 0 AND Region <> 'Hill (north)'"));
  EXPECT_TRUE(text.contains("Expression: upper(Town), Region"));
  EXPECT_TRUE(text.contains("Options: Unique Descending") || text.contains("Options: Descending"));
  // A type name wider than its 29.9 mm box takes the room before the Size column: one line.
  EXPECT_TRUE(text.contains("id Auto-inc 32-bit integer ---"));
}

}  // namespace
