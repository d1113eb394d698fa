// The pure arithmetic of texts that need more room: how a band's elements move and grow
// (FlowBand), how much room a label has beside its neighbours (RoomToTheRight), and where a
// band taller than a page is cut (SplitPoints).
#include "reporting/BandFlow.h"
#include "reporting/BandSplit.h"

#include <gtest/gtest.h>

namespace reporting {
namespace {

// left, right, top, nominal bottom, printed bottom.
FlowBox Box(double left, double right, double top, double nominalBottom, double bottom = -1) {
  // A negative printed bottom, the default, means the element does not grow: its printed bottom is
  // set to its nominal bottom, so growth is printed bottom minus nominal bottom.
  return FlowBox{left, right, top, nominalBottom, bottom < 0 ? nominalBottom : bottom, false};
}

// The same box with its container flag set, so FlowBand treats it as a frame that stretches over
// the elements inside it instead of a text that pushes rows down.
FlowBox Container(double left, double right, double top, double bottom) {
  FlowBox box = Box(left, right, top, bottom);
  box.container = true;
  return box;
}

// Worked numbers: Box(30, 80, 1, 5, 13) grows by 13 − 5 = 8, so rows starting at 7 and 13 shift 8
// and the band goes from 32.5 to 40.5. In the adding case the first row grows 4 and the second 8,
// giving shifts 4 and 12 and height 44.5. In the last case 13.7 − 5.6 = 8.1, and the box starting
// at 2.1 counts as the same row, so it stays.
TEST(BandFlow, RowsBelowAGrownTextMoveDownByItsGrowthAndTheBandGrowsAsMuch) {
  struct Case {
    const char* name;
    std::vector<FlowBox> boxes;
    std::vector<double> shifts;
    double height;
  };
  const Case cases[] = {
      {"nothing grows: nothing moves",
       {Box(6, 20, 1, 5), Box(30, 80, 1, 5), Box(6, 20, 7, 11)},
       {0, 0, 0},
       32.5},
      {"a grown name moves every element of the rows below, also those beside it",
       {Box(6, 20, 1, 5), Box(30, 80, 1, 5, 13), Box(90, 100, 1, 5), Box(6, 20, 7, 11),
        Box(21, 60, 7, 11), Box(6, 20, 13, 17)},
       {0, 0, 0, 8, 8, 8},
       40.5},
      {"growths of rows one under another add up",
       {Box(6, 20, 1, 5, 9), Box(6, 20, 7, 11, 19), Box(6, 20, 13, 17)},
       {0, 4, 12},
       44.5},
      {"of two grown texts on one row the taller one counts",
       {Box(6, 20, 1, 5, 9), Box(30, 80, 1, 5, 21), Box(6, 20, 7, 11)},
       {0, 0, 16},
       48.5},
      {"an element beside a grown one on its row stays",
       {Box(8, 38, 1, 5.6, 13.7), Box(148, 153, 2.1, 6.3)},
       {0, 0},
       32.5 + 8.1},
  };
  for (const Case& c : cases) {
    // 32.5 is the band's nominal height; the resulting height is that plus the total growth pushed
    // below the last row.
    const BandFlow flow = FlowBand(c.boxes, 32.5);
    ASSERT_EQ(flow.shifts.size(), c.shifts.size()) << c.name;
    for (std::size_t i = 0; i < c.shifts.size(); ++i)
      EXPECT_NEAR(flow.shifts[i], c.shifts[i], 1e-9) << c.name << ", element " << i;
    EXPECT_NEAR(flow.height, c.height, 1e-9) << c.name;
  }
}

TEST(BandFlow, RectangleStretchesOverTheTextsInsideItOnly) {
  // A frame round two rows whose first row grows 6 mm, and a text below the frame.
  const std::vector<FlowBox> boxes = {Container(2, 187, 2, 19), Box(8, 30, 5, 9, 15),
                                      Box(8, 60, 12, 16), Box(6, 20, 21, 25)};
  const BandFlow flow = FlowBand(boxes, 27.8);
  EXPECT_NEAR(flow.stretch[0], 6, 1e-9);
  EXPECT_NEAR(flow.shifts[0], 0, 1e-9);
  EXPECT_NEAR(flow.shifts[2], 6, 1e-9);
  EXPECT_NEAR(flow.shifts[3], 6, 1e-9) << "the row under the frame moves with it";
  EXPECT_NEAR(flow.stretch[3], 0, 1e-9);
  EXPECT_NEAR(flow.height, 33.8, 1e-9);
}

// Zero-width boxes, with left equal to right, stand for labels. The room for a label runs from its
// left edge to the left edge of the next box on the same line, or to the band width of 190 if
// there is none. A box with left −1 is centred and is ignored.
TEST(BandFlow, RoomEndsAtTheNextElementOnTheLineOrAtTheBandEdge) {
  // Index Name: | name | Options: | options   /   Fields: | fields
  const std::vector<FlowBox> boxes = {Box(6.3, 6.3, 1.1, 5.2),   Box(29.6, 29.6, 1.1, 5.2),
                                      Box(90.0, 90.0, 1.1, 5.2), Box(105.8, 105.8, 1.1, 5.2),
                                      Box(6.3, 6.3, 7.4, 11.5),  Box(21.2, 21.2, 7.4, 11.5),
                                      Box(-1, -1, 1.1, 5.2)};  // centred: limits nobody
  EXPECT_NEAR(RoomToTheRight(boxes, 1, 190), 90.0 - 29.6, 1e-9);
  EXPECT_NEAR(RoomToTheRight(boxes, 3, 190), 190 - 105.8, 1e-9);
  EXPECT_NEAR(RoomToTheRight(boxes, 5, 190), 190 - 21.2, 1e-9) << "the row above limits nothing";
  EXPECT_NEAR(RoomToTheRight(boxes, 0, 190), 29.6 - 6.3, 1e-9);
}

TEST(BandSplit, CutsFallBetweenLinesAndEveryPieceFitsItsPage) {
  // 30 lines of 4 mm, one under another.
  std::vector<Span> lines;
  for (int i = 0; i < 30; ++i) lines.push_back({1.0 + 4 * i, 5.0 + 4 * i});
  struct Case {
    const char* name;
    double firstRoom;
    double fullRoom;
    std::vector<double> cuts;
  };
  const Case cases[] = {
      {"fits: no cut", 200, 200, {}},
      {"fresh pages of 50 mm: 12 lines, then 12, then 6", 50, 50, {49, 97}},
      {"10 mm left on the first page: two lines there", 10, 50, {9, 57, 105}},
      {"not even one line left: the whole band goes on", 3, 50, {0, 49, 97}},
  };
  for (const Case& c : cases) {
    // 125 is the band's full height; firstRoom applies to the first piece only, fullRoom to every
    // later one.
    const std::vector<double> cuts = SplitPoints(lines, 125, c.firstRoom, c.fullRoom);
    EXPECT_EQ(cuts, c.cuts) << c.name;
    // Each piece's lines end within the room of its page.
    double start = 0;
    for (std::size_t k = 0; k <= cuts.size(); ++k) {
      // 1e9 lies past any line, so the last piece takes every line from the final cut onwards.
      const double end = k < cuts.size() ? cuts[k] : 1e9;
      const double room = k == 0 ? c.firstRoom : c.fullRoom;
      for (const Span& line : lines) {
        if (line.top >= start && line.top < end) {
          // The bottom is measured from the piece's start, since each piece begins at the top of
          // its own page.
          EXPECT_LE(line.bottom - start, room + 1e-9) << c.name << ", piece " << k;
        }
      }
      start = end;
    }
  }
}

// The middle span is 126 mm, more than the 50 mm page, and is never cut inside: cuts fall at its
// top, 4, and at its bottom, 130, so it fills a page alone.
TEST(BandSplit, AnItemTallerThanAPagePrintsAloneOnAPage) {
  const std::vector<Span> spans = {{0, 4}, {4, 130}, {130, 134}};
  EXPECT_EQ(SplitPoints(spans, 134, 50, 50), (std::vector<double>{4, 130}));
}

}  // namespace
}  // namespace reporting
