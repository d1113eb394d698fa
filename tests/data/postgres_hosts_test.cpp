// The hosts of an alias as the engine tries them, one at a time: each with its own port, or
// all with the one port.
#include "data/AliasPorts.h"
#include "data/postgres/PostgresHosts.h"

#include <gtest/gtest.h>

namespace data {
namespace {

TEST(PostgresHosts, EachHostWithItsPort) {
  struct Case {
    const char* hosts;
    const char* ports;
    QList<std::pair<QString, QString>> expected;
  };
  const Case cases[] = {
      {"db.example.org", "5432", {{"db.example.org", "5432"}}},
      {"a,b,c", "6432", {{"a", "6432"}, {"b", "6432"}, {"c", "6432"}}},
      {"a, b", "5432,5433", {{"a", "5432"}, {"b", "5433"}}},
      {"/run/postgresql,10.0.0.2", "5432", {{"/run/postgresql", "5432"}, {"10.0.0.2", "5432"}}},
      // No host: libpq's default, the local socket.
      {"", "5432", {{"", "5432"}}},
  };
  for (const Case& c : cases) {
    Alias alias;
    alias.Host = c.hosts;
    ASSERT_TRUE(SetAliasPorts(alias, c.ports));
    QList<std::pair<QString, QString>> got;
    for (const PostgresHost& host : PostgresHostsOf(alias)) got.append({host.host, host.port});
    EXPECT_EQ(got, c.expected) << c.hosts << " " << c.ports;
  }
}

}  // namespace
}  // namespace data
