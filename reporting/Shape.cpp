/*
 * Turns a shape into a page item at the band's position: a rectangle for its box, or a line across
 * its width at half its height.
 */
#include "reporting/Shape.h"

namespace reporting {

void Shape::Print(const PrintContext& context) {
  const double left = PaperLeft(context, Width);
  const double top = context.bandTop + Top;
  if (Kind == ShapeKind::Rectangle) {
    context.page->items.push_back(RectItem{QRectF(left, top, Width, Height), Outline, Fill});
    return;
  }
  const double middle = top + Height / 2;
  context.page->items.push_back(LineItem{QPointF(left, middle), QPointF(left + Width, middle), Outline});
}

}  // namespace reporting
