// The alias list follows the alias file whenever the main window becomes active: aliases
// that brodex-alias added or removed meanwhile show up, and the selection stays on its alias.
#include "ShellFixture.h"

#include "results/frmOutput.h"

namespace {

class AliasListRefresh : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    StartProgram();
  }

  // The user goes to another window and comes back.
  void ComeBack() {
    frmOutput->Show();
    QApplication::setActiveWindow(frmOutput);
    QApplication::setActiveWindow(frmMain);
  }

  QString Selected() const {
    const int index = forms::ListItemIndex(frmMain->lstAliases);
    return index < 0 ? QString() : frmMain->lstAliases->item(index)->text();
  }
};

TEST_F(AliasListRefresh, AddedAndRemovedAliasesShowUpAndTheSelectionStays) {
  ASSERT_EQ(Items(frmMain->lstAliases), QStringList({"Broken", "empty", "Sample"}));
  SelectAlias("empty");
  AddSqliteAlias(QString::fromUtf8("Ärger \"quoted\" alias"), dir.filePath("empty.sqlite"));
  AddSqliteAlias("alpha", dir.filePath("empty.sqlite"));
  data::Session::Default().Aliases().Remove("Broken");
  ComeBack();
  EXPECT_EQ(Items(frmMain->lstAliases),
            QStringList({"alpha", "empty", "Sample", QString::fromUtf8("Ärger \"quoted\" alias")}));
  EXPECT_EQ(Selected(), "empty");

  // The selected alias itself removed: nothing is selected, and Return does nothing.
  data::Session::Default().Aliases().Remove("empty");
  ComeBack();
  EXPECT_EQ(Items(frmMain->lstAliases),
            QStringList({"alpha", "Sample", QString::fromUtf8("Ärger \"quoted\" alias")}));
  EXPECT_EQ(Selected(), QString());
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

TEST_F(AliasListRefresh, ConnectedListAndUnreadableFileLeaveTheListAsItIs) {
  ConnectTo("empty");
  ASSERT_TRUE(Connected());
  AddSqliteAlias("Later", dir.filePath("empty.sqlite"));
  ComeBack();
  EXPECT_EQ(Items(frmMain->lstAliases), QStringList({"Broken", "empty", "Sample"}));
  EXPECT_EQ(Selected(), "empty");

  // Disconnected, with a line in the file that the engine cannot read: no box comes back
  // with every activation, and the list keeps what it showed.
  QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);
  ASSERT_FALSE(Connected());
  QFile file(data::Session::Default().Aliases().Path());
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write("this line is not an INI line\n");
  file.close();
  dialogs.Boxes.clear();
  ComeBack();
  EXPECT_EQ(Items(frmMain->lstAliases), QStringList({"Broken", "empty", "Sample"}));
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

}  // namespace
