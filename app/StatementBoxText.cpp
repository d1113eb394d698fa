#include "app/StatementBoxText.h"

#include "app/SqlTextFile.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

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

QString StatementToRun(const QPlainTextEdit* box) {
  const QTextCursor cursor = box->textCursor();
  // selectedText() gives the selection's raw text with paragraph separators as breaks.
  const QString text = cursor.hasSelection() ? cursor.selectedText() : box->document()->toRawText();
  return sqlfile::TextWithCrLfBreaks(text);
}

void SetStatementBoxText(QPlainTextEdit* box, const QString& text) {
  ChooseWrapMode(box, text);
  box->setPlainText(text);
}

// A cursor edit, not setPlainText (which empties the undo stack).
void ReplaceStatementBoxText(QPlainTextEdit* box, const QString& text) {
  QString editorText = text;
  editorText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  ChooseWrapMode(box, editorText);
  QTextCursor cursor(box->document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  if (editorText.isEmpty())
    cursor.removeSelectedText();
  else
    cursor.insertText(editorText);
  cursor.endEditBlock();
  box->setTextCursor(cursor);
}
