// The structure report prints every word of real names and conditions: long and multi-byte
// names, type names wider than their column, a long partial-index condition, an index whose
// condition is taller than a page, and the index heading kept with its first index. Checked on
// the page model and, end to end, on the text of the PDF inside each element's printed area.
#include "report_fixture.h"

#include <QDir>
#include <QRegularExpression>

namespace {

using reporting::Page;
using reporting::PageModel;
using reporting::TextItem;

const QString kTable = "Bestellpositionen_für_Großkunden_mit_Lieferadressen_und_Zahlung_Ä";
const QString kLongField =
    "größe_der_bestellung_in_einheiten_pro_lieferung_und_kalendermonat_überhaupt";
const QString kQuotedField = "it's \"quoted\" too";
const QString kLongIndex =
    "ix_\"quoted\"_bestellpositionen_nach_größe_und_lieferdatum_und_status";

// A condition of about 300 characters, as real partial indexes have them.
QString PartialCondition() {
  QString condition = "note IS NOT NULL AND note NOT IN (";
  for (int i = 0; i < 22; ++i) condition += QString("'status %1', ").arg(i, 2, 10, QChar('0'));
  return condition + "'closed')";
}

// A condition far taller than a page once wrapped in its column.
QString PageLongCondition() {
  QString condition = "code NOT IN (";
  for (int i = 0; i < 1200; ++i) condition += QString("'v%1', ").arg(i, 4, 10, QChar('0'));
  return condition + "'end')";
}

QByteArray Quoted(const QString& name) {
  return "\"" + QString(name).replace("\"", "\"\"").toUtf8() + "\"";
}

// With BRODEX_SCREENSHOTS set to a folder, a PDF is left there for a look at its pages.
void KeepForALook(const QString& pdf, const QString& name) {
  const QString folder = qEnvironmentVariable("BRODEX_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  QFile::remove(folder + "/" + name);
  QFile::copy(pdf, folder + "/" + name);
}

QString NoSpace(QString text) { return text.remove(QRegularExpression("\\s")); }

// Every line of the element's texts on all pages, in order.
QStringList Lines(const PageModel& model, const QString& element) {
  QStringList lines;
  for (const Page& page : model.pages) lines << page.TextsOf(element);
  return lines;
}

// The area an element's lines fill on one page (mm), grown a little so whole glyphs count.
QRectF AreaOf(const Page& page, const QString& element, int firstLine = 0, int lineCount = -1) {
  QRectF area;
  int line = 0;
  for (const auto& item : page.items) {
    const auto* text = std::get_if<TextItem>(&item);
    if (!text || text->element != element) continue;
    if (line >= firstLine && (lineCount < 0 || line < firstLine + lineCount))
      area = area.isNull() ? text->box : area.united(text->box);
    ++line;
  }
  return area.adjusted(-0.3, -0.3, 0.3, 0.3);
}

// No two texts of a page share any area, and none reaches past the printable width.
void ExpectNothingOverprinted(const PageModel& model) {
  for (const Page& page : model.pages) {
    std::vector<const TextItem*> texts;
    for (const auto& item : page.items)
      if (const auto* text = std::get_if<TextItem>(&item)) texts.push_back(text);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_LE(texts[i]->box.right(), 200 + 1e-6) << texts[i]->text.toStdString();
      EXPECT_LE(reporting::TextMeasure::WidthMm(texts[i]->font, texts[i]->text),
                texts[i]->box.width() + 1e-6)
          << texts[i]->text.toStdString();
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        const QRectF overlap = texts[i]->box.intersected(texts[j]->box);
        EXPECT_FALSE(overlap.width() > 1e-6 && overlap.height() > 1e-6)
            << texts[i]->text.toStdString() << " / " << texts[j]->text.toStdString()
            << " on page " << page.number;
      }
    }
  }
}

class ReportWholeTextTest : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    const QByteArray table = Quoted(kTable);
    const QByteArray script =
        "CREATE TABLE " + table + " (id INTEGER PRIMARY KEY AUTOINCREMENT, " + Quoted(kLongField) +
        " VARCHAR(40) NOT NULL, " + Quoted(kQuotedField) + " TEXT, note TEXT, code TEXT);\n"
        "CREATE INDEX " + Quoted(kLongIndex) + " ON " + table + " (" + Quoted(kLongField) +
        ", note);\n"
        "CREATE INDEX ix_partial ON " + table + " (note) WHERE " + PartialCondition().toUtf8() +
        ";\n"
        "CREATE TABLE wide (code TEXT);\n"
        "CREATE INDEX ix_wide ON wide (code) WHERE " + PageLongCondition().toUtf8() + ";\n"
        "CREATE TABLE nineteen (" + Fields(19) + ");\n"
        "CREATE INDEX ix_nineteen ON nineteen (f0);\n";
    path = MakeDatabase("db", script.constData());
    ShowTables("db", {kTable, "nineteen", "wide"});
  }

  static QByteArray Fields(int count) {
    QByteArray fields;
    for (int i = 0; i < count; ++i) fields += (i ? ", f" : "f") + QByteArray::number(i) + " INT";
    return fields;
  }

  PageModel PrintTable(int position) {
    SelectTable(position);
    frmTables->OpenSelectedTable(false);
    return PressPrint(frmTables->btnPrintThisStruct);
  }

  QString path;
};

TEST_F(ReportWholeTextTest, LongNamesTypesAndConditionsPrintWholeAndNothingOverprints) {
  const PageModel model = PrintTable(0);
  ASSERT_EQ(model.pages.size(), 1u);
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  const Page& page = model.pages[0];
  EXPECT_EQ(NoSpace(Lines(model, "labTableName").join("")), NoSpace(kTable));
  EXPECT_EQ(Lines(model, "labFieldname").join("").toStdString(),
            ("id" + kLongField + kQuotedField + "notecode").toStdString())
      << "a name without spaces breaks after its underscores, losing nothing";
  // The long name fills the room before the Type column, line by line, and breaks only
  // after an underscore.
  const QStringList longField = page.TextsOf("labFieldname").mid(1, page.TextsOf("labFieldname").size() - 4);
  ASSERT_GE(longField.size(), 2);
  EXPECT_EQ(longField.join(""), kLongField);
  for (const QString& line : longField.mid(0, longField.size() - 1)) {
    EXPECT_TRUE(line.endsWith('_')) << line.toStdString();
    EXPECT_GT(reporting::TextMeasure::WidthMm(QFont("Arial", 10), line), 29.9)
        << line.toStdString() << ": wider than the layout's box, within the room it has";
  }
  EXPECT_EQ(Lines(model, "labType").join(" "),
            "Auto-inc 32-bit integer String Text memo Text memo Text memo");
  // The AUTOINCREMENT key is the table's unnamed primary index.
  EXPECT_EQ(Lines(model, "labIndexName").join(""), "<Primary>" + kLongIndex + "ix_partial");
  EXPECT_EQ(NoSpace(Lines(model, "labFilterExpression").join("")), NoSpace(PartialCondition()));
  EXPECT_GT(PartialCondition().size(), 300);
  ExpectNothingOverprinted(model);
  // The first field's type fits the room before the Size column on one line.
  EXPECT_EQ(page.TextsOf("labType").value(0), "Auto-inc 32-bit integer");
}

TEST_F(ReportWholeTextTest, PdfHoldsEveryWordInsideEachElementsArea) {
  const PageModel model = PrintTable(0);
  const QString pdf = dir.filePath("whole.pdf");
  PressPrint(frmTables->btnPrintThisStruct, [&](reporting::Preview& preview) {
    preview.SaveAsPdf(pdf);
  });
  ASSERT_EQ(model.pages.size(), 1u);
  KeepForALook(pdf, "structure-report-long-names.pdf");
  const Page& page = model.pages[0];
  // The first field's type, read from the PDF in the area its line fills.
  EXPECT_EQ(PdfTextIn(pdf, 1, AreaOf(page, "labType", 0, 1)).simplified(),
            "Auto-inc 32-bit integer");
  EXPECT_EQ(NoSpace(PdfTextIn(pdf, 1, AreaOf(page, "labFieldname", 1, -1))),
            NoSpace(kLongField + kQuotedField + "notecode"));
  // The long index name (between "<Primary>" and "ix_partial"): whole, and "Options:" is not
  // printed over it.
  const QStringList names = page.TextsOf("labIndexName");
  ASSERT_GT(names.size(), 3);
  const QString nameText =
      NoSpace(PdfTextIn(pdf, 1, AreaOf(page, "labIndexName", 1, names.size() - 2)));
  EXPECT_EQ(nameText.toStdString(), NoSpace(kLongIndex).toStdString());
  EXPECT_FALSE(nameText.contains("Options")) << nameText.toStdString();
  // The partial index's condition: the lines after the two empty ones of the other indexes.
  const QString condition = PdfTextIn(pdf, 1, AreaOf(page, "labFilterExpression", 2, -1));
  EXPECT_EQ(NoSpace(condition), NoSpace(PartialCondition()));
}

TEST_F(ReportWholeTextTest, ConditionTallerThanAPageGoesOnOverPagesLineByLine) {
  const PageModel model = PrintTable(2);
  ASSERT_GE(model.pages.size(), 3u);
  if (!qEnvironmentVariable("BRODEX_SCREENSHOTS").isEmpty()) {
    const QString pdf = dir.filePath("tall.pdf");
    PressPrint(frmTables->btnPrintThisStruct, [&](reporting::Preview& preview) {
      preview.SaveAsPdf(pdf);
    });
    KeepForALook(pdf, "structure-report-tall-condition.pdf");
  }
  EXPECT_EQ(NoSpace(Lines(model, "labFilterExpression").join("")), NoSpace(PageLongCondition()));
  // It begins on page 1 under its heading, since it is cut over pages anyway.
  EXPECT_EQ(model.pages[0].TextOf("QRLabel9"), "Index Definitions");
  EXPECT_EQ(model.pages[0].TextOf("labIndexName"), "ix_wide");
  EXPECT_FALSE(model.pages[0].TextsOf("labFilterExpression").isEmpty());
  for (const Page& page : model.pages) {
    EXPECT_EQ(page.TextOf("labTableName"), "wide") << "page " << page.number;
    for (const auto& item : page.items) {
      const auto* text = std::get_if<TextItem>(&item);
      if (text && text->element == "labFilterExpression") {
        EXPECT_GE(text->box.top(), 10 + 27.8 - 1e-6) << "under the page header";
        EXPECT_LE(text->box.bottom(), 297 - 10 + 1e-6) << "above the bottom margin";
      }
    }
  }
  ExpectNothingOverprinted(model);
}

TEST_F(ReportWholeTextTest, IndexHeadingMovesToTheNextPageWithItsFirstIndex) {
  // Nineteen field bands end where the heading still fits but its first index does not.
  const PageModel model = PrintTable(1);
  ASSERT_EQ(model.pages.size(), 2u);
  EXPECT_EQ(model.pages[0].TextsOf("labFieldname").size(), 19);
  EXPECT_TRUE(model.pages[0].TextOf("QRLabel9").isNull()) << "no heading alone on page 1";
  EXPECT_EQ(model.pages[1].TextOf("QRLabel9"), "Index Definitions");
  EXPECT_EQ(model.pages[1].TextOf("labIndexName"), "ix_nineteen");
  EXPECT_EQ(model.pages[1].TextOf("labTableName"), "nineteen");
}

}  // namespace
