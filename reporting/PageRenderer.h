// Paints a page model: one page on any painter at a given scale, or a whole model onto a
// paged device (PDF writer, printer), one device page per model page.
#pragma once

#include "reporting/PageModel.h"

#include <QImage>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace reporting {

class PageRenderer {
 public:
  // The painter's origin is the paper's top-left corner; pixelsPerMm is the device's scale.
  static void PaintPage(QPainter& painter, const Page& page, double pixelsPerMm);
  // A picture of the page on white paper at the given scale.
  static QImage RenderImage(const Page& page, QSizeF paperSize, double pixelsPerMm);
  // Called before each page is painted with its number (from 1) and the page count; false
  // stops the output there.
  using Progress = std::function<bool(int page, int count)>;
  // Sets the device to the model's paper with no margins and paints every page. False when
  // `progress` stopped it: the pages before the one it refused are on the device.
  static bool RenderDocument(QPagedPaintDevice& device, const PageModel& model,
                             const Progress& progress = Progress());
};

}  // namespace reporting
