// Extra resident memory after fetching all 1,000,000 rows, against the bytes of the values
// themselves: the row store's overhead.
#include "sqlite_support.h"

#include "data/TQuery.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  sqlitebench::Database database;
  const long long valueBytes = sqlitebench::ReadRaw(database.Path(), sqlitebench::kSelectAll);
  data::Session::Default().OpenDatabase("bench");  // the connection is not the rows' cost

  std::vector<double> ratios;
  for (int round = 0; round < 3; ++round) {
    // A fresh query each round: its store starts empty, so the growth is the rows' alone.
    data::TQuery query;
    query.DatabaseName = "bench";
    query.SQL.Add(sqlitebench::kSelectAll);
    const long long before = sqlitebench::ResidentBytes();
    query.Open();
    query.Last();
    const long long after = sqlitebench::ResidentBytes();
    if (query.FetchedCount() != 1000000) std::fprintf(stderr, "sqlite_memory: fetched %lld rows\n",
                                                      static_cast<long long>(query.FetchedCount()));
    ratios.push_back(static_cast<double>(after - before) / static_cast<double>(valueBytes));
  }
  std::sort(ratios.begin(), ratios.end());
  sqlitebench::PrintRatio("sqlite_memory", ratios[1], "1.5");
  data::Session::Default().CloseDatabases();
  return 0;
}
