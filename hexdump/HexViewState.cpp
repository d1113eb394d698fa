// Scroll and selection rules of the hex dump; see HexViewState.h.
#include "hexdump/HexViewState.h"

void THexViewState::SetExtent(int rowCount, int rowsInView) {
  rowCount_ = rowCount;
  rowsInView_ = rowsInView;
}

std::optional<int> THexViewState::TakeNewData() {
  // If the top row was 50 and the new data has 10 rows, the view returns to 0 and reports 50,
  // which is a full repaint.
  if (rowCount_ == 0 || firstVisibleRow_ < rowCount_) return std::nullopt;
  return MoveTo(0);
}

int THexViewState::ClampRow(int row) const {
  if (row < 0) row = 0;
  if (row >= rowCount_) row = rowCount_ - 1;
  // With no rows, rowCount_ - 1 is -1, and this last test turns it into 0.
  return row < 0 ? 0 : row;
}

std::optional<int> THexViewState::MoveTo(int row) {
  // Always a value, even 0: a move one row down, from 5 to 6, gives -1.
  const int delta = firstVisibleRow_ - row;
  firstVisibleRow_ = row;
  return delta;
}

std::optional<int> THexViewState::ScrollToRow(int row) {
  if (row == firstVisibleRow_) return std::nullopt;
  return MoveTo(ClampRow(row));
}

std::optional<int> THexViewState::ScrollNotification(THexScrollCode code, int position) {
  int target = firstVisibleRow_;
  switch (code) {
    case THexScrollCode::LineUp:
      target -= 1;
      break;
    case THexScrollCode::LineDown:
      target += 1;
      break;
    case THexScrollCode::PageUp:
      // A page moves one row less than the view holds, because the last view row is cut off; Top,
      // Bottom and EndScroll keep the target and are only clamped.
      target -= rowsInView_ - 1;
      break;
    case THexScrollCode::PageDown:
      target += rowsInView_ - 1;
      break;
    case THexScrollCode::ThumbPosition:
    case THexScrollCode::ThumbTrack:
      target = position;
      break;
    default:
      break;
  }
  target = ClampRow(target);
  if (target == firstVisibleRow_) return std::nullopt;
  return MoveTo(target);
}

std::optional<THexViewState::TSelectionMove> THexViewState::SetSelectedRow(int row) {
  if (row == selectedRow_) return std::nullopt;
  const int oldRow = selectedRow_;
  // Asking for row 10 with 10 rows and row 9 selected clamps back to 9, yet still reports a move.
  selectedRow_ = ClampRow(row);
  return TSelectionMove{oldRow, ScrollSelectedIntoView()};
}

std::optional<int> THexViewState::ScrollSelectedIntoView() {
  // Above the view, the selection becomes the top row. Below it, with 7 rows in view, top row 0
  // and row 6 selected, the top becomes 6 - 7 + 2 = 1, and row 6 is the last whole row.
  if (selectedRow_ < firstVisibleRow_) return ScrollToRow(selectedRow_);
  // The last view row is cut off at the bottom, so the selection stays above it.
  if (selectedRow_ >= firstVisibleRow_ + rowsInView_ - 1)
    return ScrollToRow(selectedRow_ - rowsInView_ + 2);
  return std::nullopt;
}

int THexViewState::KeyTarget(THexKey key) const {
  switch (key) {
    case THexKey::PageUp:
      // Targets are not clamped here; SetSelectedRow clamps them. End with no rows gives -1, which
      // clamps to 0.
      return selectedRow_ - rowsInView_;
    case THexKey::PageDown:
      return selectedRow_ + rowsInView_;
    case THexKey::End:
      return rowCount_ - 1;
    case THexKey::Home:
      return 0;
    case THexKey::Up:
      return selectedRow_ - 1;
    case THexKey::Down:
      return selectedRow_ + 1;
  }
  return selectedRow_;
}
