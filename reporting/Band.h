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

// What one band printed, in millimetres from the band's top edge (x from the paper's left).
struct BandLayout {
  std::vector<PageItem> items;
  double height = 0;  // the band's height once its texts had the room they needed
};

class Band {
 public:
  Band(QString name, double height, QFont defaultFont)
      : Name(std::move(name)), Height(height), defaultFont_(std::move(defaultFont)) {}
  virtual ~Band() = default;
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  QString Name;
  double Height;  // mm; grows only for stretching labels that need more lines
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
  // Prints every element with the band's top at 0 (context.bandTop is ignored), moving
  // elements down below texts that grew, and gives the items and the band's height. Page
  // numbers are those of the context: a body band placed on a later page keeps the number
  // it was laid out with, so page numbers belong in the page header.
  BandLayout Layout(const PrintContext& context);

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
