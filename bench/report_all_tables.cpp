// The all-tables structure report of a 500-table database (10 fields and 3 indexes each),
// generated to a page model, against reading the same 500 tables' structure alone through
// TTable: laying out the pages must cost little beside the catalogue reads it needs anyway.
// An extra line gives PDF output speed in pages per second, for information.
#include <QApplication>
#include <QListWidget>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

#include "app/Startup.h"
#include "report_window.h"
#include "app/frmMain.h"
#include "data/AliasRegistry.h"
#include "data/Session.h"
#include "data/TTable.h"
#include "forms/TListBox.h"
#include "reporting/PageRenderer.h"
#include "structure/frmReport.h"
#include "structure/frmTables.h"
#include "data/drivers/RegisterDrivers.h"

namespace {

constexpr int kTables = 500;
constexpr int kRounds = 5;

// Takes its vector by copy, so sorting leaves the caller's timings in round order; it picks the
// upper middle, e.g. index 2 of the 5 round times, or index 1 of the 3 PDF times.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Wall time on the steady clock of the one call of `work`, with nothing run untimed around it.
template <class F>
double Seconds(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One transaction around all 500 tables lets SQLite commit once instead of once a statement. Each
// table gets ten columns and three indexes (unique, two keys with a collation and a descending
// order, and a partial one with a WHERE), so the report has conditions and sort orders to print.
QByteArray Schema() {
  QByteArray sql = "BEGIN;";
  for (int t = 0; t < kTables; ++t) {
    const QByteArray name = "table_" + QByteArray::number(t);
    sql += "CREATE TABLE " + name +
           " (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, code CHAR(8), amount MONEY,"
           " born DATE, note TEXT, ratio REAL, flag BOOLEAN, data BLOB, price DECIMAL(10,2));";
    sql += "CREATE UNIQUE INDEX " + name + "_code ON " + name + " (code);";
    sql += "CREATE INDEX " + name + "_name ON " + name + " (name COLLATE NOCASE, born DESC);";
    sql += "CREATE INDEX " + name + "_part ON " + name + " (amount) WHERE amount > 0;";
  }
  return sql + "COMMIT;";
}

// False when the file cannot be opened or any statement of the schema fails.
bool MakeDatabase(const QString& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return false;
  const bool ok = sqlite3_exec(db, Schema().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// The anchor: every table's fields and index definitions, read the way the report reads them.
std::size_t ReadStructures(const QStringList& tables) {
  // Sums names, sizes, flags and index parts, so the reads have a result to use, and a zero sum in
  // main means nothing was read.
  std::size_t seen = 0;
  data::TTable table;
  table.DatabaseName = "bench";
  for (const QString& name : tables) {
    // One TTable serves every table: it is closed and given the next name before each Open.
    table.Close();
    table.TableName = name;
    table.Open();
    for (int i = 0; i < table.FieldCount(); ++i) {
      const data::TField* field = table.Fields(i);
      seen += field->FieldName().size() + field->Size() + field->Required() + field->IsIndexField();
    }
    // Index definitions are read by a separate call after Open, as the report reads them.
    table.IndexDefs.Update();
    for (int i = 0; i < table.IndexDefs.Count(); ++i)
      seen += table.IndexDefs.Items(i).Fields.size() + table.IndexDefs.Items(i).Condition.size();
  }
  return seen;
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  // Offscreen unless the caller chose a platform, so the windows need no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.filePath("bench.sqlite");
  if (!MakeDatabase(path)) {
    std::fprintf(stderr, "report_all_tables: cannot build the database\n");
    return 1;
  }
  data::Session::Default().SetRegistryPath(dir.filePath("aliases.ini"));
  data::Alias alias;
  alias.Name = "bench";
  alias.Driver = "SQLITE";
  alias.Path = path;
  data::Session::Default().Aliases().Add(alias);
  // Creates the windows, frmReport among them; ChooseEveryTableOfTheBenchAlias requires them.
  CreateWindowSet();
  if (!frmReport) {
    std::fprintf(stderr, "report_all_tables: no report window\n");
    return 1;
  }
  const QStringList tables = reportbench::ChooseEveryTableOfTheBenchAlias();

  std::vector<double> anchor, report;
  std::size_t pages = 0;
  reporting::PageModel model;
  for (int round = 0; round < kRounds; ++round) {
    std::size_t seen = 0;
    anchor.push_back(Seconds([&] { seen = ReadStructures(tables); }));
    model = reporting::PageModel();  // freeing the last round's pages is not part of a run
    report.push_back(Seconds([&] { model = frmReport->qrMain.Generate(); }));
    pages = model.pages.size();
    // The report should give at least one page a table: 500 tables need 500 pages or more.
    if (seen == 0 || pages < static_cast<std::size_t>(kTables)) {
      std::fprintf(stderr, "report_all_tables: %zu pages for %d tables\n", pages, kTables);
      return 1;
    }
  }
  // A ratio of the two medians, the anchor timed just before the report in each round.
  std::printf("report_all_tables: %.2f (target ≤ 1.5)\n", Median(report) / Median(anchor));

  std::vector<double> pdf;
  // Renders the last round's model, 1,200 dots an inch.
  for (int round = 0; round < 3; ++round) {
    pdf.push_back(Seconds([&] {
      QPdfWriter writer(dir.filePath("report.pdf"));
      writer.setResolution(1200);
      reporting::PageRenderer::RenderDocument(writer, model);
    }));
  }
  // E.g. 1,000 pages in a median of 2 s print 500.
  std::printf("report_pdf_pages_per_second: %.0f (information)\n", pages / Median(pdf));
  DestroyWindowSet();
  data::Session::Default().CloseDatabases();
  return 0;
}
