// The width a result column starts with: wide enough for its title and for the widest of the
// values first shown, plus the cell's padding, but never past a maximum, so one long value
// does not push the other columns out of view (the cell elides it; its tooltip holds it).
#pragma once

#include <QList>

struct ColumnFit {
  int padding = 12;    // the cell's margins and grid line, in pixels
  int minimum = 40;    // a column stays wide enough to click and drag
  int maximum = 320;   // past this a value is elided

  // REQUIRES: widths in pixels, as the grid's font measures the texts.
  int Width(int titleWidth, const QList<int>& valueWidths) const;
};
