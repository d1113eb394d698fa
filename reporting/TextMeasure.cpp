#include "reporting/TextMeasure.h"

#include "reporting/LineBreaks.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <memory>

namespace reporting {
namespace {

constexpr double kMmPerDot = 25.4 / TextMeasure::kDotsPerInch;

// A device whose only job is to tell the font engine the resolution to measure at.
const QImage& MeasuringDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = qRound(TextMeasure::kDotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
  }();
  return device;
}

// Metrics per font: a report measures the same few fonts thousands of times.
const QFontMetricsF& MetricsFor(const QFont& font) {
  static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
  const QString key = font.key();
  auto found = cache.constFind(key);
  if (found != cache.constEnd()) return **found;
  auto metrics = std::make_shared<QFontMetricsF>(font, &MeasuringDevice());
  cache.insert(key, metrics);
  return *metrics;
}

// Lays the text out in lines no wider than widthMm, even when it would fit on one.
QStringList BreakIntoLines(const QFont& font, const QString& text, double widthMm) {
  const QFontMetricsF& metrics = MetricsFor(font);
  const auto widthOf = [&](QStringView piece) { return metrics.horizontalAdvance(piece.toString()); };
  QStringList lines;
  const QStringList paragraphs = QString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
  for (const QString& paragraph : paragraphs) {
    if (paragraph.isEmpty()) {
      lines << QString();
      continue;
    }
    lines << BreakParagraph(paragraph, widthMm / kMmPerDot, widthOf);
  }
  return lines;
}

}  // namespace

bool HasLineBreak(const QString& text) {
  return text.contains(QChar('\n')) || text.contains(QChar('\r'));
}

double TextMeasure::WidthMm(const QFont& font, const QString& text) {
  return MetricsFor(font).horizontalAdvance(text) * kMmPerDot;
}

double TextMeasure::LineHeightMm(const QFont& font) {
  return MetricsFor(font).height() * kMmPerDot;
}

QStringList TextMeasure::WrapMm(const QFont& font, const QString& text, double widthMm) {
  if (!HasLineBreak(text) && WidthMm(font, text) <= widthMm) return {text};
  return BreakIntoLines(font, text, widthMm);
}

FontMeasure::FontMeasure(const QFont& font)
    : font_(font),
      metrics_(font, &MeasuringDevice()),
      lineHeight_(metrics_.height() * kMmPerDot) {}

double FontMeasure::WidthMm(const QString& text) {
  if (auto found = widths_.constFind(text); found != widths_.constEnd()) return *found;
  if (widths_.size() >= kMaxCachedWidths) widths_.clear();
  const double width = metrics_.horizontalAdvance(text) * kMmPerDot;
  widths_.insert(text, width);
  return width;
}

QStringList FontMeasure::WrapMm(const QString& text, double widthMm) {
  if (!HasLineBreak(text) && WidthMm(text) <= widthMm) return {text};
  // Measured already: only the layout is left to do.
  return BreakIntoLines(font_, text, widthMm);
}

}  // namespace reporting
