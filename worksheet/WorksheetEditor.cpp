/*
 * A QPlainTextEdit in a fixed-pitch font with a line-number gutter: the gutter is a child widget
 * laid over the left viewport margin. The margin is sized from the number of lines and is reset
 * whenever the block count changes. Each updateRequest scrolls or repaints the matching strip of
 * the gutter, and resizeEvent keeps the gutter as tall as the editor. The gutter's paintEvent
 * calls back into PaintGutter, which walks the visible blocks and writes their numbers.
 */
#include "worksheet/WorksheetEditor.h"

#include <QPainter>
#include <QTextBlock>

// The gutter only forwards its painting to the editor, which knows the lines' places.
class LineNumberGutter : public QWidget {
 public:
  explicit LineNumberGutter(WorksheetEditor* editor) : QWidget(editor), editor_(editor) {}
  // Only the width matters; the height comes from the geometry resizeEvent sets.
  QSize sizeHint() const override { return {editor_->GutterWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_->PaintGutter(this, event); }

 private:
  WorksheetEditor* editor_;
};

WorksheetEditor::WorksheetEditor(QWidget* parent)
    : QPlainTextEdit(parent), gutter_(new LineNumberGutter(this)) {
  // "FixedSys" is the program's fixed-pitch face (Liberation Mono where installed).
  QFont fixed(QStringLiteral("FixedSys"));
  fixed.setStyleHint(QFont::Monospace);
  fixed.setPointSize(10);
  setFont(fixed);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // A tab stop is four space widths of the editor's font.
  setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
  // Undo reaches back as far as the text's history goes.
  document()->setUndoRedoEnabled(true);
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGutterWidth(); });
  connect(this, &QPlainTextEdit::updateRequest, this,
          [this](const QRect& rect, int dy) { UpdateGutter(rect, dy); });
  UpdateGutterWidth();
}

void WorksheetEditor::MoveCursorTo(qsizetype position) {
  QTextCursor cursor = textCursor();
  // characterCount includes the final paragraph separator, so the last position a cursor can take
  // is one less: for "abc" the count is 4, and a position of 10 becomes 3.
  cursor.setPosition(static_cast<int>(std::min<qsizetype>(position, document()->characterCount() - 1)));
  setTextCursor(cursor);
  ensureCursorVisible();
}

int WorksheetEditor::GutterWidth() const {
  const int digits = QString::number(std::max(1, blockCount())).size();
  // At least three digit widths plus 8 pixels, so the gutter keeps the same width up to 999 lines:
  // 12 lines and 500 lines both give 3 digits, 1234 lines gives 4.
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void WorksheetEditor::UpdateGutterWidth() { setViewportMargins(GutterWidth(), 0, 0, 0); }

void WorksheetEditor::UpdateGutter(const QRect& rect, int dy) {
  // A non-zero dy means the text scrolled vertically, so the gutter's pixels move by the same
  // amount; otherwise only the strip beside the changed rectangle is repainted.
  if (dy != 0)
    gutter_->scroll(0, dy);
  else
    gutter_->update(0, rect.y(), gutter_->width(), rect.height());
}

void WorksheetEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  // contentsRect's left edge is where the viewport margin starts, so the gutter covers exactly
  // that margin.
  gutter_->setGeometry(area.left(), area.top(), GutterWidth(), area.height());
}

void WorksheetEditor::PaintGutter(QWidget* gutter, QPaintEvent* event) {
  QPainter painter(gutter);
  painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.setFont(font());
  QTextBlock block = firstVisibleBlock();
  // blockBoundingGeometry is in document coordinates; contentOffset turns them into the
  // viewport's, where the gutter paints.
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  const int right = gutter->width() - 4;
  // Painting stops at the first block below the area to repaint; blocks above it are stepped over
  // without drawing.
  while (block.isValid() && top <= event->rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    if (block.isVisible() && top + height >= event->rect().top())
      painter.drawText(0, top, right, fontMetrics().height(), Qt::AlignRight,
                       QString::number(block.blockNumber() + 1));
    top += height;
    block = block.next();
  }
}
