// The SQL text file menu: what is saved is what the statement box shows, loading turns any
// line breaks into the box's lines, and failures reach the default error display with the
// box and the files left as they were.
#include "results/ResultsFixture.h"

#include "app/SqlTextFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

namespace {

class StatementFiles : public ResultsFixture {
 protected:
  void SetUp() override {
    ResultsFixture::SetUp();
    forms::Application->Title = "Brodex SQL query tool";
  }

  QString Path(const QString& name) const { return dir.filePath(name); }

  QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // Chooses the menu item as the user does; the answer is what the dialog returns.
  void Choose(QAction* item, const std::optional<QString>& answer) {
    dialogs.FileAnswers = {answer};
    item->trigger();
  }
};

TEST_F(StatementFiles, SavedFileHoldsTheTextExactlyAndLoadsBack) {
  const QString texts[] = {
      "",
      "select 1",
      "select *\nfrom items\nwhere id = 1",
      "line\n\nafter blank\n",
      QString::fromUtf8("select 'caf\xc3\xa9\xc2\xa0x'"),  // a non-breaking space stays one
  };
  for (const QString& text : texts) {
    const QString path = Path("round.TXT");
    frmMain->memResultSQL->setPlainText(text);
    Choose(frmMain->SaveResultSQL1, path);
    QByteArray expected = text.toUtf8();
    expected.replace("\n", "\r\n");
    EXPECT_EQ(FileBytes(path), expected) << text.toStdString();

    frmMain->memUpdateSQL->setPlainText("something else");
    Choose(frmMain->LoadUpdateSQL1, path);
    EXPECT_EQ(frmMain->memUpdateSQL->document()->toRawText().replace(QChar::ParagraphSeparator, '\n'),
              text);
  }
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

TEST_F(StatementFiles, LoadingMakesEveryBreakALineAndSavingWritesCrLf) {
  struct Case {
    QByteArray file;
    QString shown;
    QByteArray savedAgain;
  };
  const Case cases[] = {
      {"select *\nfrom t", "select *\nfrom t", "select *\r\nfrom t"},
      {"select *\rfrom t\r", "select *\nfrom t\n", "select *\r\nfrom t\r\n"},
      {"a\n\rb", "a\n\nb", "a\r\n\r\nb"},
  };
  for (const Case& c : cases) {
    WriteFile(Path("in.TXT"), c.file);
    Choose(frmMain->LoadResultSQL1, Path("in.TXT"));
    EXPECT_EQ(frmMain->memResultSQL->toPlainText(), c.shown) << c.file.toStdString();
    Choose(frmMain->SaveResultSQL1, Path("out.TXT"));
    EXPECT_EQ(FileBytes(Path("out.TXT")), c.savedAgain) << c.file.toStdString();
  }
}

// Files as people have them: each loads into the box and saves back to the same bytes
// (only its line breaks become CR LF), whatever its encoding.
TEST_F(StatementFiles, EveryFileSavesBackToItsOwnBytes) {
  struct Case {
    const char* what;
    QByteArray file;
    QString shown;
    QByteArray savedAgain;
  };
  const QString cafe = QString::fromUtf8("caf\xc3\xa9");
  const Case cases[] = {
      {"empty", "", "", ""},
      {"UTF-8", "select 'caf\xc3\xa9'\r\n-- \xe2\x82\xac", "select '" + cafe + "'\n-- \u20ac",
       "select 'caf\xc3\xa9'\r\n-- \xe2\x82\xac"},
      {"UTF-8 with BOM", "\xef\xbb\xbfselect 'caf\xc3\xa9'", "select '" + cafe + "'",
       "\xef\xbb\xbfselect 'caf\xc3\xa9'"},
      {"8-bit", "select 'caf\xe9' -- \x80 \x93x\x94 \x81", "select '" + cafe + "' -- \u20ac \u201cx\u201d \u0081",
       "select 'caf\xe9' -- \x80 \x93x\x94 \x81"},
      {"8-bit, mixed breaks", "a\xe9\nb\rc\r\nd", QString::fromUtf8("a\xc3\xa9\nb\nc\nd"),
       "a\xe9\r\nb\r\nc\r\nd"},
      {"zero bytes", QByteArray("x\0y\r\n\0", 6), QString("x") + QChar(0) + "y\n" + QChar(0),
       QByteArray("x\0y\r\n\0", 6)},
      {"zero bytes, 8-bit", QByteArray("\xe9\0\xff", 3), QString(QChar(0xe9)) + QChar(0) + QChar(0xff),
       QByteArray("\xe9\0\xff", 3)},
  };
  for (const Case& c : cases) {
    WriteFile(Path("in.TXT"), c.file);
    Choose(frmMain->LoadUpdateSQL1, Path("in.TXT"));
    EXPECT_EQ(frmMain->memUpdateSQL->toPlainText(), c.shown) << c.what;
    Choose(frmMain->SaveUpdateSQL1, Path("out.TXT"));
    EXPECT_EQ(FileBytes(Path("out.TXT")).toHex(' '), c.savedAgain.toHex(' ')) << c.what;
  }
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

TEST_F(StatementFiles, EachBoxKeepsTheEncodingOfItsOwnFile) {
  WriteFile(Path("latin.TXT"), "select '\xe9'");
  WriteFile(Path("utf8.TXT"), "select '\xc3\xa9'");
  Choose(frmMain->LoadResultSQL1, Path("latin.TXT"));
  Choose(frmMain->LoadUpdateSQL1, Path("utf8.TXT"));
  Choose(frmMain->SaveResultSQL1, Path("latin-out.TXT"));
  Choose(frmMain->SaveUpdateSQL1, Path("utf8-out.TXT"));
  EXPECT_EQ(FileBytes(Path("latin-out.TXT")), QByteArray("select '\xe9'"));
  EXPECT_EQ(FileBytes(Path("utf8-out.TXT")), QByteArray("select '\xc3\xa9'"));

  // A character the 8-bit file cannot hold makes the whole file UTF-8, and nothing is lost.
  frmMain->memResultSQL->setPlainText(QString::fromUtf8("select '\xc3\xa9 \xe6\x97\xa5'"));
  Choose(frmMain->SaveResultSQL1, Path("latin-out.TXT"));
  EXPECT_EQ(FileBytes(Path("latin-out.TXT")), QByteArray("select '\xc3\xa9 \xe6\x97\xa5'"));
}

TEST_F(StatementFiles, StatementFromAn8BitFileReachesTheEngineAsItsCharacters) {
  WriteFile(Path("q.TXT"), "SELECT 'caf\xe9 \x80' AS word, length('caf\xe9') AS chars");
  Choose(frmMain->LoadResultSQL1, Path("q.TXT"));
  QTest::mouseClick(frmMain->btnExecSQLResult, Qt::LeftButton);
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes[0].Text.toStdString();
  EXPECT_EQ(frmMain->qryMain->Fields(0)->AsString(), QByteArray("caf\xc3\xa9 \xe2\x82\xac"));
  EXPECT_EQ(frmMain->qryMain->Fields(1)->AsString(), QByteArray("4"));
}

TEST_F(StatementFiles, CancelChangesNothing) {
  WriteFile(Path("keep.TXT"), "on disk");
  frmMain->memResultSQL->setPlainText("typed");
  frmMain->dlgLoad.FileName = Path("keep.TXT");
  frmMain->dlgSave.FileName = Path("keep.TXT");
  Choose(frmMain->LoadResultSQL1, std::nullopt);
  Choose(frmMain->SaveResultSQL1, std::nullopt);
  EXPECT_EQ(frmMain->memResultSQL->toPlainText(), "typed");
  EXPECT_EQ(FileBytes(Path("keep.TXT")), QByteArray("on disk"));
  EXPECT_EQ(frmMain->dlgLoad.FileName, Path("keep.TXT"));
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

// Loading over typed text is one edit of the box: Undo gives the typed text back.
TEST_F(StatementFiles, UndoAfterLoadingBringsBackTheTypedText) {
  WriteFile(Path("over.TXT"), "select 'from the file'\r\nfrom t");
  QPlainTextEdit* box = frmMain->memResultSQL;
  box->setPlainText("");
  QTest::keyClicks(box, "select typed");
  Choose(frmMain->LoadResultSQL1, Path("over.TXT"));
  EXPECT_EQ(box->toPlainText(), "select 'from the file'\nfrom t");
  box->undo();
  EXPECT_EQ(box->toPlainText(), "select typed");
  box->redo();
  EXPECT_EQ(box->toPlainText(), "select 'from the file'\nfrom t");
}

TEST_F(StatementFiles, EachDialogOffersItsLastChoiceWhicheverBoxItServes) {
  WriteFile(Path("a.TXT"), "a");
  Choose(frmMain->LoadResultSQL1, Path("a.TXT"));
  Choose(frmMain->LoadUpdateSQL1, std::nullopt);
  ASSERT_EQ(dialogs.OpenRequests.size(), 2);
  EXPECT_EQ(dialogs.OpenRequests[1].FileName, Path("a.TXT"));
  EXPECT_EQ(dialogs.OpenRequests[1].Title, "Load SQL from file");
}

TEST_F(StatementFiles, MissingFileIsReportedByTheDefaultErrorDisplay) {
  frmMain->memResultSQL->setPlainText("kept");
  const QString missing = Path("missing.TXT");
  Choose(frmMain->LoadResultSQL1, missing);
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Caption, "Brodex SQL query tool");
  EXPECT_EQ(dialogs.Boxes[0].Icon, forms::MsgIcon::Error);
  EXPECT_EQ(dialogs.Boxes[0].Text, "Cannot open file " + missing + ".");
  EXPECT_EQ(frmMain->memResultSQL->toPlainText(), "kept");
}

TEST_F(StatementFiles, FileThatCannotBeCreatedLeavesTheOldOneWhole) {
  // As root, folder permissions do not stop a write: the target is a folder, or lies under a
  // regular file, instead.
  WriteFile(Path("plain"), "old");
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.TXT"));
  const QString targets[] = {Path("plain") + "/q.TXT", Path("folder.TXT")};
  frmMain->memUpdateSQL->setPlainText("new text");
  for (const QString& target : targets) {
    dialogs.Boxes.clear();
    Choose(frmMain->SaveUpdateSQL1, target);
    ASSERT_EQ(dialogs.Boxes.size(), 1) << target.toStdString();
    EXPECT_EQ(dialogs.Boxes[0].Caption, "Brodex SQL query tool");
    EXPECT_EQ(dialogs.Boxes[0].Text, "Cannot create file " + target + ".");
  }
  EXPECT_EQ(FileBytes(Path("plain")), QByteArray("old"));
  EXPECT_TRUE(QFileInfo(Path("folder.TXT")).isDir());
}

// One line of a megabyte without a blank (a minified dump): the box takes it and lays it out
// without freezing; a longer line is refused and the box keeps its text.
TEST_F(StatementFiles, LongLineLoadsIntoTheBoxAndLongerOnesAreRefused) {
  const QString wide = Path("wide.TXT");
  WriteFile(wide, "select '" + QByteArray(sqlfile::MemoLineCapacity - 10, 'x') + "'");
  frmMain->show();
  Choose(frmMain->LoadResultSQL1, wide);
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  frmMain->memResultSQL->viewport()->grab();  // lays the line out
  EXPECT_EQ(frmMain->memResultSQL->toPlainText().size(), sqlfile::MemoLineCapacity - 1);

  const QString wider = Path("wider.TXT");
  WriteFile(wider, QByteArray(10 * 1024 * 1024, 'y'));
  frmMain->memUpdateSQL->setPlainText("kept");
  Choose(frmMain->LoadUpdateSQL1, wider);
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Text, "Text exceeds memo capacity.");
  EXPECT_EQ(frmMain->memUpdateSQL->toPlainText(), "kept");
}

}  // namespace
