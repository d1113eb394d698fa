// Text measurement in millimetres at a fixed resolution (1200 dpi), independent of any screen,
// so a report lays out the same on every machine that has the same fonts.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace reporting {

class TextMeasure {
 public:
  static constexpr double kDotsPerInch = 1200.0;

  static double WidthMm(const QFont& font, const QString& text);
  static double LineHeightMm(const QFont& font);
  // Breaks text into lines no wider than widthMm, at word boundaries where there are any
  // (a word longer than the line is broken anywhere). Line breaks in the text are kept.
  static QStringList WrapMm(const QFont& font, const QString& text, double widthMm);
};

}  // namespace reporting
