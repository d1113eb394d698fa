// File names as the file system's bytes: valid UTF-8 reads as text, every other byte is kept,
// and the bytes come back exactly.
#include "data/FileName.h"

#include <gtest/gtest.h>

namespace data {
namespace {

TEST(FileName, BytesComeBackExactly) {
  const QByteArray cases[] = {
      "",
      "/home/me/plain.sqlite",
      "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",  // valid two-, three- and four-byte sequences
      "caf\xe9.sqlite",                            // Windows-1252
      "\xc3",                                      // a sequence cut short at the end
      "\xc3(",                                     // ... and in the middle
      "\xc0\xaf",                                  // an overlong '/'
      "\xed\xa0\x80",                              // an encoded surrogate
      "\xf4\x90\x80\x80",                          // beyond U+10FFFF
      "\xff\xfe\x80\xbf",
      "\xed\xb2\x80",                              // the encoded form of an escape's code unit
      QByteArray("a\0b", 3),
  };
  for (const QByteArray& bytes : cases)
    EXPECT_EQ(FileNameToBytes(FileNameFromBytes(bytes)), bytes) << bytes.toHex().toStdString();
}

TEST(FileName, ValidTextReadsAsTextAndOtherBytesAreNoReplacementCharacter) {
  EXPECT_EQ(FileNameFromBytes("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));
  const QString odd = FileNameFromBytes("caf\xe9");
  EXPECT_EQ(odd.size(), 4);
  EXPECT_TRUE(odd.startsWith("caf"));
  EXPECT_NE(odd[3], QChar::ReplacementCharacter);
  // Two different foreign names stay two names.
  EXPECT_NE(FileNameFromBytes("\xe9"), FileNameFromBytes("\xe8"));
}

TEST(FileName, RelativeNamesAreMadeAbsolute) {
  EXPECT_EQ(AbsoluteFileName("/x/y"), "/x/y");
  const QString absolute = AbsoluteFileName("./db.sqlite");
  EXPECT_TRUE(absolute.startsWith('/'));
  EXPECT_TRUE(absolute.endsWith("/db.sqlite"));
  EXPECT_FALSE(absolute.contains("/./"));
}

}  // namespace
}  // namespace data
