// Opening a query on 1,000,000 rows against opening it on 1,000: streaming makes the first
// row, not the whole result, the cost of Open.
#include "pg_support.h"

#include "data/TQuery.h"

#include <QCoreApplication>

namespace {

double OpenSeconds(const char* table) {
  data::TQuery query;
  query.DatabaseName = "bench";
  query.SQL.Add(QString("SELECT id, name, amount, created, note FROM %1").arg(table));
  return pgbench::MedianSeconds(9, [&] { query.Open(); }, [&] { query.Close(); });
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  pgbench::Server server;
  server.UseAlias();
  data::Connection& connection = data::Session::Default().OpenDatabase("bench");
  connection.Execute(pgbench::CreateRowsSql("big", 1000000));
  connection.Execute(pgbench::CreateRowsSql("small", 1000));

  const double small = OpenSeconds("small");
  const double big = OpenSeconds("big");
  pgbench::PrintRatio("pg_open_scaling", big, small, "2");
  data::Session::Default().CloseDatabases();
  return 0;
}
