#include "reporting/BandSplit.h"

#include <algorithm>
#include <limits>

namespace reporting {
namespace {

constexpr double kTolerance = 1e-6;  // mm
constexpr double kLeastRoom = 1.0;   // mm: every further page takes at least this much

// The top of the first item at or below start that reaches past end; infinity for none.
double FirstOverflow(const std::vector<Span>& spans, double start, double end) {
  double first = std::numeric_limits<double>::infinity();
  for (const Span& span : spans)
    if (span.top >= start - kTolerance && span.bottom > end + kTolerance)
      first = std::min(first, span.top);
  return first;
}

// The top of the first item that begins after `after` (or at it, with orAt); infinity for none.
double FirstTop(const std::vector<Span>& spans, double after, bool orAt) {
  double first = std::numeric_limits<double>::infinity();
  for (const Span& span : spans)
    if (orAt ? span.top >= after - kTolerance : span.top > after + kTolerance)
      first = std::min(first, span.top);
  return first;
}

}  // namespace

std::vector<double> SplitPoints(const std::vector<Span>& spans, double height, double firstRoom,
                                double fullRoom) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  fullRoom = std::max(fullRoom, kLeastRoom);
  std::vector<double> cuts;
  double start = 0;
  double room = std::max(firstRoom, 0.0);
  while (start + room < height - kTolerance) {
    double next = FirstOverflow(spans, start, start + room);
    if (next == kNone) break;  // only empty space reaches past the page
    if (next <= FirstTop(spans, start, true) + kTolerance) {
      // Not even the piece's first item fits. On a partly filled page the band begins on the
      // next page instead; on a page of its own the item is taller than a page and prints
      // there alone, clipped, and the next piece begins with the item after it.
      next = room < fullRoom - kTolerance ? start : FirstTop(spans, next, false);
      if (next == kNone) break;
    }
    cuts.push_back(next);
    start = next;
    room = fullRoom;
  }
  return cuts;
}

}  // namespace reporting
