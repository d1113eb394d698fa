/*
 * Finds which row bands of a widget's paint received text. QWidget::render opens a painter on a
 * TextRowRecorder, whose paintEngine hands it the Engine; the Engine drops every drawing call and,
 * for each non-empty text item, maps the item's origin through the current transform and stores
 * the row under its baseline in a set. metric reports the given size at a fixed 96 dpi and a pixel
 * ratio of 1. RowsWithText reads that set once rendering is done; it is never cleared, so a second
 * render into the same recorder adds to it.
 */
#include "TextRowRecorder.h"

#include <QPaintEngine>
#include <QTransform>
#include <cmath>

// Draws nothing; every call but text is taken and dropped, so that QPainter never falls back
// to the base class's warnings. AllFeatures keeps QPainter from emulating anything: text
// reaches drawTextItem as the widget drew it.
class TextRowRecorder::Engine : public QPaintEngine {
 public:
  explicit Engine(int rowHeight) : QPaintEngine(AllFeatures), rowHeight_(rowHeight) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return User; }
  void updateState(const QPaintEngineState& state) override {
    // Only transform changes are kept: render positions the widget through the painter's
    // transform, so an origin in widget coordinates must be mapped to find its device row.
    if (state.state() & DirtyTransform) transform_ = state.transform();
  }
  void drawTextItem(const QPointF& origin, const QTextItem& item) override {
    // An empty text item marks no row.
    if (item.text().isEmpty()) return;
    const double baseline = transform_.map(origin).y();
    // A baseline at y 30 with row height 13 gives 30 / 13 = 2.3, row 2; floor puts y -3 in row -1,
    // where truncation would give row 0.
    rows.insert(static_cast<int>(std::floor(baseline / rowHeight_)));
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawRects(const QRect*, int) override {}
  void drawRects(const QRectF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawEllipse(const QRect&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

  std::set<int> rows;

 private:
  int rowHeight_;
  QTransform transform_;
};

TextRowRecorder::TextRowRecorder(QSize size, int rowHeight)
    : size_(size), engine_(std::make_unique<Engine>(rowHeight)) {}

TextRowRecorder::~TextRowRecorder() = default;

QPaintEngine* TextRowRecorder::paintEngine() const { return engine_.get(); }

const std::set<int>& TextRowRecorder::RowsWithText() const { return engine_->rows; }

int TextRowRecorder::metric(PaintDeviceMetric metric) const {
  constexpr int kDpi = 96;
  switch (metric) {
    case PdmWidth:
      return size_.width();
    case PdmHeight:
      return size_.height();
    case PdmWidthMM:
      // Millimetres from pixels at 96 dpi and 25.4 mm an inch: a width of 960 gives 960 * 254 /
      // 960 = 254 mm.
      return size_.width() * 254 / (10 * kDpi);
    case PdmHeightMM:
      return size_.height() * 254 / (10 * kDpi);
    case PdmNumColors:
      return 0x7fffffff;
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return kDpi;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      // The scaled ratio is the ratio times devicePixelRatioFScale(), which keeps it in step with
      // the ratio of 1 above.
      return static_cast<int>(devicePixelRatioFScale());
    default:
      return QPaintDevice::metric(metric);
  }
}
