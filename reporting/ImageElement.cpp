/*
 * Adds the picture at its band position and millimetre size; a null picture adds nothing.
 */
#include "reporting/ImageElement.h"

namespace reporting {

void ImageElement::Print(const PrintContext& context) {
  if (Picture.isNull()) return;
  const QRectF box(PaperLeft(context, WidthMm()), context.bandTop + Top, WidthMm(), HeightMm());
  context.page->items.push_back(ImageItem{box, Picture});
}

}  // namespace reporting
