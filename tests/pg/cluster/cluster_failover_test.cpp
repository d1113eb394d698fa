// Fail-over: the primary of a cluster alias goes away and its standby is promoted. The
// statement that was running fails with the reason; the next table open and statement connect
// again through the alias's host list, to the promoted server, with the password given at the
// start (no second login prompt). A cluster of this test's own, since it ends the primary.
#include "ClusterTest.h"

#include "data/AliasRegistry.h"
#include "data/postgres/PostgresDriver.h"
#include "data/Session.h"
#include "data/TField.h"
#include "data/TQuery.h"
#include "data/TTable.h"

#include <QTemporaryDir>

namespace {

using namespace clustertest;
using ::testing::AnyOf;
using ::testing::HasSubstr;

class Failover : public ClusterTest {
 protected:
  void TearDown() override {
    data::Session::Default().CloseDatabases();
    data::Session::Default().SetRegistryPath(QString());
  }
};

TEST_F(Failover, NextStatementGoesToThePromotedStandbyWithoutAskingAgain) {
  QTemporaryDir dir;
  OwnCluster cluster(dir.filePath("cluster.info"));
  ASSERT_NE(cluster.Info().primaryPort, 0);
  const ClusterInfo& info = cluster.Info();
  const QString primary = info.host + ":" + QString::number(info.primaryPort);
  const QString standby = info.host + ":" + QString::number(info.standbyPort);

  data::Session& session = data::Session::Default();
  session.SetRegistryPath(dir.filePath("aliases.ini"));
  data::Alias alias = ClusterAlias(
      info, "Orders cluster", info.host + "," + info.host,
      QString::number(info.primaryPort) + "," + QString::number(info.standbyPort), QString());
  alias.TargetSessionAttrs = "read-write";
  session.Aliases().Add(alias);
  int prompts = 0;
  session.SetLoginPrompt(PasswordPrompt(info, &prompts));

  QStringList tables;
  session.GetTableNames(alias.Name, "*.*", true, false, tables);
  EXPECT_EQ(session.ServedBy(alias.Name), primary);
  data::TQuery statement;
  statement.DatabaseName = alias.Name;
  statement.SQL.Add("CREATE TABLE orders (id integer PRIMARY KEY, note text)");
  statement.ExecSQL();
  WaitForStandby(info);

  // A connection that sits idle when the primary stops: libpq learns of the loss only when it
  // next reads, and its next statement must still go to the promoted standby.
  int idlePrompts = 0;
  data::Alias idleAlias = alias;
  idleAlias.Name = "Idle cluster";
  auto idle = data::ConnectPostgres(idleAlias, PasswordPrompt(info, &idlePrompts));
  EXPECT_EQ(Scalar(*idle, "SELECT inet_server_port()"), QByteArray::number(info.primaryPort));

  // A result half read when the primary stops.
  data::TQuery running;
  running.DatabaseName = alias.Name;
  running.SQL.Add("SELECT g FROM generate_series(1, 1000000) g");
  running.Open();
  cluster.StopPrimary();
  const std::string failure = Failure([&] { running.Last(); });
  EXPECT_THAT(failure, AnyOf(HasSubstr("terminating connection"),
                                           HasSubstr("server closed the connection")));
  running.Close();
  cluster.PromoteStandby();

  data::TTable table;
  table.DatabaseName = alias.Name;
  table.TableName = "orders";
  table.Open();
  ASSERT_EQ(table.FieldCount(), 2);
  EXPECT_EQ(table.Fields(1)->FieldName(), "note");
  EXPECT_EQ(session.ServedBy(alias.Name), standby);

  statement.SQL.Clear();
  statement.SQL.Add("INSERT INTO orders VALUES (1, 'after fail-over')");
  statement.ExecSQL();
  data::TQuery check;
  check.DatabaseName = alias.Name;
  check.SQL.Add("SELECT note, inet_server_port(), pg_is_in_recovery() FROM orders");
  check.Open();
  EXPECT_EQ(check.Fields(0)->AsString(), "after fail-over");
  EXPECT_EQ(check.Fields(1)->AsString(), QByteArray::number(info.standbyPort));
  EXPECT_EQ(check.Fields(2)->AsString(), "f");
  EXPECT_EQ(session.ServedBy(alias.Name), standby);
  EXPECT_EQ(prompts, 1);

  EXPECT_EQ(Failure([&] { idle->Execute("INSERT INTO orders VALUES (2, 'idle at fail-over')"); }),
            "succeeded");
  EXPECT_EQ(idle->ServedBy(), standby);
  // The same place as the first alias: its answer serves, and nothing asks again.
  EXPECT_EQ(idlePrompts, 0);
}

}  // namespace
