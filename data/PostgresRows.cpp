/*
 * Copies one row of a libpq result per Append into a RowStore, turning SQL NULL into AddNull and
 * passing values through as text. Columns flagged in binary_ are bytea, decoded from hex output
 * form into decoded_, a buffer reused from row to row.
 */
#include "data/PostgresRows.h"

#include "data/RowStore.h"

namespace data {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// bytea in hex output form: "\x" followed by two digits per byte.
void DecodeHex(const char* text, int length, QByteArray& into) {
  // Text without the leading "\x" (escape form, or too short) is kept unchanged.
  if (length < 2 || text[0] != '\\' || text[1] != 'x') {
    into = QByteArray(text, length);
    return;
  }
  // An odd trailing digit is dropped: "\x0a1" has length 5, giving (5 - 2) / 2 = 1 byte, 0x0a.
  const int bytes = (length - 2) / 2;
  into.resize(bytes);
  char* out = into.data();
  for (int i = 0; i < bytes; ++i) {
    out[i] = static_cast<char>(HexDigit(text[2 + 2 * i]) << 4 | HexDigit(text[3 + 2 * i]));
  }
}

}  // namespace

void PostgresRowCopier::Append(const PGresult* result, int row, RowStore& into) {
  into.BeginRow();
  const int columns = PQnfields(result);
  for (int column = 0; column < columns; ++column) {
    if (PQgetisnull(result, row, column)) {
      into.AddNull();
      continue;
    }
    const char* value = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    // A column beyond binary_ is treated as text.
    if (column < binary_.size() && binary_[column]) {
      DecodeHex(value, length, decoded_);
      into.AddValue(decoded_.constData(), decoded_.size());
    } else {
      into.AddValue(value, length);
    }
  }
  into.EndRow();
}

}  // namespace data
