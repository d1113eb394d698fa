// The worksheet's editor: plain text in the fixed-width font, with the line numbers in a
// gutter at its left. The numbers are painted for the visible lines only.
#pragma once

#include <QPlainTextEdit>

class WorksheetEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit WorksheetEditor(QWidget* parent = nullptr);

  // Puts the cursor at `position` and shows it.
  void MoveCursorTo(qsizetype position);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class LineNumberGutter;
  int GutterWidth() const;
  void PaintGutter(QWidget* gutter, QPaintEvent* event);
  void UpdateGutterWidth();
  void UpdateGutter(const QRect& rect, int dy);

  QWidget* gutter_;
};
