// How long Cancel takes to end a statement that would run a minute: the milliseconds from the
// wait box's Cancel to the failure reaching the window thread (where the error box shows), on
// SQLite (a recursive count to 10^11) and on PostgreSQL (pg_sleep(60)). Information lines,
// "cancel_sqlite_ms: N" and "cancel_pg_ms: N", medians of a few rounds; expected well under a
// second.
#include "pg_support.h"

#include "data/Exceptions.h"
#include "data/TQuery.h"
#include "data/WorkRunner.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <sqlite3.h>

namespace {

// Presses Cancel as soon as the box shows, and notes when.
class CancelAtShow : public data::WaitPresenter {
 public:
  void Show(data::LongWork& work) override {
    pressed.start();
    work.Cancel();
  }
  void Refresh(data::LongWork&) override {}
  void Hide() override {}
  QElapsedTimer pressed;
};

double MedianCancelMs(const QString& alias, const char* sql) {
  CancelAtShow box;
  data::ThreadedWorkRunner runner(box, std::chrono::milliseconds(200));
  data::SetWorkRunner(runner.AsFunction());
  std::vector<double> times;
  for (int round = 0; round < 5; ++round) {
    data::TQuery query;
    query.DatabaseName = alias;
    query.SQL.Add(sql);
    try {
      query.Open();
      std::fprintf(stderr, "%s: the statement was not cancelled\n", qPrintable(alias));
      std::exit(1);
    } catch (const data::EDBEngineError&) {
      times.push_back(box.pressed.nsecsElapsed() / 1e6);
    }
  }
  data::SetWorkRunner(nullptr);
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void BenchSqlite(const QTemporaryDir& dir) {
  const QString path = dir.filePath("cancel.sqlite");
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  QFile file(dir.filePath("aliases.ini"));
  file.open(QIODevice::WriteOnly);
  file.write(data::AliasRegistry::Format({data::Alias{"lite", "SQLITE", path}}));
  file.close();
  data::Session::Default().SetRegistryPath(dir.filePath("aliases.ini"));
  const double ms = MedianCancelMs(
      "lite",
      "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 100000000000) "
      "SELECT count(*) FROM c");
  std::printf("cancel_sqlite_ms: %.1f\n", ms);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication application(argc, argv);
  QTemporaryDir dir;
  BenchSqlite(dir);
  pgbench::Server server;
  server.UseAlias();
  std::printf("cancel_pg_ms: %.1f\n", MedianCancelMs("bench", "SELECT pg_sleep(60)"));
  data::Session::Default().CloseDatabases();
  return 0;
}
