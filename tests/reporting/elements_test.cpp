// What each element kind puts on the page: boxes in millimetres, wrapping, clipping,
// centring, backgrounds, system data, pictures and shapes.
#include "reporting/Report.h"
#include "reporting/TextMeasure.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

namespace reporting {
namespace {

// A one-record report with a single group band to put elements on.
struct OneBand {
  // The master hook yields true once and then false, and the band hook likewise, so each
  // generation has exactly one record with one band row.
  OneBand() {
    report.OnNeedData = [this](Report&, bool& more) { more = !done; done = true; };
    band = report.AddSubDetail("band", 50);
    band->OnNeedData = [this](SubDetail&, bool& more) { more = !bandDone; bandDone = true; };
  }
  // Resetting both flags lets a test generate the same fixture again after changing elements.
  // at(0) throws if the generation made no page.
  Page Generate() {
    done = bandDone = false;
    return report.Generate().pages.at(0);
  }
  Report report;
  SubDetail* band;
  bool done = false;
  bool bandDone = false;
};

// Collects the page items that hold the alternative T, in page order, by copying them out.
template <class T>
std::vector<T> ItemsOf(const Page& page) {
  std::vector<T> found;
  for (const PageItem& item : page.items)
    if (const auto* typed = std::get_if<T>(&item)) found.push_back(*typed);
  return found;
}

const QFont kArial10("Arial", 10);

// The width is 0.1 mm short of "alpha beta gamma", so a line holds at most two of the words. A box
// one line high keeps only the first line, 0.9 lines keeps none, and empty text still yields one
// empty line.
TEST(Elements, FixedBoxWrapsAtWordsAndDropsLinesThatDoNotFit) {
  const double line = TextMeasure::LineHeightMm(kArial10);
  struct Case {
    QString text;
    double boxHeight;
    QStringList expected;
  };
  const Case cases[] = {
      {"short", line, {"short"}},
      {"alpha beta gamma delta", line, {"alpha beta"}},
      {"alpha beta gamma delta", 2 * line, {"alpha beta", "gamma delta"}},
      {"alpha beta gamma delta", 0.9 * line, {}},
      {"", line, {""}},
  };
  const double width = TextMeasure::WidthMm(kArial10, "alpha beta gamma") - 0.1;
  for (const Case& c : cases) {
    OneBand fixture;
    Label* label = fixture.band->AddLabel("lab", 5, 2, c.text);
    label->SetFixedBox(width, c.boxHeight);
    const Page page = fixture.Generate();
    EXPECT_EQ(page.TextsOf("lab"), c.expected) << c.text.toStdString() << " in " << c.boxHeight;
    const auto texts = ItemsOf<TextItem>(page);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The band's origin lies at 10 mm on the page in both directions, so the label at (5, 2)
      // starts at 15 across, and line i starts at 12 + i × line down.
      EXPECT_DOUBLE_EQ(texts[i].box.top(), 10 + 2 + i * line);
      EXPECT_DOUBLE_EQ(texts[i].box.left(), 10 + 5);
      EXPECT_DOUBLE_EQ(texts[i].box.width(), width);
    }
  }
}

// A plain label's box is exactly its measured text width. A centred label ignores its X of 99 and
// sits at 10 + (190 − width) / 2. A centred fixed box of 50 mm sits at 10 + (190 − 50) / 2 = 80.
TEST(Elements, LabelSizedToTextAndCentredAcrossTheBand) {
  OneBand fixture;
  fixture.band->AddLabel("left", 7, 1, "Left text");
  Label* centred = fixture.band->AddLabel("centred", 99, 3, "Centred text", QFont("Times New Roman", 12));
  centred->Centred = true;
  Label* boxed = fixture.band->AddLabel("boxed", 0, 5, "In box");
  boxed->SetFixedBox(50, 6, Qt::AlignHCenter);
  boxed->Centred = true;
  const Page page = fixture.Generate();
  // Elements are keyed by name; each name here prints exactly one TextItem.
  std::map<QString, TextItem> byName;
  for (const TextItem& t : ItemsOf<TextItem>(page)) byName[t.element] = t;

  EXPECT_DOUBLE_EQ(byName["left"].box.left(), 17);
  EXPECT_NEAR(byName["left"].box.width(), TextMeasure::WidthMm(kArial10, "Left text"), 1e-9);
  EXPECT_GT(byName["left"].box.width(), 10);  // a real measurement, not zero
  const double centredWidth = TextMeasure::WidthMm(centred->Font, "Centred text");
  EXPECT_NEAR(byName["centred"].box.left(), 10 + (190 - centredWidth) / 2, 1e-9);
  EXPECT_EQ(byName["centred"].font.family(), "Times New Roman");
  EXPECT_NEAR(byName["boxed"].box.left(), 10 + 70, 1e-9);
  EXPECT_TRUE(byName["boxed"].alignment & Qt::AlignHCenter);
}

// An opaque label adds one white RectItem with an invalid, meaning no, outline colour behind its
// text; a transparent label adds no RectItem.
TEST(Elements, OpaqueLabelsPaintAWhiteBoxTransparentOnesDoNot) {
  for (bool transparent : {false, true}) {
    OneBand fixture;
    Label* label = fixture.band->AddLabel("lab", 0, 0, "Text");
    label->Transparent = transparent;
    const auto rects = ItemsOf<RectItem>(fixture.Generate());
    ASSERT_EQ(rects.size(), transparent ? 0u : 1u);
    if (!transparent) {
      EXPECT_EQ(rects[0].fill, QColor(Qt::white));
      EXPECT_FALSE(rects[0].outline.isValid());
    }
  }
}

// OnPrint receives the current Caption as the value and whatever it leaves there is printed. The
// second run shows that the caption is read again on each generation.
TEST(Elements, TextProviderGetsTheCaptionAndDecidesTheText) {
  OneBand fixture;
  Label* label = fixture.band->AddLabel("lab", 0, 0, "caption");
  QString seen;
  label->OnPrint = [&](Label&, QString& value) {
    seen = value;
    value = "provided";
  };
  EXPECT_EQ(fixture.Generate().TextOf("lab"), "provided");
  EXPECT_EQ(seen, "caption");
  label->Caption = "changed";
  fixture.Generate();
  EXPECT_EQ(seen, "changed");
}

// The expected text is computed from the default QLocale, so the test holds in any locale the
// machine runs under, unless the date changes mid-test.
TEST(Elements, DateIsTheLocaleShortDate) {
  OneBand fixture;
  fixture.band->AddSystemData("date", 0, 0, SystemDataKind::Date, kArial10);
  EXPECT_EQ(fixture.Generate().TextOf("date"),
            QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
}

// A 17 × 16 pixel picture gives a box of about 4.498 × 4.233 mm, which matches 25.4 mm per 96
// pixels. Its position (20, 2) lands at (30, 12) via the 10 mm origin, and after Clear() nothing
// is emitted.
TEST(Elements, ImagesPrintAtTheirPictureSizeAndClearedOnesNotAtAll) {
  OneBand fixture;
  ImageElement* image = fixture.band->AddImage("img", 20, 2);
  QImage picture(17, 16, QImage::Format_RGB32);
  picture.fill(Qt::green);
  image->SetPicture(picture);
  auto images = ItemsOf<ImageItem>(fixture.Generate());
  ASSERT_EQ(images.size(), 1u);
  EXPECT_NEAR(images[0].box.width(), 4.498, 0.001);
  EXPECT_NEAR(images[0].box.height(), 4.233, 0.001);
  EXPECT_DOUBLE_EQ(images[0].box.left(), 30);
  EXPECT_DOUBLE_EQ(images[0].box.top(), 12);

  image->Clear();
  EXPECT_TRUE(ItemsOf<ImageItem>(fixture.Generate()).empty());
}

// The rectangle keeps its size, is offset by the 10 mm origin, and has a black outline by default.
// The horizontal line runs from 20.6 to 20.6 + 148.4 = 169.0, plus 10, and is drawn through the
// middle of its 3.4 mm height: 2.1 + 1.7 = 3.8 below the band top.
TEST(Elements, ShapesDrawRectanglesAndLinesThroughTheirMiddle) {
  OneBand fixture;
  Shape* rect = fixture.band->AddShape("rect", 2.1, 2.1, 185.5, 7.7, ShapeKind::Rectangle);
  rect->Fill = QColor(192, 192, 192);
  fixture.band->AddShape("line", 20.6, 2.1, 148.4, 3.4, ShapeKind::HorizontalLine);
  const Page page = fixture.Generate();
  const auto rects = ItemsOf<RectItem>(page);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].box, QRectF(12.1, 12.1, 185.5, 7.7));
  EXPECT_EQ(rects[0].outline, QColor(Qt::black));
  EXPECT_EQ(rects[0].fill, QColor(192, 192, 192));
  const auto lines = ItemsOf<LineItem>(page);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0].from.x(), 30.6, 1e-9);
  EXPECT_NEAR(lines[0].to.x(), 179.0, 1e-9);
  EXPECT_NEAR(lines[0].from.y(), 10 + 3.8, 1e-9);
  EXPECT_DOUBLE_EQ(lines[0].from.y(), lines[0].to.y());
}

// Twenty-five x's against a ten-letter width must break inside the word into at least three pieces
// that join back without loss. "\r\n" splits lines, and every word-wrapped line fits the width.
TEST(TextMeasure, WrapKeepsLineBreaksAndBreaksOverlongWords) {
  const double width = TextMeasure::WidthMm(kArial10, "abcdefghij");
  const QStringList broken = TextMeasure::WrapMm(kArial10, QString(25, QChar('x')), width);
  EXPECT_GE(broken.size(), 3);
  EXPECT_EQ(broken.join(QString()), QString(25, QChar('x')));
  EXPECT_EQ(TextMeasure::WrapMm(kArial10, "one\r\ntwo", 100), QStringList({"one", "two"}));
  for (const QString& line : TextMeasure::WrapMm(kArial10, "aaa bbb ccc ddd eee fff", width))
    EXPECT_LE(TextMeasure::WidthMm(kArial10, line), width + 1e-6) << line.toStdString();
}

}  // namespace
}  // namespace reporting
