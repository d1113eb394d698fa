#include "app/StatementBoxCapacity.h"

#include "app/SqlTextFile.h"
#include "data/Exceptions.h"

#include <algorithm>

namespace {

// The lines of an inserted text, as far as the limits care.
struct InsertedLines {
  qsizetype Length = 0;     // characters once each break is one character
  qsizetype First = 0;      // characters of its first line
  qsizetype Last = 0;       // characters of its last line (the first when it has no break)
  qsizetype Inner = 0;      // longest line between the first and the last
  bool HasBreak = false;
};

bool IsBreak(QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; }

InsertedLines LinesOf(QStringView text) {
  InsertedLines lines;
  qsizetype line = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!IsBreak(text[i])) {
      ++line;
      ++lines.Length;
      continue;
    }
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;  // one break
    ++lines.Length;
    if (lines.HasBreak)
      lines.Inner = std::max(lines.Inner, line);
    else
      lines.First = line;
    lines.HasBreak = true;
    line = 0;
  }
  lines.Last = line;
  if (!lines.HasBreak) lines.First = line;
  return lines;
}

}  // namespace

TextShape ShapeAfterInsertion(const InsertionPoint& at, QStringView inserted) {
  const InsertedLines lines = LinesOf(inserted);
  TextShape shape;
  shape.Length = at.BoxLength - at.Selected + lines.Length;
  if (!lines.HasBreak) {
    shape.LongestLine = at.LineBefore + lines.First + at.LineAfter;
  } else {
    shape.LongestLine =
        std::max({at.LineBefore + lines.First, lines.Inner, lines.Last + at.LineAfter});
  }
  return shape;
}

bool FitsABox(const TextShape& shape) {
  return shape.Length <= sqlfile::MemoCapacity && shape.LongestLine <= sqlfile::MemoLineCapacity;
}

void RaiseOverCapacity() { throw data::Exception(QStringLiteral("Text exceeds memo capacity")); }

void RequireFitsABox(const TextShape& shape) {
  if (!FitsABox(shape)) RaiseOverCapacity();
}

bool NeedsWrapAnywhere(const TextShape& shape) {
  return shape.LongestLine > sqlfile::WordWrapLineLimit;
}
