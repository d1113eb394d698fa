// The whole read of 1,000,000 rows × 5 columns through TQuery (every row into the row store,
// numbers kept as the engine holds them), against a raw sqlite3_step loop that reads each
// column in its stored type: what the data layer adds to the engine's least work.
#include "sqlite_support.h"

#include "query_read.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  sqlitebench::Database database;
  data::TQuery query;
  query.DatabaseName = "bench";
  // Warms the page cache, and the row store's blocks as a session's earlier results do.
  std::int64_t rows = bench::FetchAllThroughQuery(query, sqlitebench::kSelectAll);
  const double ratio = sqlitebench::MedianRatio(
      7, [&] { rows = bench::FetchAllThroughQuery(query, sqlitebench::kSelectAll); },
      [&] { sqlitebench::ReadRawTyped(database.Path(), sqlitebench::kSelectAll); });
  if (rows != 1000000) {
    std::printf("sqlite_fetch_typed: FAILED: read %lld rows\n", static_cast<long long>(rows));
    return 1;
  }
  sqlitebench::PrintRatio("sqlite_fetch_typed", ratio, "1.1");
  data::Session::Default().CloseDatabases();
  return 0;
}
