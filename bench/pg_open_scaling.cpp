// Opening a query on 1,000,000 rows against opening it on 1,000: streaming makes the first
// row, not the whole result, the cost of Open.
#include "pg_support.h"

#include "data/TQuery.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>

namespace {

void SelectFrom(data::TQuery& query, const char* table) {
  query.DatabaseName = "bench";
  query.SQL.Add(QString("SELECT id, name, amount, created, note FROM %1").arg(table));
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  pgbench::Server server;
  server.UseAlias();
  data::Connection& connection = data::Session::Default().OpenDatabase("bench");
  connection.Execute(pgbench::CreateRowsSql("big", 1000000));
  connection.Execute(pgbench::CreateRowsSql("small", 1000));

  data::TQuery big, small;
  SelectFrom(big, "big");
  SelectFrom(small, "small");
  const double ratio = pgbench::MedianRatio(
      9, [&] { big.Open(); }, [&] { small.Open(); }, [&] { big.Close(); }, [&] { small.Close(); });
  big.Close();
  small.Close();
  pgbench::PrintRatio("pg_open_scaling", ratio, "2");
  data::Session::Default().CloseDatabases();
  return 0;
}
