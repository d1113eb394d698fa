#include "reporting/LineBreaks.h"

#include <QTextBoundaryFinder>
#include <vector>

namespace reporting {
namespace {

bool IsPunctuation(QChar c) { return c.isPunct() || c.isSymbol(); }

// Where each grapheme ends (after position 0, the text's end included): a line never ends
// inside one, so an accent or a surrogate pair stays with its letter.
std::vector<qsizetype> GraphemeEnds(const QString& text) {
  std::vector<qsizetype> ends;
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary())
    ends.push_back(at);
  return ends;
}

QStringView WithoutTrailingSpace(QStringView piece) {
  while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
  return piece;
}

// The index in `ends` of the longest piece from `start` that fits; `first` (the piece's first
// grapheme) counts as fitting whatever its width. Galloping, then halving: a long condition is
// measured a few times per line, never as a whole per line.
std::size_t FittingEnd(QStringView text, qsizetype start, const std::vector<qsizetype>& ends,
                       std::size_t first, double width,
                       const std::function<double(QStringView)>& widthOf) {
  const auto fits = [&](std::size_t i) {
    return widthOf(WithoutTrailingSpace(text.mid(start, ends[i] - start))) <= width;
  };
  std::size_t good = first;
  std::size_t bad = ends.size();
  for (std::size_t step = 1; good + step < ends.size(); step *= 2) {
    if (!fits(good + step)) {
      bad = good + step;
      break;
    }
    good += step;
  }
  while (bad - good > 1) {
    const std::size_t middle = good + (bad - good) / 2;
    (fits(middle) ? good : bad) = middle;
  }
  return good;
}

}  // namespace

bool MayBreakBefore(QStringView text, qsizetype at) {
  if (at <= 0 || at >= text.size()) return false;
  const QChar before = text[at - 1];
  const QChar next = text[at];
  if (next.isSpace() || next.isMark()) return false;  // after the spaces; with its letter
  if (before.isSpace()) return true;
  // After a run of punctuation, not inside it: "->", "::" and "<>" stay whole.
  if (!IsPunctuation(before) || IsPunctuation(next)) return false;
  // A run that follows a space (or begins the text) opens what comes next: "('" and " '"
  // stay with their word.
  qsizetype runStart = at - 1;
  while (runStart > 0 && IsPunctuation(text[runStart - 1])) --runStart;
  return runStart > 0 && !text[runStart - 1].isSpace();
}

QStringList BreakParagraph(const QString& text, double width,
                           const std::function<double(QStringView)>& widthOf) {
  const QStringView all(text);
  const std::vector<qsizetype> ends = GraphemeEnds(text);
  QStringList lines;
  qsizetype start = 0;
  std::size_t first = 0;  // the index in ends of the line's first grapheme's end
  while (start < text.size()) {
    while (first < ends.size() && ends[first] <= start) ++first;
    const qsizetype fitting = ends[FittingEnd(all, start, ends, first, width, widthOf)];
    qsizetype reach = fitting;  // spaces after what fits end the line without taking room
    while (reach < text.size() && text[reach].isSpace()) ++reach;
    if (reach == text.size()) {
      lines << WithoutTrailingSpace(all.mid(start)).toString();
      break;
    }
    qsizetype firstLetter = start;
    while (firstLetter < reach && text[firstLetter].isSpace()) ++firstLetter;
    qsizetype cut = reach;
    while (cut > firstLetter && !MayBreakBefore(all, cut)) --cut;
    if (cut <= firstLetter) cut = fitting;  // nowhere better: inside the word, as late as fits
    lines << WithoutTrailingSpace(all.mid(start, cut - start)).toString();
    start = cut;
    while (start < text.size() && text[start].isSpace()) ++start;
  }
  return lines;
}

}  // namespace reporting
