// The all-tables structure report of a generated 1,500-table PostgreSQL schema, generated to a
// page model (no PDF), against a bulk read of the same catalogue facts (columns, keys, indexes
// with their conditions) in a few plain queries over raw libpq: the report reads the catalogue
// in slices of tables, each read by the server while the tables before it are laid out, so
// laying out some 2,900 pages is most of what it adds. Prints the ratio line
// pg_report_all_tables and, for information, the whole-database read alone and the report's
// absolute seconds.
#include "pg_schema_generator.h"
#include "pg_support.h"

#include "app/Startup.h"
#include "report_window.h"
#include "app/frmMain.h"
#include "structure/frmReport.h"
#include "structure/frmTables.h"
#include "data/drivers/RegisterDrivers.h"

#include <QApplication>
#include <QListWidget>

namespace {

constexpr int kTables = 1500;

// The facts the report prints, for every user table, as a hand-written bulk read would get them.
constexpr const char* kAnchorQueries[] = {
    "SELECT c.oid, c.relname, n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
    " WHERE c.relkind IN ('r','p','v','m','f') AND n.nspname !~ '^pg_'"
    " AND n.nspname <> 'information_schema'",
    "SELECT a.attrelid, a.attname, t.typname, a.atttypmod, a.attnotnull FROM pg_attribute a"
    " JOIN pg_type t ON t.oid = a.atttypid JOIN pg_class c ON c.oid = a.attrelid"
    " JOIN pg_namespace n ON n.oid = c.relnamespace WHERE a.attnum > 0 AND NOT a.attisdropped"
    " AND c.relkind IN ('r','p','v','m','f') AND n.nspname !~ '^pg_'"
    " AND n.nspname <> 'information_schema' ORDER BY a.attrelid, a.attnum",
    "SELECT i.indrelid, ic.relname, i.indisprimary, i.indisunique, i.indoption::text,"
    " pg_get_expr(i.indpred, i.indrelid, true), pg_get_indexdef(i.indexrelid, k.n, true)"
    " FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid"
    " JOIN pg_class c ON c.oid = i.indrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
    " CROSS JOIN LATERAL generate_series(1, i.indnkeyatts::int) k(n)"
    " WHERE n.nspname !~ '^pg_' AND n.nspname <> 'information_schema'"
    " ORDER BY i.indrelid, ic.relname, k.n",
};

std::size_t BulkRead(PGconn* raw) {
  std::size_t seen = 0;
  for (const char* sql : kAnchorQueries) {
    PGresult* result = PQexec(raw, sql);
    for (int row = 0; row < PQntuples(result); ++row)
      for (int column = 0; column < PQnfields(result); ++column)
        seen += PQgetlength(result, row, column);
    PQclear(result);
  }
  return seen;
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  pgbench::Server server;
  PGconn* raw = server.Raw();
  if (!pgbench::GenerateSchema(raw, kTables)) return 1;
  CreateWindowSet();
  server.UseAlias();  // after the window set, which installs the login dialog
  const QStringList tables = reportbench::ChooseEveryTableOfTheBenchAlias();

  std::size_t pages = 0;
  std::vector<double> seconds;
  const double ratio = pgbench::MedianRatio(
      3,
      [&] {
        const auto start = std::chrono::steady_clock::now();
        pages = frmReport->qrMain.Generate().pages.size();
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      },
      [&] {
        if (BulkRead(raw) == 0) std::exit(1);
      });
  if (pages < static_cast<std::size_t>(tables.size())) {
    std::fprintf(stderr, "pg_report_all_tables: %zu pages for %lld tables\n", pages,
                 static_cast<long long>(tables.size()));
    return 1;
  }
  pgbench::PrintRatio("pg_report_all_tables", ratio, "2");
  // How much of the report is the bulk catalogue read, and the anchor alone, for the record.
  const double bulkRead = pgbench::Seconds(
      [] { data::Session::Default().OpenDatabase("bench").ReadAllStructures(); }, [] {});
  const double anchorRead = pgbench::Seconds([&] { BulkRead(raw); }, [] {});
  std::printf("pg_report_all_tables_reads: ours %.2f s, anchor %.2f s (information)\n", bulkRead,
              anchorRead);
  std::sort(seconds.begin(), seconds.end());
  std::printf("pg_report_all_tables_seconds: %.2f for %lld tables, %zu pages (information)\n",
              seconds[seconds.size() / 2], static_cast<long long>(tables.size()), pages);
  PQfinish(raw);
  DestroyWindowSet();
  data::Session::Default().CloseDatabases();
  return 0;
}
