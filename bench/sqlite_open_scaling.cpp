// Time to open a 1,000,000-row result against a 1,000-row one: opening reads one small batch,
// so it must not grow with the size of the result.
#include "sqlite_support.h"

#include "data/TQuery.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>

namespace {

void OpenAndClose(data::TQuery& query, const char* sql, int times) {
  for (int i = 0; i < times; ++i) {
    query.SQL.Clear();
    query.SQL.Add(sql);
    query.Open();
    query.Close();
  }
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  sqlitebench::Database database;
  data::TQuery query;
  query.DatabaseName = "bench";
  constexpr int kOpens = 200;  // one open is too short to time alone
  OpenAndClose(query, "SELECT * FROM big", 10);
  const double ratio = sqlitebench::MedianRatio(
      7, [&] { OpenAndClose(query, "SELECT * FROM big", kOpens); },
      [&] { OpenAndClose(query, "SELECT * FROM small", kOpens); });
  sqlitebench::PrintRatio("sqlite_open_scaling", ratio, "2");
  data::Session::Default().CloseDatabases();
  return 0;
}
