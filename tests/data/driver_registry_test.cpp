// The drivers the test main registered, as ConnectAlias finds them by an alias's Driver entry:
// in any case of letters; a name no driver registered is refused, naming the alias.
#include "SqliteFixture.h"

#include "data/Driver.h"
#include "support/MessageThrown.h"

namespace data {
namespace {

class DriverRegistryTest : public testing::SqliteFixture {};

TEST_F(DriverRegistryTest, ConnectAliasChoosesTheDriverTheAliasNames) {
  const QString file = FilePath("chosen.sqlite");
  ASSERT_TRUE(testsupport::MakeSqliteFile(file, "CREATE TABLE t(a);"));
  // A server that cannot be there: the PostgreSQL driver's own refusal shows it was chosen.
  const QString noServer = FilePath("no-server");
  struct Case {
    const char* driver;
    QString failure;  // empty: the connection opens and lists the file's table
  };
  const Case cases[] = {
      {"SQLITE", {}},
      {"sqlite", {}},
      {"SqLite", {}},
      {"postgresql", noServer},  // libpq names the socket it looked for
      {"MYSQL", "Unknown driver 'MYSQL' for alias 'chosen'"},
      {"", "Unknown driver '' for alias 'chosen'"},
      {"SQLITE3", "Unknown driver 'SQLITE3' for alias 'chosen'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    Alias alias{"chosen", c.driver, file};
    alias.Host = noServer;
    if (c.failure.isEmpty()) {
      EXPECT_EQ(ConnectAlias(alias, nullptr)->TableNames(), QStringList{"t"});
      continue;
    }
    const QString message = testsupport::MessageThrownBy<EDatabaseError>(
        [&] { ConnectAlias(alias, nullptr); });
    if (c.failure == noServer)
      EXPECT_TRUE(message.contains(noServer)) << message.toStdString();
    else
      EXPECT_EQ(message, c.failure);
  }
}

}  // namespace
}  // namespace data
