// Reading every field of 1,000,000 rows through TQuery, against a raw sqlite3_step loop that
// reads the same columns as text: what the data layer adds on top of the engine.
#include "sqlite_support.h"

#include "data/TQuery.h"

#include <QCoreApplication>

namespace {

// One query for every round, as the program runs every statement through its one qryMain:
// the row store's blocks are reused from one result to the next.
long long ReadThroughQuery(data::TQuery& query) {
  query.SQL.Clear();
  query.SQL.Add(sqlitebench::kSelectAll);
  query.Open();
  long long bytes = 0;
  const int fields = query.FieldCount();
  while (!query.Eof()) {
    for (int i = 0; i < fields; ++i) bytes += query.Fields(i)->AsBytes().size();
    query.Next();
  }
  query.Close();
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  sqlitebench::Database database;
  long long ours = 0, anchor = 0;
  data::TQuery query;
  query.DatabaseName = "bench";
  ReadThroughQuery(query);  // warm the page cache and the row store's blocks alike
  const double ratio = sqlitebench::MedianRatio(
      5, [&] { ours = ReadThroughQuery(query); },
      [&] { anchor = sqlitebench::ReadRaw(database.Path(), sqlitebench::kSelectAll); });
  if (ours != anchor)
    std::fprintf(stderr, "sqlite_fetch: read %lld bytes, raw %lld\n", ours, anchor);
  sqlitebench::PrintRatio("sqlite_fetch", ratio, "1.25");
  data::Session::Default().CloseDatabases();
  return 0;
}
