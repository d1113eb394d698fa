// Where a band taller than the room on a page is cut into pieces, one per page. A cut falls
// between lines, never through one: each piece holds the items that begin above its cut.
// Pure arithmetic on the items' vertical spans in millimetres within the band.
#pragma once

#include <vector>

namespace reporting {

struct Span {
  double top = 0;
  double bottom = 0;
};

// The band-local tops at which the second, third, ... piece begin. firstRoom is the room left
// on the page where the band starts, fullRoom the room on each further page. A first cut at 0
// moves the whole band to the next page. An item taller than a whole page cannot be kept
// whole: it prints alone on a page, clipped by the paper.
std::vector<double> SplitPoints(const std::vector<Span>& spans, double height, double firstRoom,
                                double fullRoom);

}  // namespace reporting
