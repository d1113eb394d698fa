// A host of a cluster alias that accepts connections and never answers (a server frozen, an
// address taken over by something that does not speak): each host has a connect deadline of
// its own, so the next host of the list serves, on connecting and on connecting again after
// the serving link was lost; Cancel still abandons the silent host at once.
#include "ClusterTest.h"

#include "data/LongWork.h"
#include "data/postgres/PostgresDriver.h"
#include "support/ScriptedWait.h"
#include "support/SilentServer.h"

namespace {

using namespace clustertest;
using ::testing::HasSubstr;

class SilentFirstHost : public ClusterTest {
 protected:
  void SetUp() override {
    ClusterTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(silent.Listening());
    database = FreshDatabase();
    alias = ClusterAlias(Cluster(), "silent first", Cluster().host + "," + Cluster().host,
                         QString::number(silent.Port()) + "," +
                             QString::number(Cluster().primaryPort),
                         database);
    alias.ConnectTimeout = 2;
  }

  QString Primary() const { return Cluster().host + ":" + QString::number(Cluster().primaryPort); }

  testsupport::SilentServer silent;
  QString database;
  data::Alias alias;
};

TEST_F(SilentFirstHost, TheNextHostServesOnConnectingAndOnConnectingAgain) {
  int prompts = 0;
  auto connection = data::ConnectPostgres(alias, PasswordPrompt(Cluster(), &prompts));
  EXPECT_EQ(Scalar(*connection, "SELECT inet_server_port()"),
            QByteArray::number(Cluster().primaryPort));
  EXPECT_EQ(connection->ServedBy(), Primary());
  // Asked for the password by the second host, the retry does not wait for the first again.
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(silent.Accepted(), 1);

  // The serving backend goes away while the link sits idle (as at a fail-over): the next
  // statement connects through the list again, past the silent host.
  const auto terminate = [this] {
    OnPrimary(Cluster(),
              QString("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity"
                      " WHERE datname = '%1' AND application_name = 'Brodex SQL query tool'")
                  .arg(database)
                  .toUtf8());
  };
  terminate();
  EXPECT_EQ(Scalar(*connection, "SELECT inet_server_port()"),
            QByteArray::number(Cluster().primaryPort));
  EXPECT_EQ(silent.Accepted(), 1);

  // Lost in the middle of the user's transaction: that statement fails, and the next one
  // connects again the same way.
  connection->Execute("BEGIN");
  terminate();
  EXPECT_THAT(Failure([&] { connection->Execute("SELECT 1"); }),
              ::testing::AnyOf(HasSubstr("terminating connection"),
                               HasSubstr("server closed the connection")));
  EXPECT_EQ(Failure([&] { connection->Execute("SELECT 1"); }), "succeeded");
  EXPECT_EQ(connection->ServedBy(), Primary());
  EXPECT_EQ(silent.Accepted(), 1);
  EXPECT_EQ(prompts, 1);
}

TEST_F(SilentFirstHost, EveryHostSilentNamesEachAndCancelAbandonsAtOnce) {
  testsupport::SilentServer second;
  data::Alias quiet = alias;
  quiet.Ports = QString::number(silent.Port()) + "," + QString::number(second.Port());
  const std::string failure =
      Failure([&] { data::ConnectPostgres(quiet, PasswordPrompt(Cluster())); });
  EXPECT_THAT(failure, HasSubstr("port " + std::to_string(silent.Port()) +
                                 " failed: timeout expired: the server did not answer within 2"
                                 " seconds"));
  EXPECT_THAT(failure, HasSubstr("port " + std::to_string(second.Port()) + " failed"));

  // Cancel pressed while the first host keeps quiet: the attempt ends there, and the good
  // host behind it is not tried.
  testsupport::ScriptedWaitBox box(0);
  testsupport::ThreadedRunnerScope runner(box);
  alias.ConnectTimeout = 30;
  std::string cancelled;
  data::RunLongWork("Connecting to silent first", [&] {
    cancelled = Failure([&] { data::ConnectPostgres(alias, PasswordPrompt(Cluster())); });
  });
  EXPECT_EQ(cancelled, "Connecting cancelled");
  EXPECT_EQ(box.shows, 1);
}

}  // namespace
