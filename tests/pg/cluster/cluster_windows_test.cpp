// The windows over cluster aliases: the main window and the table details window tell (in
// their tooltip) which server served, and the structure report of every table runs on the
// read-only standby and through the pooler in transaction mode.
#include "ClusterTest.h"
#include "report_fixture.h"

#include <QPlainTextEdit>

namespace {

using namespace clustertest;

// Builds a fresh database with two tables on the primary and waits until the standby has replayed
// them. It then gives the default session the cluster's login prompt, so windows that connect
// through aliases get the password.
class ClusterWindows : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(Cluster().primaryPort, 0) << "the test cluster did not start";
    database = FreshDatabase();
    // The second table is named Ledger "2024", which tests quoting in table lists and reports.
    OnPrimary(Cluster(), R"sql(
      DROP TABLE IF EXISTS accounts, "Ledger ""2024""";
      CREATE TABLE accounts (id integer PRIMARY KEY, owner varchar(64) NOT NULL);
      CREATE UNIQUE INDEX accounts_owner ON accounts (lower(owner));
      CREATE TABLE "Ledger ""2024""" (account integer, booked date, amount numeric(12, 2),
                                     PRIMARY KEY (account, booked));
    )sql", database);
    WaitForStandby(Cluster());
    data::Session::Default().SetLoginPrompt(PasswordPrompt(Cluster()));
  }

  // With two ports the alias lists the host once per port. With one port, Host is cut back to a
  // single entry, because that one port would otherwise apply to both copies of the host. The name
  // is returned so that calls can be used inline.
  QString AddAlias(const QString& name, const QString& ports, const QString& target) {
    data::Alias alias = ClusterAlias(Cluster(), name, Cluster().host + "," + Cluster().host,
                                     ports, database);
    if (!ports.contains(',')) alias.Host = Cluster().host;
    alias.TargetSessionAttrs = target;
    data::Session::Default().Aliases().Add(alias);
    return name;
  }

  QString Served(int port) const {
    return "Served by " + Cluster().host + ":" + QString::number(port);
  }

  QString database;
};

TEST_F(ClusterWindows, TooltipsNameTheServerThatServed) {
  const QString primary = QString::number(Cluster().primaryPort);
  const QString standby = QString::number(Cluster().standbyPort);
  // The primary is listed first and the target is prefer-standby, so the standby must serve.
  const QString alias = AddAlias("Reporting", primary + "," + standby, "prefer-standby");
  // Replacing the list leaves only this alias, in row 0.
  frmMain->lstAliases->clear();
  frmMain->lstAliases->addItem(alias);
  frmMain->lstAliases->setCurrentRow(0);
  EXPECT_EQ(frmMain->toolTip(), "");
  frmMain->ConnectToAlias(alias);
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  EXPECT_EQ(frmMain->windowTitle(), "Brodex BDE SQL Vintor Thing - Reporting");
  EXPECT_EQ(frmMain->toolTip(), Served(Cluster().standbyPort));
  EXPECT_EQ(frmTables->toolTip(), Served(Cluster().standbyPort));

  frmMain->memUpdateSQL->setPlainText("SELECT 1");
  frmMain->btnExecSQLUpdateClick();
  EXPECT_EQ(frmMain->toolTip(), Served(Cluster().standbyPort));
  // Closing the connection clears the tooltip again.
  frmMain->CloseConnection();
  EXPECT_EQ(frmMain->toolTip(), "");
}

TEST_F(ClusterWindows, ReportOfAllTablesOnTheStandbyAndThroughThePooler) {
  const QString pooler = QString::number(Cluster().poolerPort);
  const QString standby = QString::number(Cluster().standbyPort);
  const struct {
    QString alias;
    int served;
  } cases[] = {
      {AddAlias("On standby", QString::number(Cluster().primaryPort) + "," + standby, "standby"),
       Cluster().standbyPort},
      {AddAlias("Pooled", pooler, ""), Cluster().poolerPort},
  };
  for (const auto& c : cases) {
    QStringList tables;
    data::Session::Default().GetTableNames(c.alias, "*.*", true, false, tables);
    ASSERT_EQ(tables, QStringList({"accounts", "Ledger \"2024\""})) << c.alias.toStdString();
    // The field list then shows the columns of the second table, Ledger "2024".
    ShowTables(c.alias, tables, 1);
    EXPECT_EQ(FieldListNames(), QStringList({"account", "booked", "amount"}));
    EXPECT_EQ(frmTables->toolTip(), Served(c.served));
    // Three runs in a row show that a report leaves the connection fit for the next one.
    for (int round = 0; round < 3; ++round) {
      const reporting::PageModel model = PressPrint(frmTables->btnPrintAllStruct);
      ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
      EXPECT_EQ(model.pages.size(), 2u) << c.alias.toStdString();
    }
    // Closing the databases here means the next case opens its own alias afresh.
    data::Session::Default().CloseDatabases();
  }
}

}  // namespace
