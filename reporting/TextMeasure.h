// Text measurement in millimetres at a fixed resolution (1200 dpi), independent of any screen,
// so a report lays out the same on every machine that has the same fonts.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringList>

namespace reporting {

// A CR, an LF or both: the text prints on more than one line whatever the width.
bool HasLineBreak(const QString& text);

class TextMeasure {
 public:
  static constexpr double kDotsPerInch = 1200.0;

  static double WidthMm(const QFont& font, const QString& text);
  static double LineHeightMm(const QFont& font);
  // Breaks text into lines no wider than widthMm, after spaces and punctuation where there
  // are any (LineBreaks.h); a word longer than the line breaks inside it, as late as fits.
  // Line breaks in the text are kept.
  static QStringList WrapMm(const QFont& font, const QString& text, double widthMm);
};

// Measurements in one font, with the widths of texts already seen kept: a report prints the
// same captions and values over and over, and shaping text is the costly part of a layout.
class FontMeasure {
 public:
  explicit FontMeasure(const QFont& font);

  const QFont& Font() const { return font_; }
  double WidthMm(const QString& text);
  double LineHeightMm() const { return lineHeight_; }
  // As TextMeasure::WrapMm.
  QStringList WrapMm(const QString& text, double widthMm);

 private:
  static constexpr int kMaxCachedWidths = 512;

  QFont font_;
  QFontMetricsF metrics_;
  double lineHeight_;
  QHash<QString, double> widths_;
};

}  // namespace reporting
