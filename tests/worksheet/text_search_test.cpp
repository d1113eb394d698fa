// Finding and replacing in the worksheet: the options' effect on what matches, replacing as
// one edit, and the find bar's keys.
#include "WorksheetFixture.h"

#include "worksheet/FindBar.h"
#include "worksheet/TextSearch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

// Of the five "id"s when case is ignored (counting "ID", "idx" and the one in the comment),
// matching case drops "ID" (4), whole words drop "idx" (4), and both drop the two of them (3); the
// flags follow the pattern in the order case, whole words, regular expression.
TEST(TextSearch, ReplaceAllFollowsCaseWholeWordsAndRegularExpressions) {
  const QString text = "select id, ID, idx from t where id = 1; -- id";
  struct Case {
    TextSearch search;
    const char* replacement;
    int count;
    const char* result;
  } cases[] = {
      {{"id"}, "k", 5, "select k, k, kx from t where k = 1; -- k"},
      {{"id", true}, "k", 4, "select k, ID, kx from t where k = 1; -- k"},
      {{"id", false, true}, "k", 4, "select k, k, idx from t where k = 1; -- k"},
      {{"id", true, true}, "k", 3, "select k, ID, idx from t where k = 1; -- k"},
      {{"(\\w+) = (\\d)", false, false, true}, "\\2 = \\1", 1,
       "select id, ID, idx from t where 1 = id; -- id"},
      {{"i.", true, false, false}, "z", 0, "select id, ID, idx from t where id = 1; -- id"},
      {{"[", false, false, true}, "z", 0, "select id, ID, idx from t where id = 1; -- id"},
      {{""}, "z", 0, "select id, ID, idx from t where id = 1; -- id"},
  };
  for (const Case& c : cases) {
    // Each case starts from a new document holding the original text, so replacements never build
    // on one another.
    QTextDocument document(text);
    EXPECT_EQ(c.search.ReplaceAll(document, c.replacement), c.count) << c.search.pattern.toStdString();
    EXPECT_EQ(document.toPlainText(), c.result) << c.search.pattern.toStdString();
    // When something was replaced, one undo must bring back the whole original text, which shows
    // that ReplaceAll made every replacement as a single edit.
    if (c.count > 0) {
      document.undo();  // one edit
      EXPECT_EQ(document.toPlainText(), text);
    }
  }
}

class FindBarTest : public WorksheetFixture {
 protected:
  // The base SetUp runs first, and only then is the worksheet opened on the "Sample" alias.
  void SetUp() override {
    WorksheetFixture::SetUp();
    Open("Sample");
  }
};

TEST_F(FindBarTest, KeysFindWrapAroundReplaceAndGiveTheFocusBack) {
  // "from" stands at 9 on the first line, and at 26 on the second, since the first line's 17
  // characters (with its line break) come before "select A ".
  Type("select a from t;\nselect A from u;\n");
  PutCursorAt(0);
  // Ctrl+H shows the find bar with the focus in its find box, so the keys that follow type into
  // it.
  Press(Qt::Key_H, Qt::ControlModifier);
  FindBar* bar = worksheet->barFind;
  ASSERT_TRUE(bar->isVisible());
  ASSERT_TRUE(bar->txtFind->hasFocus());
  QTest::keyClicks(bar->txtFind, "from");
  QTest::keyClick(bar->txtFind, Qt::Key_Return);
  EXPECT_EQ(worksheet->memSQL->textCursor().selectionStart(), 9);
  QTest::keyClick(bar->txtFind, Qt::Key_Return);
  EXPECT_EQ(worksheet->memSQL->textCursor().selectionStart(), 26);
  QTest::keyClick(bar->txtFind, Qt::Key_Return);  // wraps to the first
  EXPECT_EQ(worksheet->memSQL->textCursor().selectionStart(), 9);
  bar->txtReplace->setText("FROM");
  QTest::mouseClick(bar->btnReplace, Qt::LeftButton);  // the selected one, then on to the next
  EXPECT_EQ(worksheet->memSQL->toPlainText(), "select a FROM t;\nselect A from u;\n");
  // The next match is still at 26 because "FROM" is as long as "from", so the replacement moved no
  // text.
  EXPECT_EQ(worksheet->memSQL->textCursor().selectionStart(), 26);
  // With case matching on, a pattern that is not in the text leaves "Not found" in the status
  // label.
  bar->chkCase->setChecked(true);
  bar->txtFind->setText("nothing");
  QTest::keyClick(bar->txtFind, Qt::Key_Return);
  EXPECT_EQ(bar->labStatus->text(), "Not found");
  // Escape hides the bar and gives the focus back to the editor.
  QTest::keyClick(bar->txtFind, Qt::Key_Escape);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(worksheet->memSQL->hasFocus());
}

}  // namespace
