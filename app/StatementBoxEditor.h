// The editor of a statement box. Text that comes in by paste (Ctrl+V, Shift+Insert, the
// editing menu, the middle button) or by drop meets the rules of a loaded file: beyond what
// a box takes it is refused with "Text exceeds memo capacity" and the box keeps its text.
// Whenever a line too long for Qt's word wrap comes in, whichever way (pasted, typed, brought
// back by Undo), the box wraps anywhere before that line is laid out, so layout stays linear
// in the length of the line instead of freezing the windows.
#pragma once

#include <QPlainTextEdit>

class StatementBoxEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit StatementBoxEditor(QWidget* parent = nullptr);

 protected:
  void insertFromMimeData(const QMimeData* source) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Runs when the document has changed and before its layout hears of the change.
  void WrapAnywhereForLongLines(int position, int added);
  // The box's refusal, shown once the drop has been answered (the drag's source waits for
  // that answer, and a modal box would hold it).
  void RefuseDropLater();
};
