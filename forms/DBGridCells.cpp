// Cell texts, alignments and column widths of the data-aware grid.
#include "forms/DBGridCells.h"

#include "data/TextDecoding.h"

#include <algorithm>

namespace forms {

namespace {

using namespace data;

// Upper bound on a column's initial width, so one long column cannot push the others out of view.
constexpr int kMaxColumnChars = 40;
// Cells show the hex of at most this many bytes; DBGridColumnChars caps byte columns at three
// characters per byte of this.
constexpr int kHexBytesShown = 32;

bool IsNumber(TFieldType type) {
  switch (type) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD:
    case ftAutoInc:
      return true;
    default:
      return false;
  }
}

// Large binary values have no useful one-line text; the grid names their kind instead.
const char* BinaryMarker(TFieldType type) {
  switch (type) {
    case ftBlob: return "(BLOB)";
    case ftGraphic: return "(GRAPHIC)";
    case ftTypedBinary: return "(BLOB)";
    case ftParadoxOle: case ftDBaseOle: return "(OLE)";
    case ftCursor: return "(CURSOR)";
    default: return nullptr;
  }
}

QString HexPairs(QByteArrayView value) {
  // A 40-byte value shows its first 32 bytes as upper-case pairs such as "0A 1B", then " …" to
  // mark the cut.
  const QByteArrayView shown = value.first(std::min<qsizetype>(value.size(), kHexBytesShown));
  QString text = QString::fromLatin1(shown.toByteArray().toHex(' ').toUpper());
  if (shown.size() < value.size()) text += QStringLiteral(" \u2026");
  return text;
}

QString CharacterText(QByteArrayView value, int limit) {
  const qsizetype zero = value.indexOf('\0');
  // Text ends at its first zero byte, as the header describes for character data.
  if (zero >= 0) value = value.first(zero);
  // Cutting the bytes first keeps the work bounded for huge values; four bytes a character
  // leave enough for `limit` characters.
  if (limit >= 0 && value.size() > qsizetype(limit) * 4) value = value.first(qsizetype(limit) * 4);
  QString text = QString::fromUtf8(value);
  // The byte cut above can still leave more than `limit` characters, for example ASCII text, so
  // the decoded text is cut again here.
  if (limit >= 0 && text.size() > limit) text.truncate(limit);
  for (QChar& c : text)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
  return text;
}

}  // namespace

QString DBGridCellText(TFieldType type, QByteArrayView value, bool isNull, int limit) {
  if (isNull) return QString();
  // Bytes and VarBytes are checked before the marker, so they show as hex rather than "(BLOB)".
  if (type == ftBytes || type == ftVarBytes) return HexPairs(value);
  if (const char* marker = BinaryMarker(type)) return QString::fromLatin1(marker);
  return CharacterText(value, limit);
}

QString DBGridCopyText(TFieldType type, QByteArrayView value, bool isNull) {
  if (isNull) return QString();
  // Unlike HexPairs, copying converts every byte, with no cut and no ellipsis.
  if (type == ftBytes || type == ftVarBytes)
    return QString::fromLatin1(value.toByteArray().toHex(' ').toUpper());
  if (const char* marker = BinaryMarker(type)) return QString::fromLatin1(marker);
  return DecodeText(value).Text;
}

Qt::Alignment DBGridCellAlignment(TFieldType type) {
  return (IsNumber(type) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

int DBGridColumnChars(TFieldType type, int size, int titleLength) {
  // 12 is the width for any type the switch does not name.
  int chars = 12;
  switch (type) {
    case ftString: chars = size > 0 ? size : 20; break;
    case ftMemo: case ftFmtMemo: chars = 30; break;
    case ftBoolean: chars = 5; break;
    case ftSmallint: case ftWord: chars = 6; break;
    case ftDate: case ftTime: chars = 10; break;
    case ftDateTime: chars = 19; break;
    // Three characters per byte ("0A "): size 5 gives 15, size 100 is capped at 96; without a
    // size, 24.
    case ftBytes: case ftVarBytes: chars = std::min(size > 0 ? size * 3 : 24, 3 * kHexBytesShown); break;
    default: break;
  }
  // The title can widen a column: a Boolean titled "Active" gets max(5, 6) = 6. A 50-character
  // title is still cut to 40, and no column is narrower than 4.
  return std::clamp(std::max(chars, titleLength), 4, kMaxColumnChars);
}

}  // namespace forms
