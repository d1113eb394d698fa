// A script of 20,000 statements run at once against the same statements run as 20 scripts of
// 1,000: splitting a script walks its text once, so the cost follows the number of statements
// and not the square of the script's length.
#include "sqlite_support.h"

#include "data/TQuery.h"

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
  QCoreApplication app(argc, argv);
  sqlitebench::Database database(1000);
  data::TQuery query;
  query.DatabaseName = "bench";
  const QString whole = Script(20000);
  const QString part = Script(1000);
  Run(query, part, 1);
  const double ratio = sqlitebench::MedianRatio(5, [&] { Run(query, whole, 1); },
                                                [&] { Run(query, part, 20); });
  sqlitebench::PrintRatio("sqlite_script_scaling", ratio, "1.5");
  data::Session::Default().CloseDatabases();
  return 0;
}
