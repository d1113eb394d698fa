// Finding and replacing in a document, as the worksheet's find bar asks: plain text or a
// regular expression, with case and whole-word options. Works on the QTextDocument alone, so
// it is checked without a window.
#pragma once

#include <QString>
#include <QTextCursor>

class QTextDocument;

struct TextSearch {
  QString pattern;
  bool caseSensitive = false;
  bool wholeWords = false;
  bool regularExpression = false;

  // The next match after `from` (wrapping to the start); a null cursor when there is none.
  // With `backwards`, the one before it (wrapping to the end).
  QTextCursor FindFrom(const QTextDocument& document, const QTextCursor& from,
                       bool backwards = false) const;
  // Whether `selection` holds exactly one match (what Replace replaces).
  bool Matches(const QTextCursor& selection) const;
  // The text a match becomes: for a regular expression, \1 ... in `replacement` stand for its
  // groups.
  QString Replacement(const QString& matched, const QString& replacement) const;
  // Replaces every match, as one edit that one undo takes back; returns how many.
  int ReplaceAll(QTextDocument& document, const QString& replacement) const;

 private:
  QTextCursor FindOnce(const QTextDocument& document, const QTextCursor& from,
                       bool backwards) const;
};
