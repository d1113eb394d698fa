// Refreshing a table's index definitions right after opening it takes what the open read in
// the same pass over the catalogue; a later refresh reads the engine again. And a table opened
// from a bulk read of every structure reads nothing from the engine at all.
#include "SqliteFixture.h"

#include "data/TTable.h"

namespace data::testing {
namespace {

class TableIndexRefreshTest : public SqliteFixture {
 protected:
  void SetUp() override {
    SqliteFixture::SetUp();
    alias_ = MakeDatabase("refresh", "CREATE TABLE t (a INT PRIMARY KEY, b TEXT);");
    table_.DatabaseName = alias_;
    table_.TableName = "t";
  }
  void TearDown() override {
    table_.Close();
    Session::Default().CloseDatabases();
    SqliteFixture::TearDown();
  }
  // Changes the schema behind the open table's back, through the alias's own connection.
  void AddIndex(const char* name) {
    Session::Default().OpenDatabase(alias_).Execute(QByteArray("CREATE INDEX ") + name + " ON t (b)");
  }
  QStringList IndexNames() const {
    QStringList names;
    for (int i = 0; i < table_.IndexDefs.Count(); ++i) names << table_.IndexDefs.Items(i).Name;
    return names;
  }

  QString alias_;
  TTable table_;
};

TEST_F(TableIndexRefreshTest, FirstRefreshAfterOpenTakesTheOpensReadLaterOnesReadAgain) {
  table_.Open();
  AddIndex("b_one");
  table_.IndexDefs.Update();
  EXPECT_TRUE(table_.IndexDefs.Updated);
  EXPECT_EQ(IndexNames(), QStringList({""}));  // the primary key, as the open read it
  table_.IndexDefs.Update();
  EXPECT_EQ(IndexNames(), QStringList({"", "b_one"}));

  // Opening again reads afresh, and its first refresh again takes that read.
  table_.Close();
  table_.Open();
  AddIndex("b_two");
  table_.IndexDefs.Update();
  EXPECT_EQ(IndexNames(), QStringList({"", "b_one"}));
}

TEST_F(TableIndexRefreshTest, PrefetchedStructuresServeOpenAndRefreshOthersAreRead) {
  auto prefetched = std::make_shared<StructuresInMemory>(
      Session::Default().OpenDatabase(alias_).ReadAllStructures());
  Session::Default().OpenDatabase(alias_).Execute(
      "CREATE INDEX b_later ON t (b); CREATE TABLE u (x INT)");
  table_.Prefetched = prefetched;
  table_.Open();
  table_.IndexDefs.Update();
  table_.IndexDefs.Update();
  EXPECT_EQ(IndexNames(), QStringList({""}));  // the bulk read's, however often refreshed
  EXPECT_EQ(table_.FieldCount(), 2);

  table_.Close();
  table_.TableName = "u";  // not in the bulk read: read from the engine
  table_.Open();
  EXPECT_EQ(table_.FieldCount(), 1);
}

}  // namespace
}  // namespace data::testing
