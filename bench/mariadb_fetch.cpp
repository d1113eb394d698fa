// Reading every field of 1,000,000 rows through TQuery, against a raw connector loop
// (mysql_use_result) over the same rows: what the data layer adds on top of the wire.
#include "mariadb_support.h"

#include "query_read.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr char kSelect[] = "SELECT id, name, amount, created, note FROM big";

std::int64_t ReadRaw(MYSQL* connection) {
  mysql_query(connection, kSelect);
  MYSQL_RES* result = mysql_use_result(connection);
  const unsigned fields = mysql_num_fields(result);
  std::int64_t bytes = 0;
  while (MYSQL_ROW row = mysql_fetch_row(result)) {
    const unsigned long* lengths = mysql_fetch_lengths(result);
    for (unsigned i = 0; i < fields; ++i) {
      benchmark::DoNotOptimize(row[i]);
      bytes += static_cast<std::int64_t>(lengths[i]);
    }
  }
  mysql_free_result(result);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  mariadbbench::Server server;
  server.UseAlias();
  data::Session::Default().OpenDatabase("bench").Execute(
      mariadbbench::CreateRowsSql("big", 1000000));
  MYSQL* raw = server.Raw();

  data::TQuery query;
  query.DatabaseName = "bench";
  // Warms the server's cache and the row store's blocks (see pg_fetch).
  std::int64_t ours = bench::ReadThroughQuery(query, kSelect);
  std::int64_t anchor = ReadRaw(raw);
  bool same = ours == anchor && ours > 0;
  const std::vector<double> ratios = pgbench::SortedRatios(
      9,
      [&] {
        ours = bench::ReadThroughQuery(query, kSelect);
        same = same && ours == anchor;
      },
      [&] { anchor = ReadRaw(raw); });
  mysql_close(raw);
  data::Session::Default().CloseDatabases();
  // A faster read of fewer bytes is no result at all.
  if (!same) {
    std::printf("mariadb_fetch: FAILED: read %lld bytes through the query, %lld in the raw loop\n",
                static_cast<long long>(ours), static_cast<long long>(anchor));
    std::fflush(stdout);
    return 1;
  }
  std::fprintf(stderr, "mariadb_fetch: ratios %.2f to %.2f over %zu rounds\n", ratios.front(),
               ratios.back(), ratios.size());
  pgbench::PrintRatio("mariadb_fetch", ratios[ratios.size() / 2], "1.1");
  return 0;
}
