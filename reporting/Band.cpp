/*
 * Holds a band's elements and lays them out for one printing. Layout takes each element's box from
 * its layout values. It then prints every element into a private page at band top 0, with the room
 * its nominal neighbours leave it. Next it widens the boxes to what was printed, lets FlowBand
 * work out shifts and stretches, and applies them to the printed items. Elements are owned through
 * unique_ptr; the factory functions return raw pointers that live as long as the band.
 */
#include "reporting/Band.h"

#include "reporting/BandFlow.h"
#include "reporting/PageItemGeometry.h"

#include <algorithm>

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
  // With no handler the band always prints.
  if (BeforePrint) BeforePrint(*this, printBand);
  return printBand;
}

namespace {

// The element's place before printing. A centred element's left depends on its width, so
// it limits no neighbour's room.
FlowBox NominalBox(Element& element) {
  FlowBox box;
  // -1 marks an unknown left: RoomToTheRight skips it and ExtendToItems replaces it.
  box.left = element.Centred ? -1 : element.Left;
  box.right = box.left;
  box.top = element.Top;
  box.nominalBottom = element.Top + element.NominalHeight();
  box.bottom = box.nominalBottom;
  const auto* shape = dynamic_cast<const Shape*>(&element);
  // Only rectangle shapes are containers; other elements start with no width until ExtendToItems
  // widens them.
  box.container = shape && shape->Kind == ShapeKind::Rectangle;
  if (shape && !element.Centred) box.right = element.Left + shape->Width;
  return box;
}

// Widens the box to what the element printed (band-local x).
void ExtendToItems(FlowBox& box, const std::vector<PageItem>& items, std::size_t begin,
                   std::size_t end, double bandLeft) {
  if (begin == end) return;
  const auto printed = std::span<const PageItem>(items).subspan(begin, end - begin);
  // Printed items carry paper x, so the band's left is subtracted.
  const QRectF bounds = BoundsOf(printed).translated(-bandLeft, 0);
  box.left = box.left < 0 ? bounds.left() : std::min(box.left, bounds.left());
  box.right = std::max(box.right, bounds.right());
  // The bottom never lies above the nominal bottom, so Growth counts only what printed past it.
  box.bottom = std::max(box.nominalBottom, bounds.bottom());
}

}  // namespace

BandLayout Band::Layout(const PrintContext& context) {
  const std::size_t count = elements_.size();
  std::vector<FlowBox> boxes;
  boxes.reserve(count);
  for (const auto& element : elements_) boxes.push_back(NominalBox(*element));
  // Every element prints into one list; firsts[i] is where element i's items begin.
  Page printed;
  printed.items.reserve(2 * count);
  // One entry more than there are elements, so element i's items are always firsts[i] up to
  // firsts[i + 1].
  std::vector<std::size_t> firsts(count + 1, 0);
  for (std::size_t i = 0; i < count; ++i) {
    PrintContext local = context;
    // Items go into this local page, not the report's, so they can still be moved before anything
    // places them.
    local.page = &printed;
    local.bandTop = 0;
    // Rooms come from the nominal boxes, since no element has printed yet.
    local.roomToTheRight = RoomToTheRight(boxes, i, context.bandWidth);
    firsts[i] = printed.items.size();
    elements_[i]->Print(local);
  }
  firsts[count] = printed.items.size();
  // Rooms are measured on the places above; only then do the printed extents count.
  for (std::size_t i = 0; i < count; ++i)
    ExtendToItems(boxes[i], printed.items, firsts[i], firsts[i + 1], context.bandLeft);

  const BandFlow flow = FlowBand(boxes, Height);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t k = firsts[i]; k < firsts[i + 1]; ++k) {
      if (flow.stretch[i] > 0) StretchDown(printed.items[k], flow.stretch[i]);
      MoveDown(printed.items[k], flow.shifts[i]);
    }
  }
  return BandLayout{std::move(printed.items), flow.height};
}

}  // namespace reporting
