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
  if (BeforePrint) BeforePrint(*this, printBand);
  return printBand;
}

namespace {

// The element's place before printing. A centred element's left depends on its width, so
// it limits no neighbour's room.
FlowBox NominalBox(Element& element) {
  FlowBox box;
  box.left = element.Centered ? -1 : element.Left;
  box.right = box.left;
  box.top = element.Top;
  box.nominalBottom = element.Top + element.NominalHeight();
  box.bottom = box.nominalBottom;
  const auto* shape = dynamic_cast<const Shape*>(&element);
  box.container = shape && shape->Kind == ShapeKind::Rectangle;
  if (shape && !element.Centered) box.right = element.Left + shape->Width;
  return box;
}

// Widens the box to what the element printed (band-local x).
void ExtendToItems(FlowBox& box, const std::vector<PageItem>& items, double bandLeft) {
  if (items.empty()) return;
  const QRectF printed = BoundsOf(items).translated(-bandLeft, 0);
  box.left = box.left < 0 ? printed.left() : std::min(box.left, printed.left());
  box.right = std::max(box.right, printed.right());
  box.bottom = std::max(box.nominalBottom, printed.bottom());
}

}  // namespace

BandLayout Band::Layout(const PrintContext& context) {
  std::vector<FlowBox> boxes;
  boxes.reserve(elements_.size());
  for (const auto& element : elements_) boxes.push_back(NominalBox(*element));
  std::vector<std::vector<PageItem>> printed(elements_.size());
  Page scratch;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    PrintContext local = context;
    local.page = &scratch;
    local.bandTop = 0;
    local.roomToTheRight = RoomToTheRight(boxes, i, context.bandWidth);
    scratch.items.clear();
    elements_[i]->Print(local);
    printed[i].swap(scratch.items);
  }
  // Rooms are measured on the places above; only then do the printed extents count.
  for (std::size_t i = 0; i < elements_.size(); ++i)
    ExtendToItems(boxes[i], printed[i], context.bandLeft);

  const BandFlow flow = FlowBand(boxes, Height);
  BandLayout layout;
  layout.height = flow.height;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    for (PageItem& item : printed[i]) {
      if (flow.stretch[i] > 0) StretchDown(item, flow.stretch[i]);
      MoveDown(item, flow.shifts[i]);
      layout.items.push_back(std::move(item));
    }
  }
  return layout;
}

}  // namespace reporting
