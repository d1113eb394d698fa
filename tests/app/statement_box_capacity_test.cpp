// Text that reaches a statement box by paste or drop meets the rules of a loaded file: beyond
// the box's capacity it is refused with "Text exceeds memo capacity" and the box keeps its
// text; a line too long for word wrap switches the box to wrapping anywhere before that line
// is laid out. Replacing a box's text (emptying it on connecting) never lays the old text out
// again. "Laid out with word wrap over a long line" is what freezes the windows (the layout
// time grows with the square of the line), so the tests watch every layout of the box for it.
#include "ShellFixture.h"

#include "app/SqlTextFile.h"
#include "app/StatementBoxCapacity.h"
#include "app/StatementBoxText.h"
#include "userfiles/StatementBoxFile.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>

namespace {

// Counts the layouts of a box made with word wrap while the box holds a line longer than
// word wrap handles: when its document's layout reports work done, and before it paints.
class WordWrapWatch : public QObject {
 public:
  explicit WordWrapWatch(QPlainTextEdit* box) : box_(box) {
    QAbstractTextDocumentLayout* layout = box->document()->documentLayout();
    connect(layout, &QAbstractTextDocumentLayout::update, this, [this] { Check(); });
    connect(layout, &QAbstractTextDocumentLayout::updateBlock, this, [this] { Check(); });
    box->viewport()->installEventFilter(this);
  }

  int SlowLayouts = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Check();
    return false;
  }

 private:
  void Check() {
    if (box_->wordWrapMode() == QTextOption::WrapAnywhere) return;
    for (QTextBlock block = box_->document()->begin(); block.isValid(); block = block.next()) {
      if (block.length() - 1 > sqlfile::WordWrapLineLimit) {
        ++SlowLayouts;
        return;
      }
    }
  }

  QPlainTextEdit* box_;
};

TEST(StatementBoxCapacity, ShapeAfterInsertionCountsTheLinesTheInsertionMakes) {
  struct Case {
    const char* name;
    InsertionPoint at;
    QString inserted;
    TextShape expected;
  };
  const Case cases[] = {
      {"into an empty box", {0, 0, 0, 0}, "abc", {3, 3}},
      {"joins the caret's line", {10, 0, 4, 6}, "abc", {13, 13}},
      {"replaces the selection", {10, 4, 2, 4}, "ab", {8, 8}},
      {"breaks the line", {10, 0, 4, 6}, "ab\ncdefg\nh", {20, 7}},
      {"first line joins before", {10, 0, 9, 1}, "ab\nc", {14, 11}},
      {"last line joins after", {10, 0, 1, 9}, "a\nbc", {14, 11}},
      {"CR LF is one break", {0, 0, 0, 0}, "ab\r\ncd\rEF\u2029g", {10, 2}},
      {"a break at the end", {5, 0, 5, 0}, "xy\n", {8, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextShape shape = ShapeAfterInsertion(c.at, c.inserted);
    EXPECT_EQ(shape.Length, c.expected.Length);
    EXPECT_EQ(shape.LongestLine, c.expected.LongestLine);
  }
}

TEST(StatementBoxCapacity, TheLimitsOfALoadedFileHold) {
  using sqlfile::MemoCapacity, sqlfile::MemoLineCapacity, sqlfile::WordWrapLineLimit;
  EXPECT_TRUE(FitsABox({MemoCapacity, MemoLineCapacity}));
  EXPECT_FALSE(FitsABox({MemoCapacity + 1, 10}));
  EXPECT_FALSE(FitsABox({100, MemoLineCapacity + 1}));
  EXPECT_FALSE(NeedsWrapAnywhere({0, WordWrapLineLimit}));
  EXPECT_TRUE(NeedsWrapAnywhere({0, WordWrapLineLimit + 1}));
}

class StatementBoxPaste : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    AddSqliteAlias("work", MakeDatabase("work.sqlite", "CREATE TABLE t (x);"));
    StartProgram();
    ConnectTo("work");
    ASSERT_TRUE(Connected());
    dialogs.Boxes.clear();
  }

  // Ctrl+V in the box with `text` on the clipboard.
  static void Paste(QPlainTextEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
  }

  // A drop of `text` on the box's first line, as a drag from another program ends.
  static Qt::DropAction Drop(QPlainTextEdit* box, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPointF at(box->cursorRect(QTextCursor(box->document())).center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &drop);
    QApplication::processEvents();
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  }

  void ExpectRefused(QPlainTextEdit* box, const QString& kept) {
    EXPECT_EQ(EditorText(box), kept);
    ASSERT_EQ(dialogs.Boxes.size(), 1);
    EXPECT_EQ(dialogs.Boxes[0].Caption, "Brodex SQL query tool");
    EXPECT_EQ(dialogs.Boxes[0].Text, "Text exceeds memo capacity.");
    EXPECT_EQ(dialogs.Boxes[0].Icon, forms::MsgIcon::Error);
    dialogs.Boxes.clear();
  }
};

TEST_F(StatementBoxPaste, ALineBeyondTheBoxsCapacityIsRefusedAndTheBoxKeepsItsText) {
  QPlainTextEdit* box = frmMain->memResultSQL;
  box->setPlainText("SELECT 1");
  box->moveCursor(QTextCursor::End);
  Paste(box, QString(sqlfile::MemoLineCapacity + 1, QChar(u'x')));
  ExpectRefused(box, "SELECT 1");

  // Neither half is too long, but they join the line the caret is on.
  const QString half(sqlfile::MemoLineCapacity / 2 + 1, QChar(u'y'));
  SetStatementBoxText(box, "SELECT '" + half);
  box->moveCursor(QTextCursor::End);
  Paste(box, half + "'\nFROM t");
  ExpectRefused(box, "SELECT '" + half);

  // The same half on a line of its own goes in.
  Paste(box, "'\n" + half + "\nFROM t");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_EQ(EditorText(box), "SELECT '" + half + "'\n" + half + "\nFROM t");
  // And Ctrl+Z takes the paste back as one edit.
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(EditorText(box), "SELECT '" + half);
}

TEST_F(StatementBoxPaste, ALongLineSwitchesTheBoxToWrapAnywhereBeforeItIsLaidOut) {
  QPlainTextEdit* box = frmMain->memUpdateSQL;
  WordWrapWatch watch(box);
  const QString line = "UPDATE t SET x = '" + QString(60000, QChar(u'z')) + "'";
  Paste(box, line);
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_EQ(EditorText(box), line);
  EXPECT_EQ(box->wordWrapMode(), QTextOption::WrapAnywhere);
  box->repaint();
  EXPECT_EQ(watch.SlowLayouts, 0);
}

TEST_F(StatementBoxPaste, DropsMeetTheSameRules) {
  QPlainTextEdit* box = frmMain->memResultSQL;
  box->setPlainText("SELECT 2");
  EXPECT_EQ(Drop(box, QString(sqlfile::MemoLineCapacity + 1, QChar(u'x'))), Qt::IgnoreAction);
  ExpectRefused(box, "SELECT 2");  // shown once the drop was answered

  WordWrapWatch watch(box);
  const QString line = QString(30000, QChar(u'w')) + "\n";
  EXPECT_NE(Drop(box, line), Qt::IgnoreAction);
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_EQ(EditorText(box), line + "SELECT 2");
  EXPECT_EQ(box->wordWrapMode(), QTextOption::WrapAnywhere);
  box->repaint();
  EXPECT_EQ(watch.SlowLayouts, 0);
}

// A box that holds a long line is emptied on connecting without laying that line out again
// with word wrap (a 1 MiB line took minutes), and Ctrl+Z brings it back the same way.
TEST_F(StatementBoxPaste, EmptyingABoxNeverLaysItsOldTextOutAgain) {
  const QString line = "SELECT '" + QString(30000, QChar(u'q')) + "'";
  DestroyWindowSet();  // the program ends, keeping its boxes; the next start finds these
  data::StatementBoxFile(dir.filePath("statement-boxes")).Save({line, "UPDATE t SET x = 1"});
  CreateWindowSet();
  StartProgram();
  QPlainTextEdit* box = frmMain->memResultSQL;
  ASSERT_EQ(EditorText(box), line);
  EXPECT_EQ(box->wordWrapMode(), QTextOption::WrapAnywhere);
  WordWrapWatch watch(box);
  ConnectTo("work");
  ASSERT_TRUE(Connected());
  EXPECT_TRUE(EditorText(box).isEmpty());
  EXPECT_EQ(box->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  EXPECT_EQ(watch.SlowLayouts, 0);

  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(EditorText(box), line);
  EXPECT_EQ(box->wordWrapMode(), QTextOption::WrapAnywhere);
  box->repaint();
  EXPECT_EQ(watch.SlowLayouts, 0);

  // A statement from the history over it: short again, word wrap again.
  ReplaceStatementBoxText(box, "SELECT 3");
  EXPECT_EQ(box->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  EXPECT_EQ(watch.SlowLayouts, 0);
}

}  // namespace
