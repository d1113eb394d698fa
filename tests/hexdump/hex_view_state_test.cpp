// The clamping rules of the hex dump's view: which moves test before clamping and which after.
#include <gtest/gtest.h>

#include "hexdump/HexViewState.h"

namespace {

// A view of rowCount rows, rowsInView high, scrolled to first with the selection on selected.
THexViewState ViewAt(int rowCount, int rowsInView, int first, int selected = 0) {
  // The extent of 1000 rows comes first, so a short rowCount clamps neither the top row nor the
  // selection. SetSelectedRow can drag the view along, so the view is scrolled to first again. The
  // real extent is set last, and the cases rely on it keeping an out-of-range top row, such as row
  // 20 of a 3-row block.
  THexViewState view;
  view.SetExtent(1000, rowsInView);
  view.ScrollToRow(first);
  view.SetSelectedRow(selected);
  view.ScrollToRow(first);
  view.SetExtent(rowCount, rowsInView);
  return view;
}

// ScrollToRow compares the request with the top row before it clamps. An equal request returns no
// delta, even past the end. Any other request is clamped to 0..rowCount - 1 and returns the old
// top row minus the new one, so 0 to 50 in 10 rows gives 9 and a delta of -9.
TEST(HexViewState, ScrollToRowTestsBeforeItClamps) {
  const struct {
    const char* name;
    int rowCount, first, request;
    std::optional<int> delta;
    int firstAfter;
  } cases[] = {
      {"already the top row", 10, 3, 3, std::nullopt, 3},
      {"one row down", 10, 3, 4, -1, 4},
      {"one row up", 10, 3, 2, 1, 2},
      {"far past the end", 10, 0, 50, -9, 9},
      // Clamped onto the row it started from: a move of 0, which repaints everything.
      {"below 0 at row 0", 10, 0, -5, 0, 0},
      {"past the end at the last row", 10, 9, 12, 0, 9},
      {"no rows", 0, 0, 7, 0, 0},
      {"top row past a shorter block", 3, 20, 20, std::nullopt, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THexViewState view = ViewAt(c.rowCount, 5, c.first);
    EXPECT_EQ(view.ScrollToRow(c.request), c.delta);
    EXPECT_EQ(view.FirstVisibleRow(), c.firstAfter);
  }
}

// ScrollNotification clamps first and returns nothing if the top row did not change. With 12 rows
// in view a page is 11 rows: a page down from row 95 of 100 reaches 106, which is clamped to 99,
// for a delta of -4.
TEST(HexViewState, ScrollNotificationsClampBeforeTheyTest) {
  const struct {
    const char* name;
    int rowCount, first;
    THexScrollCode code;
    int position;
    std::optional<int> delta;
    int firstAfter;
  } cases[] = {
      {"line down", 100, 0, THexScrollCode::LineDown, 0, -1, 1},
      {"line up at row 0", 100, 0, THexScrollCode::LineUp, 0, std::nullopt, 0},
      {"line down at the last row", 100, 99, THexScrollCode::LineDown, 0, std::nullopt, 99},
      {"page down", 100, 0, THexScrollCode::PageDown, 0, -11, 11},
      {"page down near the end", 100, 95, THexScrollCode::PageDown, 0, -4, 99},
      {"page up near the start", 100, 5, THexScrollCode::PageUp, 0, 5, 0},
      {"thumb", 100, 0, THexScrollCode::ThumbPosition, 40, -40, 40},
      {"thumb track", 100, 40, THexScrollCode::ThumbTrack, 39, 1, 39},
      {"thumb below 0", 100, 40, THexScrollCode::ThumbTrack, -3, 40, 0},
      {"rows beyond 16-bit positions", 100000, 0, THexScrollCode::ThumbPosition, 70000, -70000,
       70000},
      {"end of scroll in range", 100, 7, THexScrollCode::EndScroll, 0, std::nullopt, 7},
      // The view lies past a shorter block: any notification brings it back.
      {"end of scroll past the end", 3, 20, THexScrollCode::EndScroll, 0, 18, 2},
      {"top past the end", 3, 20, THexScrollCode::Top, 0, 18, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THexViewState view = ViewAt(c.rowCount, 12, c.first);
    EXPECT_EQ(view.ScrollNotification(c.code, c.position), c.delta);
    EXPECT_EQ(view.FirstVisibleRow(), c.firstAfter);
  }
}

// TakeNewData resets the top row to 0 only when it lies past the last row, and returns the old top
// row as the delta. In every case here the selection keeps its value, and an empty block keeps
// both.
TEST(HexViewState, NewDataPastTheViewStartsAtTheFirstRow) {
  const struct {
    const char* name;
    int rowCount, first, selected;
    std::optional<int> delta;
    int firstAfter, selectedAfter;
  } cases[] = {
      {"top row past the end", 3, 89, 99, 89, 0, 99},
      {"top row just past the end", 89, 89, 95, 89, 0, 95},
      {"top row is the last row", 90, 89, 95, std::nullopt, 89, 95},
      {"everything inside", 100, 40, 45, std::nullopt, 40, 45},
      {"selection past the end only", 60, 40, 70, std::nullopt, 40, 70},
      // An emptied view keeps its place for the value that follows.
      {"no rows", 0, 89, 99, std::nullopt, 89, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THexViewState view = ViewAt(c.rowCount, 12, c.first, c.selected);
    ASSERT_EQ(view.FirstVisibleRow(), c.first);
    EXPECT_EQ(view.TakeNewData(), c.delta);
    EXPECT_EQ(view.FirstVisibleRow(), c.firstAfter);
    EXPECT_EQ(view.SelectedRow(), c.selectedAfter);
  }
}

// SetSelectedRow returns nothing for the same row, otherwise the old row and an optional scroll.
// The selection is clamped to 0..99 and must stay within the rowsInView - 1 full rows. Below them,
// the top row becomes selected - (rowsInView - 2): 80 - 10 = 70, or 4 - (-1) = 5 with one row in
// view. That top row is clamped as well, so selecting row 99 gives top row 99, not 100.
TEST(HexViewState, SelectionDragsTheViewAlong) {
  const struct {
    const char* name;
    int rowsInView, first, selected, request;
    bool moved;
    int selectedAfter;
    std::optional<int> delta;
    int firstAfter;
  } cases[] = {
      {"same row", 12, 0, 4, 4, false, 4, std::nullopt, 0},
      {"within the view", 12, 0, 4, 10, true, 10, std::nullopt, 0},
      // Row 11 is cut off at the bottom: the selection stays within the first 11 rows.
      {"onto the cut-off row", 12, 0, 10, 11, true, 11, -1, 1},
      {"above the view", 12, 50, 50, 49, true, 49, 1, 49},
      {"far below", 12, 0, 0, 80, true, 80, -70, 70},
      {"past the end", 12, 0, 0, 500, true, 99, -89, 89},
      {"below 0 from row 0", 12, 0, 0, -12, true, 0, std::nullopt, 0},
      // Lower than one row: the row after the selected one becomes the top row.
      {"one row in view", 1, 3, 3, 4, true, 4, -2, 5},
      {"one row in view at the end", 1, 98, 98, 99, true, 99, -1, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THexViewState view = ViewAt(100, c.rowsInView, c.first, c.selected);
    ASSERT_EQ(view.FirstVisibleRow(), c.first);
    ASSERT_EQ(view.SelectedRow(), c.selected);
    // A move is reported even when clamping leaves the row where it was, as in the case of going
    // below 0 from row 0.
    const auto move = view.SetSelectedRow(c.request);
    ASSERT_EQ(move.has_value(), c.moved);
    EXPECT_EQ(view.SelectedRow(), c.selectedAfter);
    if (move) {
      EXPECT_EQ(move->OldRow, c.selected);
      EXPECT_EQ(move->ScrollDelta, c.delta);
    }
    EXPECT_EQ(view.FirstVisibleRow(), c.firstAfter);
  }
}

}  // namespace
