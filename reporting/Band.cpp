#include "reporting/Band.h"

namespace reporting {

Label* Band::AddLabel(const QString& name, double left, double top, const QString& caption) {
  return AddLabel(name, left, top, caption, defaultFont_);
}

Label* Band::AddLabel(const QString& name, double left, double top, const QString& caption,
                      const QFont& font) {
  return Add(std::make_unique<Label>(name, left, top, caption, font));
}

SystemData* Band::AddSystemData(const QString& name, double left, double top, SystemDataKind kind,
                                const QFont& font) {
  return Add(std::make_unique<SystemData>(name, left, top, kind, font));
}

ImageElement* Band::AddImage(const QString& name, double left, double top) {
  return Add(std::make_unique<ImageElement>(name, left, top));
}

Shape* Band::AddShape(const QString& name, double left, double top, double width, double height,
                      ShapeKind kind) {
  return Add(std::make_unique<Shape>(name, left, top, width, height, kind));
}

bool Band::WantsToPrint() {
  bool printBand = true;
  if (BeforePrint) BeforePrint(*this, printBand);
  return printBand;
}

void Band::PrintElements(const PrintContext& context) {
  for (const auto& element : elements_) element->Print(context);
}

}  // namespace reporting
