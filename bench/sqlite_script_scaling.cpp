// A script of 128,000 statements (some 5 MB) run at once as one update statement, against
// the same statements run as 32 scripts of 4,000: the whole path (parameter check, splitting,
// preparing statement by statement) walks the text once, so the time per statement stays the
// same and does not follow the square of the script's length.
#include "sqlite_support.h"

#include "data/TQuery.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>

namespace {

QString Script(int statements) {
  QString script;
  for (int i = 0; i < statements; ++i)
    script += QString("SELECT 'row %1 café', length('%1');\r\n").arg(i);
  return script;
}

void Run(data::TQuery& query, const QString& script, int times) {
  for (int i = 0; i < times; ++i) {
    query.SQL.Clear();
    query.SQL.Add(script);
    query.ExecSQL();
  }
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  sqlitebench::Database database(1000);
  data::TQuery query;
  query.DatabaseName = "bench";
  constexpr int kPart = 4000;
  constexpr int kParts = 32;
  const QString whole = Script(kPart * kParts);
  const QString part = Script(kPart);
  Run(query, part, 1);
  const double ratio = sqlitebench::MedianRatio(3, [&] { Run(query, whole, 1); },
                                                [&] { Run(query, part, kParts); });
  sqlitebench::PrintRatio("sqlite_script_scaling", ratio, "1.3");
  data::Session::Default().CloseDatabases();
  return 0;
}
