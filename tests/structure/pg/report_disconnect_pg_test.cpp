// A structure report preview over a PostgreSQL alias when the user disconnects: the preview
// closes, and neither closing it, nor its Print, nor the print button that opened it opens a
// new server connection. The server's own list of client backends is the witness.
#include "app/ShellFixture.h"

#include "PgTestServer.h"
#include "reporting/Preview.h"
#include "structure/frmReport.h"

#include <QThread>

namespace {

// A backend whose client has gone ends a moment later; a connection that is kept stays.
int SettledClientBackendsOn(const QString& database) {
  int count = pgtest::ClientBackendsOn(database);
  for (int i = 0; i < 50 && count != 0; ++i) {
    QThread::msleep(100);
    count = pgtest::ClientBackendsOn(database);
  }
  return count;
}

class ReportDisconnectPostgres : public ShellFixture {
 protected:
  void SetUp() override {
    if (pgtest::Server().port == 0) {
      if (pgtest::ServerBinariesPresent()) FAIL() << "the PostgreSQL test server did not start";
      GTEST_SKIP() << "no PostgreSQL server binaries on this machine";
    }
    ShellFixture::SetUp();
    pgtest::Connect(pgtest::FreshDatabase())->Execute(R"sql(
      DROP TABLE IF EXISTS orders, parts;
      CREATE TABLE orders (id integer PRIMARY KEY, note text);
      CREATE TABLE parts (code varchar(8) NOT NULL);
    )sql");
    data::Alias alias = pgtest::FreshDatabase();
    database = alias.Database;
    alias.Name = "pgshop";
    data::Session::Default().Aliases().Add(alias);
    data::Session::Default().SetLoginPrompt(pgtest::PasswordPrompt(pgtest::Server()));
  }

  QString database;
};

TEST_F(ReportDisconnectPostgres, DisconnectingClosesThePreviewAndNothingConnectsAgain) {
  StartProgram();
  ConnectTo("pgshop");
  ASSERT_TRUE(Connected()) << dialogs.Boxes.value(0).Text.toStdString();
  ASSERT_GE(pgtest::ClientBackendsOn(database), 1);
  bool closedByDisconnect = false;
  bool printedAfterwards = true;
  int backendsAfterPrint = -1;
  dialogs.PreviewAction = [&](reporting::Preview& preview) {
    QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);  // disconnect, preview still up
    closedByDisconnect = preview.IsClosed();
    printedAfterwards = preview.Print();
    backendsAfterPrint = SettledClientBackendsOn(database);
  };
  QTest::mouseClick(frmTables->btnPrintAllStruct, Qt::LeftButton);
  EXPECT_TRUE(closedByDisconnect);
  EXPECT_FALSE(printedAfterwards);
  EXPECT_EQ(backendsAfterPrint, 0);
  EXPECT_EQ(SettledClientBackendsOn(database), 0) << "the print button connected again";
  ExpectDisconnected();
  EXPECT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
}

}  // namespace
