// What a THexDump formats, scrolls and repaints, recorded for tests that must tell a one-row
// scroll from a full repaint and see that a paint formats only the rows in view.
#pragma once

#include <QRect>
#include <vector>

struct THexDumpTrace {
  int Paints = 0;             // paint events handled
  int FormattedRows = 0;      // data rows whose texts were formatted, over all paints
  int FullRepaints = 0;       // requests to repaint the whole view
  std::vector<int> Scrolls;   // vertical moves of the existing image, in pixels
  std::vector<QRect> Strips;  // requests to repaint part of the view

  void Clear() { *this = THexDumpTrace(); }
};
