// The all-tables report on PostgreSQL when a table's read is cancelled from the wait box or
// its server connection is killed: the report stops there, once, with the reason in one box,
// instead of marking that table's page and going on (reading, or connecting again, for each
// of the tables after it). A second session holds the catalogue of columns locked, so the
// first table's read is still on the server when the wait box shows.
#include "report_fixture.h"

#include "PgTestServer.h"
#include "support/ScriptedWait.h"

#include <QThread>
#include <libpq-fe.h>

namespace {

// Another client of the server, as a second program would be: a libpq session of its own,
// outside the program's data layer, so what it does while the program's wait box shows is not
// the program using an engine connection on the window thread.
class OtherClient {
 public:
  explicit OtherClient(const data::Alias& alias) {
    const QByteArray host = alias.Host.toUtf8(), port = QByteArray::number(alias.Port),
                     user = pgtest::Server().user.toUtf8(),
                     password = pgtest::Server().password.toUtf8(),
                     dbname = alias.Database.toUtf8();
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char* values[] = {host.constData(), port.constData(), user.constData(),
                            password.constData(), dbname.constData(), nullptr};
    connection_ = PQconnectdbParams(keys, values, 0);
  }
  ~OtherClient() { PQfinish(connection_); }
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;

  bool Connected() const { return PQstatus(connection_) == CONNECTION_OK; }
  void Execute(const char* sql) {
    PGresult* result = PQexec(connection_, sql);
    const ExecStatusType status = PQresultStatus(result);
    EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        << sql << ": " << PQerrorMessage(connection_);
    PQclear(result);
  }

 private:
  PGconn* connection_ = nullptr;
};

// Stands in for the user at the wait box of the table read that the lock holds up: `atShow`
// runs when it shows (presses Cancel, or has the backend killed); the lock is let go once the
// work has ended, so the tables window can read the table it shows again afterwards.
class LockedReadBox : public data::WaitPresenter {
 public:
  LockedReadBox(OtherClient& blocker, std::function<void(data::LongWork&)> atShow)
      : blocker_(blocker), atShow_(std::move(atShow)) {}

  void Show(data::LongWork& work) override {
    shown << work.What();
    if (shown.size() == 1) atShow_(work);
  }
  void Refresh(data::LongWork&) override {}
  void Hide() override {
    if (locked_) blocker_.Execute("ROLLBACK");
    locked_ = false;
  }

  QStringList shown;

 private:
  OtherClient& blocker_;
  std::function<void(data::LongWork&)> atShow_;
  bool locked_ = true;
};

class ReportStopsPostgres : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    if (!pgtest::ServerBinariesPresent()) GTEST_SKIP() << "no PostgreSQL server binaries";
    data::Alias alias = pgtest::FreshDatabase();
    blocker = std::make_unique<OtherClient>(alias);
    ASSERT_TRUE(blocker->Connected());
    database = alias.Database;
    blockerOnly = pgtest::ClientBackendsOn(database);
    blocker->Execute(
        "DO $$ BEGIN FOR i IN 1..6 LOOP EXECUTE format("
        "'CREATE TABLE IF NOT EXISTS %I (id int PRIMARY KEY, v varchar(9))', 'stop_' || i);"
        " END LOOP; END $$");
    alias.Name = "pgstops";
    data::Session::Default().Aliases().Add(alias);
    data::Session::Default().SetLoginPrompt(pgtest::PasswordPrompt(pgtest::Server()));
    data::Session::Default().GetTableNames(alias.Name, "*.*", true, false, tables);
    ShowTables("pgstops", tables, 0);
  }

  // Presses "Print All Structures" with the column catalogue locked and `box` at the wait box.
  // Returns whether a preview opened.
  bool PrintAllLocked(LockedReadBox& box) {
    blocker->Execute("BEGIN; LOCK TABLE pg_catalog.pg_attribute IN ACCESS EXCLUSIVE MODE");
    bool previewShown = false;
    {
      testsupport::ThreadedRunnerScope runner(box);
      PressPrint(frmTables->btnPrintAllStruct, [&](reporting::Preview&) { previewShown = true; });
    }
    return previewShown;
  }

  // Client backends on the database once those that are ending have gone.
  int SettledClientBackends() const {
    int count = pgtest::ClientBackendsOn(database);
    for (int i = 0; i < 50 && count != blockerOnly; ++i) {
      QThread::msleep(100);
      count = pgtest::ClientBackendsOn(database);
    }
    return count;
  }

  std::unique_ptr<OtherClient> blocker;
  QString database;
  int blockerOnly = -1;  // client backends with the blocker connected and nothing else
  QStringList tables;
};

TEST_F(ReportStopsPostgres, CancelInATablesWaitBoxStopsTheReport) {
  LockedReadBox box(*blocker, [](data::LongWork& work) { work.Cancel(); });
  EXPECT_FALSE(PrintAllLocked(box));
  ASSERT_FALSE(box.shown.isEmpty());
  EXPECT_EQ(box.shown.first(), "Reading the structure of " + tables.first());
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_TRUE(dialogs.Boxes[0].Text.contains("canceling statement due to user request"))
      << dialogs.Boxes[0].Text.toStdString();
  EXPECT_EQ(box.shown.size(), 1) << "no table after the cancelled one was read";
}

TEST_F(ReportStopsPostgres, AKilledBackendStopsTheReportOnceWithTheServersReason) {
  LockedReadBox box(*blocker, [this](data::LongWork&) {
    // The blocker holds the lock itself, so it can still plan this.
    blocker->Execute(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
        " WHERE datname = current_database() AND pid <> pg_backend_pid()"
        " AND backend_type = 'client backend'");
  });
  EXPECT_FALSE(PrintAllLocked(box));
  ASSERT_FALSE(box.shown.isEmpty());
  EXPECT_EQ(box.shown.first(), "Reading the structure of " + tables.first());
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_TRUE(
      dialogs.Boxes[0].Text.contains("terminating connection due to administrator command"))
      << dialogs.Boxes[0].Text.toStdString();
  // Nothing connected again for the tables after it: the blocker is all the server has.
  EXPECT_EQ(SettledClientBackends(), blockerOnly);
}

}  // namespace
