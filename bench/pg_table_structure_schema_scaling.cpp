// Opening one table's structure (fields, then its index definitions, as the table details
// window and the report do) in a generated schema of 1,500 tables against the same table in
// a schema of 15: the catalogue reads go through the catalogue's indexes, so the large schema
// must cost about the same.
#include "pg_schema_generator.h"
#include "pg_support.h"

#include "data/TTable.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>

namespace {

constexpr int kLargeTables = 1500;
constexpr int kSmallTables = 15;
constexpr int kOpens = 300;

class TwoDatabases : public pgbench::Server {
 public:
  // "large" is the server's database, "small" one made beside it.
  bool Prepare() {
    PGconn* raw = Raw();
    PGresult* made = PQexec(raw, "CREATE DATABASE small_schema");
    PQclear(made);
    const bool large = pgbench::GenerateSchema(raw, kLargeTables);
    std::fprintf(stderr, "pg_table_structure_schema_scaling: %ld pg_depend rows in the large schema\n",
                 pgbench::DependRows(raw));
    PQfinish(raw);
    data::Alias big = BenchAlias("large", Value("PGTEST_DATABASE"));
    data::Alias little = BenchAlias("small", "small_schema");
    Register({big, little}, Value("PGTEST_PASSWORD"));
    return large;
  }

  data::Alias BenchAlias(const QString& name, const QString& database) const {
    data::Alias alias;
    alias.Name = name;
    alias.Driver = "POSTGRESQL";
    alias.Host = Value("PGTEST_HOST");
    alias.Port = Value("PGTEST_PORT").toInt();
    alias.Database = database;
    alias.User = Value("PGTEST_USER");
    alias.SSLMode = "disable";
    return alias;
  }
};

bool GenerateSmall(const TwoDatabases& server) {
  const QByteArray info = "host=" + server.Value("PGTEST_HOST") + " port=" +
                          server.Value("PGTEST_PORT") + " dbname=small_schema user=" +
                          server.Value("PGTEST_USER") + " password=" +
                          server.Value("PGTEST_PASSWORD") + " sslmode=disable";
  PGconn* raw = PQconnectdb(info.constData());
  const bool ok = pgbench::GenerateSchema(raw, kSmallTables);
  PQfinish(raw);
  return ok;
}

void OpenProbe(const char* alias) {
  data::TTable table;
  table.DatabaseName = alias;
  table.TableName = pgbench::kProbeTable;
  for (int i = 0; i < kOpens; ++i) {
    table.Close();
    table.Open();
    table.IndexDefs.Update();
    if (table.FieldCount() != 40 || table.IndexDefs.Count() != 8) {
      std::fprintf(stderr, "pg_table_structure_schema_scaling: unexpected structure\n");
      std::exit(1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  TwoDatabases server;
  if (!server.Prepare() || !GenerateSmall(server)) return 1;
  OpenProbe("large");  // connect both and warm the server's catalogue caches
  OpenProbe("small");
  const double ratio = pgbench::MedianRatio(7, [] { OpenProbe("large"); }, [] { OpenProbe("small"); });
  pgbench::PrintRatio("pg_table_structure_schema_scaling", ratio, "1.3");
  data::Session::Default().CloseDatabases();
  return 0;
}
