// What a data-aware grid cell shows for a stored value: pure functions of the field's type and
// the value's bytes, apart from the view so they can be checked without a screen.
#pragma once

#include "data/FieldType.h"

#include <QByteArrayView>
#include <QString>
#include <Qt>

namespace forms {

// Longest text a cell lays out; a multi-megabyte memo is cut, not measured.
inline constexpr int kCellTextLimit = 1000;
// Longest text a cell's tooltip shows: a tooltip is a few lines under the pointer, so a long
// value shows its start there and its whole in the BLOB panel.
inline constexpr int kToolTipTextLimit = 200;

// The text of a value as a cell shows it: character data up to its first zero byte with line
// breaks shown as spaces, cut at `limit` characters (negative: no cut); short binary values
// (ftBytes, ftVarBytes) as hexadecimal pairs; other binary values as a marker such as "(BLOB)".
// A NULL is empty.
QString DBGridCellText(data::TFieldType type, QByteArrayView value, bool isNull,
                       int limit = kCellTextLimit);

// The value exactly, as Ctrl+C copies it: character data whole (tabs, line breaks and zero
// bytes kept), decoded as text files are (UTF-8, else the 8-bit code page); ftBytes and
// ftVarBytes as all their hexadecimal pairs; other binary values as the cell's marker. A
// NULL is empty.
QString DBGridCopyText(data::TFieldType type, QByteArrayView value, bool isNull);

// Numbers right, everything else left, as a reader scans columns of figures.
Qt::Alignment DBGridCellAlignment(data::TFieldType type);

// A column's initial width in average characters: wide enough for its title and for a
// typical value of its type, never so wide that one long column hides the others.
int DBGridColumnChars(data::TFieldType type, int size, int titleLength);

}  // namespace forms
