// Reading every field of 1,000,000 rows through TQuery, against a raw libpq loop in
// single-row mode over the same rows: what the data layer adds on top of the wire.
#include "pg_support.h"

#include "data/TQuery.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr char kSelect[] = "SELECT id, name, amount, created, note FROM big";

std::int64_t ReadThroughQuery() {
  data::TQuery query;
  query.DatabaseName = "bench";
  query.SQL.Add(kSelect);
  query.Open();
  std::int64_t bytes = 0;
  const int fields = query.FieldCount();
  while (!query.Eof()) {
    for (int i = 0; i < fields; ++i) bytes += query.Fields(i)->AsBytes().size();
    query.Next();
  }
  query.Close();
  return bytes;
}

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
  QCoreApplication app(argc, argv);
  pgbench::Server server;
  server.UseAlias();
  data::Session::Default().OpenDatabase("bench").Execute(pgbench::CreateRowsSql("big", 1000000));
  PGconn* raw = server.Raw();

  std::int64_t ours = 0, anchor = 0;
  const double ratio = pgbench::MedianRatio(
      3, [&] { ours = ReadThroughQuery(); }, [&] { anchor = ReadRaw(raw); });
  PQfinish(raw);
  if (ours != anchor) {
    std::fprintf(stderr, "pg_fetch: read %lld bytes, raw loop %lld\n", static_cast<long long>(ours),
                 static_cast<long long>(anchor));
  }
  pgbench::PrintRatio("pg_fetch", ratio, "1.3");
  data::Session::Default().CloseDatabases();
  return 0;
}
