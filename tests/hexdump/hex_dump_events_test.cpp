// Scrolling and selection of the hex view through real key, mouse and scroll-bar events, and
// which repaint path each move takes.
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "HexDumpFixture.h"

namespace {

// How the view was redrawn after a move.
enum class Path { None, OneRowUp, OneRowDown, Full };

const char* Name(Path path) {
  switch (path) {
    case Path::None:
      return "none";
    case Path::OneRowUp:
      return "one row up";
    case Path::OneRowDown:
      return "one row down";
    case Path::Full:
      return "full";
  }
  return "?";
}

class HexDumpEvents : public HexDumpFixture {
 protected:
  // 100 rows of 16 bytes in a view of 12 rows.
  void ShowHundredRows() {
    ShowBlock(1600);
    SetTwelveRowsOfSixteen();
    ASSERT_EQ(hex->RowCount(), 100);
  }

  // What Qt repainted since paints->Restart(), judged against the path: the selection's
  // one-pixel marks may be repainted on any path.
  void ExpectPath(Path expected) {
    const int rh = hex->RowHeight();
    SCOPED_TRACE(std::string("expected path: ") + Name(expected));
    paints->Settle();
    const QRect view(0, 0, ClientWidth(), ClientHeight());
    QRegion painted;
    bool whole = false;  // some paint covered the whole view
    for (const QRegion& region : paints->Regions()) {
      painted += region;
      whole = whole || (QRegion(view) - region).isEmpty();
    }
    switch (expected) {
      case Path::None:
        for (const QRect& r : painted) EXPECT_EQ(r.width(), 1) << "painted " << Text(r);
        break;
      case Path::Full:
        EXPECT_TRUE(whole);
        break;
      case Path::OneRowUp:
      case Path::OneRowDown: {
        // The image moves by one row and only the uncovered strip is painted.
        const bool up = expected == Path::OneRowUp;
        const QRect strip(0, up ? ClientHeight() - rh : 0, ClientWidth(), rh);
        EXPECT_FALSE(whole);
        EXPECT_TRUE((QRegion(strip) - painted).isEmpty()) << "the uncovered strip is painted";
        for (const QRect& r : painted)
          EXPECT_TRUE(strip.contains(r) || r.width() == 1) << "painted " << Text(r);
        // What stands on the screen, moved rows and painted strip, is what a paint of the
        // whole view draws now.
        EXPECT_EQ(OnScreen(), Repainted());
        break;
      }
    }
  }

  static std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
  }
};

TEST_F(HexDumpEvents, KeysMoveTheSelectionAndDragTheView) {
  using K = Qt::Key;
  const struct {
    const char* name;
    std::vector<K> before;
    K key;
    int selected, first;
    Path path;
  } cases[] = {
      {"Down inside the view", {}, K::Key_Down, 1, 0, Path::None},
      {"Down on the last fully visible row", std::vector<K>(10, K::Key_Down), K::Key_Down, 11, 1,
       Path::OneRowUp},
      {"Up on the top row", {K::Key_End, K::Key_PageUp}, K::Key_Up, 86, 86, Path::OneRowDown},
      {"End from row 0", {}, K::Key_End, 99, 89, Path::Full},
      {"Home from the end", {K::Key_End}, K::Key_Home, 0, 0, Path::Full},
      {"Page Down from row 0", {}, K::Key_PageDown, 12, 2, Path::Full},
      {"Page Up at row 0", {}, K::Key_PageUp, 0, 0, Path::None},
      {"Page Up above the view",
       {K::Key_PageDown, K::Key_PageDown, K::Key_PageDown},
       K::Key_PageUp,
       24,
       24,
       Path::Full},
      {"Down on the last row", {K::Key_End}, K::Key_Down, 99, 89, Path::None},
      {"Up on row 0", {}, K::Key_Up, 0, 0, Path::None},
      {"Right does nothing", {K::Key_Down}, K::Key_Right, 1, 0, Path::None},
      {"Left does nothing", {K::Key_Down}, K::Key_Left, 1, 0, Path::None},
  };
  ShowHundredRows();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::keyClick(hex, Qt::Key_Home);
    for (K key : c.before) QTest::keyClick(hex, key);
    paints->Restart();
    QTest::keyClick(hex, c.key);
    EXPECT_EQ(hex->SelectedRow(), c.selected);
    EXPECT_EQ(hex->FirstVisibleRow(), c.first);
    EXPECT_EQ(hex->verticalScrollBar()->value(), c.first);
    ExpectPath(c.path);
  }
}

TEST_F(HexDumpEvents, ScrollBarMovesTheViewButNotTheSelection) {
  using A = QAbstractSlider::SliderAction;
  const struct {
    const char* name;
    int start;
    std::optional<A> action;  // none: the thumb is set to position
    int position;
    int first;
    Path path;
  } cases[] = {
      {"line down", 0, A::SliderSingleStepAdd, 0, 1, Path::OneRowUp},
      {"line up", 50, A::SliderSingleStepSub, 0, 49, Path::OneRowDown},
      {"line up at row 0", 0, A::SliderSingleStepSub, 0, 0, Path::None},
      {"line down with the last row on top", 99, A::SliderSingleStepAdd, 0, 99, Path::None},
      {"page down", 0, A::SliderPageStepAdd, 0, 11, Path::Full},
      {"page down near the end", 95, A::SliderPageStepAdd, 0, 99, Path::Full},
      {"page up near the start", 5, A::SliderPageStepSub, 0, 0, Path::Full},
      {"to the bottom does nothing", 30, A::SliderToMaximum, 0, 30, Path::None},
      {"thumb far", 0, std::nullopt, 40, 40, Path::Full},
      {"thumb by one row", 40, std::nullopt, 41, 41, Path::OneRowUp},
  };
  ShowHundredRows();
  QScrollBar* bar = hex->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  ASSERT_EQ(bar->maximum(), 99);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bar->setValue(c.start);
    ASSERT_EQ(hex->FirstVisibleRow(), c.start);
    paints->Restart();
    if (c.action)
      bar->triggerAction(*c.action);
    else
      bar->setValue(c.position);
    EXPECT_EQ(hex->FirstVisibleRow(), c.first);
    EXPECT_EQ(bar->value(), c.first);
    EXPECT_EQ(hex->SelectedRow(), 0);
    ExpectPath(c.path);
  }
}

TEST_F(HexDumpEvents, ScrollBarShowsOnlyWithTwoRowsOrMore) {
  // Wide enough for 16 bytes a row beside the bar too.
  SetClientSize(ClientWidthFor(16) + 4 * hex->CharWidth() + 40, 200);
  for (const auto& [length, rows, shown] :
       {std::tuple{0, 0, false}, {16, 1, false}, {17, 2, true}, {32, 2, true}, {4000, 250, true}}) {
    SCOPED_TRACE(length);
    ShowBlock(length);
    ASSERT_EQ(hex->BytesPerRow(), 16);
    EXPECT_EQ(hex->RowCount(), rows);
    EXPECT_EQ(hex->verticalScrollBar()->isVisible(), shown);
    EXPECT_EQ(hex->verticalScrollBar()->maximum(), std::max(rows - 1, 0));
  }
}

TEST_F(HexDumpEvents, LeftClickSelectsTheRowUnderThePointer) {
  const struct {
    const char* name;
    int length;
    int scrolledTo;
    int y;  // in rows of the view; the pointer lies one pixel into the band
    int selected, first;
    Path path;
  } cases[] = {
      {"a row in view", 1600, 0, 3, 3, 0, Path::None},
      {"a row of a scrolled view", 1600, 40, 2, 42, 40, Path::None},
      {"the cut-off row", 1600, 0, 11, 11, 1, Path::OneRowUp},
      {"below the last row", 40, 0, 8, 2, 0, Path::None},
  };
  SetClientSize(ClientWidthFor(16), 11 * hex->RowHeight() + hex->RowHeight() / 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowBlock(c.length);
    QTest::keyClick(hex, Qt::Key_Home);
    hex->verticalScrollBar()->setValue(c.scrolledTo);
    paints->Restart();
    QTest::mouseClick(hex->viewport(), Qt::LeftButton, {}, QPoint(40, c.y * hex->RowHeight() + 1));
    EXPECT_EQ(hex->SelectedRow(), c.selected);
    EXPECT_EQ(hex->FirstVisibleRow(), c.first);
    ExpectPath(c.path);
  }
}

TEST_F(HexDumpEvents, AnyButtonTakesTheFocusOnlyTheLeftSelects) {
  ShowHundredRows();
  QLineEdit other(&sheet);
  other.setGeometry(0, 0, 5, 5);
  other.show();
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
    SCOPED_TRACE(button);
    other.setFocus();
    ASSERT_EQ(sheet.focusWidget(), &other);
    QTest::mouseClick(hex->viewport(), button, {}, QPoint(60, 4 * hex->RowHeight() + 1));
    EXPECT_EQ(sheet.focusWidget(), hex);
    EXPECT_EQ(hex->SelectedRow(), button == Qt::LeftButton ? 4 : 0);
  }
}

TEST_F(HexDumpEvents, WithoutDataKeysAndClicksMoveNothing) {
  SetClientSize(ClientWidthFor(16), 200);
  const struct {
    const char* name;
    const void* data;
    int length;
  } cases[] = {
      {"no block at all", nullptr, 0},
      {"a length but no block", nullptr, 1600},
      // A block of no bytes has data but no rows: every request clamps to row 0.
      {"an empty block", "x", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hex->SetDataLength(0);
    hex->SetData(c.data);
    hex->SetDataLength(c.length);
    for (Qt::Key key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Down})
      QTest::keyClick(hex, key);
    QTest::mouseClick(hex->viewport(), Qt::LeftButton, {}, QPoint(40, 5 * hex->RowHeight()));
    EXPECT_EQ(hex->SelectedRow(), 0);
    EXPECT_EQ(hex->FirstVisibleRow(), 0);
  }
}

// A wider layout leaves fewer rows below a top row that stays where it was (only new data
// starts again at the first row): the view shows nothing until the scroll bar, a key or the
// mouse moves it.
TEST_F(HexDumpEvents, AWiderLayoutLeavesTheViewEmptyUntilSomethingMovesIt) {
  const struct {
    const char* name;
    std::function<void(THexDump*)> move;
  } ways[] = {
      {"line down",
       [](THexDump* hex) {
         hex->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
       }},
      {"line up",
       [](THexDump* hex) {
         hex->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
       }},
      {"key Up", [](THexDump* hex) { QTest::keyClick(hex, Qt::Key_Up); }},
      {"left click",
       [](THexDump* hex) {
         QTest::mouseClick(hex->viewport(), Qt::LeftButton, {}, QPoint(40, 1));
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ShowHundredRows();
    SetClientSize(ClientWidthFor(8), ClientHeight());
    ASSERT_EQ(hex->RowCount(), 200);
    QTest::keyClick(hex, Qt::Key_Home);
    QTest::keyClick(hex, Qt::Key_End);
    ASSERT_EQ(hex->FirstVisibleRow(), 189);

    SetClientSize(ClientWidthFor(16), ClientHeight());
    ASSERT_EQ(hex->RowCount(), 100);
    EXPECT_EQ(hex->FirstVisibleRow(), 189);
    EXPECT_TRUE(RowsDrawn().empty()) << "rows past the block are drawn empty";

    way.move(hex);
    EXPECT_LT(hex->FirstVisibleRow(), hex->RowCount());
    EXPECT_FALSE(RowsDrawn().empty());
  }
}

// New data never opens on empty rows: a top row past its end goes back to the first row,
// while a top row still inside it stays, and the scroll bar shows where the view stands.
// The selection is not moved by new data.
TEST_F(HexDumpEvents, NewDataShowsFromTheFirstRowWhenTheViewLiesPastItsEnd) {
  const struct {
    const char* name;
    int first;      // top row in the hundred-row block
    int newLength;  // bytes of the next value
    int firstAfter, selectedAfter;
  } cases[] = {
      {"to the end, then 32 bytes", 89, 32, 0, 99},
      {"to the end, then exactly the top row", 89, 89 * 16, 0, 99},
      {"to the end, then one byte past the top row", 89, 89 * 16 + 1, 89, 99},
      {"row 40, then 60 rows", 40, 60 * 16, 40, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowHundredRows();
    QTest::keyClick(hex, Qt::Key_Home);
    QTest::keyClick(hex, Qt::Key_End);
    hex->verticalScrollBar()->setValue(c.first);
    ASSERT_EQ(hex->FirstVisibleRow(), c.first);
    ASSERT_EQ(hex->SelectedRow(), 99);

    ShowBlock(c.newLength);
    EXPECT_EQ(hex->FirstVisibleRow(), c.firstAfter);
    EXPECT_EQ(hex->SelectedRow(), c.selectedAfter);
    EXPECT_EQ(hex->verticalScrollBar()->value(), c.firstAfter);
    EXPECT_FALSE(RowsDrawn().empty()) << "the view shows the new bytes";
  }
}

}  // namespace
