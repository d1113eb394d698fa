/*
 * Works out how far each element of a band moves down, and how far each rectangle stretches, when
 * texts grew past their layout boxes. FlowBand visits the boxes from top to bottom and takes each
 * shift from the non-container boxes wholly above it. It then measures each container against the
 * boxes inside it. RoomToTheRight is a separate lookup on the nominal boxes.
 */
#include "reporting/BandFlow.h"

#include <algorithm>
#include <numeric>

namespace reporting {
namespace {

constexpr double kTolerance = 1e-6;  // mm: rounding of the layout's figures

bool Above(const FlowBox& upper, const FlowBox& lower) {
  // Uses nominal bottoms, so growth never changes which boxes count as above.
  return upper.nominalBottom <= lower.top + kTolerance;
}

bool Inside(const FlowBox& inner, const FlowBox& outer) {
  return inner.top >= outer.top - kTolerance &&
         inner.nominalBottom <= outer.nominalBottom + kTolerance &&
         inner.left >= outer.left - kTolerance && inner.right <= outer.right + kTolerance;
}

}  // namespace

BandFlow FlowBand(const std::vector<FlowBox>& boxes, double nominalHeight) {
  const std::size_t count = boxes.size();
  BandFlow flow{std::vector<double>(count, 0.0), std::vector<double>(count, 0.0), nominalHeight};
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  // Top to bottom, so every element above one has its shift when that one is placed.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return boxes[a].top < boxes[b].top ||
           (boxes[a].top == boxes[b].top && boxes[a].nominalBottom < boxes[b].nominalBottom);
  });
  double deepest = 0;
  for (std::size_t i : order) {
    for (std::size_t j : order) {
      if (j == i || boxes[j].container || !Above(boxes[j], boxes[i])) continue;
      // A grows 4 (box 0 to 5, printed to 9), so B (box 6 to 10) moves 4; if B grows 2, C at 12
      // moves 6.
      flow.shifts[i] = std::max(flow.shifts[i], flow.shifts[j] + boxes[j].Growth());
    }
    deepest = std::max(deepest, flow.shifts[i] + boxes[i].Growth());
  }
  for (std::size_t c = 0; c < count; ++c) {
    if (!boxes[c].container) continue;
    // A rectangle that moved 0, around a label that moved 4 and grew 2, stretches 6.
    for (std::size_t i = 0; i < count; ++i)
      if (i != c && !boxes[i].container && Inside(boxes[i], boxes[c]))
        flow.stretch[c] =
            std::max(flow.stretch[c], flow.shifts[i] + boxes[i].Growth() - flow.shifts[c]);
  }
  // A 20 mm band whose deepest element moved and grew 6 mm ends up 26 mm tall.
  flow.height = nominalHeight + deepest;
  return flow;
}

double RoomToTheRight(const std::vector<FlowBox>& boxes, std::size_t index, double bandWidth) {
  const FlowBox& label = boxes[index];
  double limit = bandWidth;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const FlowBox& other = boxes[i];
    if (i == index || other.container || other.left < 0) continue;
    const bool toTheRight = other.left > label.left + kTolerance;
    const bool sameLine = other.top < label.nominalBottom - kTolerance &&
                          label.top < other.nominalBottom - kTolerance;
    if (toTheRight && sameLine) limit = std::min(limit, other.left);
  }
  // A label at 10 in a 180 mm band, with a box at 60 on its line, gets 50 mm.
  return limit - label.left;
}

}  // namespace reporting
