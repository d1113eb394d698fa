#include "data/postgres/PostgresRows.h"

#include "data/RowStore.h"

namespace data {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// bytea in escape output form (a server whose bytea_output is "escape"): a
// backslash is doubled, other bytes outside printable ASCII are a backslash and three octal
// digits.
void DecodeEscape(const char* text, int length, QByteArray& into) {
  into.resize(length);
  char* out = into.data();
  int bytes = 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] == '\\' && i + 1 < length && text[i + 1] == '\\') {
      out[bytes++] = '\\';
      ++i;
    } else if (text[i] == '\\' && i + 3 < length && IsOctalDigit(text[i + 1]) &&
               IsOctalDigit(text[i + 2]) && IsOctalDigit(text[i + 3])) {
      out[bytes++] = static_cast<char>((text[i + 1] - '0') << 6 | (text[i + 2] - '0') << 3 |
                                       (text[i + 3] - '0'));
      i += 3;
    } else {
      out[bytes++] = text[i];
    }
  }
  into.resize(bytes);
}

// bytea in hex output form ("\x" and two digits per byte), else in the escape form.
void DecodeBytea(const char* text, int length, QByteArray& into) {
  if (length < 2 || text[0] != '\\' || text[1] != 'x') {
    DecodeEscape(text, length, into);
    return;
  }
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
    if (column < binary_.size() && binary_[column]) {
      DecodeBytea(value, length, decoded_);
      into.AddValue(decoded_.constData(), decoded_.size());
    } else {
      into.AddValue(value, length);
    }
  }
  into.EndRow();
}

}  // namespace data
