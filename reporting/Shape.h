// A drawn shape: a rectangle with outline and fill, or a horizontal line through the middle
// of the shape's box.
#pragma once

#include "reporting/Element.h"

#include <QColor>

namespace reporting {

enum class ShapeKind { Rectangle, HorizontalLine };

class Shape : public Element {
 public:
  Shape(QString name, double left, double top, double width, double height, ShapeKind kind)
      : Element(std::move(name), left, top), Width(width), Height(height), Kind(kind) {}

  double Width;   // mm
  double Height;  // mm
  ShapeKind Kind;
  QColor Outline = Qt::black;
  QColor Fill = Qt::white;  // rectangles only

  void Print(const PrintContext& context) override;
  double NominalHeight() override { return Height; }
};

}  // namespace reporting
