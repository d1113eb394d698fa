// Stretching labels print every word: a text that does not fit its room wraps onto further
// lines, the rows below it and its band make room, nothing overprints anything, a band
// taller than a page is cut between lines, and a group's header goes with its first record.
// A text that fits prints exactly as a label that does not stretch.
#include "reporting/Report.h"
#include "reporting/TextMeasure.h"

#include <gtest/gtest.h>

namespace reporting {
namespace {

// The line height of the default font (measured once the application exists).
double Line() { return TextMeasure::LineHeightMm(QFont("Arial", 10)); }

// A report of one record: a 20 mm page header, then a band "row" (10.6 mm) holding the
// elements under test, then a band "next" (10 mm) with one label, to see where it lands.
struct TwoBands {
  TwoBands() {
    report.OnNeedData = [this](Report&, bool& more) { more = !done; done = true; };
    report.CreatePageHeader("header", 20)->AddLabel("labHeader", 0, 0, "Header");
    row = report.AddSubDetail("row", 10.6);
    row->OnNeedData = [this](SubDetail&, bool& more) { more = !rowDone; rowDone = true; };
    next = report.AddSubDetail("next", 10);
    next->OnNeedData = [this](SubDetail&, bool& more) { more = !nextDone; nextDone = true; };
    next->AddLabel("labNext", 0, 0, "next band");
  }
  PageModel Generate() {
    done = rowDone = nextDone = false;
    return report.Generate();
  }
  Label* Add(const QString& name, double left, double top, const QString& text) {
    Label* label = row->AddLabel(name, left, top, text);
    label->Stretch = true;
    return label;
  }
  Report report;
  SubDetail* row;
  SubDetail* next;
  bool done = false, rowDone = false, nextDone = false;
};

std::vector<TextItem> TextItems(const PageModel& model, const QString& element = QString()) {
  std::vector<TextItem> texts;
  for (const Page& page : model.pages)
    for (const PageItem& item : page.items)
      if (const auto* text = std::get_if<TextItem>(&item))
        if (element.isEmpty() || text->element == element) texts.push_back(*text);
  return texts;
}

const TextItem& Only(const std::vector<TextItem>& items) {
  EXPECT_EQ(items.size(), 1u);
  return items.front();
}

QString Joined(const std::vector<TextItem>& items, const QString& separator = " ") {
  QStringList lines;
  for (const TextItem& item : items) lines << item.text;
  return lines.join(separator);
}

// The lines are the text wrapped: in order, with only spaces left out where a line broke (a
// line may also end after punctuation, where nothing is left out).
::testing::AssertionResult WrapOf(const std::vector<TextItem>& items, const QString& text) {
  qsizetype at = 0;
  for (const TextItem& item : items) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (QStringView(text).mid(at, item.text.size()) != item.text)
      return ::testing::AssertionFailure() << '"' << item.text.toStdString() << "\" at " << at;
    at += item.text.size();
  }
  if (at != text.size()) return ::testing::AssertionFailure() << "ends at " << at;
  return ::testing::AssertionSuccess();
}

// No two texts of a page share any ink area.
void ExpectNoOverprint(const PageModel& model) {
  for (const Page& page : model.pages) {
    std::vector<const TextItem*> texts;
    for (const PageItem& item : page.items)
      if (const auto* text = std::get_if<TextItem>(&item)) texts.push_back(text);
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        const QRectF overlap = texts[i]->box.intersected(texts[j]->box);
        EXPECT_FALSE(overlap.width() > 1e-6 && overlap.height() > 1e-6)
            << texts[i]->text.toStdString() << " / " << texts[j]->text.toStdString()
            << " on page " << page.number;
      }
  }
}

TEST(Stretch, TextsThatFitPrintExactlyAsWithoutStretching) {
  auto build = [](bool stretch) {
    TwoBands fixture;
    fixture.Add("fixed", 8.5, 1.1, "Auto-inc")->SetFixedBox(29.9, 4.5);
    fixture.Add("sized", 29.6, 1.1, "Customers_pk");
    fixture.Add("options", 90.0, 1.1, "Options:");
    Label* centred = fixture.Add("centred", 0, 5.5, "Index Definitions");
    centred->SetFixedBox(77.8, 5.3, Qt::AlignHCenter);
    centred->Centred = true;
    fixture.Add("transparent", 105.8, 1.1, "Primary   Unique")->Transparent = true;
    for (const auto& element : fixture.row->Elements())
      static_cast<Label*>(element.get())->Stretch = stretch;
    return fixture.Generate();
  };
  const PageModel plain = build(false);
  const PageModel stretched = build(true);
  ASSERT_EQ(plain.pages.size(), 1u);
  ASSERT_EQ(stretched.pages.size(), 1u);
  const auto& a = plain.pages[0].items;
  const auto& b = stretched.pages[0].items;
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].index(), b[i].index()) << i;
    if (const auto* text = std::get_if<TextItem>(&a[i])) {
      const auto& other = std::get<TextItem>(b[i]);
      EXPECT_EQ(text->text, other.text);
      EXPECT_EQ(text->box, other.box) << text->text.toStdString();
      EXPECT_EQ(text->alignment, other.alignment);
    } else if (const auto* rect = std::get_if<RectItem>(&a[i])) {
      EXPECT_EQ(rect->box, std::get<RectItem>(b[i]).box);
    }
  }
}

// A text wider than its fixed box first takes the empty room beside the box, up to 1 mm
// before the next element on its line; only a text wider than that wraps.
TEST(Stretch, FixedBoxTakesTheRoomBesideItBeforeItWraps) {
  TwoBands fixture;
  fixture.Add("labFieldname", 8.5, 1.1, "billing_postal_code")->SetFixedBox(29.9, 4.5);
  fixture.Add("labType", 66.7, 1.1, "Auto-inc 32-bit integer")->SetFixedBox(29.9, 4.5);
  fixture.Add("labSize", 113.2, 1.1, "---")->SetFixedBox(25.7, 4.5);
  const PageModel model = fixture.Generate();
  ASSERT_GT(TextMeasure::WidthMm(QFont("Arial", 10), "billing_postal_code"), 29.9);
  const TextItem name = Only(TextItems(model, "labFieldname"));
  EXPECT_EQ(name.text, "billing_postal_code");
  EXPECT_DOUBLE_EQ(name.box.width(), 66.7 - 8.5 - 1.0);
  const TextItem type = Only(TextItems(model, "labType"));
  EXPECT_EQ(type.text, "Auto-inc 32-bit integer");
  EXPECT_DOUBLE_EQ(type.box.width(), 113.2 - 66.7 - 1.0);
  EXPECT_DOUBLE_EQ(type.box.top(), 10 + 20 + 1.1);
  EXPECT_NEAR(Only(TextItems(model, "labNext")).box.top(), 10 + 20 + 10.6, 1e-9)
      << "nothing grew";
  ExpectNoOverprint(model);
}

TEST(Stretch, FixedBoxGrowsDownAndTheBandsBelowMoveAsMuch) {
  TwoBands fixture;
  const QString typeText = "Auto-inc 32-bit integer of a type with a long name";
  fixture.Add("labType", 66.7, 1.1, typeText)->SetFixedBox(29.9, 4.5);
  fixture.Add("labSize", 113.2, 1.1, "---")->SetFixedBox(25.7, 4.5);
  fixture.Add("below", 8.5, 6.0, "below");
  const PageModel model = fixture.Generate();
  const std::vector<TextItem> type = TextItems(model, "labType");
  ASSERT_EQ(type.size(), 2u) << "the type name wraps once in the room before labSize";
  EXPECT_EQ(Joined(type), typeText);
  const double growth = 2 * Line() - 4.5;
  const double rowTop = 10 + 20;
  EXPECT_DOUBLE_EQ(type[0].box.top(), rowTop + 1.1);
  EXPECT_DOUBLE_EQ(type[1].box.top(), rowTop + 1.1 + Line());
  for (const TextItem& line : type) EXPECT_DOUBLE_EQ(line.box.width(), 113.2 - 66.7 - 1.0);
  EXPECT_DOUBLE_EQ(Only(TextItems(model, "labSize")).box.top(), rowTop + 1.1) << "same row stays";
  EXPECT_NEAR(Only(TextItems(model, "below")).box.top(), rowTop + 6.0 + growth, 1e-9);
  EXPECT_NEAR(Only(TextItems(model, "labNext")).box.top(), rowTop + 10.6 + growth, 1e-9);
  ExpectNoOverprint(model);
}

TEST(Stretch, TextReachingTheNextElementOnItsLineWrapsBeforeIt) {
  TwoBands fixture;
  fixture.row->Height = 32.5;  // the index band's rows
  const QString name =
      "ix_customer_orders_by_region_and_delivery_date_and_status_long_name_of_70";
  fixture.Add("labIndexName", 29.6, 1.1, name);
  fixture.Add("QRLabel12", 90.0, 1.1, "Options:");
  fixture.Add("labIndexOptions", 105.8, 1.1, "Unique   Descending");
  fixture.Add("QRLabel13", 6.3, 7.4, "Fields: ");
  const PageModel model = fixture.Generate();
  const std::vector<TextItem> lines = TextItems(model, "labIndexName");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Joined(lines, ""), name) << "broken after underscores, no character lost";
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    EXPECT_TRUE(lines[i].text.endsWith('_')) << lines[i].text.toStdString();
  for (const TextItem& line : lines) {
    EXPECT_LE(line.box.right(), 10 + 90.0 - 1.0 + 1e-9) << "a gap before Options:";
    EXPECT_LE(TextMeasure::WidthMm(line.font, line.text), line.box.width() + 1e-6);
  }
  EXPECT_DOUBLE_EQ(Only(TextItems(model, "QRLabel12")).box.top(), 10 + 20 + 1.1);
  EXPECT_NEAR(Only(TextItems(model, "QRLabel13")).box.top(),
              10 + 20 + 7.4 + (lines.size() - 1) * Line(), 1e-9);
  ExpectNoOverprint(model);
}

TEST(Stretch, TextRunningPastThePageEdgeWrapsWithinThePrintableWidth) {
  TwoBands fixture;
  QString condition = "status IN (";
  for (int i = 0; i < 30; ++i) condition += QString("'state number %1', ").arg(i);
  condition += "'last')";
  ASSERT_GT(condition.size(), 300);
  fixture.Add("QRLabel16", 6.3, 1.1, "Sub (Filter) Expression:");
  fixture.Add("labFilterExpression", 48.7, 1.1, condition);
  const PageModel model = fixture.Generate();
  const std::vector<TextItem> lines = TextItems(model, "labFilterExpression");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(WrapOf(lines, condition));
  for (const TextItem& line : lines) {
    EXPECT_DOUBLE_EQ(line.box.left(), 10 + 48.7);
    EXPECT_LE(line.box.right(), 200 - 1.0 + 1e-9);
    EXPECT_LE(TextMeasure::WidthMm(line.font, line.text), 190 - 48.7 + 1e-6);
  }
  EXPECT_NEAR(Only(TextItems(model, "labNext")).box.top(),
              10 + 20 + 10.6 + (lines.size() - 1) * Line(), 1e-9);
  ExpectNoOverprint(model);
}

TEST(Stretch, BandTallerThanAPageIsCutBetweenLinesUnderEachPageHeader) {
  TwoBands fixture;
  QStringList words;
  for (int i = 0; i < 4000; ++i) words << QString("w%1").arg(i);
  const QString text = words.join(' ');
  fixture.Add("before", 6.3, 1.1, "Expression:");
  fixture.Add("long", 27.5, 1.1, text);
  const PageModel model = fixture.Generate();
  ASSERT_GE(model.pages.size(), 3u);
  EXPECT_EQ(Joined(TextItems(model, "long")), text) << "every line once, in order";
  for (const Page& page : model.pages) {
    EXPECT_EQ(page.TextOf("labHeader"), "Header") << page.number;
    for (const PageItem& item : page.items) {
      const auto* line = std::get_if<TextItem>(&item);
      if (!line || line->element == "labHeader") continue;
      EXPECT_GE(line->box.top(), 10 + 20 - 1e-9) << "below the page header, page " << page.number;
      EXPECT_LE(line->box.bottom(), 297 - 10 + 1e-9) << "above the bottom margin, page "
                                                     << page.number;
    }
  }
  // The band after it follows its last line on the last page.
  const Page& last = model.pages.back();
  EXPECT_EQ(last.TextsOf("labNext"), QStringList({"next band"}));
  ExpectNoOverprint(model);
}

TEST(Stretch, GroupHeaderNeverEndsAPageAlone) {
  // Page body below the 20 mm header: 30..287 mm. 23 rows of 10 mm end at 260; the second
  // group's 10 mm header would fit there, but not with its first 30 mm record.
  Report report;
  int record = 0;
  report.OnNeedData = [&](Report&, bool& more) { more = ++record == 1; };
  report.CreatePageHeader("header", 20);
  int rows = 0;
  SubDetail* first = report.AddSubDetail("first", 10);
  first->OnNeedData = [&](SubDetail&, bool& more) { more = ++rows <= 23; };
  first->AddLabel("labRow", 0, 0, "row");
  int details = 0;
  SubDetail* second = report.AddSubDetail("second", 30);
  second->OnNeedData = [&](SubDetail&, bool& more) { more = ++details <= 2; };
  second->CreateHeader("secondHeader", 10)->AddLabel("labHeading", 0, 0, "Heading");
  second->AddLabel("labDetail", 0, 0, "detail");

  const PageModel model = report.Generate();
  ASSERT_EQ(model.pages.size(), 2u);
  EXPECT_EQ(model.pages[0].TextsOf("labRow").size(), 23);
  EXPECT_TRUE(model.pages[0].TextOf("labHeading").isNull());
  EXPECT_EQ(model.pages[1].Texts(), QStringList({"Heading", "detail", "detail"}));
}

}  // namespace
}  // namespace reporting
