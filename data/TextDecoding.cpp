// Decoding and encoding of unlabelled text; see TextDecoding.h.
#include "data/TextDecoding.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>

namespace data {

namespace {

constexpr char16_t kUnassigned = 0;
constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

// Windows-1252's characters for 80..9F; 0 marks the five codes it leaves unassigned.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, kUnassigned, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030,      0x0160, 0x2039, 0x0152, kUnassigned, 0x017D, kUnassigned,
    kUnassigned, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122,      0x0161, 0x203A, 0x0153, kUnassigned, 0x017E, 0x0178,
};

char16_t CodePage1252Char(std::uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != kUnassigned)
    return kHighControls[byte - 0x80];
  return byte;  // ASCII, A0..FF, and the unassigned codes as Latin-1
}

// The byte for c, or -1 when the code page has none.
int CodePage1252Byte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < int(kHighControls.size()); ++i) {
    const char16_t assigned = kHighControls[i];
    if (assigned == c || (assigned == kUnassigned && c == 0x80 + i)) return 0x80 + i;
  }
  return -1;
}

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Length of the valid sequence starting at bytes[i], or 0 when it is not valid.
qsizetype Utf8SequenceLength(QByteArrayView bytes, qsizetype i) {
  const auto at = [&](qsizetype k) { return std::uint8_t(bytes[k]); };
  const std::uint8_t lead = at(i);
  if (lead < 0x80) return 1;
  qsizetype length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;  // a continuation byte, C0, C1 or F5..FF
  }
  if (i + length > bytes.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (qsizetype k = 2; k < length; ++k)
    if (!IsContinuation(at(i + k))) return 0;
  return length;
}

}  // namespace

bool IsValidUtf8(QByteArrayView bytes) {
  for (qsizetype i = 0; i < bytes.size();) {
    const qsizetype length = Utf8SequenceLength(bytes, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

QString DecodeCodePage1252(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (qsizetype i = 0; i < bytes.size(); ++i)
    out[i] = QChar(CodePage1252Char(std::uint8_t(bytes[i])));
  return text;
}

namespace {

// QString::fromUtf8 drops a byte-order mark at the start; a second one, after the mark that
// says the file is UTF-8, is text and must come back.
QString DecodeUtf8KeepingMarks(QByteArrayView bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return decoder.decode(bytes);
}

}  // namespace

DecodedText DecodeText(QByteArrayView bytes) {
  if (!IsValidUtf8(bytes)) return {DecodeCodePage1252(bytes), TextEncoding::CodePage1252};
  if (bytes.startsWith(kUtf8Bom))
    return {DecodeUtf8KeepingMarks(bytes.sliced(kUtf8Bom.size())), TextEncoding::Utf8WithBom};
  return {DecodeUtf8KeepingMarks(bytes), TextEncoding::Utf8};
}

QString DecodeTextUpToZero(QByteArrayView bytes) {
  const qsizetype zero = bytes.indexOf('\0');
  return DecodeText(zero < 0 ? bytes : bytes.first(zero)).Text;
}

bool FitsCodePage1252(const QString& text) {
  for (QChar c : text)
    if (CodePage1252Byte(c.unicode()) < 0) return false;
  return true;
}

QByteArray EncodeText(const QString& text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8WithBom:
      return kUtf8Bom.toByteArray() + text.toUtf8();
    case TextEncoding::CodePage1252:
      if (FitsCodePage1252(text)) {
        QByteArray bytes(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
          bytes[i] = char(CodePage1252Byte(text[i].unicode()));
        return bytes;
      }
      return text.toUtf8();
    case TextEncoding::Utf8:
      break;
  }
  return text.toUtf8();
}

}  // namespace data
