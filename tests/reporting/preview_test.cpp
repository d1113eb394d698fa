// The renderer's scale and the preview: paging, printing by generating again, PDF output,
// failures raised from the preview's buttons, and the call that returns when it closes.
#include "reporting/OutputProgress.h"
#include "reporting/PageRenderer.h"
#include "reporting/Preview.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>

namespace reporting {
namespace {

// Three pages, one per record, each with "Record n" in its header and the page number.
struct ThreePageReport {
  ThreePageReport() {
    report.BeforePrint = [this](Report&, bool&) {
      ++generations;
      record = 0;
      if (failOnGeneration == generations) throw std::runtime_error("generation failed");
    };
    report.OnNeedData = [this](Report& sender, bool& more) {
      more = ++record <= 3;
      if (more && record > 1) sender.NewPage();
    };
    Band* header = report.CreatePageHeader("header", 20);
    header->AddLabel("labRecord", 0, 0, "")->OnPrint = [this](Label&, QString& value) {
      value = QString("Record %1").arg(std::max(1, record));
    };
    header->AddSystemData("page", 150, 0, SystemDataKind::PageNumber, QFont("Arial", 10));
  }
  Report report{"Three pages"};
  int record = 0;
  int generations = 0;
  int failOnGeneration = 0;
};

QString PdfText(const QString& fileName) {
  QProcess pdftotext;
  pdftotext.start("pdftotext", {"-layout", fileName, "-"});
  if (!pdftotext.waitForFinished(30000)) return QString();
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

class PreviewTest : public ::testing::Test {
 protected:
  void TearDown() override { SetPreviewHook({}); }
  QTemporaryDir dir;
};

TEST(PageRenderer, PaintsItemsAtTheirMillimetrePositions) {
  Page page;
  page.items.push_back(RectItem{QRectF(10, 20, 30, 40), QColor(), Qt::red});
  page.items.push_back(LineItem{QPointF(50, 100), QPointF(90, 100), Qt::blue, 1.0});
  const QImage image = PageRenderer::RenderImage(page, QSizeF(210, 297), 4.0);
  EXPECT_EQ(image.size(), QSize(840, 1188));
  EXPECT_EQ(image.pixelColor(4 * 25, 4 * 40), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(4 * 5, 4 * 40), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(4 * 45, 4 * 40), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(4 * 70, 4 * 100), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(4 * 95, 4 * 100), QColor(Qt::white));
}

TEST_F(PreviewTest, PagesThroughTheGeneratedPages) {
  ThreePageReport fixture;
  bool hookRan = false;
  SetPreviewHook([&](Preview& preview) {
    hookRan = true;
    EXPECT_EQ(preview.PageCountText(), "Page 1 of 3");
    struct Step {
      std::function<void()> action;
      int expected;
    };
    const Step steps[] = {
        {[&] { preview.PriorPage(); }, 1}, {[&] { preview.NextPage(); }, 2},
        {[&] { preview.LastPage(); }, 3},  {[&] { preview.NextPage(); }, 3},
        {[&] { preview.FirstPage(); }, 1}, {[&] { preview.ShowPage(2); }, 2},
    };
    for (const Step& step : steps) {
      step.action();
      EXPECT_EQ(preview.CurrentPage(), step.expected);
    }
    EXPECT_EQ(preview.PageCountText(), "Page 2 of 3");
    EXPECT_EQ(preview.Pages().pages[2].TextOf("labRecord"), "Record 3");
    preview.SetZoom(Preview::Zoom::ToWidth);
    const double toWidth = preview.PixelsPerMm();
    preview.SetZoom(Preview::Zoom::WholePage);
    EXPECT_LE(preview.PixelsPerMm(), toWidth);
  });
  RunPreview(fixture.report, {});
  EXPECT_TRUE(hookRan);
  EXPECT_EQ(fixture.generations, 1);
}

// The page is a picture; assistive technology reads the page's texts in printing order.
TEST_F(PreviewTest, PageShownIsDescribedByItsTexts) {
  ThreePageReport fixture;
  QStringList descriptions;
  SetPreviewHook([&](Preview& preview) {
    QLabel* page = nullptr;
    for (QLabel* label : preview.findChildren<QLabel*>())
      if (label->accessibleName() == "Report page") page = label;
    ASSERT_NE(page, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(page);
    ASSERT_NE(face, nullptr);
    descriptions << face->text(QAccessible::Description);
    preview.LastPage();
    descriptions << face->text(QAccessible::Description);
  });
  RunPreview(fixture.report, {});
  ASSERT_EQ(descriptions.size(), 2);
  EXPECT_TRUE(descriptions[0].startsWith("Page 1 of 3\nRecord 1")) << descriptions[0].toStdString();
  EXPECT_TRUE(descriptions[1].startsWith("Page 3 of 3\nRecord 3")) << descriptions[1].toStdString();
}

TEST_F(PreviewTest, PrintingGeneratesAgainAndSavingWritesTheShownPages) {
  ThreePageReport fixture;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString printed = dir.filePath("printed.pdf");
  const QString saved = dir.filePath("saved.pdf");
  printer.setOutputFileName(printed);
  SetPreviewHook([&](Preview& preview) {
    EXPECT_TRUE(preview.Print());
    EXPECT_EQ(fixture.generations, 2);
    preview.SaveAsPdf(saved);
    EXPECT_EQ(fixture.generations, 2);
  });
  RunPreview(fixture.report, PreviewOptions{&printer, {}, {}});
  for (const QString& file : {printed, saved}) {
    const QString text = PdfText(file);
    for (int page = 1; page <= 3; ++page)
      EXPECT_TRUE(text.contains(QString("Record %1").arg(page))) << text.toStdString();
    EXPECT_EQ(text.count(QChar('\f')), 3) << "three pages in " << file.toStdString();
  }
}

// Saving and printing name the page being done, and Cancel stops them half-way without
// leaving a half-written file behind.
TEST_F(PreviewTest, SavingAndPrintingShowThePageAndCancelStopsThem) {
  ThreePageReport fixture;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString printed = dir.filePath("printed.pdf");
  const QString saved = dir.filePath("saved.pdf");
  printer.setOutputFileName(printed);
  QStringList shown;
  int cancelAtPage = 0;
  SetOutputProgressHook([&](OutputProgress& progress) {
    shown << progress.Box()->labelText();
    if (shown.size() == cancelAtPage) progress.Box()->cancel();
  });
  SetPreviewHook([&](Preview& preview) {
    EXPECT_TRUE(preview.SaveAsPdf(saved));
    cancelAtPage = 3 + 2;  // the second page of the next output
    EXPECT_FALSE(preview.Print());
    shown << "--";
    cancelAtPage = 3 + 2 + 1 + 2;
    EXPECT_FALSE(preview.SaveAsPdf(dir.filePath("cancelled.pdf")));
  });
  RunPreview(fixture.report, PreviewOptions{&printer, {}, {}});
  SetOutputProgressHook({});
  EXPECT_EQ(shown, QStringList({"Saving page 1 of 3...", "Saving page 2 of 3...",
                                "Saving page 3 of 3...", "Printing page 1 of 3...",
                                "Printing page 2 of 3...", "--", "Saving page 1 of 3...",
                                "Saving page 2 of 3..."}));
  EXPECT_EQ(PdfText(saved).count(QChar('\f')), 3);
  EXPECT_FALSE(QFile::exists(printed));
  EXPECT_FALSE(QFile::exists(dir.filePath("cancelled.pdf")));
}

TEST_F(PreviewTest, CancelledPrinterChoicePrintsNothing) {
  ThreePageReport fixture;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("never.pdf"));
  SetPreviewHook([&](Preview& preview) { EXPECT_FALSE(preview.Print()); });
  RunPreview(fixture.report, PreviewOptions{&printer, [](QPrinter&) { return false; }, {}});
  EXPECT_EQ(fixture.generations, 1);
  EXPECT_FALSE(QFile::exists(dir.filePath("never.pdf")));
}

TEST_F(PreviewTest, FailureWhilePrintingFromThePreviewComesOutOfTheCall) {
  ThreePageReport fixture;
  fixture.failOnGeneration = 2;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("failed.pdf"));
  SetPreviewHook([&](Preview& preview) {
    preview.findChild<QPushButton*>("btnPrint")->click();
  });
  EXPECT_THROW(RunPreview(fixture.report, PreviewOptions{&printer, {}, {}}), std::runtime_error);
  EXPECT_FALSE(fixture.report.Generating());
}

TEST_F(PreviewTest, FailureWhilePreviewingComesOutOfTheCall) {
  ThreePageReport fixture;
  fixture.failOnGeneration = 1;
  bool hookRan = false;
  SetPreviewHook([&](Preview&) { hookRan = true; });
  EXPECT_THROW(RunPreview(fixture.report, {}), std::runtime_error);
  EXPECT_FALSE(hookRan);
}

TEST_F(PreviewTest, ShownPreviewReturnsWhenItsWindowCloses) {
  struct Case {
    bool closeWhileGenerating;
    int expectedGenerations;
  };
  for (const Case& c : {Case{false, 1}, Case{true, 1}}) {
    ThreePageReport fixture;
    QString shownText = "never shown";
    // Find the preview window and close it as a user would: during the generation (which
    // lets events through between bands) or once the pages are shown.
    std::function<void()> closePreview = [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* preview = qobject_cast<Preview*>(widget);
        if (!preview || !preview->isVisible()) continue;
        if (fixture.report.Generating() != c.closeWhileGenerating) {
          QTimer::singleShot(0, closePreview);
          return;
        }
        shownText = preview->PageCountText();
        preview->findChild<QPushButton*>("btnClose")->click();
      }
    };
    QTimer::singleShot(0, closePreview);
    RunPreview(fixture.report, {});
    EXPECT_EQ(shownText, c.closeWhileGenerating ? "Page 0 of 0" : "Page 1 of 3");
    EXPECT_EQ(fixture.generations, c.expectedGenerations);
  }
}

}  // namespace
}  // namespace reporting
