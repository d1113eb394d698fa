// Where the hex dump's view stands and which row is selected, with the rules that move them:
// the scroll bar's notifications, the keys, the selection that drags the view along. Pure
// integers, no widget, so every rule can be checked without a screen.
//
// A move of the view reports d = old first row - new first row: +1 and -1 let the widget move
// the existing image by one row; any other value (0 included) asks for a full repaint.
#pragma once

#include <optional>

// The scroll bar's notification codes.
enum class THexScrollCode {
  LineUp = 0,
  LineDown = 1,
  PageUp = 2,
  PageDown = 3,
  ThumbPosition = 4,
  ThumbTrack = 5,
  Top = 6,
  Bottom = 7,
  EndScroll = 8,
};

// The keys that move the selection.
enum class THexKey { PageUp, PageDown, End, Home, Up, Down };

class THexViewState {
 public:
  // What SetSelectedRow did: the row selected before, and the move of the view if any.
  struct TSelectionMove {
    int OldRow;
    std::optional<int> ScrollDelta;
  };

  int FirstVisibleRow() const { return firstVisibleRow_; }
  int SelectedRow() const { return selectedRow_; }
  int RowCount() const { return rowCount_; }
  int RowsInView() const { return rowsInView_; }

  // Takes a new layout; the first visible and selected rows stay where they are, even past
  // the last row, until something moves them.
  void SetExtent(int rowCount, int rowsInView);

  // New data has been laid out (SetExtent came first). A top row past the new data's last row
  // would show nothing but empty rows: the view then starts again at the first row. A top
  // row still inside the new data stays. No rows at all leaves it alone: a value is emptied
  // before the next one is loaded, and the top row must outlive that step to stay where it
  // was for a long enough value. The selection is left as it is; the keys and the mouse
  // clamp it when they move it.
  // Returns the move of the view as ScrollToRow does, or nothing when the top row stays.
  std::optional<int> TakeNewData();

  // Into 0 .. RowCount - 1; 0 when there are no rows.
  int ClampRow(int row) const;

  // Makes row the top row. Returns the move, or nothing when row already is the top row
  // (tested before clamping, so a clamped request may still report a move of 0).
  std::optional<int> ScrollToRow(int row);

  // A scroll bar notification; position matters for the thumb codes only. The target is
  // clamped before it is compared, so any notification brings a view that lies past the last
  // row back onto it.
  std::optional<int> ScrollNotification(THexScrollCode code, int position);

  // Moves the selection (tested before clamping) and scrolls it into view.
  std::optional<TSelectionMove> SetSelectedRow(int row);

  // The row a key asks for.
  int KeyTarget(THexKey key) const;

  // The row under a point y pixels below the top of the view.
  int RowAtY(int y, int rowHeight) const { return y / rowHeight + firstVisibleRow_; }

 private:
  std::optional<int> MoveTo(int row);
  std::optional<int> ScrollSelectedIntoView();

  int firstVisibleRow_ = 0;
  int selectedRow_ = 0;
  int rowCount_ = 0;
  int rowsInView_ = 0;
};
