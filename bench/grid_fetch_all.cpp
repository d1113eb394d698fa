// Ctrl+End in the results grid over 1,000,000 rows of 5 columns (every row fetched into the
// row store, the grid told of them and painted at the last row), against the raw sqlite3_step
// loop reading each column in its stored type: what the data layer and the grid add to the
// engine's own least work.
#include "results_window.h"

#include "support/RecordingDialogs.h"
#include "data/drivers/RegisterDrivers.h"

#include <chrono>

namespace {

constexpr int kRows = 1000000;
constexpr int kRounds = 5;

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  sqlitebench::Database database(kRows);
  forms::RecordingDialogs dialogs;  // a failure is recorded and checked below, never shown
  resultsbench::OpenWindowsOnTheBenchDatabase(dialogs);

  std::vector<double> ratios;
  bool reachedEnd = true;
  for (int round = 0; round <= kRounds; ++round) {
    // Each round runs the statement again, as a user does: the previous result closes first.
    resultsbench::RunStatement(sqlitebench::kSelectAll);
    const double ours = SecondsOf(resultsbench::PressControlEnd);
    reachedEnd = reachedEnd && resultsbench::AtLastOf(kRows);
    const double anchor =
        SecondsOf([&] { sqlitebench::ReadRawTyped(database.Path(), sqlitebench::kSelectAll); });
    if (round > 0) ratios.push_back(ours / anchor);  // round 0 warms the page cache
    if (qEnvironmentVariableIsSet("BENCH_VERBOSE")) std::fprintf(stderr, "ours %.3f anchor %.3f\n", ours, anchor);
  }
  if (!dialogs.Boxes.isEmpty() || !reachedEnd) {
    std::printf("grid_fetch_all: FAILED: %s\n",
                dialogs.Boxes.isEmpty() ? "the grid did not reach the last row"
                                        : qPrintable(dialogs.Boxes.value(0).Text));
    return 1;
  }
  std::sort(ratios.begin(), ratios.end());
  sqlitebench::PrintRatio("grid_fetch_all", ratios[ratios.size() / 2], "1.2");
  DestroyWindowSet();
  data::Session::Default().CloseDatabases();
  return 0;
}
