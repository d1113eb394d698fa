#include "app/StatementBoxText.h"

#include "app/SqlTextFile.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Changing the wrap mode lays out the whole text again: called on an empty box only, since
// word wrap over a long line left from before would take minutes.
void ChooseWrapMode(QPlainTextEdit* box, const QString& text) {
  box->setWordWrapMode(sqlfile::LongestLine(text) > sqlfile::WordWrapLineLimit
                           ? QTextOption::WrapAnywhere
                           : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

}  // namespace

QString EditorText(const QPlainTextEdit* box) {
  QString text = box->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

QString EntireStatement(const QPlainTextEdit* box) {
  return sqlfile::TextWithCrLfBreaks(box->document()->toRawText());
}

QString SelectedStatement(const QPlainTextEdit* box) {
  const QTextCursor cursor = box->textCursor();
  // selectedText() gives the selection's raw text with paragraph separators as breaks.
  if (!cursor.hasSelection()) return EntireStatement(box);
  return sqlfile::TextWithCrLfBreaks(cursor.selectedText());
}

void SetStatementBoxText(QPlainTextEdit* box, const QString& text) {
  box->clear();
  ChooseWrapMode(box, text);
  box->setPlainText(text);
}

// Cursor edits, not setPlainText (which empties the undo stack). The removal and the
// insertion are two edits joined into one undo step, so the wrap mode can change between
// them, on the empty box.
void ReplaceStatementBoxText(QPlainTextEdit* box, const QString& text) {
  QString editorText = text;
  editorText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QTextCursor cursor(box->document());
  const bool removing = !box->document()->isEmpty();
  if (removing) {
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
  }
  ChooseWrapMode(box, editorText);
  if (!editorText.isEmpty()) {
    // An empty box had no removal to join: joining then would take in the edit before.
    if (removing)
      cursor.joinPreviousEditBlock();
    else
      cursor.beginEditBlock();
    cursor.insertText(editorText);
    cursor.endEditBlock();
  }
  box->setTextCursor(cursor);
}
