// Base of everything placed on a band: a name, a position in millimetres within the band,
// and the printing step that adds the element's items to the current page.
#pragma once

#include "reporting/PageModel.h"

#include <QString>

namespace reporting {

// Where the band being printed sits on its page.
struct PrintContext {
  Page* page = nullptr;
  double bandLeft = 0;   // mm from the paper's left edge
  double bandTop = 0;    // mm from the paper's top edge
  double bandWidth = 0;  // mm
  int pageNumber = 0;    // from 1
  // The date the report was generated, as it prints: one date on every page, even for a
  // report generated across midnight.
  QString date;
  // mm from the element's left to the next element on its line, or to the band's right edge.
  double roomToTheRight = 1e9;
};

class Element {
 public:
  Element(QString name, double left, double top) : Name(std::move(name)), Left(left), Top(top) {}
  virtual ~Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  QString Name;
  double Left;            // mm within the band
  double Top;             // mm within the band
  bool Centred = false;  // centred across the band's width, whatever Left says

  virtual void Print(const PrintContext& context) = 0;
  // mm: the height of the element's place in the layout, before anything is printed in it.
  virtual double NominalHeight() = 0;

 protected:
  // The element's left edge on the paper for a box of the given width.
  double PaperLeft(const PrintContext& context, double width) const {
    return context.bandLeft + (Centred ? (context.bandWidth - width) / 2 : Left);
  }
};

}  // namespace reporting
