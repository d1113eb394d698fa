// Two whole reads of 1,000,000 rows × 5 columns in a fresh process, one after the other through
// the one query: the second against the first. The first maps and touches fresh memory for
// its rows; the second fills the closed result's kept blocks in place. Each process gives
// one pair (the first read only happens once a process), so the benchmark runs itself
// several times and reports the median ratio and its spread.
#include "sqlite_support.h"

#include "page_faults.h"
#include "query_read.h"
#include "data/drivers/RegisterDrivers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <chrono>

namespace {

constexpr int kProcesses = 5;

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One pair in this process, on the parent's database; prints "first second" in seconds, then
// the page faults of each.
int MeasureOnePair(const QString& path) {
  data::Session::Default().SetRegistryPath(QFileInfo(path).dir().filePath("aliases.ini"));
  data::TQuery query;
  query.DatabaseName = "bench";
  sqlitebench::ReadRawTyped(path, sqlitebench::kSelectAll);  // the page cache, not our memory
  const long start = bench::PageFaults();
  const double first = SecondsOf([&] { bench::FetchAllThroughQuery(query, sqlitebench::kSelectAll); });
  const long between = bench::PageFaults();
  const double second = SecondsOf([&] { bench::FetchAllThroughQuery(query, sqlitebench::kSelectAll); });
  std::printf("%.6f %.6f %ld %ld\n", first, second, between - start, bench::PageFaults() - between);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  QCoreApplication app(argc, argv);
  if (argc > 2 && QByteArray(argv[1]) == "--one-pair")
    return MeasureOnePair(QString::fromLocal8Bit(argv[2]));
  sqlitebench::Database database;
  std::vector<double> ratios;
  for (int i = 0; i < kProcesses; ++i) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--one-pair", database.Path()});
    child.waitForFinished(-1);
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || figures.size() != 4) {
      std::printf("second_big_read: FAILED: the measuring process failed\n");
      return 1;
    }
    if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
      std::fprintf(stderr, "first %s s, second %s s; page faults %s, %s\n", figures[0].constData(),
                   figures[1].constData(), figures[2].constData(), figures[3].constData());
    ratios.push_back(figures[1].toDouble() / figures[0].toDouble());
  }
  std::sort(ratios.begin(), ratios.end());
  std::fprintf(stderr, "second_big_read: ratios %.2f to %.2f over %d processes\n", ratios.front(),
               ratios.back(), kProcesses);
  sqlitebench::PrintRatio("second_big_read", ratios[ratios.size() / 2], "0.8");
  data::Session::Default().CloseDatabases();
  return 0;
}
