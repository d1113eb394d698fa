// The renderer's scale and the preview: paging, printing by generating again, PDF output,
// failures raised from the preview's buttons, and the call that returns when it closes.
#include "reporting/OutputProgress.h"
#include "reporting/PageRenderer.h"
#include "reporting/Preview.h"
#include "support/PdfText.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>

namespace reporting {
namespace {

// Three pages, one per record, each with "Record n" in its header and the page number.
struct ThreePageReport {
  // Wires the report's hooks to the fixture's counters: BeforePrint starts each generation,
  // OnNeedData hands out three records, and the header label reads the current record.
  ThreePageReport() {
    report.BeforePrint = [this](Report&, bool&) {
      ++generations;
      record = 0;
      // Generations are counted from 1, so the default failOnGeneration of 0 never throws; a value
      // of 2 lets the preview's own generation pass and fails the regeneration that printing
      // starts.
      if (failOnGeneration == generations) throw std::runtime_error("generation failed");
    };
    report.OnNeedData = [this](Report& sender, bool& more) {
      // Calls one to three return true and the fourth false; records 2 and 3 each open a new page,
      // which gives one page per record and three in all.
      more = ++record <= 3;
      if (more && record > 1) sender.NewPage();
    };
    Band* header = report.CreatePageHeader("header", 20);
    header->AddLabel("labRecord", 0, 0, "")->OnPrint = [this](Label&, QString& value) {
      // If the header prints while record is still 0 after BeforePrint reset it, it reads "Record
      // 1" rather than "Record 0".
      value = QString("Record %1").arg(std::max(1, record));
    };
    header->AddSystemData("page", 150, 0, SystemDataKind::PageNumber, QFont("Arial", 10));
  }
  Report report{"Three pages"};
  int record = 0;
  int generations = 0;
  int failOnGeneration = 0;
};

// The preview as the program's tests see it through their recording dialogs: generated, never
// shown, handed to `inPreview`, then closed; a failure of the report's hooks comes out.
void RunUnshownPreview(Report& report, const PreviewOptions& options,
                       const std::function<void(Preview&)>& inPreview) {
  // Generate returns false when generation fails, so inPreview is skipped; RethrowPendingFailure
  // then raises whatever a hook threw, whether during Generate or during a button click inside
  // inPreview.
  Preview preview(report, options);
  if (preview.Generate()) inPreview(preview);
  preview.RethrowPendingFailure();
}

class PreviewTest : public ::testing::Test {
 protected:
  // Holds each test's output files and removes them when the fixture is destroyed.
  QTemporaryDir dir;
};

TEST(PageRenderer, PaintsItemsAtTheirMillimetrePositions) {
  Page page;
  page.items.push_back(RectItem{QRectF(10, 20, 30, 40), QColor(), Qt::red});
  page.items.push_back(LineItem{QPointF(50, 100), QPointF(90, 100), Qt::blue, 1.0});
  // At 4 pixels per mm, A4 (210 x 297 mm) gives 840 x 1188 pixels, and each probe below is a
  // millimetre point times 4.
  const QImage image = PageRenderer::RenderImage(page, QSizeF(210, 297), 4.0);
  EXPECT_EQ(image.size(), QSize(840, 1188));
  // The rectangle spans x 10..40 and y 20..60 mm, so (25, 40) is inside it, while (5, 40) and (45,
  // 40) fall on either side.
  EXPECT_EQ(image.pixelColor(4 * 25, 4 * 40), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(4 * 5, 4 * 40), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(4 * 45, 4 * 40), QColor(Qt::white));
  // The line runs along y = 100 from x 50 to 90 mm, so x 70 is on it and x 95 is past its end.
  EXPECT_EQ(image.pixelColor(4 * 70, 4 * 100), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(4 * 95, 4 * 100), QColor(Qt::white));
}

TEST_F(PreviewTest, PagesThroughTheGeneratedPages) {
  ThreePageReport fixture;
  bool hookRan = false;
  RunUnshownPreview(fixture.report, {}, [&](Preview& preview) {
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
    // Pages are indexed from zero, so index 2 is the third page.
    EXPECT_EQ(preview.Pages().pages[2].TextOf("labRecord"), "Record 3");
    preview.SetZoom(Preview::Zoom::ToWidth);
    const double toWidth = preview.PixelsPerMm();
    preview.SetZoom(Preview::Zoom::WholePage);
    // Whole page has to fit the height as well as the width, so its scale is never larger than
    // to-width.
    EXPECT_LE(preview.PixelsPerMm(), toWidth);
  });
  EXPECT_TRUE(hookRan);
  // Paging and zooming reuse the pages generated once and never run the report again.
  EXPECT_EQ(fixture.generations, 1);
}

// The page is a picture; assistive technology reads the page's texts in printing order.
TEST_F(PreviewTest, PageShownIsDescribedByItsTexts) {
  ThreePageReport fixture;
  QStringList descriptions;
  RunUnshownPreview(fixture.report, {}, [&](Preview& preview) {
    QLabel* page = nullptr;
    // The page picture is the label whose accessible name is "Report page"; the last match is
    // kept.
    for (QLabel* label : preview.findChildren<QLabel*>())
      if (label->accessibleName() == "Report page") page = label;
    ASSERT_NE(page, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(page);
    ASSERT_NE(face, nullptr);
    descriptions << face->text(QAccessible::Description);
    preview.LastPage();
    descriptions << face->text(QAccessible::Description);
  });
  ASSERT_EQ(descriptions.size(), 2);
  // The description is the page count line followed by the page's texts, so the header's "Record
  // n" comes right after it.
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
  RunUnshownPreview(fixture.report, PreviewOptions{&printer, {}, {}}, [&](Preview& preview) {
    EXPECT_TRUE(preview.Print());
    // Print runs the report again, so the printed pages are freshly generated.
    EXPECT_EQ(fixture.generations, 2);
    preview.SaveAsPdf(saved);
    // SaveAsPdf writes the pages already shown and does not generate again.
    EXPECT_EQ(fixture.generations, 2);
  });
  for (const QString& file : {printed, saved}) {
    const QString text = testsupport::PdfText(file);
    for (int page = 1; page <= 3; ++page)
      EXPECT_TRUE(text.contains(QString("Record %1").arg(page))) << text.toStdString();
    // Pages are counted by the form feeds in the extracted text, and each file must hold exactly
    // three.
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
  RunUnshownPreview(fixture.report, PreviewOptions{&printer, {}, {}}, [&](Preview& preview) {
    QObject::connect(&preview, &Preview::OutputPage, [&](OutputProgress& progress) {
      shown << progress.Box()->labelText();
      // shown grows by one per page output. With cancelAtPage at 0 the first save never cancels.
      // At 5 the print cancels on its second page (sizes 4, 5). After "--" makes the size 6, a
      // value of 8 cancels the second save on its second page (sizes 7, 8).
      if (shown.size() == cancelAtPage) progress.Box()->cancel();
    });
    EXPECT_TRUE(preview.SaveAsPdf(saved));
    cancelAtPage = 3 + 2;  // the second page of the next output
    EXPECT_FALSE(preview.Print());
    shown << "--";
    cancelAtPage = 3 + 2 + 1 + 2;
    EXPECT_FALSE(preview.SaveAsPdf(dir.filePath("cancelled.pdf")));
  });
  EXPECT_EQ(shown, QStringList({"Saving page 1 of 3...", "Saving page 2 of 3...",
                                "Saving page 3 of 3...", "Printing page 1 of 3...",
                                "Printing page 2 of 3...", "--", "Saving page 1 of 3...",
                                "Saving page 2 of 3..."}));
  EXPECT_EQ(testsupport::PdfText(saved).count(QChar('\f')), 3);
  // The cancelled print and save leave no file at their paths.
  EXPECT_FALSE(QFile::exists(printed));
  EXPECT_FALSE(QFile::exists(dir.filePath("cancelled.pdf")));
}

TEST_F(PreviewTest, CancelledPrinterChoicePrintsNothing) {
  ThreePageReport fixture;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("never.pdf"));
  RunUnshownPreview(fixture.report,
                    PreviewOptions{&printer, [](QPrinter&) { return false; }, {}},
                    [&](Preview& preview) { EXPECT_FALSE(preview.Print()); });
  // Refusing the printer stops Print before it generates again, so there is no second generation
  // and no file.
  EXPECT_EQ(fixture.generations, 1);
  EXPECT_FALSE(QFile::exists(dir.filePath("never.pdf")));
}

TEST_F(PreviewTest, FailureWhilePrintingFromThePreviewComesOutOfTheCall) {
  ThreePageReport fixture;
  fixture.failOnGeneration = 2;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("failed.pdf"));
  EXPECT_THROW(RunUnshownPreview(fixture.report, PreviewOptions{&printer, {}, {}},
                                 [&](Preview& preview) {
                                   // The click starts generation 2, which throws; the failure is
                                   // held until RethrowPendingFailure raises it from
                                   // RunUnshownPreview.
                                   preview.findChild<QPushButton*>("btnPrint")->click();
                                 }),
               std::runtime_error);
  // After the failure the report is no longer marked as generating.
  EXPECT_FALSE(fixture.report.Generating());
}

TEST_F(PreviewTest, FailureWhilePreviewingComesOutOfTheCall) {
  ThreePageReport fixture;
  fixture.failOnGeneration = 1;
  bool hookRan = false;
  EXPECT_THROW(RunUnshownPreview(fixture.report, {}, [&](Preview&) { hookRan = true; }),
               std::runtime_error);
  // The first generation fails, so Generate returns false and the hook never runs.
  EXPECT_FALSE(hookRan);
}

// Without a way to ask for the file name there is no Save as PDF; with one, its answer is
// the file written (an empty answer writes nothing).
TEST_F(PreviewTest, SaveAsPdfIsOfferedOnlyWithAWayToChooseTheFile) {
  ThreePageReport fixture;
  RunUnshownPreview(fixture.report, {}, [&](Preview& preview) {
    EXPECT_FALSE(preview.findChild<QPushButton*>("btnSavePdf")->isEnabled());
  });
  const QString chosen = dir.filePath("chosen.pdf");
  QStringList answers = {QString(), chosen};
  PreviewOptions options;
  // Each click takes the next answer: the first is empty and writes nothing, the second names the
  // file.
  options.choosePdfFile = [&] { return answers.takeFirst(); };
  RunUnshownPreview(fixture.report, options, [&](Preview& preview) {
    QPushButton* save = preview.findChild<QPushButton*>("btnSavePdf");
    ASSERT_TRUE(save->isEnabled());
    save->click();
    EXPECT_FALSE(QFile::exists(chosen)) << "a cancelled choice wrote the file";
    save->click();
  });
  // An empty list afterwards shows that each of the two clicks asked for a file name exactly once.
  EXPECT_TRUE(answers.isEmpty());
  EXPECT_TRUE(testsupport::PdfText(chosen).contains("Record 3"));
}

TEST_F(PreviewTest, ShownPreviewReturnsWhenItsWindowCloses) {
  struct Case {
    bool closeWhileGenerating;
    int expectedGenerations;
  };
  // In both cases the report is generated once, whether the window closes mid-generation or after
  // it.
  for (const Case& c : {Case{false, 1}, Case{true, 1}}) {
    ThreePageReport fixture;
    QString shownText = "never shown";
    // Find the preview window and close it as a user would: during the generation (which
    // lets events through between bands) or once the pages are shown.
    // Looks again until the moment comes; past the deadline it closes whatever preview there
    // is, so a preview that never reaches that moment fails the test instead of hanging it.
    const QDeadlineTimer deadline(10000);
    bool timedOut = false;
    // Runs from the event loop that RunPreview drives; it reschedules itself with a zero timer
    // until a visible preview exists and its Generating state matches the case.
    std::function<void()> closePreview = [&] {
      Preview* preview = nullptr;
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* candidate = qobject_cast<Preview*>(widget);
        if (candidate && candidate->isVisible()) preview = candidate;
      }
      // Generating() must equal the case's flag, so a window closed mid-generation is caught while
      // pages are still being built.
      const bool moment = preview && fixture.report.Generating() == c.closeWhileGenerating;
      if (!moment && !deadline.hasExpired()) {
        QTimer::singleShot(0, closePreview);
        return;
      }
      if (!moment) {
        timedOut = true;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          // Past the deadline, every preview is closed so that RunPreview returns and the test
          // fails on timedOut instead of waiting forever.
          if (auto* any = qobject_cast<Preview*>(widget)) any->findChild<QPushButton*>("btnClose")->click();
        }
        return;
      }
      shownText = preview->PageCountText();
      preview->findChild<QPushButton*>("btnClose")->click();
    };
    QTimer::singleShot(0, closePreview);
    // Returns only once the preview window has been closed.
    RunPreview(fixture.report, {});
    EXPECT_FALSE(timedOut) << "the preview was not seen "
                           << (c.closeWhileGenerating ? "while generating" : "with its pages");
    // While generating, no pages exist yet, so the count reads "Page 0 of 0".
    EXPECT_EQ(shownText, c.closeWhileGenerating ? "Page 0 of 0" : "Page 1 of 3");
    EXPECT_EQ(fixture.generations, c.expectedGenerations);
  }
}

}  // namespace
}  // namespace reporting
