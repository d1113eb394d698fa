// The main window over PostgreSQL aliases whose server wants a password that libpq does not
// have: the "Database Login" dialog answers it once per run, and a refused, cancelled or
// unreachable login leaves the window exactly disconnected and still usable; Cancel against a
// backend that stopped answering abandons the connection.
#include "ShellFixture.h"

#include "PgTestServer.h"

#include "data/LongWork.h"
#include "data/LoginCredentials.h"
#include "forms/WaitBox.h"

#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QTimer>
#include <csignal>
#include <QPlainTextEdit>
#include <optional>

namespace {

using forms::MsgIcon;

// Records, beside the alias, the user name the login dialog was opened with.
class LoginRecorder : public forms::RecordingDialogs {
 public:
  bool Login(const QString& alias, QString& user, QString& password) override {
    OfferedUsers.append(user);
    return RecordingDialogs::Login(alias, user, password);
  }
  QStringList OfferedUsers;
};

class MainWindowPostgres : public ShellFixture {
 protected:
  void SetUp() override {
    if (pgtest::Server().port == 0) {
      if (pgtest::ServerBinariesPresent()) FAIL() << "the PostgreSQL test server did not start";
      GTEST_SKIP() << "no PostgreSQL server binaries on this machine";
    }
    // libpq must have no password of its own, so the server's demand reaches the dialog.
    ASSERT_TRUE(dir.isValid());
    qputenv("PGPASSFILE", dir.filePath("no-such-pgpass").toUtf8());
    qunsetenv("PGPASSWORD");
    ShellFixture::SetUp();
    MakeServerTables();
    // The tables were made with the test role's password: the program has not been told it.
    data::LoginCredentials::ForgetAll();
    login.Boxes.clear();  // the report window's start-up box, if any
  }

  void MakeServerTables() {
    auto connection = pgtest::Connect(pgtest::FreshDatabase());
    connection->Execute(R"sql(
      DROP VIEW IF EXISTS big_orders;
      DROP TABLE IF EXISTS orders, "Customers";
      CREATE TABLE "Customers" (id integer PRIMARY KEY, name text);
      CREATE TABLE orders (id integer PRIMARY KEY, amount numeric(10, 2));
      CREATE VIEW big_orders AS SELECT * FROM orders WHERE amount > 100;
    )sql");
  }

  // A PostgreSQL alias of this test's own, pointing at the test server. Added before
  // StartProgram, which reads the alias list.
  QString AddPostgresAlias(const QString& suffix, int port = 0) {
    data::Alias alias = pgtest::FreshDatabase();
    alias.Name = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + suffix;
    if (port != 0) alias.Port = port;
    data::Session::Default().Aliases().Add(alias);
    return alias.Name;
  }

  forms::RecordingDialogs::LoginAnswer RightAnswer() const {
    return {pgtest::Server().user, pgtest::Server().password};
  }

  void ExpectConnectedTo(const QString& alias) {
    EXPECT_EQ(frmMain->windowTitle(), "Brodex BDE SQL Vintor Thing - " + alias);
    EXPECT_EQ(frmMain->btnConnect->text(), "&Disconnect from database");
    EXPECT_FALSE(frmMain->lstAliases->isEnabled());
    for (QWidget* control : StatementControls()) EXPECT_TRUE(control->isEnabled());
    EXPECT_EQ(frmMain->qryMain->DatabaseName, alias);
    EXPECT_TRUE(frmTables->isVisible());
    EXPECT_EQ(Items(frmTables->lstTables), kServerTables);
    EXPECT_TRUE(frmTables->tblInfo->Active());
    EXPECT_EQ(frmTables->tblInfo->TableName, kServerTables.first());
  }


  void Disconnect() { QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton); }

  const QStringList kServerTables{"big_orders", "Customers", "orders"};
  // Declared after the base's recorder, so it is the one installed.
  LoginRecorder login;
};

TEST_F(MainWindowPostgres, LoginDialogAnswersOnceAndTheServersTablesAreListed) {
  const QString alias = AddPostgresAlias("sales");
  login.LoginAnswers = {RightAnswer()};
  StartProgram();

  ConnectTo(alias);
  ASSERT_TRUE(login.Boxes.isEmpty()) << login.Boxes.value(0).Text.toStdString();
  EXPECT_EQ(login.LoginRequests, QStringList{alias});
  EXPECT_EQ(login.OfferedUsers, QStringList{pgtest::Server().user});
  ExpectConnectedTo(alias);

  Disconnect();
  ExpectDisconnected();
  ConnectTo(alias);
  EXPECT_TRUE(login.Boxes.isEmpty());
  EXPECT_EQ(login.LoginRequests.size(), 1);
  ExpectConnectedTo(alias);
}

TEST_F(MainWindowPostgres, FailedLoginLeavesTheWindowDisconnectedAndUsable) {
  struct Case {
    const char* name;
    int port;  // 0: the test server
    QList<std::optional<forms::RecordingDialogs::LoginAnswer>> answers;
    int loginRequests;
    QString message;  // the whole message, or a part of it when `partOnly`
    bool partOnly;
  };
  const QString user = pgtest::Server().user;
  const Case cases[] = {
      {"wrong-password", 0, {forms::RecordingDialogs::LoginAnswer{user, "not-the-password"}}, 1,
       "password authentication failed for user \"" + user + "\"", false},
      {"cancelled", 0, {std::nullopt}, 1, "Login cancelled", false},
      // Port 1: nothing listens there; no server gets to ask for a password. libpq's message
      // keeps its two lines.
      {"dead-server", 1, {}, 0,
       "Connection refused\nIs the server running on that host and accepting TCP/IP connections?",
       true},
  };
  const QString good = AddPostgresAlias("good");
  QStringList badAliases;
  for (const Case& c : cases) badAliases << AddPostgresAlias(c.name, c.port);
  StartProgram();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const QString& bad = badAliases[static_cast<int>(i)];
    SCOPED_TRACE(c.name);
    frmTables->lstTables->clear();
    frmTables->lstTables->addItem("left over");
    login.Boxes.clear();
    login.LoginRequests.clear();
    login.LoginAnswers = c.answers;
    // The bad aliases point where the good one does: its remembered answer would serve them.
    data::LoginCredentials::ForgetAll();

    ConnectTo(bad);
    ExpectDisconnected();
    EXPECT_EQ(forms::SelectedListItem(frmMain->lstAliases), bad);
    EXPECT_EQ(Items(frmTables->lstTables), QStringList{"left over"});
    EXPECT_EQ(login.LoginRequests.size(), c.loginRequests);
    ASSERT_EQ(login.Boxes.size(), 1);
    EXPECT_EQ(login.Boxes[0].Caption, "Error");
    EXPECT_EQ(login.Boxes[0].Icon, MsgIcon::Error);
    const QString prefix = "Error connecting to database.\rError: ";
    const QString& text = login.Boxes[0].Text;
    if (c.partOnly) {
      EXPECT_TRUE(text.startsWith(prefix) && text.mid(prefix.size()).contains(c.message))
          << text.toStdString();
    } else {
      EXPECT_EQ(text.toStdString(), (prefix + c.message).toStdString());
    }

    login.Boxes.clear();
    login.LoginAnswers = {RightAnswer()};
    ConnectTo(good);
    EXPECT_TRUE(login.Boxes.isEmpty()) << login.Boxes.value(0).Text.toStdString();
    ExpectConnectedTo(good);
    Disconnect();
  }
}

}  // namespace

namespace {

// A statement against a backend that stopped answering, run from the main window: Escape in
// the wait box asks the server to cancel, the box then says that pressing again abandons the
// connection, and a few seconds later it is abandoned by itself. The error box says the user
// abandoned it (not that the server crashed), and the next statement connects again.
TEST_F(MainWindowPostgres, CancelAgainstAStoppedBackendAbandonsTheConnection) {
  const QString alias = AddPostgresAlias("stopped");
  login.LoginAnswers = {RightAnswer()};
  StartProgram();
  ConnectTo(alias);
  ASSERT_TRUE(login.Boxes.isEmpty()) << login.Boxes.value(0).Text.toStdString();
  const auto run = [](const QString& sql) {
    frmMain->memResultSQL->setPlainText(sql);
    QTest::mouseClick(frmMain->btnExecSQLResult, Qt::LeftButton);
  };
  run("SELECT pg_backend_pid()");
  ASSERT_TRUE(frmMain->qryMain->Active());
  const pid_t backend = frmMain->qryMain->Fields(0)->AsString().toInt();
  ASSERT_GT(backend, 0);

  QString button, said;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* box = dynamic_cast<forms::WaitBox*>(window);
      if (!box || !box->isVisible()) continue;
      QTest::keyClick(box, Qt::Key_Escape);
      button = box->btnCancel->text();
      said = box->labCancelling->text();
      poll.stop();
    }
  });
  poll.start(50);
  ASSERT_EQ(::kill(backend, SIGSTOP), 0);
  run("SELECT 1 AS answered");
  ::kill(backend, SIGCONT);
  EXPECT_EQ(button, "&Abandon connection");
  EXPECT_EQ(said,
            "Cancelling... The server has not answered yet. Pressing again abandons the "
            "connection; after 5 s without an answer it is abandoned by itself.");
  ASSERT_EQ(login.Boxes.size(), 1);
  EXPECT_EQ(login.Boxes[0].Text, QStringLiteral("Error executing SQL statement.\rError: ") +
                                     QString::fromUtf8(data::kAbandonedMessage));

  login.Boxes.clear();
  run("SELECT 2 AS again");
  EXPECT_TRUE(login.Boxes.isEmpty()) << login.Boxes.value(0).Text.toStdString();
  ASSERT_TRUE(frmMain->qryMain->Active());
  EXPECT_EQ(frmMain->qryMain->Fields(0)->AsString(), "2");
  EXPECT_EQ(login.LoginRequests.size(), 1);  // connected again without asking
}

}  // namespace
