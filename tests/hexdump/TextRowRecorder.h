// A paint device that keeps no pixels, only where text was drawn: the row bands of a given
// height that received any text. A widget rendered into it (QWidget::render) shows which rows
// its paint formats and draws, rows outside its own rectangle included, with no hook in the
// widget.
#pragma once

#include <QPaintDevice>
#include <QSize>
#include <memory>
#include <set>

class TextRowRecorder : public QPaintDevice {
 public:
  TextRowRecorder(QSize size, int rowHeight);
  ~TextRowRecorder() override;

  QPaintEngine* paintEngine() const override;
  // Row k covers y from k * rowHeight; a text's baseline lies inside its row.
  const std::set<int>& RowsWithText() const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  class Engine;
  QSize size_;
  std::unique_ptr<Engine> engine_;
};
