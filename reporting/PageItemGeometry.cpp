/*
 * Reduces each kind of page item to one box, so tops, bottoms and overall bounds are found the
 * same way for all of them; moving down shifts each kind's own coordinates, and only rectangles
 * can be stretched.
 */
#include "reporting/PageItemGeometry.h"

#include <algorithm>

namespace reporting {
namespace {

// A line's box spans its two endpoints; normalized() keeps its top above its bottom when the line
// runs upward or leftward.
QRectF BoxOf(const PageItem& item) {
  if (const auto* text = std::get_if<TextItem>(&item)) return text->box;
  if (const auto* rect = std::get_if<RectItem>(&item)) return rect->box;
  if (const auto* image = std::get_if<ImageItem>(&item)) return image->box;
  const auto& line = std::get<LineItem>(item);
  return QRectF(line.from, line.to).normalized();
}

}  // namespace

double TopOf(const PageItem& item) { return BoxOf(item).top(); }

double BottomOf(const PageItem& item) { return BoxOf(item).bottom(); }

QRectF BoundsOf(std::span<const PageItem> items) {
  QRectF bounds;
  // The first item's box starts the bounds, so an empty span returns the default null rectangle.
  bool first = true;
  for (const PageItem& item : items) {
    const QRectF box = BoxOf(item);
    // A horizontal line has no height; QRectF::united would drop it.
    bounds = first ? box
                   : QRectF(QPointF(std::min(bounds.left(), box.left()),
                                              std::min(bounds.top(), box.top())),
                                      QPointF(std::max(bounds.right(), box.right()),
                                              std::max(bounds.bottom(), box.bottom())));
    first = false;
  }
  return bounds;
}

void MoveDown(PageItem& item, double mm) {
  if (mm == 0) return;
  if (auto* text = std::get_if<TextItem>(&item)) {
    text->box.translate(0, mm);
  } else if (auto* rect = std::get_if<RectItem>(&item)) {
    rect->box.translate(0, mm);
  } else if (auto* image = std::get_if<ImageItem>(&item)) {
    image->box.translate(0, mm);
  } else if (auto* line = std::get_if<LineItem>(&item)) {
    // A line has no box, so both endpoints move by the same amount, keeping its length and slope.
    line->from.ry() += mm;
    line->to.ry() += mm;
  }
}

void StretchDown(PageItem& item, double mm) {
  if (auto* rect = std::get_if<RectItem>(&item)) rect->box.setHeight(rect->box.height() + mm);
}

}  // namespace reporting
