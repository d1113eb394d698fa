// What a statement box takes, whichever way a text comes in: a loaded file, the texts kept
// from the last run, a paste or a drop. The limits are the SQL text files' (SqlTextFile.h):
// at most MemoCapacity characters in all and MemoLineCapacity on one line, and a line longer
// than WordWrapLineLimit makes the box wrap anywhere. Plain arithmetic on lengths, so an
// insertion is judged before it reaches the editor.
#pragma once

#include <QStringView>

// The lengths that decide whether a text fits a box and how the box wraps it.
struct TextShape {
  qsizetype Length = 0;       // characters in all, a line break counting as one
  qsizetype LongestLine = 0;  // characters of the longest line, its break not counted
};

// Where inserted text goes in a box: what the box holds, the selection the text replaces,
// and the rest of the lines the selection begins and ends on.
struct InsertionPoint {
  qsizetype BoxLength = 0;   // characters in the box, a line break counting as one
  qsizetype Selected = 0;    // characters of the selection (0 for a plain caret)
  qsizetype LineBefore = 0;  // characters before the selection on its first line
  qsizetype LineAfter = 0;   // characters after the selection on its last line
};

// The shape of the box once `inserted` has replaced the selection: its whole length, and the
// longest of the lines the insertion makes (the box's other lines stay as they were). Lines
// of `inserted` end where the editor ends them: at LF, CR LF, a lone CR and a paragraph
// separator.
TextShape ShapeAfterInsertion(const InsertionPoint& at, QStringView inserted);

bool FitsABox(const TextShape& shape);
// Raises Exception "Text exceeds memo capacity".
[[noreturn]] void RaiseOverCapacity();
// Raises as RaiseOverCapacity when the shape does not fit a box.
void RequireFitsABox(const TextShape& shape);
// Qt's word wrap lays a line out at the square of its length; beyond the limit a box wraps
// anywhere, which stays linear.
bool NeedsWrapAnywhere(const TextShape& shape);
