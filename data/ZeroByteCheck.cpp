/*
 * Finds the first zero character and turns its offset into a line and column for the error that
 * refuses the whole text.
 */
#include "data/ZeroByteCheck.h"

#include "data/Exceptions.h"

namespace data {

TextPosition FindZeroByte(QStringView text) {
  const qsizetype zero = text.indexOf(QChar(0));
  if (zero < 0) return {};
  TextPosition position{1, 1};
  for (qsizetype i = 0; i < zero; ++i) {
    const QChar c = text[i];
    if (c == '\n' || (c == '\r' && !(i + 1 < zero && text[i + 1] == '\n'))) {
      ++position.line;
      position.column = 1;
    } else if (c != '\r' && !c.isLowSurrogate()) {
      ++position.column;  // a character beyond the BMP counts once
    }
  }
  return position;
}

void RefuseZeroByte(QStringView text) {
  const TextPosition zero = FindZeroByte(text);
  if (zero.line == 0) return;
  throw EDatabaseError(QString("The statement holds a zero byte at line %1, column %2; "
                               "nothing was run")
                           .arg(zero.line)
                           .arg(zero.column));
}

}  // namespace data
