/*
 * Paints the items of a page model onto any QPainter, converting the model's millimetres into
 * device pixels. PaintPage visits each item with ItemPainter, which scales its box, line or pen
 * width by pixelsPerMm. RenderImage paints one page onto a white raster for on-screen preview.
 * RenderDocument first sets a paged device to the model's paper size with zero margins, then
 * paints one device page per model page. Before each page it asks the progress callback whether to
 * go on.
 */
#include "reporting/PageRenderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <stdexcept>

namespace reporting {
namespace {

struct ItemPainter {
  QPainter& painter;
  double scale;  // device pixels per mm

  QRectF Scaled(const QRectF& box) const {
    return QRectF(box.left() * scale, box.top() * scale, box.width() * scale, box.height() * scale);
  }

  void operator()(const TextItem& item) const {
    // Points are converted at the device's own resolution; adjust so the text has the size
    // it was measured at on paper.
    QFont font = item.font;
    const double deviceDpi = painter.device()->logicalDpiY();
    // Qt converts points at the device's DPI, so the size is rescaled to keep the physical size.
    // For example, 10 pt at 4 px/mm on a 96 dpi device becomes 10*4*25.4/96 = 10.58 pt. That draws
    // 14.11 px, which is 3.528 mm (10 pt) times 4.
    font.setPointSizeF(item.font.pointSizeF() * scale * 25.4 / deviceDpi);
    painter.setFont(font);
    painter.setPen(item.color);
    // Text is pinned to the box's top and kept on one line, so nothing wraps here; any wrapping
    // happened when the page was built.
    painter.drawText(Scaled(item.box), int(item.alignment | Qt::AlignTop) | Qt::TextSingleLine,
                     item.text);
  }

  void operator()(const RectItem& item) const {
    // An invalid colour means no outline and, below, no fill.
    if (item.outline.isValid())
      painter.setPen(QPen(item.outline, item.outlineWidth * scale));
    else
      painter.setPen(Qt::NoPen);
    painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
    painter.drawRect(Scaled(item.box));
  }

  void operator()(const LineItem& item) const {
    painter.setPen(QPen(item.color, item.width * scale));
    painter.drawLine(item.from * scale, item.to * scale);
  }

  void operator()(const ImageItem& item) const {
    painter.drawImage(Scaled(item.box), item.image);
  }
};

}  // namespace

void PageRenderer::PaintPage(QPainter& painter, const Page& page, double pixelsPerMm) {
  // The save/restore pair keeps the render hints, pen, brush and font set here from leaking into
  // the caller's painter.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const ItemPainter paintItem{painter, pixelsPerMm};
  for (const PageItem& item : page.items) std::visit(paintItem, item);
  painter.restore();
}

QImage PageRenderer::RenderImage(const Page& page, QSizeF paperSize, double pixelsPerMm) {
  // For example, 210 mm at 4 px/mm gives 840 px. qMax keeps each side at least 1 px when the paper
  // or scale is zero or tiny.
  QImage image(qMax(1, qRound(paperSize.width() * pixelsPerMm)),
               qMax(1, qRound(paperSize.height() * pixelsPerMm)), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintPage(painter, page, pixelsPerMm);
  return image;
}

bool PageRenderer::RenderDocument(QPagedPaintDevice& device, const PageModel& model,
                                  const Progress& progress) {
  // With full-page mode the painter's origin is the paper's corner, not the printable area,
  // matching PaintPage's contract.
  if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->setFullPage(true);
  device.setPageLayout(QPageLayout(QPageSize(model.paperSize, QPageSize::Millimeter),
                                   QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                   QPageLayout::Millimeter));
  // An empty model succeeds without opening a painter, so nothing is painted on the device.
  if (model.pages.empty()) return true;
  QPainter painter;
  if (!painter.begin(&device)) throw std::runtime_error("The printer could not be started");
  // For example, a 1200 dpi device gives 1200/25.4 = 47.24 px per mm.
  const double pixelsPerMm = device.logicalDpiX() / 25.4;
  const int count = static_cast<int>(model.pages.size());
  for (int i = 0; i < count; ++i) {
    // The callback runs before page i+1 is painted: refusing page 3 of 5 leaves pages 1 and 2 on
    // the device.
    if (progress && !progress(i + 1, count)) return false;
    // begin() already opened the first page, so a new page is only started between pages.
    if (i > 0) device.newPage();
    PaintPage(painter, model.pages[i], pixelsPerMm);
  }
  return true;
}

}  // namespace reporting
