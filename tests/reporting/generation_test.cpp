// The order in which a generation calls its hooks, page breaks, and the master/group rules.
#include "reporting/Report.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

namespace reporting {
namespace {

// A small master/detail report that logs every hook and prints the log's state in its labels:
// master records "A", "B", ...; group "items" has per-record counts; group "notes" has none
// or some; the page header shows the record being printed.
class LoggedReport {
 public:
  // The size of itemCounts is the number of master records; noteCounts may be shorter, and a
  // missing entry means that record has no notes.
  explicit LoggedReport(QList<int> itemCounts, QList<int> noteCounts = {})
      : itemCounts_(std::move(itemCounts)), noteCounts_(std::move(noteCounts)) {
    // Resetting the counters here lets the same fixture generate again, which the hook-failure
    // test relies on.
    report.BeforePrint = [this](Report&, bool&) {
      log << "BeforePrint";
      record_ = item_ = note_ = -1;
    };
    // NewPage is requested from the second record on, after record_ has advanced, so the page
    // header of the new page already sees the new record.
    report.OnNeedData = [this](Report& sender, bool& more) {
      log << "NeedData";
      ++record_;
      more = record_ < itemCounts_.size();
      if (more && record_ > 0 && newPagePerRecord) sender.NewPage();
    };
    Band* header = report.CreatePageHeader("header", 20);
    // Before the first NeedData, record_ is −1, so Current() gives the character before 'A', '@';
    // page 1's header prints at that point.
    header->AddLabel("labRecord", 0, 0, "?")->OnPrint = [this](Label&, QString& value) {
      log << "labRecordPrint";
      value = Current();
    };
    header->AddSystemData("page", 100, 0, SystemDataKind::PageNumber, QFont("Arial", 10));

    items = report.AddSubDetail("items", itemHeight);
    items->OnNeedData = [this](SubDetail&, bool& more) {
      log << "itemsNeedData";
      // item_ is reset to −1 when the group ends, so the next record's rows count from 0 again.
      more = ++item_ < itemCounts_[record_];
      if (!more) item_ = -1;
    };
    items->BeforePrint = [this](Band&, bool&) { log << "itemsBeforePrint"; };
    items->AddLabel("labItem", 0, 0, "")->OnPrint = [this](Label&, QString& value) {
      log << "labItemPrint";
      value = Current() + QString::number(item_);
    };
    items->CreateHeader("itemsHeader", 10)->AddLabel("labItemsHeader", 0, 0, "Items");
    items->CreateFooter("itemsFooter", 5)->AddShape("line", 0, 0, 100, 2, ShapeKind::HorizontalLine);

    notes = report.AddSubDetail("notes", 10);
    notes->OnNeedData = [this](SubDetail&, bool& more) {
      log << "notesNeedData";
      // Records beyond noteCounts_ get zero notes, so more is false on the first call.
      const int count = record_ < noteCounts_.size() ? noteCounts_[record_] : 0;
      more = ++note_ < count;
      if (!more) note_ = -1;
    };
    notes->CreateHeader("notesHeader", 10)->AddLabel("labNotesHeader", 0, 0, "Notes");
    notes->AddLabel("labNote", 0, 0, "note");
  }

  QString Current() const { return QString(QChar('A' + record_)); }

  Report report{"Logged"};
  SubDetail* items;
  SubDetail* notes;
  QStringList log;
  bool newPagePerRecord = false;
  double itemHeight = 10;

 private:
  QList<int> itemCounts_;
  QList<int> noteCounts_;
  int record_ = -1;
  int item_ = -1;
  int note_ = -1;
};

// The log shows each group's NeedData being called once more than its row count, the last call
// returning false. Each row's BeforePrint runs before its label prints. Notes have no BeforePrint
// hook, so none is logged. A final master NeedData returning false ends the run.
TEST(Generation, CallsHooksInBandOrder) {
  LoggedReport fixture({2, 0}, {1, 0});
  const PageModel model = fixture.report.Generate();
  const QStringList expected = {
      "BeforePrint", "labRecordPrint", "NeedData",
      // record A: two items, then one note
      "itemsNeedData", "itemsBeforePrint", "labItemPrint", "itemsNeedData", "itemsBeforePrint",
      "labItemPrint", "itemsNeedData", "notesNeedData", "notesNeedData",
      // record B: both groups empty
      "NeedData", "itemsNeedData", "notesNeedData",
      "NeedData"};
  EXPECT_EQ(fixture.log, expected);
  ASSERT_EQ(model.pages.size(), 1u);
  EXPECT_EQ(model.pages[0].TextsOf("labItem"), QStringList({"A0", "A1"}));
}

// With zero items, the group header's label and the footer's line shape appear only when
// PrintIfEmpty is set; no item row prints in either case.
TEST(Generation, EmptyGroupPrintsNothingUnlessPrintIfEmpty) {
  struct Case {
    bool printIfEmpty;
    bool expectHeader;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    LoggedReport fixture({0});
    fixture.items->PrintIfEmpty = c.printIfEmpty;
    const PageModel model = fixture.report.Generate();
    ASSERT_EQ(model.pages.size(), 1u);
    const Page& page = model.pages[0];
    // TextOf yields a null string when no element of that name is on the page.
    EXPECT_EQ(!page.TextOf("labItemsHeader").isNull(), c.expectHeader) << c.printIfEmpty;
    const bool hasLine = std::any_of(page.items.begin(), page.items.end(), [](const PageItem& i) {
      return std::holds_alternative<LineItem>(i);
    });
    EXPECT_EQ(hasLine, c.expectHeader) << "footer with PrintIfEmpty " << c.printIfEmpty;
    EXPECT_TRUE(page.TextOf("labItem").isNull());
  }
}

TEST(Generation, BandThatDoesNotFitStartsANewPageWithItsHeader) {
  // Body: 297 - 20 margins = 277 mm; header 20 -> 257 mm for bands. Items header 10 mm, then
  // 24 items of 10 mm fit (250 mm in all); the 25th goes to page 2.
  LoggedReport fixture({30});
  const PageModel model = fixture.report.Generate();
  ASSERT_EQ(model.pages.size(), 2u);
  EXPECT_EQ(model.pages[0].TextsOf("labItem").size(), 24);
  EXPECT_EQ(model.pages[1].TextsOf("labItem").size(), 6);
  EXPECT_EQ(model.pages[1].TextOf("labRecord"), "A");
  EXPECT_EQ(model.pages[1].TextOf("page"), "2");
  // The first band of page 2 sits right under the page header.
  for (const PageItem& item : model.pages[1].items) {
    const auto* text = std::get_if<TextItem>(&item);
    if (text && text->element == "labItem") {
      // 10 is the top margin and 20 the page header, so the first item row on page 2 starts
      // directly below the page header.
      EXPECT_DOUBLE_EQ(text->box.top(), 10 + 20);
      break;
    }
  }
}

TEST(Generation, BandDrawnTallerThanAPageEndsAndPrintsEachOfItsElementsOnce) {
  // 257 mm of room under the page header; the band is drawn 400 mm tall, with an element near
  // its top and one below the first page's end. Three records of it.
  Report report{"Tall band"};
  int record = -1;
  report.BeforePrint = [&](Report&, bool&) { record = -1; };
  report.OnNeedData = [&](Report&, bool& more) { more = ++record < 3; };
  report.CreatePageHeader("header", 20)->AddLabel("labHeader", 0, 0, "Header");
  SubDetail* tall = report.AddSubDetail("tall", 400);
  int shown = 0;
  // shown is never reset, so the hook alternates true and false: each record gets exactly one row
  // of the tall band before the group ends.
  tall->OnNeedData = [&](SubDetail&, bool& more) { more = shown++ % 2 == 0; };
  const auto recordText = [&](Label&, QString& value) { value = QString::number(record); };
  tall->AddLabel("labTop", 0, 0, "")->OnPrint = recordText;
  tall->AddLabel("labLow", 0, 300, "")->OnPrint = recordText;

  const PageModel model = report.Generate();
  ASSERT_GE(model.pages.size(), 3u);
  // Three records of a 400 mm band in 257 mm of room need at least three pages; more than six
  // would mean a page was spent without printing anything of the band.
  ASSERT_LE(model.pages.size(), 6u) << "no page may be left empty by the band";
  QStringList tops, lows;
  for (const Page& page : model.pages) {
    tops << page.TextsOf("labTop");
    lows << page.TextsOf("labLow");
    EXPECT_EQ(page.TextOf("labHeader"), "Header") << page.number;
    EXPECT_FALSE(page.TextsOf("labTop").isEmpty() && page.TextsOf("labLow").isEmpty())
        << "page " << page.number << " holds nothing of the band";
  }
  EXPECT_EQ(tops, QStringList({"0", "1", "2"}));
  EXPECT_EQ(lows, QStringList({"0", "1", "2"}));
}

// Each record starts its own page, numbered 1 to 3. Page 1's record label shows '@' because its
// header prints before any record is fetched; the later headers show the record that called
// NewPage.
TEST(Generation, NewPageFromMasterStartsEachRecordOnItsOwnPage) {
  LoggedReport fixture({1, 2, 1});
  fixture.newPagePerRecord = true;
  const PageModel model = fixture.report.Generate();
  ASSERT_EQ(model.pages.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const QString record(QChar('A' + i));
    EXPECT_EQ(model.pages[i].number, i + 1);
    EXPECT_EQ(model.pages[i].TextOf("page"), QString::number(i + 1));
    // Page 1's header prints before the first record is asked for.
    EXPECT_EQ(model.pages[i].TextOf("labRecord"), i == 0 ? QString("@") : record);
    EXPECT_TRUE(model.pages[i].TextOf("labItem").startsWith(record));
  }
}

// A band declined in BeforePrint prints nothing, yet its NeedData still runs 3 + 1 times. A
// declined report yields no pages and never asks the master for data.
TEST(Generation, DeclinedBandsAndReportPrintNothing) {
  LoggedReport declinedBand({3});
  declinedBand.items->BeforePrint = [](Band&, bool& print) { print = false; };
  const PageModel model = declinedBand.report.Generate();
  EXPECT_TRUE(model.pages.at(0).TextOf("labItem").isNull());
  EXPECT_EQ(declinedBand.log.count("itemsNeedData"), 4) << "records are still walked";

  LoggedReport declinedReport({3});
  declinedReport.report.BeforePrint = [](Report&, bool& print) { print = false; };
  EXPECT_TRUE(declinedReport.report.Generate().pages.empty());
  EXPECT_FALSE(declinedReport.log.contains("NeedData"));
}

// The exception leaves Generate, Generating() is false again, and a second run prints every row
// because the report's BeforePrint resets the counters.
TEST(Generation, HookFailureEndsGenerationAndReportCanRunAgain) {
  LoggedReport fixture({2, 2});
  bool fail = true;
  fixture.items->BeforePrint = [&](Band&, bool&) {
    if (fail) throw std::runtime_error("table vanished");
  };
  EXPECT_THROW(fixture.report.Generate(), std::runtime_error);
  EXPECT_FALSE(fixture.report.Generating());
  fail = false;
  const PageModel model = fixture.report.Generate();
  EXPECT_EQ(model.pages.at(0).TextsOf("labItem"), QStringList({"A0", "A1", "B0", "B1"}));
}

TEST(Generation, NestedGenerationIsRefused) {
  LoggedReport fixture({1});
  // Calling Generate from a hook during a generation throws ReportError.
  fixture.items->BeforePrint = [&](Band&, bool&) { fixture.report.Generate(); };
  EXPECT_THROW(fixture.report.Generate(), ReportError);
}

TEST(Generation, ProgressCanStopTheRun) {
  LoggedReport fixture({40, 40});
  fixture.newPagePerRecord = true;
  int calls = 0;
  // The callback receives a page number. It returns false when given 2, and the model keeps the
  // two pages made so far, marked cancelled.
  const PageModel model = fixture.report.Generate([&](int page) {
    ++calls;
    return page < 2;
  });
  EXPECT_TRUE(model.cancelled);
  EXPECT_EQ(model.pages.size(), 2u);
  EXPECT_GT(calls, 0);
  EXPECT_FALSE(fixture.report.Generating());
}

TEST(Generation, NewPageOutsideAGenerationDoesNothing) {
  LoggedReport fixture({1});
  // Outside a generation, NewPage leaves the page number at 0 and adds no extra page to the next
  // run.
  fixture.report.NewPage();
  EXPECT_EQ(fixture.report.PageNumber(), 0);
  EXPECT_EQ(fixture.report.Generate().pages.size(), 1u);
}

}  // namespace
}  // namespace reporting
