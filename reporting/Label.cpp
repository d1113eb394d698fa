#include "reporting/Label.h"

#include <algorithm>

namespace reporting {
namespace {

constexpr double kTolerance = 1e-6;  // mm
constexpr double kLeastRoom = 1.0;   // mm: a text squeezed by a close neighbour still prints
// mm kept free between wrapped lines and what stands to their right; a text that fits may
// reach its neighbour, as the layout's own captions do.
constexpr double kWrapGap = 1.0;

}  // namespace

void Label::SetFixedBox(double width, double height, Qt::Alignment alignment) {
  FixedSize = true;
  FixedWidth = width;
  FixedHeight = height;
  TextAlignment = alignment;
}

QString Label::TextToPrint(const PrintContext&) {
  QString value = Caption;
  if (OnPrint) OnPrint(*this, value);
  return value;
}

FontMeasure& Label::Measure() {
  if (!measure_ || !(measure_->Font() == Font)) measure_ = std::make_unique<FontMeasure>(Font);
  return *measure_;
}

double Label::NominalHeight() { return FixedSize ? FixedHeight : Measure().LineHeightMm(); }

Label::TextBlock Label::LayOutFixedBox(const QString& text, const PrintContext& context) {
  FontMeasure& measure = Measure();
  const double lineHeight = measure.LineHeightMm();
  TextBlock block;
  block.alignment = TextAlignment;
  block.width = Stretch && !Centred ? StretchedBoxWidth(text, context) : FixedWidth;
  block.lines = measure.WrapMm(text, block.width);
  if (Stretch) {
    block.height = std::max(FixedHeight, block.lines.size() * lineHeight);
  } else {
    // The box never grows: only the lines that fit wholly inside it print.
    block.height = FixedHeight;
    const int fitting = std::max(0, static_cast<int>((FixedHeight + 1e-9) / lineHeight));
    if (block.lines.size() > fitting) block.lines = block.lines.mid(0, fitting);
  }
  return block;
}

// A stretching box wraps inside the band. A text wider than the box first takes the empty
// room beside it, up to the next element on its line (less the gap kept there): a name wraps
// only where the layout has no room for it, never while its row stands half empty.
double Label::StretchedBoxWidth(const QString& text, const PrintContext& context) {
  const double inBand = std::max(kLeastRoom, std::min(FixedWidth, context.bandWidth - Left));
  if (!HasLineBreak(text) && Measure().WidthMm(text) <= inBand + kTolerance) return inBand;
  return std::max(inBand, context.roomToTheRight - kWrapGap);
}

Label::TextBlock Label::LayOutSizedToText(const QString& text, const PrintContext& context) {
  FontMeasure& measure = Measure();
  TextBlock block;
  block.width = measure.WidthMm(text);
  block.height = measure.LineHeightMm();
  block.lines = {text};
  if (!Stretch) return block;
  const double room =
      std::max(kLeastRoom, Centred ? context.bandWidth : context.roomToTheRight);
  if (block.width <= room + kTolerance && !HasLineBreak(text)) return block;
  const double wrapWidth = std::max(kLeastRoom, room - kWrapGap);
  block.lines = measure.WrapMm(text, wrapWidth);
  block.width = 0;
  for (const QString& line : std::as_const(block.lines))
    block.width = std::max(block.width, std::min(wrapWidth, measure.WidthMm(line)));
  block.height = block.lines.size() * measure.LineHeightMm();
  if (Centred) block.alignment = Qt::AlignHCenter;
  return block;
}

void Label::Print(const PrintContext& context) {
  const QString text = TextToPrint(context);
  const TextBlock block =
      FixedSize ? LayOutFixedBox(text, context) : LayOutSizedToText(text, context);
  const double lineHeight = Measure().LineHeightMm();
  const double left = PaperLeft(context, block.width);
  const double top = context.bandTop + Top;
  const bool grown = block.height > NominalHeight() + kTolerance;
  if (!Transparent && !grown)
    context.page->items.push_back(
        RectItem{QRectF(left, top, block.width, block.height), QColor(), Qt::white});
  for (int i = 0; i < block.lines.size(); ++i) {
    const QRectF box(left, top + i * lineHeight, block.width, lineHeight);
    // A grown box is painted line by line, so a band cut between pages cuts between lines.
    if (!Transparent && grown) context.page->items.push_back(RectItem{box, QColor(), Qt::white});
    context.page->items.push_back(
        TextItem{block.lines[i], Font, box, block.alignment, Color, Name});
  }
}

}  // namespace reporting
