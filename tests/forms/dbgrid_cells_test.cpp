// What the grid shows in a cell for each kind of stored value.
#include "forms/DBGridCells.h"

#include <gtest/gtest.h>

namespace {

using namespace data;

// A stored value (type, bytes, NULL or not) and the text expected for it.
struct Case {
  TFieldType type;
  QByteArray value;
  bool isNull;
  QString text;
};

TEST(DBGridCells, TextOfStoredValues) {
  const Case cases[] = {
      {ftInteger, "42", false, "42"},
      {ftString, "", false, ""},
      {ftString, "x", true, ""},  // NULL is empty, whatever the bytes
      {ftMemo, "line 1\r\nline 2\tend", false, "line 1  line 2 end"},
      {ftString, QByteArray("abc\0def", 7), false, "abc"},
      {ftString, "caf\xc3\xa9", false, QString::fromUtf8("caf\xc3\xa9")},
      {ftBytes, QByteArray("\x00\xff\x10", 3), false, "00 FF 10"},
      {ftVarBytes, "", false, ""},
      {ftBlob, QByteArray("\x00\x01", 2), false, "(BLOB)"},
      {ftGraphic, "GIF89a", false, "(GRAPHIC)"},
      {ftBlob, "", true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(forms::DBGridCellText(c.type, c.value, c.isNull), c.text)
        << int(c.type) << " " << c.value.toStdString();
}

// What Ctrl+C copies: the value itself, where the cell shows a one-line, cut form of it.
TEST(DBGridCells, CopyTextIsTheValueExactly) {
  const Case cases[] = {
      {ftInteger, "-42", false, "-42"},
      {ftMemo, "line 1\r\nline 2\tend\n", false, "line 1\r\nline 2\tend\n"},
      {ftString, QByteArray("abc\0def", 7), false, QString("abc") + QChar(0) + "def"},
      {ftString, "caf\xc3\xa9", false, QString::fromUtf8("caf\xc3\xa9")},
      {ftString, "caf\xe9 \x80", false, QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac")},  // 8-bit text
      {ftMemo, QByteArray(5000, 'm'), false, QString(5000, 'm')},
      {ftVarBytes, QByteArray(40, '\x01'), false, QString("01 ").repeated(40).chopped(1)},
      {ftBlob, QByteArray("\x00\x01", 2), false, "(BLOB)"},
      {ftMemo, "x", true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(forms::DBGridCopyText(c.type, c.value, c.isNull), c.text)
        << int(c.type) << " " << c.value.left(40).toStdString();
}

TEST(DBGridCells, LongValuesAreCut) {
  const QByteArray memo(100000, 'm');
  EXPECT_EQ(forms::DBGridCellText(ftMemo, memo, false).size(), forms::kCellTextLimit);
  EXPECT_EQ(forms::DBGridCellText(ftMemo, memo, false, -1).size(), memo.size());
  const QString hex = forms::DBGridCellText(ftVarBytes, QByteArray(100, '\x01'), false);
  EXPECT_TRUE(hex.startsWith("01 01 ")) << hex.toStdString();
  EXPECT_TRUE(hex.endsWith(QString::fromUtf8(" \xe2\x80\xa6"))) << hex.toStdString();
}

TEST(DBGridCells, ColumnWidthsStayWithinBounds) {
  struct Case {
    TFieldType type;
    int size, titleLength, chars;
  };
  const Case cases[] = {
      {ftString, 10, 2, 10},
      {ftString, 10, 25, 25},   // a long title widens the column
      {ftString, 255, 4, 40},   // a long declared size does not
      {ftMemo, 0, 60, 40},      // nor does a very long title
  };
  for (const Case& c : cases)
    EXPECT_EQ(forms::DBGridColumnChars(c.type, c.size, c.titleLength), c.chars) << int(c.type);
}

}  // namespace
