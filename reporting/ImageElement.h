// A picture on a band, sized to the picture at 96 pixels per inch. It can be replaced or
// cleared before its band prints; a cleared image prints nothing.
#pragma once

#include "reporting/Element.h"

#include <QImage>

namespace reporting {

class ImageElement : public Element {
 public:
  static constexpr double kPictureDpi = 96.0;

  using Element::Element;

  QImage Picture;  // null: nothing prints

  void SetPicture(const QImage& picture) { Picture = picture; }
  void Clear() { Picture = QImage(); }
  double WidthMm() const { return Picture.width() * 25.4 / kPictureDpi; }
  double HeightMm() const { return Picture.height() * 25.4 / kPictureDpi; }

  void Print(const PrintContext& context) override;
  double NominalHeight() override { return HeightMm(); }
};

}  // namespace reporting
