/*
 * Builds one QRegularExpression from the search's pattern and options (plain text escaped, whole
 * words wrapped in \b) and runs it through QTextDocument::find. FindOnce is the single step that
 * every other method uses: FindFrom adds one wrap around the document, Matches checks a selection
 * against it, and ReplaceAll repeats it from the end of each replacement. Replacement applies the
 * pattern again to the matched text alone, so group references in the replacement are filled in.
 */
#include "worksheet/TextSearch.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace {

QRegularExpression Expression(const TextSearch& search) {
  QString pattern = search.regularExpression ? search.pattern
                                             : QRegularExpression::escape(search.pattern);
  // The group keeps an alternation inside the word bounds: "a|b" becomes "\b(?:a|b)\b", not
  // "\ba|b\b".
  if (search.wholeWords) pattern = QStringLiteral("\\b(?:%1)\\b").arg(pattern);
  return QRegularExpression(pattern, search.caseSensitive
                                         ? QRegularExpression::NoPatternOption
                                         : QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

QTextCursor TextSearch::FindOnce(const QTextDocument& document, const QTextCursor& from,
                                 bool backwards) const {
  const QRegularExpression expression = Expression(*this);
  // An empty pattern would match at every position, so it finds nothing, as an invalid expression
  // does.
  if (pattern.isEmpty() || !expression.isValid()) return {};
  // The document applies its own case flag over the expression's option.
  QTextDocument::FindFlags flags;
  if (backwards) flags |= QTextDocument::FindBackward;
  if (caseSensitive) flags |= QTextDocument::FindCaseSensitively;
  QTextCursor found = document.find(expression, from, flags);
  // An empty match (a pattern such as "x*") would never move on.
  if (!found.isNull() && !found.hasSelection()) return {};
  return found;
}

QTextCursor TextSearch::FindFrom(const QTextDocument& document, const QTextCursor& from,
                                 bool backwards) const {
  QTextCursor found = FindOnce(document, from, backwards);
  if (!found.isNull()) return found;
  // QTextCursor takes a non-const document; this cursor only marks where the second search starts.
  QTextCursor wrapped(const_cast<QTextDocument*>(&document));
  wrapped.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
  // Only one wrap is tried; when that finds nothing either, the null cursor is returned.
  return FindOnce(document, wrapped, backwards);
}

bool TextSearch::Matches(const QTextCursor& selection) const {
  if (!selection.hasSelection()) return false;
  QTextCursor start = selection;
  // The search starts at the selection's start, so for selection "ab" in "abc" with pattern "abc"
  // the match 0..3 is found and differs from 0..2, giving false.
  start.setPosition(selection.selectionStart());
  const QTextCursor found = FindOnce(*selection.document(), start, false);
  return !found.isNull() && found.selectionStart() == selection.selectionStart() &&
         found.selectionEnd() == selection.selectionEnd();
}

QString TextSearch::Replacement(const QString& matched, const QString& replacement) const {
  if (!regularExpression) return replacement;
  QString text = matched;
  // Anchored to the whole matched text, so the pattern is replaced exactly once, with \1 and the
  // other group references taken from this match.
  const QRegularExpression whole(QStringLiteral("^(?:%1)$").arg(pattern),
                                 caseSensitive ? QRegularExpression::NoPatternOption
                                               : QRegularExpression::CaseInsensitiveOption);
  return text.replace(whole, replacement);
}

int TextSearch::ReplaceAll(QTextDocument& document, const QString& replacement) const {
  QTextCursor edit(&document);
  // Everything between beginEditBlock and endEditBlock is one entry on the undo stack.
  edit.beginEditBlock();
  int count = 0;
  QTextCursor at(&document);
  for (QTextCursor found = FindOnce(document, at, false); !found.isNull();
       found = FindOnce(document, at, false)) {
    const QString text = found.selectedText();
    found.insertText(Replacement(text, replacement));
    at = found;  // after the inserted text: a replacement is never searched again
    ++count;
  }
  edit.endEditBlock();
  return count;
}
