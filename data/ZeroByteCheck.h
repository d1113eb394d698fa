// A statement text holding a zero byte is refused whole, before any of it runs. Both engines
// take their text as a C string in places: SQLite's parser stops at the zero byte (what comes
// after it can never be read, and a script would stall there) and libpq sends only what comes
// before it, so the statement that ran would not be the one the user wrote.
#pragma once

#include <QStringView>

namespace data {

struct TextPosition {
  int line = 0;    // 1-based; a line break is CR LF, CR or LF
  int column = 0;  // 1-based, in characters
};

// Where the first zero character is; line 0 when there is none.
TextPosition FindZeroByte(QStringView text);

// Raises EDatabaseError naming the line and column of the first zero byte, if any.
void RefuseZeroByte(QStringView text);

}  // namespace data
