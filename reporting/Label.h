// A text element: fixed text, a caption set before a generation, or the text an OnPrint
// provider gives each time the label prints. Sized to its text, or a fixed box whose text
// wraps at word boundaries and whose lines that do not fit its height are not printed.
// A stretching label prints its whole text instead: see Stretch.
#pragma once

#include "reporting/Element.h"
#include "reporting/TextMeasure.h"

#include <QColor>
#include <QFont>
#include <functional>
#include <memory>

namespace reporting {

class Label : public Element {
 public:
  Label(QString name, double left, double top, QString caption, QFont font)
      : Element(std::move(name), left, top), Caption(std::move(caption)), Font(std::move(font)) {}

  QString Caption;
  QFont Font;
  QColor Color = Qt::black;
  bool Transparent = false;  // otherwise the box is filled white first
  // A fixed box (FixedWidth x FixedHeight mm); otherwise the box fits the text.
  bool FixedSize = false;
  double FixedWidth = 0;
  double FixedHeight = 0;
  Qt::Alignment TextAlignment = Qt::AlignLeft;  // inside a fixed box
  // Prints every word: a text wider than its room (up to the next element on its line or the
  // band's right edge; a fixed box wider than that room keeps its width) wraps onto further
  // lines, which the band makes room for. A text that fits prints exactly as without it.
  bool Stretch = false;
  // Called each time the label prints: value holds the caption on entry, the text to print
  // on return.
  std::function<void(Label& sender, QString& value)> OnPrint;

  void SetFixedBox(double width, double height, Qt::Alignment alignment = Qt::AlignLeft);
  void Print(const PrintContext& context) override;
  double NominalHeight() override;

 protected:
  // The text to print this time; system-data fields supply their own.
  virtual QString TextToPrint(const PrintContext& context);

 private:
  // The lines to print and the box they fill, in mm.
  struct TextBlock {
    QStringList lines;
    double width = 0;
    double height = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
  };

  TextBlock LayOutFixedBox(const QString& text, const PrintContext& context);
  TextBlock LayOutSizedToText(const QString& text, const PrintContext& context);
  double StretchedBoxWidth(const QString& text, const PrintContext& context);
  FontMeasure& Measure();

  std::unique_ptr<FontMeasure> measure_;  // for Font; rebuilt when Font changes
};

}  // namespace reporting
