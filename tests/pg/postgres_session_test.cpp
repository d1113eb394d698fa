// The PostgreSQL driver under the driver-neutral layer, as the windows use it: TQuery and
// TTable on one alias of the registry, with the login answered once.
#include "EngineFixture.h"
#include "PgTestServer.h"

#include "data/AliasRegistry.h"
#include "data/LoginCredentials.h"
#include "data/Session.h"
#include "data/TQuery.h"
#include "data/TTable.h"

#include <QFile>

using namespace data;

namespace {

class PostgresSessionTest : public pgtest::PostgresTest {
 protected:
  void SetUp() override {
    pgtest::PostgresTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    LoginCredentials::ForgetAll();  // the fixture's own login is not the session's
    Alias alias = pgtest::FreshDatabase();
    alias.Name = "Warehouse";
    const QString registry = dir_.filePath("aliases.ini");
    QFile file(registry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AliasRegistry::Format({alias}));
    file.close();
    Session::Default().SetRegistryPath(registry);
    Session::Default().SetLoginPrompt(pgtest::PasswordPrompt(pgtest::Server(), &prompts_));
  }
  void TearDown() override {
    Session::Default().SetLoginPrompt(nullptr);
    Session::Default().SetRegistryPath(QString());
  }

  QTemporaryDir dir_;
  int prompts_ = 0;
};

TEST_F(PostgresSessionTest, TableStructureReadsWhileAQueryIsHalfReadOnTheSameAlias) {
  connection_->Execute(
      "CREATE TABLE big AS SELECT g AS id, 'row ' || g AS label FROM generate_series(1, 1000000) g;"
      "CREATE TABLE \"odd; DROP TABLE big; --.name\" (key varchar(12) PRIMARY KEY, n int)");

  TQuery query;
  query.DatabaseName = "Warehouse";
  query.SQL.Add("SELECT id, label FROM big ORDER BY id");
  query.Open();
  query.MoveBy(999);
  EXPECT_EQ(query.Fields(1)->AsString(), "row 1000");

  TTable table;
  table.DatabaseName = "Warehouse";
  table.TableName = "odd; DROP TABLE big; --.name";
  table.Open();
  ASSERT_EQ(table.FieldCount(), 2);
  EXPECT_EQ(table.Fields(0)->DataType(), ftString);
  EXPECT_EQ(table.Fields(0)->Size(), 12);
  EXPECT_TRUE(table.Fields(0)->IsIndexField());
  EXPECT_FALSE(table.Fields(1)->IsIndexField());
  table.IndexDefs.Update();
  EXPECT_EQ(table.IndexDefs.Count(), 1);

  // The query goes on where it was, and the table it reads is still there.
  query.Next();
  EXPECT_EQ(query.Fields(0)->AsString(), "1001");
  query.Close();
  QStringList tables;
  Session::Default().GetTableNames("Warehouse", "*.*", true, false, tables);
  EXPECT_TRUE(tables.contains("big"));
  EXPECT_EQ(prompts_, 1);  // one login for the query, the table, and the second link
}

}  // namespace
