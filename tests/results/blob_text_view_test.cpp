// The BLOB panel's text page with values of any size: what part of a value it shows, how it
// lays out long lines, and a huge one-line memo in the results window end to end.
#include "ResultsFixture.h"

#include "hexdump/HexDump.h"
#include "results/BlobTextView.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTextBlock>

namespace {

constexpr qsizetype kShown = TBlobTextView::kShownBytes;

TEST(BlobTextExcerpt, ShowsTheBeginningUpToAZeroByteOrTheLimit) {
  const QByteArray e_acute = "\xc3\xa9";  // two bytes in UTF-8
  struct Case {
    const char* what;
    QByteArray value;
    qsizetype shown;
    bool cut;
  };
  const Case cases[] = {
      {"empty", QByteArray(), 0, false},
      {"short", "memo", 4, false},
      {"zero byte", QByteArray("ab\0cd", 5), 2, false},
      {"zero byte as the first", QByteArray("\0abc", 4), 0, false},
      {"exactly the limit", QByteArray(kShown, 'x'), kShown, false},
      {"one byte more", QByteArray(kShown + 1, 'x'), kShown, true},
      {"zero byte beyond the limit", QByteArray(kShown, 'x') + QByteArray("\0y", 2), kShown, true},
      {"character across the limit", QByteArray(kShown - 1, 'x') + e_acute + "z", kShown - 1, true},
      {"character ending at the limit", QByteArray(kShown - 2, 'x') + e_acute + "z", kShown, true},
      {"8-bit bytes at the limit", QByteArray(kShown + 5, '\xa0'), kShown - 3, true},
  };
  for (const Case& c : cases) {
    const BlobTextExcerpt excerpt = TBlobTextView::Excerpt(c.value);
    EXPECT_EQ(excerpt.bytes.size(), c.shown) << c.what;
    if (c.shown > 0) {
      EXPECT_EQ(excerpt.bytes.data(), c.value.constData()) << c.what;
    }
    EXPECT_EQ(excerpt.cut, c.cut) << c.what;
  }
}

TEST(BlobTextPieces, LongLinesAreBrokenOthersKept) {
  const qsizetype n = TBlobTextView::kPieceChars;
  const QString a(n, 'a'), b(n, 'b');
  struct Case {
    QString text;
    QString shown;
  };
  const Case cases[] = {
      {"", ""},
      {"one\ntwo\n", "one\ntwo\n"},
      {a, a},
      {a + "b", a + "\nb"},
      {a + b + "c", a + "\n" + b + "\nc"},
      {a + "\n" + b, a + "\n" + b},  // a break of the text's own restarts the count
      {"x\n" + a + "y", "x\n" + a + "\ny"},
  };
  for (const Case& c : cases) EXPECT_EQ(TBlobTextView::InPieces(c.text), c.shown) << c.text.size();
}

class BlobTextPage : public ResultsFixture {};

// A value of many megabytes on one line without a break opportunity: the text page shows its
// beginning in short lines with a note of the full length, the hex page every byte.
TEST_F(BlobTextPage, HugeOneLineMemoShowsItsBeginningAndTheFullLength) {
  constexpr int kBytes = 3'000'000;
  RunUpdateSql(QString("INSERT INTO log VALUES (replace(hex(zeroblob(%1)), '00', 'ab') || 'Ω')")
                   .arg(kBytes / 4));
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  RunResultSql("SELECT entry FROM log");
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  frmOutput->chkShowBlob->setChecked(true);
  const qsizetype fullBytes = kBytes / 2 + 2;

  ASSERT_EQ(frmOutput->pcData->currentWidget(), frmOutput->tsText);
  const QTextDocument* document = frmOutput->memBlob->document();
  EXPECT_LT(document->characterCount(), kShown + kShown / TBlobTextView::kPieceChars + 200);
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    ASSERT_LE(block.length() - 1, TBlobTextView::kPieceChars) << block.blockNumber();
  const QString text = frmOutput->memBlob->toPlainText();
  EXPECT_TRUE(text.startsWith(QString("ab").repeated(TBlobTextView::kPieceChars / 2) + "\n")) << text.left(20).toStdString();
  EXPECT_TRUE(text.endsWith(TBlobTextView::CutNote(kShown, fullBytes))) << text.right(120).toStdString();
  EXPECT_EQ(TBlobTextView::CutNote(kShown, fullBytes),
            "<The first 65,536 of 1,500,002 bytes are shown here; \"View as Hex\" shows them all>");
  EXPECT_EQ(frmOutput->HexView->DataLength(), fullBytes);
  EXPECT_EQ(QByteArrayView(static_cast<const char*>(frmOutput->HexView->Data()), fullBytes).last(2),
            QByteArrayView("Ω"));
}

}  // namespace
