#include "reporting/Label.h"

#include <algorithm>

namespace reporting {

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

void Label::Print(const PrintContext& context) {
  const QString text = TextToPrint(context);
  FontMeasure& measure = Measure();
  const double lineHeight = measure.LineHeightMm();
  QStringList lines;
  double width = 0;
  double height = 0;
  if (FixedSize) {
    width = FixedWidth;
    height = FixedHeight;
    lines = measure.WrapMm(text, width);
    // The box never grows: only the lines that fit wholly inside it print.
    const int fitting = std::max(0, static_cast<int>((height + 1e-9) / lineHeight));
    if (lines.size() > fitting) lines = lines.mid(0, fitting);
  } else {
    lines = {text};
    width = measure.WidthMm(text);
    height = lineHeight;
  }
  const double left = PaperLeft(context, width);
  const double top = context.bandTop + Top;
  if (!Transparent)
    context.page->items.push_back(RectItem{QRectF(left, top, width, height), QColor(), Qt::white});
  for (int i = 0; i < lines.size(); ++i) {
    const QRectF box(left, top + i * lineHeight, width, lineHeight);
    const Qt::Alignment alignment = FixedSize ? TextAlignment : Qt::AlignLeft;
    context.page->items.push_back(TextItem{lines[i], Font, box, alignment, Color, Name});
  }
}

}  // namespace reporting
