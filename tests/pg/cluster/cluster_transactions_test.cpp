// The user's own transaction (BEGIN typed in a statement box). When the link under it is lost,
// the failure says the server rolled it back and that statements now run in autocommit; the
// server's warnings beside a statement (COMMIT with no transaction open) reach the user. While
// it is open the windows' tooltips say so, and quitting or disconnecting asks whether to
// commit it, roll it back, or stay, on both engines.
#include "ClusterTest.h"
#include "report_fixture.h"

#include "data/postgres/PostgresDriver.h"
#include "results/frmOutput.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {

using namespace clustertest;
using ::testing::HasSubstr;

const char* const kLost = "the open transaction was rolled back by the server, and statements now"
                          " run in autocommit";

class LostTransaction : public ClusterTest {
 protected:
  void SetUp() override {
    ClusterTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    database = FreshDatabase();
    OnPrimary(Cluster(), "DROP TABLE IF EXISTS lost; CREATE TABLE lost (n integer);"
                         " INSERT INTO lost VALUES (0)", database);
    alias = ClusterAlias(Cluster(), "lost", Cluster().host, QString::number(Cluster().primaryPort),
                         database);
  }

  // Ends the driver's server sessions as a restarting server would.
  void TerminateSessions() {
    OnPrimary(Cluster(),
              QString("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity"
                      " WHERE datname = '%1'"
                      " AND application_name = 'Brodex SQL query tool'")
                  .arg(database)
                  .toUtf8());
  }

  static QList<std::pair<QString, QString>> Notices(data::Connection& connection) {
    QList<std::pair<QString, QString>> said;
    for (const data::ServerNotice& notice : connection.TakeNotices())
      said.append({notice.Severity, notice.Text});
    return said;
  }

  QString database;
  data::Alias alias;
};

TEST_F(LostTransaction, TheFailureSaysSoAndLaterCommitAndRollbackWarn) {
  auto connection = data::ConnectPostgres(alias, PasswordPrompt(Cluster()));
  for (const char* ending : {"COMMIT", "ROLLBACK"}) {
    SCOPED_TRACE(ending);
    connection->Execute("BEGIN");
    connection->Execute("UPDATE lost SET n = n + 1");
    EXPECT_TRUE(connection->InTransaction());
    TerminateSessions();
    const std::string failure = Failure([&] { connection->Execute("UPDATE lost SET n = n + 10"); });
    EXPECT_THAT(failure, ::testing::AnyOf(HasSubstr("terminating connection"),
                                          HasSubstr("server closed the connection")));
    EXPECT_THAT(failure, HasSubstr(kLost));
    EXPECT_FALSE(connection->InTransaction());

    // The link connects again, outside any transaction: a change now commits at once, and
    // the ending that follows has nothing to end, which the server warns of.
    connection->Execute("UPDATE lost SET n = n + 100");
    EXPECT_TRUE(Notices(*connection).isEmpty());
    connection->Execute(ending);
    using Said = QList<std::pair<QString, QString>>;
    EXPECT_EQ(Notices(*connection), Said({{"WARNING", "there is no transaction in progress"}}));
  }
  EXPECT_EQ(Scalar(*connection, "SELECT n FROM lost"), "200");
  // A notice, and a statement that fails without losing anything says nothing more.
  connection->Execute("DROP TABLE IF EXISTS never_made");
  EXPECT_EQ(Notices(*connection),
            (QList<std::pair<QString, QString>>{
                {"NOTICE", "table \"never_made\" does not exist, skipping"}}));
  connection->Execute("BEGIN");
  EXPECT_EQ(Failure([&] { connection->Execute("SELECT 1/0"); }), "division by zero");
  connection->Execute("ROLLBACK");
}

// The main window over a server alias and a SQLite alias, each with a table `kept` holding 0.
class UserTransactionWindows : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(Cluster().primaryPort, 0) << "the test cluster did not start";
    database = FreshDatabase();
    OnPrimary(Cluster(), "DROP TABLE IF EXISTS kept; CREATE TABLE kept (n integer);"
                         " INSERT INTO kept VALUES (0)", database);
    data::Session::Default().SetLoginPrompt(PasswordPrompt(Cluster()));
    data::Session::Default().Aliases().Add(
        ClusterAlias(Cluster(), "Server", Cluster().host, QString::number(Cluster().primaryPort),
                     database));
    MakeDatabase("File", "CREATE TABLE kept (n integer); INSERT INTO kept VALUES (0);");
  }
  void TearDown() override {
    data::Session::Default().SetLoginPrompt(nullptr);
    ReportFixture::TearDown();
  }

  static const clustertest::ClusterInfo& Cluster() { return clustertest::Cluster(); }

  void Connect(const QString& alias) {
    frmMain->Show();
    if (Connected() && ConnectedAlias() != alias) frmMain->btnConnectClick();
    if (Connected()) return;
    const QList<QListWidgetItem*> found = frmMain->lstAliases->findItems(alias, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << alias.toStdString();
    frmMain->lstAliases->setCurrentItem(found[0]);
    frmMain->btnConnectClick();
    ASSERT_TRUE(Connected());
  }
  void RunUpdate(const QString& sql) {
    frmMain->memUpdateSQL->setPlainText(sql);
    frmMain->btnExecSQLUpdateClick();
  }
  // What another session reads: the committed value.
  static QByteArray Committed(const QString& alias) {
    auto other = data::ConnectAlias(data::Session::Default().Aliases().Find(alias),
                                    PasswordPrompt(Cluster()));
    auto cursor = other->OpenCursor("SELECT n FROM kept");
    data::RowStore rows(1);
    cursor->Fetch(rows, 1);
    return rows.Value(0, 0).toByteArray();
  }

  QString database;
};

TEST_F(UserTransactionWindows, QuitAndDisconnectAskWhatBecomesOfTheOpenTransaction) {
  enum Ending { kQuit, kDisconnect };
  const QString open = "A transaction is open";
  for (const QString alias : {"Server", "File"}) {
    for (const Ending ending : {kQuit, kDisconnect}) {
      for (const int answer : {0, 1, 2}) {  // Commit, Roll back, Cancel
        SCOPED_TRACE(alias.toStdString() + (ending == kQuit ? " quit " : " disconnect ") +
                     std::to_string(answer));
        Connect(alias);
        const int before = Committed(alias).toInt();
        RunUpdate("BEGIN");
        RunUpdate("UPDATE kept SET n = n + 1");
        ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
        EXPECT_THAT(frmMain->toolTip().toStdString(), HasSubstr(open.toStdString()));
        EXPECT_THAT(frmMain->labUpdateTime->toolTip().toStdString(), HasSubstr(open.toStdString()));
        EXPECT_THAT(frmOutput->toolTip().toStdString(), HasSubstr(open.toStdString()));

        dialogs.Questions.clear();
        dialogs.QuestionAnswers = {answer};
        ending == kQuit ? frmMain->btnQuitClick() : frmMain->btnConnectClick();
        ASSERT_EQ(dialogs.Questions.size(), 1);
        EXPECT_EQ(dialogs.Questions[0].Answers, QStringList({"Commit", "Roll back", "Cancel"}));
        EXPECT_EQ(Committed(alias).toInt(), before + (answer == 0 ? 1 : 0));
        // Cancel keeps the program, the connection and the transaction as they were.
        EXPECT_EQ(frmMain->isVisible(), ending == kDisconnect || answer == 2);
        EXPECT_EQ(Connected(), ending == kQuit || answer == 2);
        EXPECT_EQ(data::Session::Default().InTransaction(alias), answer == 2);
        if (answer == 2) RunUpdate("ROLLBACK");
        EXPECT_FALSE(frmMain->toolTip().contains(open));
        EXPECT_TRUE(frmMain->labUpdateTime->toolTip().isEmpty());
        EXPECT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
      }
    }
  }
  // With no transaction open, quitting asks nothing.
  Connect("Server");
  dialogs.Questions.clear();
  frmMain->btnQuitClick();
  EXPECT_TRUE(dialogs.Questions.isEmpty());
  EXPECT_FALSE(frmMain->isVisible());
}

TEST_F(UserTransactionWindows, ServerWarningsInABoxAndNoticesOnTheVersionLine) {
  Connect("Server");
  const QString about = frmMain->Label1->text();
  RunUpdate("COMMIT");
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Caption, "Warning");
  EXPECT_EQ(dialogs.Boxes[0].Text, "WARNING: there is no transaction in progress");
  EXPECT_EQ(dialogs.Boxes[0].Icon, forms::MsgIcon::Warning);
  EXPECT_EQ(frmMain->Label1->text(), about);

  dialogs.Boxes.clear();
  RunUpdate("DROP TABLE IF EXISTS never_made");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_TRUE(frmMain->Label1->text().startsWith("Version 1.10 - NOTICE: table \"never_made\""))
      << frmMain->Label1->text().toStdString();
  EXPECT_EQ(frmMain->Label1->toolTip(), "NOTICE: table \"never_made\" does not exist, skipping");
  // The next statement without a word of the server brings the about note back.
  RunUpdate("SELECT 1");
  EXPECT_EQ(frmMain->Label1->text(), about);
}

}  // namespace
