// Unlabelled text: which bytes count as UTF-8, what the 8-bit code page makes of the rest,
// and that every byte sequence comes back unchanged from decoding and encoding.
#include "data/TextDecoding.h"

#include <gtest/gtest.h>

namespace {

using data::TextEncoding;

QByteArray Bytes(const char* text, qsizetype size = -1) {
  return size < 0 ? QByteArray(text) : QByteArray(text, size);
}

TEST(TextDecoding, Utf8ValidityIsStrict) {
  struct Case {
    QByteArray bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ASCII", true},
      {Bytes("a\0b", 3), true},                  // a zero byte is U+0000
      {"caf\xc3\xa9", true},
      {"\xe2\x82\xac \xf0\x9f\x98\x80", true},   // euro sign, an emoji
      {"\xef\xbb\xbfselect", true},              // byte-order mark
      {"\xf4\x8f\xbf\xbf", true},                // U+10FFFF, the last code point
      {"caf\xe9", false},                        // an 8-bit "é"
      {"\xc3", false},                           // cut short
      {"\xe2\x82", false},
      {"\xc0\xaf", false},                       // overlong "/"
      {"\xe0\x80\xaf", false},
      {"\xf0\x80\x80\xaf", false},
      {"\xed\xa0\x80", false},                   // a surrogate
      {"\xf4\x90\x80\x80", false},               // beyond U+10FFFF
      {"\xf8\x88\x80\x80\x80", false},
      {"\x80", false},                           // a lone continuation byte
      {"\xff\xd8\xff\xe0", false},               // the start of a JPEG picture
  };
  for (const Case& c : cases)
    EXPECT_EQ(data::IsValidUtf8(c.bytes), c.valid) << c.bytes.toHex(' ').toStdString();
}

TEST(TextDecoding, EachKindOfBytesGivesItsTextAndEncoding) {
  struct Case {
    QByteArray bytes;
    QString text;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {"", "", TextEncoding::Utf8},
      {"select 1", "select 1", TextEncoding::Utf8},
      {"caf\xc3\xa9", QString::fromUtf8("caf\xc3\xa9"), TextEncoding::Utf8},
      {"\xef\xbb\xbf" "caf\xc3\xa9", QString::fromUtf8("caf\xc3\xa9"), TextEncoding::Utf8WithBom},
      // Only the first mark says the file is UTF-8; a second one is text (found by fuzzing).
      {"\xef\xbb\xbf\xef\xbb\xbfx", QString(QChar(0xfeff)) + 'x', TextEncoding::Utf8WithBom},
      {"caf\xe9", QString::fromUtf8("caf\xc3\xa9"), TextEncoding::CodePage1252},
      {"\x80 \x9c \x9f", QString::fromUtf8("\xe2\x82\xac \xc5\x93 \xc5\xb8"), TextEncoding::CodePage1252},
      // The five codes 1252 leaves out stand for the Latin-1 control characters.
      {"\x81\x8d\x8f\x90\x9d\xff", QString(QChar(0x81)) + QChar(0x8d) + QChar(0x8f) + QChar(0x90) +
                                       QChar(0x9d) + QChar(0xff),
       TextEncoding::CodePage1252},
      {"\xff\xd8\xff\xe0", QString::fromUtf8("\xc3\xbf\xc3\x98\xc3\xbf\xc3\xa0"),
       TextEncoding::CodePage1252},
      {Bytes("x\0\xe9", 3), QString("x") + QChar(0) + QChar(0xe9), TextEncoding::CodePage1252},
  };
  for (const Case& c : cases) {
    const data::DecodedText decoded = data::DecodeText(c.bytes);
    EXPECT_EQ(decoded.Text, c.text) << c.bytes.toHex(' ').toStdString();
    EXPECT_EQ(decoded.Encoding, c.encoding) << c.bytes.toHex(' ').toStdString();
  }
}

TEST(TextDecoding, EveryByteSequenceRoundTrips) {
  QByteArray everyByte;
  for (int b = 0; b < 256; ++b) everyByte.append(char(b));
  const QByteArray samples[] = {
      everyByte,
      "\xef\xbb\xbf" "caf\xc3\xa9\r\n",
      "\xef\xbb\xbf",
      Bytes("\xef\xbb\xbf\xef\xbb\xbf\0", 7),
      Bytes("\0\0", 2),
      "caf\xe9\r\nna\xefve",
      "\xf0\x9f\x98\x80 \xe2\x80\xa8",
  };
  for (const QByteArray& bytes : samples) {
    const data::DecodedText decoded = data::DecodeText(bytes);
    EXPECT_EQ(data::EncodeText(decoded.Text, decoded.Encoding), bytes)
        << bytes.toHex(' ').toStdString();
  }
}

TEST(TextDecoding, TextTheCodePageCannotHoldIsWrittenAsUtf8) {
  const QString typed = QString::fromUtf8("caf\xc3\xa9 \xe6\x97\xa5");  // "café 日"
  EXPECT_FALSE(data::FitsCodePage1252(typed));
  const QByteArray written = data::EncodeText(typed, TextEncoding::CodePage1252);
  EXPECT_EQ(written, typed.toUtf8());
  EXPECT_EQ(data::DecodeText(written).Text, typed);
  EXPECT_EQ(data::EncodeText(QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"), TextEncoding::CodePage1252),
            QByteArray("caf\xe9 \x80"));
}

TEST(TextDecoding, TextUpToZeroDecidesOnTheBytesBeforeTheZero) {
  struct Case {
    QByteArray bytes;
    QString text;
  };
  const Case cases[] = {
      {"", ""},
      {Bytes("before\0after", 12), "before"},
      {Bytes("caf\xc3\xa9\0\xff", 6), QString::fromUtf8("caf\xc3\xa9")},  // junk after the zero
      {Bytes("\xff\xd8\xff\xe0\0\x10JFIF", 10), QString::fromUtf8("\xc3\xbf\xc3\x98\xc3\xbf\xc3\xa0")},
      {Bytes("\0abc", 4), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(data::DecodeTextUpToZero(c.bytes), c.text) << c.bytes.toHex(' ').toStdString();
}

}  // namespace
