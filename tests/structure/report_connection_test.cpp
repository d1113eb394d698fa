// The structure report and the connection: disconnecting closes an open preview first, and
// nothing after a disconnect opens the database again (not the print button that opened the
// preview, not the preview's Print); an alias without tables shows no fields and has nothing
// to print. On real SQLite files, with the file handles of the process as the witness of a
// connection.
#include "app/ShellFixture.h"

#include "reporting/Preview.h"
#include "structure/frmReport.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

// Open handles of this process on the file: an open SQLite connection holds one.
int OpenHandlesTo(const QString& path) {
  const QString target = QFileInfo(path).canonicalFilePath();
  int count = 0;
  const QDir descriptors("/proc/self/fd");
  const QDir::Filters links = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
  for (const QString& entry : descriptors.entryList(links))
    if (QFileInfo(descriptors.filePath(entry)).symLinkTarget() == target) ++count;
  return count;
}

class ReportConnectionTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    shop = MakeDatabase("shop.sqlite",
                        "CREATE TABLE orders (id INTEGER PRIMARY KEY, note TEXT);"
                        "CREATE TABLE parts (code TEXT NOT NULL);"
                        "CREATE TABLE stock (part TEXT, amount INT);");
    AddSqliteAlias("shop", shop);
  }

  QString shop;
};

TEST_F(ReportConnectionTest, DisconnectingClosesThePreviewAndNothingConnectsAgain) {
  for (QPushButton* button : {frmTables->btnPrintAllStruct, frmTables->btnPrintThisStruct}) {
    SCOPED_TRACE(button->text().toStdString());
    StartProgram();
    ConnectTo("shop");
    ASSERT_TRUE(Connected());
    ASSERT_GT(OpenHandlesTo(shop), 0);
    bool previewed = false;
    bool closedByDisconnect = false;
    bool printedAfterwards = true;
    int handlesAfterPrint = -1;
    dialogs.PreviewAction = [&](reporting::Preview& preview) {
      previewed = true;
      QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);  // disconnect, preview still up
      closedByDisconnect = preview.IsClosed();
      printedAfterwards = preview.Print();
      handlesAfterPrint = OpenHandlesTo(shop);
    };
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(previewed);
    EXPECT_TRUE(closedByDisconnect);
    EXPECT_FALSE(printedAfterwards) << "a closed preview does not print";
    EXPECT_EQ(handlesAfterPrint, 0);
    EXPECT_EQ(OpenHandlesTo(shop), 0) << "the print button reopened the database";
    ExpectDisconnected();
    EXPECT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  }
}

TEST_F(ReportConnectionTest, ClosingThePreviewByHandStillRestoresTheSelectedTable) {
  StartProgram();
  ConnectTo("shop");
  static_cast<forms::TListBox*>(frmTables->lstTables)->SetItemIndex(1);
  frmTables->OpenSelectedTable(false);
  dialogs.PreviewAction = [](reporting::Preview& preview) { preview.close(); };
  QTest::mouseClick(frmTables->btnPrintAllStruct, Qt::LeftButton);
  EXPECT_EQ(forms::ListItemIndex(frmTables->lstTables), 1);
  EXPECT_EQ(frmTables->tblInfo->TableName, "parts");
  EXPECT_TRUE(Connected());
}

TEST_F(ReportConnectionTest, AliasWithoutTablesShowsNoFieldsAndHasNothingToPrint) {
  StartProgram();
  ConnectTo("shop");
  ASSERT_GT(frmTables->lvDetail->topLevelItemCount(), 0);
  QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);
  ConnectTo("empty");
  ASSERT_TRUE(Connected());
  EXPECT_EQ(frmTables->lvDetail->topLevelItemCount(), 0) << "fields of the previous database";

  bool previewed = false;
  dialogs.PreviewAction = [&](reporting::Preview&) { previewed = true; };
  for (QPushButton* button : {frmTables->btnPrintAllStruct, frmTables->btnPrintThisStruct}) {
    dialogs.Boxes.clear();
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(dialogs.Boxes.size(), 1) << button->text().toStdString();
    EXPECT_EQ(dialogs.Boxes[0].Caption, "Information");
    EXPECT_EQ(dialogs.Boxes[0].Icon, forms::MsgIcon::Information);
    EXPECT_EQ(dialogs.Boxes[0].Text,
              "This database has no tables, so there is no structure to print.");
  }
  EXPECT_FALSE(previewed);
  EXPECT_TRUE(Connected());
}

}  // namespace
