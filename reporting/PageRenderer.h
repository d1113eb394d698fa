// Paints a page model: one page on any painter at a given scale, or a whole model onto a
// paged device (PDF writer, printer), one device page per model page.
#pragma once

#include "reporting/PageModel.h"

#include <QImage>

class QPainter;
class QPagedPaintDevice;

namespace reporting {

class PageRenderer {
 public:
  // The painter's origin is the paper's top-left corner; pixelsPerMm is the device's scale.
  static void PaintPage(QPainter& painter, const Page& page, double pixelsPerMm);
  // A picture of the page on white paper at the given scale.
  static QImage RenderImage(const Page& page, QSizeF paperSize, double pixelsPerMm);
  // Sets the device to the model's paper with no margins and paints every page.
  static void RenderDocument(QPagedPaintDevice& device, const PageModel& model);
};

}  // namespace reporting
