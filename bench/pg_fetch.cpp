// Reading every field of 1,000,000 rows through TQuery, against a raw libpq loop in
// single-row mode over the same rows: what the data layer adds on top of the wire.
#include "pg_support.h"

#include "page_faults.h"
#include "query_read.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr char kSelect[] = "SELECT id, name, amount, created, note FROM big";

std::int64_t ReadRaw(PGconn* connection) {
  PQsendQuery(connection, kSelect);
  PQsetSingleRowMode(connection);
  std::int64_t bytes = 0;
  while (PGresult* row = PQgetResult(connection)) {
    if (PQresultStatus(row) == PGRES_SINGLE_TUPLE) {
      for (int i = 0; i < PQnfields(row); ++i) {
        benchmark::DoNotOptimize(PQgetvalue(row, 0, i));
        bytes += PQgetlength(row, 0, i);
      }
    }
    PQclear(row);
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  pgbench::Server server;
  server.UseAlias();
  data::Session::Default().OpenDatabase("bench").Execute(pgbench::CreateRowsSql("big", 1000000));
  PGconn* raw = server.Raw();

  data::TQuery query;
  query.DatabaseName = "bench";
  // Warms the server's cache, and the row store's blocks as a session's earlier results do: a
  // closed result's blocks are kept for the next one, so no round pays first touches of fresh
  // memory (those page faults, more or fewer as huge pages were at hand, made the spread).
  std::int64_t ours = bench::ReadThroughQuery(query, kSelect);
  std::int64_t anchor = ReadRaw(raw);
  bool same = ours == anchor && ours > 0;
  long oursFaults = 0, anchorFaults = 0;
  const std::vector<double> ratios = pgbench::SortedRatios(
      9,
      [&] {
        const long before = bench::PageFaults();
        ours = bench::ReadThroughQuery(query, kSelect);
        oursFaults += bench::PageFaults() - before;
        same = same && ours == anchor;
      },
      [&] {
        const long before = bench::PageFaults();
        anchor = ReadRaw(raw);
        anchorFaults += bench::PageFaults() - before;
      });
  PQfinish(raw);
  data::Session::Default().CloseDatabases();
  // A faster read of fewer bytes is no result at all.
  if (!same) {
    std::printf("pg_fetch: FAILED: read %lld bytes through the query, %lld in the raw loop\n",
                static_cast<long long>(ours), static_cast<long long>(anchor));
    std::fflush(stdout);
    return 1;
  }
  std::fprintf(stderr, "pg_fetch: ratios %.2f to %.2f over %zu rounds\n", ratios.front(),
               ratios.back(), ratios.size());
  if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
    std::fprintf(stderr, "pg_fetch: page faults a round: ours %ld, raw loop %ld\n",
                 oursFaults / static_cast<long>(ratios.size()),
                 anchorFaults / static_cast<long>(ratios.size()));
  pgbench::PrintRatio("pg_fetch", ratios[ratios.size() / 2], "1.1");
  return 0;
}
