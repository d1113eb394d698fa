// Reading every field of 1,000,000 rows through TQuery, against a raw sqlite3_step loop that
// reads the same columns as text: what the data layer adds on top of the engine.
#include "sqlite_support.h"

#include "query_read.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  sqlitebench::Database database;
  long long ours = 0, anchor = 0;
  data::TQuery query;
  query.DatabaseName = "bench";
  // Warms the page cache, and the row store's blocks, which the next results fill in place.
  bench::ReadThroughQuery(query, sqlitebench::kSelectAll);
  const double ratio = sqlitebench::MedianRatio(
      5, [&] { ours = bench::ReadThroughQuery(query, sqlitebench::kSelectAll); },
      [&] { anchor = sqlitebench::ReadRaw(database.Path(), sqlitebench::kSelectAll); });
  if (ours != anchor)
    std::fprintf(stderr, "sqlite_fetch: read %lld bytes, raw %lld\n", ours, anchor);
  sqlitebench::PrintRatio("sqlite_fetch", ratio, "1.1");
  data::Session::Default().CloseDatabases();
  return 0;
}
