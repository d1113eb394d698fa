// The default session: one kept connection per alias, table name patterns, and a failed
// listing that leaves the caller's list alone.
#include "SqliteFixture.h"

#include "data/Exceptions.h"

namespace data {
namespace {

class SessionTest : public testing::SqliteFixture {};

TEST_F(SessionTest, KeepsOneConnectionPerAliasUntilClosed) {
  MakeDatabase("kept", "CREATE TABLE t(a);");
  Session& session = Session::Default();
  Connection* first = &session.OpenDatabase("kept");
  EXPECT_EQ(&session.OpenDatabase("KEPT"), first);
  QStringList names;
  session.GetTableNames("kept", "*.*", true, false, names);
  EXPECT_EQ(&session.OpenDatabase("kept"), first);
  // A kept connection goes on reading a file removed under it; after closing there is none.
  ASSERT_TRUE(QFile::remove(FilePath("kept.sqlite")));
  session.GetTableNames("kept", "*.*", true, false, names);
  EXPECT_EQ(names, QStringList({"t"}));
  session.CloseDatabases();
  EXPECT_THROW(session.GetTableNames("kept", "*.*", true, false, names), EDBEngineError);
}

TEST_F(SessionTest, TableNamePatterns) {
  MakeDatabase("patterns", "CREATE TABLE Apple(a); CREATE TABLE apricot(a); CREATE TABLE b(a);");
  struct Case {
    const char* pattern;
    QStringList names;
  };
  const Case cases[] = {
      {"*.*", {"Apple", "apricot", "b"}},
      {"*", {"Apple", "apricot", "b"}},
      {"", {"Apple", "apricot", "b"}},
      {"ap*", {"Apple", "apricot"}},
      {"?", {"b"}},
      {"z*", {}},
  };
  for (const Case& c : cases) {
    QStringList names;
    Session::Default().GetTableNames("patterns", c.pattern, true, false, names);
    EXPECT_EQ(names, c.names) << c.pattern;
  }
}

TEST_F(SessionTest, FailedListingLeavesTheListAsItWas) {
  AddAlias("gone", FilePath("gone.sqlite"));
  QStringList names{"kept"};
  EXPECT_THROW(Session::Default().GetTableNames("gone", "*.*", true, false, names),
               EDBEngineError);
  EXPECT_THROW(Session::Default().GetTableNames("unknown", "*.*", true, false, names),
               EDatabaseError);
  EXPECT_EQ(names, QStringList({"kept"}));
}

}  // namespace
}  // namespace data
