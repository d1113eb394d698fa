// How a band's elements make room for texts that needed more lines than their place in the
// layout gives them. Pure arithmetic on boxes in millimetres within the band:
// - an element moves down by the most that any element wholly above it moved and grew, so the
//   rows below a grown text keep their distance to it and to each other;
// - a rectangle stretches over the elements inside it as far as they moved and grew;
// - the band grows by the most any element moved and grew, keeping its space below them.
// Elements that grew nothing and have nothing grown above them stay exactly where they were.
#pragma once

#include <vector>

namespace reporting {

struct FlowBox {
  double left = 0;           // mm within the band
  double right = 0;
  double top = 0;
  double nominalBottom = 0;  // where the layout's box ends
  double bottom = 0;         // where what the element printed ends; at least nominalBottom
  bool container = false;    // a rectangle drawn around other elements

  double Growth() const { return bottom > nominalBottom ? bottom - nominalBottom : 0; }
};

struct BandFlow {
  std::vector<double> shifts;   // mm each element moves down, by element
  std::vector<double> stretch;  // mm each container grows, by element (0 for the others)
  double height = 0;            // the band's height after the flow
};

BandFlow FlowBand(const std::vector<FlowBox>& boxes, double nominalHeight);

// The room a label sized to its text has to its right before it reaches the next element on
// its line or the band's right edge. (The layout's own captions end less than half a
// millimetre before the element beside them, so no gap is kept here.) `index` is the
// label's box; boxes whose left is unknown (centred ones) are passed with left < 0 and limit
// nothing.
double RoomToTheRight(const std::vector<FlowBox>& boxes, std::size_t index, double bandWidth);

}  // namespace reporting
