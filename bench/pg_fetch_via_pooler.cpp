// The pg_fetch read (every field of 1,000,000 rows through TQuery) through PgBouncer in
// transaction pooling mode, against the same read straight from the server it pools: what the
// pooler in between costs. For information: the pooler is the deployment's, not ours.
#include "pg_support.h"

#include "query_read.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>

namespace {

constexpr char kSelect[] = "SELECT id, name, amount, created, note FROM big";

// The throwaway cluster (primary, standby, pooler) of scripts/pg-cluster-test-server.
class Cluster : public pgbench::ScriptServer {
 public:
  Cluster() : ScriptServer("pg-cluster-test-server") {}

  // The aliases "direct" (the primary) and "pooled" (the pooler in front of it).
  void UseAliases() {
    QList<data::Alias> aliases;
    for (const auto& [name, port] : {std::pair{"direct", "PGCLUSTER_PRIMARY_PORT"},
                                     std::pair{"pooled", "PGCLUSTER_POOLER_PORT"}}) {
      data::Alias alias;
      alias.Name = name;
      alias.Driver = "POSTGRESQL";
      alias.Host = Value("PGCLUSTER_HOST");
      alias.Port = Value(port).toInt();
      alias.Database = Value("PGCLUSTER_DATABASE");
      alias.User = Value("PGCLUSTER_USER");
      alias.SSLMode = "disable";
      aliases << alias;
    }
    Register(aliases, Value("PGCLUSTER_PASSWORD"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  Cluster cluster;
  cluster.UseAliases();
  data::Session::Default().OpenDatabase("direct").Execute(pgbench::CreateRowsSql("big", 1000000));

  data::TQuery direct, pooled;
  direct.DatabaseName = "direct";
  pooled.DatabaseName = "pooled";
  // Warm the server's cache and both row stores.
  std::int64_t viaPooler = bench::ReadThroughQuery(pooled, kSelect);
  std::int64_t straight = bench::ReadThroughQuery(direct, kSelect);
  bool same = viaPooler == straight && straight > 0;
  const double ratio = pgbench::MedianRatio(
      5,
      [&] {
        viaPooler = bench::ReadThroughQuery(pooled, kSelect);
        same = same && viaPooler == straight;
      },
      [&] { straight = bench::ReadThroughQuery(direct, kSelect); });
  data::Session::Default().CloseDatabases();
  // A faster read of fewer bytes is no result at all.
  if (!same) {
    std::printf("pg_fetch_via_pooler: FAILED: read %lld bytes through the pooler, %lld directly\n",
                static_cast<long long>(viaPooler), static_cast<long long>(straight));
    std::fflush(stdout);
    return 1;
  }
  std::printf("pg_fetch_via_pooler: %.2f (information)\n", ratio);
  std::fflush(stdout);
  return 0;
}
