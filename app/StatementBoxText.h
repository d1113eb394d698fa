// Reading and replacing the text of a statement box. The editor stores line breaks as
// paragraph separators; a statement is run, kept and recorded with CR LF breaks, the way the
// user sees its lines.
#pragma once

#include <QString>

class QPlainTextEdit;

// The whole text with "\n" breaks, exactly (no replaced spaces).
QString EditorText(const QPlainTextEdit* box);
// What the box's execute button runs: the box's entire text, with CR LF breaks, whatever is
// selected.
QString EntireStatement(const QPlainTextEdit* box);
// What Ctrl+Return in the box runs: the selected text when there is a selection, else the
// entire text, with CR LF breaks.
QString SelectedStatement(const QPlainTextEdit* box);

// Replaces the text without an undo step (a loaded file, the texts kept from the last run).
// Lines too long to wrap at word boundaries quickly wrap anywhere. Instant whatever the old
// text was: the old text goes before the wrap mode for the new one is chosen, so it is never
// laid out again.
void SetStatementBoxText(QPlainTextEdit* box, const QString& text);
// Replaces the text as one edit that Ctrl+Z takes back; the caret goes to the end.
// Breaks may be CR LF or "\n". Instant whatever the old text was, as SetStatementBoxText.
void ReplaceStatementBoxText(QPlainTextEdit* box, const QString& text);
