#include "app/StatementBoxEditor.h"

#include "app/StatementBoxCapacity.h"
#include "forms/TForm.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Where text typed or inserted at `cursor` goes: the selection it replaces and the rest of
// the lines around it.
InsertionPoint InsertionAt(const QTextCursor& cursor) {
  const QTextDocument* document = cursor.document();
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  const QTextBlock first = document->findBlock(start);
  const QTextBlock last = document->findBlock(end);
  InsertionPoint at;
  at.BoxLength = document->characterCount() - 1;  // the document's closing separator is no text
  at.Selected = end - start;
  at.LineBefore = start - first.position();
  at.LineAfter = last.position() + last.length() - 1 - end;
  return at;
}

}  // namespace

StatementBoxEditor::StatementBoxEditor(QWidget* parent) : QPlainTextEdit(parent) {
  // The document announces a change before its layout lays the changed lines out, so the
  // wrap mode chosen here is the one they are laid out with.
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int added) { WrapAnywhereForLongLines(position, added); });
}

void StatementBoxEditor::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;  // a plain-text box takes nothing else
  // Read once: a clipboard served by another program hands the text over on every request.
  const QString text = source->text();
  forms::TForm::Guard([&] {
    const TextShape shape = ShapeAfterInsertion(InsertionAt(textCursor()), text);
    RequireFitsABox(shape);
    if (NeedsWrapAnywhere(shape)) setWordWrapMode(QTextOption::WrapAnywhere);
    insertPlainText(text);
    ensureCursorVisible();
  });
}

// Checked before Qt takes the drop: a refused drop must not count as moved, or the box it
// was dragged from would delete the text.
void StatementBoxEditor::dropEvent(QDropEvent* event) {
  const QMimeData* source = event->mimeData();
  if (source && source->hasText()) {
    const QTextCursor at = cursorForPosition(event->position().toPoint());
    if (!FitsABox(ShapeAfterInsertion(InsertionAt(at), source->text()))) {
      event->setDropAction(Qt::IgnoreAction);
      event->ignore();
      QDragLeaveEvent leave;  // takes the drop caret away
      QPlainTextEdit::dragLeaveEvent(&leave);
      RefuseDropLater();
      return;
    }
  }
  QPlainTextEdit::dropEvent(event);
}

void StatementBoxEditor::RefuseDropLater() {
  QMetaObject::invokeMethod(
      this, [] { forms::TForm::Guard([] { RaiseOverCapacity(); }); }, Qt::QueuedConnection);
}

void StatementBoxEditor::WrapAnywhereForLongLines(int position, int added) {
  if (wordWrapMode() == QTextOption::WrapAnywhere) return;
  const QTextDocument* text = document();
  const QTextBlock last = text->findBlock(position + added);
  for (QTextBlock block = text->findBlock(position); block.isValid(); block = block.next()) {
    if (NeedsWrapAnywhere({0, block.length() - 1})) {
      setWordWrapMode(QTextOption::WrapAnywhere);
      return;
    }
    if (block == last) return;
  }
}
