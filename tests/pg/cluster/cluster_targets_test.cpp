// An alias with several hosts: libpq tries them in turn and keeps the first of the kind the
// alias asks for (target_session_attrs); the connection says which one served. On the
// read-only standby, result sets, table details and index reads work, and a change shows the
// server's refusal.
#include "ClusterTest.h"

#include "data/postgres/PostgresDriver.h"


namespace {

using ::testing::HasSubstr;
using namespace clustertest;

// Helpers that turn the cluster's ports into strings; Served builds the "host:port" form that
// Connection::ServedBy is compared against.
class ClusterTargets : public ClusterTest {
 protected:
  QString Primary() const { return QString::number(Cluster().primaryPort); }
  QString Standby() const { return QString::number(Cluster().standbyPort); }
  QString Served(int port) const { return Cluster().host + ":" + QString::number(port); }
};

TEST_F(ClusterTargets, EachTargetKindConnectsToItsServer) {
  struct Case {
    bool primaryFirst;
    const char* target;
    bool servedByStandby;
  };
  // Each row gives the host order, the target_session_attrs value and which server must serve. An
  // empty target and "any" keep the first host. "read-write" and "primary" skip a standby listed
  // first, and "read-only" and "standby" skip a primary listed first. "prefer-standby" reaches the
  // standby in either order; for example, {true, "prefer-standby", true} lists the primary first
  // and is still served by the standby.
  const Case cases[] = {
      {true, "", false},                 {false, "", true},
      {true, "any", false},              {false, "any", true},
      {false, "read-write", false},      {true, "read-only", true},
      {false, "primary", false},         {true, "standby", true},
      {true, "prefer-standby", true},    {false, "prefer-standby", true},
  };
  // Both entries are the same address, so only the ports list decides which server is tried first;
  // libpq pairs the nth host with the nth port.
  const QString hosts = Cluster().host + "," + Cluster().host;
  for (const Case& c : cases) {
    const QString ports = c.primaryFirst ? Primary() + "," + Standby() : Standby() + "," + Primary();
    data::Alias alias = ClusterAlias(Cluster(), "targets", hosts, ports, QString());
    alias.TargetSessionAttrs = c.target;
    // Labels every failed expectation with the port list and the target, so a failure names its
    // case.
    const std::string what = ports.toStdString() + " " + c.target;
    auto connection = data::ConnectPostgres(alias, PasswordPrompt(Cluster()));
    const int port = c.servedByStandby ? Cluster().standbyPort : Cluster().primaryPort;
    // The server's own port, its recovery state ("t" only on the standby) and the driver's report
    // are checked separately, so a wrong ServedBy cannot hide behind a right server.
    EXPECT_EQ(Scalar(*connection, "SELECT inet_server_port()"), QByteArray::number(port)) << what;
    EXPECT_EQ(Scalar(*connection, "SELECT pg_is_in_recovery()"), c.servedByStandby ? "t" : "f")
        << what;
    EXPECT_EQ(connection->ServedBy(), Served(port)) << what;
  }
}

// A single port is paired with every host. The ".invalid" name cannot resolve, so libpq moves on
// to localhost, which reaches the primary.
TEST_F(ClusterTargets, OnePortAppliesToEveryHostAndNoServerOfTheKindIsRefused) {
  // The same primary under two names: a host that refuses comes first.
  data::Alias alias =
      ClusterAlias(Cluster(), "one-port", "no-such-host.invalid,localhost", Primary(), QString());
  auto connection = data::ConnectPostgres(alias, PasswordPrompt(Cluster()));
  EXPECT_EQ(Scalar(*connection, "SELECT inet_server_port()"), Primary().toUtf8());
  EXPECT_THAT(connection->ServedBy().toStdString(), HasSubstr("localhost:" + Primary().toStdString()));

  // PasswordPrompt counts its calls through this pointer.
  int prompts = 0;
  data::Alias primaryOnly = ClusterAlias(Cluster(), "no-standby", Cluster().host, Primary(), QString());
  primaryOnly.TargetSessionAttrs = "standby";
  // The only server is the primary, so libpq refuses it for the "standby" kind and reports its own
  // message.
  EXPECT_THAT(Failure([&] { data::ConnectPostgres(primaryOnly, PasswordPrompt(Cluster(), &prompts)); }),
              HasSubstr("server is not in hot standby mode"));
  // Refused for its kind once the password was given: asked once, not again.
  EXPECT_EQ(prompts, 1);
}

class StandbyReads : public ClusterTargets {
 protected:
  void SetUp() override {
    ClusterTargets::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    database = FreshDatabase();
    // The table, column and index names hold spaces, doubled quotes and non-ASCII letters to
    // exercise quoting. Each payload is 00 ff 5c followed by the low byte of the id; for id 1 that
    // gives 00 ff 5c 01.
    OnPrimary(Cluster(), R"sql(
      DROP TABLE IF EXISTS "Line Items";
      CREATE TABLE "Line Items" (id integer PRIMARY KEY, "Größe" varchar(70) NOT NULL,
                                 payload bytea, at timestamptz);
      CREATE UNIQUE INDEX "ix ""quoted"" größe" ON "Line Items" ("Größe" DESC)
        WHERE id > 10;
      INSERT INTO "Line Items"
        SELECT g, repeat('ä', 60) || g, decode('00ff5c' || lpad(to_hex(g % 256), 2, '0'), 'hex'),
               timestamptz '2024-01-01 00:00+00' + g * interval '1 minute'
        FROM generate_series(1, 20000) g;
    )sql", database);
    // Without this wait the standby might not yet have replayed the new table, and the reads would
    // fail.
    WaitForStandby(Cluster());
    data::Alias alias = ClusterAlias(Cluster(), "standby-reads", Cluster().host + "," + Cluster().host,
                                     Primary() + "," + Standby(), database);
    alias.TargetSessionAttrs = "standby";
    standby = data::ConnectPostgres(alias, PasswordPrompt(Cluster()));
  }
  QString database;
  std::unique_ptr<data::Connection> standby;
};

TEST_F(StandbyReads, ResultSetsThroughTheCursorPathAndTableDetails) {
  ASSERT_EQ(standby->ServedBy(), Served(Cluster().standbyPort));
  auto cursor = standby->OpenCursor(R"(SELECT id, "Größe", payload FROM "Line Items" ORDER BY id)");
  ASSERT_TRUE(cursor);
  data::RowStore rows(3);
  // Each Fetch appends up to 1000 rows and returns false once the result is used up, so the loop
  // body stays empty.
  while (cursor->Fetch(rows, 1000)) {
  }
  ASSERT_EQ(rows.RowCount(), 20000);
  // Values arrive as bytes: row 19999 is id 20000 because of ORDER BY id.
  EXPECT_EQ(rows.Value(19999, 0).toByteArray(), "20000");
  EXPECT_EQ(QString::fromUtf8(rows.Value(0, 1).toByteArray()), QString(60, QChar(0xe4)) + "1");
  // The explicit length 4 keeps the leading zero byte in the expected value.
  EXPECT_EQ(rows.Value(0, 2).toByteArray(), QByteArray("\x00\xff\x5c\x01", 4));

  // Closing a half-read result on the standby leaves the connection usable.
  cursor = standby->OpenCursor(R"(SELECT * FROM "Line Items")");
  data::RowStore some(4);
  // Only 100 of the 20000 rows are read before Close.
  cursor->Fetch(some, 100);
  cursor->Close();

  const data::TableStructure table = standby->ReadStructure("Line Items");
  ASSERT_EQ(table.Fields.size(), 4);
  EXPECT_EQ(table.Fields[1].Name, QString::fromUtf8("Größe"));
  // The size comes from varchar(70) and Required from NOT NULL.
  EXPECT_EQ(table.Fields[1].Size, 70);
  EXPECT_TRUE(table.Fields[1].Required);
  EXPECT_EQ(table.DefaultIndexKey, QStringList{"id"});
  // These are the primary key's index and the partial unique index. The name is read back with its
  // doubled quotes turned into single ones.
  ASSERT_EQ(table.Indexes.size(), 2);
  EXPECT_EQ(table.Indexes[1].Name, QString::fromUtf8("ix \"quoted\" größe"));
  EXPECT_EQ(standby->TableNames(), QStringList{"Line Items"});
}

TEST_F(StandbyReads, ChangesShowTheServersReadOnlyRefusal) {
  // The check is exact equality, so the driver must pass the server's text on without additions.
  EXPECT_EQ(Failure([&] { standby->Execute(R"(UPDATE "Line Items" SET at = now())"); }),
            "cannot execute UPDATE in a read-only transaction");
  // A DELETE with RETURNING yields a result set, so it goes through OpenCursor and is refused
  // there as well.
  EXPECT_EQ(Failure([&] { standby->OpenCursor(R"(DELETE FROM "Line Items" RETURNING id)"); }),
            "cannot execute DELETE in a read-only transaction");
  // The refusal spoils nothing: the next read runs.
  EXPECT_EQ(Scalar(*standby, R"(SELECT count(*) FROM "Line Items")"), "20000");
}

}  // namespace
