// Reading every field of 1,000,000 rows through TQuery, against Qt's own SQLite driver
// (QSqlQuery, forward only, value(i).toString()), the usual way a Qt program reads a result.
#include "sqlite_support.h"

#include "query_read.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

long long ReadThroughQt(QSqlDatabase& db) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  query.exec(sqlitebench::kSelectAll);
  long long chars = 0;
  while (query.next())
    for (int i = 0; i < 5; ++i) chars += query.value(i).toString().size();
  return chars;
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  sqlitebench::Database database;
  QSqlDatabase qt = QSqlDatabase::addDatabase("QSQLITE", "anchor");
  qt.setDatabaseName(database.Path());
  if (!qt.open()) {
    std::fprintf(stderr, "sqlite_fetch_vs_qt: Qt's SQLite driver is missing (libqt6sql6-sqlite)\n");
    return 1;
  }
  data::TQuery query;
  query.DatabaseName = "bench";
  // Warms the page cache and the row store's blocks, which the next results fill in place.
  bench::ReadThroughQuery(query, sqlitebench::kSelectAll);
  const double ratio = sqlitebench::MedianRatio(
      5, [&] { bench::ReadThroughQuery(query, sqlitebench::kSelectAll); },
      [&] { ReadThroughQt(qt); });
  sqlitebench::PrintRatio("sqlite_fetch_vs_qt", ratio, "0.45");
  qt.close();
  data::Session::Default().CloseDatabases();
  return 0;
}
