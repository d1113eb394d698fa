// Closing a query after 1,000 of its 1,000,000 rows, against opening the same query: a
// half-read result is cancelled on the server, not read to its end.
#include "pg_support.h"

#include "data/TQuery.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  pgbench::Server server;
  server.UseAlias();
  data::Session::Default().OpenDatabase("bench").Execute(pgbench::CreateRowsSql("big", 1000000));

  data::TQuery query;
  query.DatabaseName = "bench";
  query.SQL.Add("SELECT id, name, amount, created, note FROM big");
  const double ratio = pgbench::MedianRatio(
      9, [&] { query.Close(); }, [&] { query.Open(); },
      [&] {
        query.Open();
        query.MoveBy(999);  // 1,000 rows read
      },
      [&] { query.Close(); });
  pgbench::PrintRatio("pg_close_half_read", ratio, "2");
  data::Session::Default().CloseDatabases();
  return 0;
}
