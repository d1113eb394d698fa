// The program icon's picture as a short list of shapes on a 32-unit grid, so that one
// drawing serves both the icon the windows show (painted at any size) and the icon files
// the desktop reads (an SVG and PNGs in the hicolor sizes, made by brodex-icon at build time).
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <vector>

namespace forms {

struct IconShape {
  enum class Kind { Rectangle, Ellipse, Line };
  Kind kind;
  QRectF box;         // a line runs from the box's top left to its bottom right
  QColor pen;         // invalid: no outline
  double penWidth;    // in grid units
  QColor brush;       // invalid: no fill
};

// The shapes in painting order.
const std::vector<IconShape>& ProgramIconShapes();
// The picture at `size` x `size` pixels on a transparent ground; smoothed above 16 pixels.
QImage ProgramIconImage(int size);
// The picture as a standalone SVG document (viewBox 0 0 32 32).
QByteArray ProgramIconSvg();

}  // namespace forms
