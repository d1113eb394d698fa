// Opening one table's structure (fields, then its index definitions, as the table details
// window and the report do) in a database of 1,500 tables against the same table in a
// database of 15: information_schema filtered by schema and table reads that table's
// definition alone, so the large database must cost about the same.
#include "mariadb_support.h"

#include "data/TTable.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>

namespace {

constexpr int kLargeTables = 1500;
constexpr int kSmallTables = 15;
constexpr int kOpens = 200;
constexpr char kProbeTable[] = "probe_orders";

// Tables of 10 columns and 2 indexes, and the probe: 40 columns, a primary key and 7 indexes.
QByteArray SchemaSql(int tables) {
  QByteArray sql;
  for (int t = 0; t < tables; ++t) {
    sql += "CREATE TABLE filler_" + QByteArray::number(t) + " (id INT PRIMARY KEY";
    for (int c = 0; c < 9; ++c) sql += ", c" + QByteArray::number(c) + " VARCHAR(20)";
    sql += ", KEY k_c0 (c0));";
  }
  sql += "CREATE TABLE " + QByteArray(kProbeTable) + " (id INT PRIMARY KEY";
  for (int c = 0; c < 39; ++c) sql += ", c" + QByteArray::number(c) + " VARCHAR(20)";
  sql += ");";
  for (int i = 0; i < 7; ++i) {
    sql += "CREATE INDEX ix_" + QByteArray::number(i) + " ON " + kProbeTable + " (c" +
           QByteArray::number(i) + ", c" + QByteArray::number(i + 10) + " DESC);";
  }
  return sql;
}

class TwoDatabases : public mariadbbench::Server {
 public:
  void Prepare() {
    data::Alias large = BenchAlias("large", "schema_large");
    data::Alias small = BenchAlias("small", "schema_small");
    Register({BenchAlias("maintenance", Value("MARIADBTEST_DATABASE")), large, small},
             Value("MARIADBTEST_PASSWORD"));
    data::Session::Default().OpenDatabase("maintenance").Execute(
        "CREATE DATABASE schema_large; CREATE DATABASE schema_small");
    data::Session::Default().OpenDatabase("large").Execute(SchemaSql(kLargeTables));
    data::Session::Default().OpenDatabase("small").Execute(SchemaSql(kSmallTables));
  }

  data::Alias BenchAlias(const QString& name, const QString& database) const {
    data::Alias alias;
    alias.Name = name;
    alias.Driver = "MARIADB";
    alias.Host = Value("MARIADBTEST_HOST");
    alias.Port = Value("MARIADBTEST_PORT").toInt();
    alias.Database = database;
    alias.User = Value("MARIADBTEST_USER");
    alias.SSLMode = "disabled";
    return alias;
  }
};

void OpenProbe(const char* alias) {
  data::TTable table;
  table.DatabaseName = alias;
  table.TableName = kProbeTable;
  for (int i = 0; i < kOpens; ++i) {
    table.Close();
    table.Open();
    table.IndexDefs.Update();
    if (table.FieldCount() != 40 || table.IndexDefs.Count() != 8) {
      std::fprintf(stderr, "mariadb_table_structure_schema_scaling: unexpected structure\n");
      std::exit(1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  TwoDatabases server;
  server.Prepare();
  OpenProbe("large");  // connect both and warm the server's table cache
  OpenProbe("small");
  const std::vector<double> ratios =
      pgbench::SortedRatios(7, [] { OpenProbe("large"); }, [] { OpenProbe("small"); });
  std::fprintf(stderr,
               "mariadb_table_structure_schema_scaling: ratios %.2f to %.2f over %zu rounds\n",
               ratios.front(), ratios.back(), ratios.size());
  pgbench::PrintRatio("mariadb_table_structure_schema_scaling", ratios[ratios.size() / 2], "1.3");
  data::Session::Default().CloseDatabases();
  return 0;
}
