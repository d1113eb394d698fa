// The pg_fetch read (every field of 1,000,000 rows through TQuery) through PgBouncer in
// transaction pooling mode, against the same read straight from the server it pools: what the
// pooler in between costs. For information: the pooler is the deployment's, not ours.
#include "pg_support.h"

#include "query_read.h"

#include <QCoreApplication>

namespace {

constexpr char kSelect[] = "SELECT id, name, amount, created, note FROM big";

// The throwaway cluster (primary, standby, pooler) of scripts/pg-cluster-test-server.
class Cluster {
 public:
  Cluster() {
    info_ = dir_.filePath("cluster.info");
    if (Script("start") != 0) {
      std::fprintf(stderr, "pg_fetch_via_pooler: the throwaway cluster did not start\n");
      std::exit(1);
    }
    QFile file(info_);
    file.open(QIODevice::ReadOnly);
    for (const QByteArray& line : file.readAll().split('\n')) {
      const int eq = line.indexOf('=');
      values_.push_back({line.left(eq), line.mid(eq + 1)});
    }
  }
  ~Cluster() { Script("stop"); }

  QByteArray Value(const char* key) const {
    for (const auto& [name, value] : values_)
      if (name == key) return value;
    return {};
  }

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
    const QString registry = dir_.filePath("aliases.ini");
    QFile file(registry);
    file.open(QIODevice::WriteOnly);
    file.write(data::AliasRegistry::Format(aliases));
    file.close();
    data::Session::Default().SetRegistryPath(registry);
    const QString password = Value("PGCLUSTER_PASSWORD");
    data::Session::Default().SetLoginPrompt(
        [password](const QString&, QString&, QString& answer) {
          answer = password;
          return true;
        });
  }

 private:
  int Script(const char* action) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(BRODEX_SOURCE_DIR "/scripts/pg-cluster-test-server", {action, info_});
    process.waitForFinished(180000);
    return process.exitCode();
  }

  QTemporaryDir dir_;
  QString info_;
  std::vector<std::pair<QByteArray, QByteArray>> values_;
};

}  // namespace

int main(int argc, char** argv) {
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
