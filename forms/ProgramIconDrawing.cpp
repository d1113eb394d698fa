/*
 * Keeps one static list of shapes on a 32-unit grid. Paint draws a shape with a QPainter, and
 * SvgElement writes it as an SVG element. ProgramIconImage scales the grid to the requested pixel
 * size. ProgramIconSvg keeps the 32-unit viewBox, so both outputs show the same picture. Shapes
 * paint in list order, later over earlier.
 */
#include "forms/ProgramIconDrawing.h"

#include <QPainter>

namespace forms {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);
const QColor kCyan(0, 255, 255);
const QColor kMaroon(128, 0, 0);
// An invalid colour: as pen it means no outline, as brush no fill, in both Paint and SvgElement.
const QColor kNone;  // invalid: nothing drawn

using Kind = IconShape::Kind;

std::vector<IconShape> MakeShapes() {
  std::vector<IconShape> shapes = {
      // The database drum: navy outline, teal body, a lighter top. The unoutlined strip
      // covers the upper half of the bottom ellipse's outline inside the body.
      {Kind::Rectangle, QRectF(3, 6, 18, 20), kNavy, 1.5, kTeal},
      {Kind::Ellipse, QRectF(3, 21, 18, 8), kNavy, 1.5, kTeal},
      {Kind::Rectangle, QRectF(3.75, 20, 16.5, 5), kNone, 0, kTeal},
      {Kind::Ellipse, QRectF(3, 2, 18, 8), kNavy, 1.5, kCyan},
      // The query sheet: white paper with three lines of "statement".
      {Kind::Rectangle, QRectF(15, 13, 14, 17), Qt::black, 1.2, Qt::white},
  };
  // Three statement lines, four units apart, each running nine units across the sheet.
  for (double y : {17.5, 21.5, 25.5})
    shapes.push_back({Kind::Line, QRectF(QPointF(17.5, y), QPointF(26.5, y)), kMaroon, 1.6, kNone});
  return shapes;
}

void Paint(QPainter& painter, const IconShape& shape) {
  // The pen width is in grid units; the painter's scale converts it with everything else.
  painter.setPen(shape.pen.isValid() ? QPen(shape.pen, shape.penWidth) : QPen(Qt::NoPen));
  painter.setBrush(shape.brush.isValid() ? QBrush(shape.brush) : QBrush(Qt::NoBrush));
  switch (shape.kind) {
    case Kind::Rectangle:
      painter.drawRect(shape.box);
      break;
    case Kind::Ellipse:
      painter.drawEllipse(shape.box);
      break;
    case Kind::Line:
      painter.drawLine(shape.box.topLeft(), shape.box.bottomRight());
      break;
  }
}

QString SvgColour(const QColor& colour) {
  // QColor::name gives "#rrggbb"; SVG spells no paint as "none".
  return colour.isValid() ? colour.name() : QStringLiteral("none");
}

QString SvgElement(const IconShape& shape) {
  const QRectF& b = shape.box;
  const QString paint = QStringLiteral(R"( fill="%1" stroke="%2" stroke-width="%3")")
                            .arg(SvgColour(shape.brush), SvgColour(shape.pen))
                            .arg(shape.pen.isValid() ? shape.penWidth : 0);
  switch (shape.kind) {
    case Kind::Rectangle:
      return QStringLiteral(R"(<rect x="%1" y="%2" width="%3" height="%4")")
                 .arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height()) + paint + "/>";
    case Kind::Ellipse:
      // SVG ellipses take a centre and radii: the box (3, 21, 18, 8) becomes cx 12, cy 25, rx 9,
      // ry 4.
      return QStringLiteral(R"(<ellipse cx="%1" cy="%2" rx="%3" ry="%4")")
                 .arg(b.center().x()).arg(b.center().y()).arg(b.width() / 2).arg(b.height() / 2) +
             paint + "/>";
    case Kind::Line:
      return QStringLiteral(R"(<line x1="%1" y1="%2" x2="%3" y2="%4")")
                 .arg(b.left()).arg(b.top()).arg(b.right()).arg(b.bottom()) + paint + "/>";
  }
  // Reached only by a Kind value outside the three cases.
  return QString();
}

}  // namespace

const std::vector<IconShape>& ProgramIconShapes() {
  // Built once on first use and shared by every image and SVG made.
  static const std::vector<IconShape> shapes = MakeShapes();
  return shapes;
}

QImage ProgramIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // At 16 pixels the shapes are drawn without smoothing.
  painter.setRenderHint(QPainter::Antialiasing, size > 16);
  // E.g. size 48 scales by 1.5, so the 18-unit drum becomes 27 pixels wide.
  painter.scale(size / 32.0, size / 32.0);
  for (const IconShape& shape : ProgramIconShapes()) Paint(painter, shape);
  return image;
}

QByteArray ProgramIconSvg() {
  QString svg = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
      "viewBox=\"0 0 32 32\">\n"
      "  <title>Brodex SQL query tool</title>\n");
  // One indented element per line, in painting order.
  for (const IconShape& shape : ProgramIconShapes()) svg += "  " + SvgElement(shape) + "\n";
  svg += "</svg>\n";
  return svg.toUtf8();
}

}  // namespace forms
