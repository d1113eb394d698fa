// A horizontal strip of the report with its elements. The band owns its elements; the
// factory functions return them so the report's owner can keep named pointers.
#pragma once

#include "reporting/Element.h"
#include "reporting/ImageElement.h"
#include "reporting/Label.h"
#include "reporting/Shape.h"
#include "reporting/SystemData.h"

#include <functional>
#include <memory>
#include <vector>

namespace reporting {

class Band {
 public:
  Band(QString name, double height, QFont defaultFont)
      : Name(std::move(name)), Height(height), defaultFont_(std::move(defaultFont)) {}
  virtual ~Band() = default;
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  QString Name;
  double Height;  // mm; a band never grows
  // Called before the band prints; printBand is true on entry, false skips the band.
  std::function<void(Band& sender, bool& printBand)> BeforePrint;

  // The font is the report's default font unless one is given.
  Label* AddLabel(const QString& name, double left, double top, const QString& caption);
  Label* AddLabel(const QString& name, double left, double top, const QString& caption,
                  const QFont& font);
  SystemData* AddSystemData(const QString& name, double left, double top, SystemDataKind kind,
                            const QFont& font);
  ImageElement* AddImage(const QString& name, double left, double top);
  Shape* AddShape(const QString& name, double left, double top, double width, double height,
                  ShapeKind kind);

  const std::vector<std::unique_ptr<Element>>& Elements() const { return elements_; }
  const QFont& DefaultFont() const { return defaultFont_; }

  // Runs BeforePrint; false when the band is not to print this time.
  bool WantsToPrint();
  // Adds every element's items at the context's position.
  void PrintElements(const PrintContext& context);

 private:
  template <class T>
  T* Add(std::unique_ptr<T> element) {
    T* raw = element.get();
    elements_.push_back(std::move(element));
    return raw;
  }

  QFont defaultFont_;
  std::vector<std::unique_ptr<Element>> elements_;
};

}  // namespace reporting
