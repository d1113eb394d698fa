// Text from bytes whose encoding nobody recorded: statement files and BLOB values. Valid
// UTF-8 is read as UTF-8; anything else as the 8-bit code page Windows-1252, whose five
// unassigned bytes stand for the Latin-1 characters of the same code. Every byte thus has a
// character of its own, so text decoded here encodes back to the very same bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace data {

// How a text was stored, so it can be written back the way it came.
enum class TextEncoding {
  Utf8,          // UTF-8 without a byte-order mark (also: text of our own, never loaded)
  Utf8WithBom,   // UTF-8 that began with EF BB BF
  CodePage1252,  // any other bytes: one byte a character
};

struct DecodedText {
  QString Text;           // the characters, the byte-order mark left out
  TextEncoding Encoding;  // what the bytes were
};

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF, no cut sequence.
// A zero byte is valid (it is U+0000).
bool IsValidUtf8(QByteArrayView bytes);

// The whole of the bytes, zero bytes included.
DecodedText DecodeText(QByteArrayView bytes);

// Text as a text box shows it: the bytes up to the first zero byte, decoded by the same rule
// applied to those bytes alone.
QString DecodeTextUpToZero(QByteArrayView bytes);

// Windows-1252 with the Latin-1 stand-ins; U+0000..U+00FF that 1252 does not use are the
// only other characters it has.
QString DecodeCodePage1252(QByteArrayView bytes);

// True when every character of text has a byte in the 8-bit code page.
bool FitsCodePage1252(const QString& text);

// The bytes of text in encoding. Text that the 8-bit code page cannot hold (a character the
// user typed after loading such a file) is written as UTF-8 instead, which loads back as the
// same text; no character is ever lost or replaced.
QByteArray EncodeText(const QString& text, TextEncoding encoding);

}  // namespace data
