// Opening a query on 1,000,000 rows against opening it on 1,000: the result streams from the
// server, so the first rows, not the whole result, are the cost of Open.
#include "mariadb_support.h"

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
  mariadbbench::Server server;
  server.UseAlias();
  data::Connection& connection = data::Session::Default().OpenDatabase("bench");
  connection.Execute(mariadbbench::CreateRowsSql("big", 1000000));
  connection.Execute(mariadbbench::CreateRowsSql("small", 1000));

  data::TQuery big, small;
  SelectFrom(big, "big");
  SelectFrom(small, "small");
  // Closing the big one half read is timed apart from its Open (prepare, untimed).
  const std::vector<double> ratios = pgbench::SortedRatios(
      9, [&] { big.Open(); }, [&] { small.Open(); }, [&] { big.Close(); }, [&] { small.Close(); });
  big.Close();
  small.Close();
  std::fprintf(stderr, "mariadb_open_scaling: ratios %.2f to %.2f over %zu rounds\n",
               ratios.front(), ratios.back(), ratios.size());
  pgbench::PrintRatio("mariadb_open_scaling", ratios[ratios.size() / 2], "1.2");
  data::Session::Default().CloseDatabases();
  return 0;
}
