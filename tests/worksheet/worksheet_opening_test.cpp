// Opening worksheets: the main window's menu item while connected, and the command line.
#include "app/ShellFixture.h"

#include "app/CommandLine.h"
#include "worksheet/WorksheetEditor.h"
#include "worksheet/frmWorksheet.h"

#include <QAction>
#include <QFile>
#include <QMenu>

namespace {

class WorksheetOpening : public ShellFixture {
 protected:
  // Finds the worksheets among QApplication's top-level widgets by qobject_cast, so the list holds
  // every open worksheet window, in the order those widgets are returned.
  static QList<TfrmWorksheet*> Worksheets() {
    QList<TfrmWorksheet*> found;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* worksheet = qobject_cast<TfrmWorksheet*>(window)) found << worksheet;
    return found;
  }
};

// The menu item is enabled only while connected; each trigger opens another window, titled with
// the alias and "Untitled", where "[*]" is where Qt shows the modified mark.
TEST_F(WorksheetOpening, MenuItemOpensOneOnTheConnectedAliasWhileConnected) {
  StartProgram();
  EXPECT_FALSE(frmMain->Worksheet1->isEnabled());
  ConnectTo("Sample");
  ASSERT_TRUE(Connected());
  ASSERT_TRUE(frmMain->Worksheet1->isEnabled());
  frmMain->Worksheet1->trigger();
  frmMain->Worksheet1->trigger();  // any number may be open
  const QList<TfrmWorksheet*> opened = Worksheets();
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0]->windowTitle(), "Worksheet \u2014 Sample \u2014 Untitled[*]");
  EXPECT_TRUE(opened[0]->isVisible());
  // The window's minimum width is at least TfrmWorksheet::kMinimumSize's width.
  EXPECT_GE(opened[0]->minimumWidth(), TfrmWorksheet::kMinimumSize.width());
  QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);  // disconnect
  EXPECT_FALSE(frmMain->Worksheet1->isEnabled());
  // A worksheet has a connection of its own and stays open.
  EXPECT_EQ(Worksheets().size(), 2);
}

TEST_F(WorksheetOpening, CommandLineOpensTheFileInAWorksheetOnTheAlias) {
  const QString file = dir.filePath("q.sql");
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("select 1;\n");
  }
  StartProgram();
  // The alias option connects first, and the file given after the worksheet option is loaded into
  // a worksheet on that alias.
  RunCommandLineRequests(CommandLine::Parse({"--alias", "Sample", "--worksheet", file}));
  ASSERT_TRUE(Connected());
  const QList<TfrmWorksheet*> opened = Worksheets();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0]->Alias(), "Sample");
  EXPECT_EQ(opened[0]->memSQL->toPlainText(), "select 1;\n");
  EXPECT_EQ(opened[0]->windowTitle(), "Worksheet \u2014 Sample \u2014 q.sql[*]");
  // The file went to the worksheet, not into the result-set box.
  EXPECT_EQ(frmMain->memResultSQL->toPlainText(), "");
}

// The cases show that "--worksheet" is a flag that takes no "=" value: "--worksheet=yes" is
// reported as an unknown option, and a file name alone does not ask for a worksheet.
TEST(WorksheetCommandLine, ParsesTheOption) {
  struct Case {
    QStringList args;
    bool worksheet;
    const char* error;
  } cases[] = {
      {{"--worksheet"}, true, ""},
      {{"--alias", "Sample", "--worksheet", "q.sql"}, true, ""},
      {{"q.sql"}, false, ""},
      {{"--worksheet=yes"}, false, "unknown option '--worksheet=yes'"},
  };
  for (const Case& c : cases) {
    const CommandLine line = CommandLine::Parse(c.args);
    EXPECT_EQ(line.Worksheet, c.worksheet) << c.args.join(' ').toStdString();
    EXPECT_EQ(line.Error, QString::fromUtf8(c.error)) << c.args.join(' ').toStdString();
  }
}

}  // namespace
