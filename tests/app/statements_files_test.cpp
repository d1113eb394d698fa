// The SQL text file menu: what is saved is what the statement box shows, loading turns any
// line breaks into the box's lines, and failures reach the default error display with the
// box and the files left as they were.
#include "results/ResultsFixture.h"

#include "app/SqlTextFile.h"

#include <QAction>
#include <QDir>
#include <QFile>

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
