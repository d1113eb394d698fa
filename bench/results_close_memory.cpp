// Resident memory after a 1,000,000-row result was read to the end in the results grid,
// closed and left idle, against resident memory before it was opened: a closed result keeps
// its memory for the next one a while, then gives it back. The idle moment (30 s in the
// program) is shortened here so the benchmark does not wait for it.
#include "results_window.h"

#include "data/IdleGiveBack.h"
#include "support/RecordingDialogs.h"
#include "data/drivers/RegisterDrivers.h"

#include <QElapsedTimer>

namespace {

constexpr int kRows = 1000000;
constexpr std::chrono::milliseconds kIdleMoment{500};

// The window's event loop running while the user does nothing, a little past the idle moment.
void StayIdle() {
  QElapsedTimer idle;
  idle.start();
  while (idle.elapsed() < 2 * kIdleMoment.count()) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  data::IdleGiveBack::SetDelay(kIdleMoment);
  sqlitebench::Database database(kRows);
  forms::RecordingDialogs dialogs;  // a failure is recorded and checked below, never shown
  resultsbench::OpenWindowsOnTheBenchDatabase(dialogs);
  // The window shown once, the connection open and a small result read to its end: what a
  // session holds before the big result.
  resultsbench::RunStatement("SELECT id, name, amount, note, data FROM small");
  resultsbench::PressControlEnd();
  frmMain->qryMain->Close();
  StayIdle();

  const long long before = sqlitebench::ResidentBytes();
  resultsbench::RunStatement(sqlitebench::kSelectAll);
  resultsbench::PressControlEnd();
  const bool reachedEnd = resultsbench::AtLastOf(kRows);
  const long long open = sqlitebench::ResidentBytes();
  frmMain->qryMain->Close();
  QApplication::processEvents();
  const long long kept = sqlitebench::ResidentBytes();
  StayIdle();
  const long long after = sqlitebench::ResidentBytes();
  if (!dialogs.Boxes.isEmpty() || !reachedEnd) {
    std::printf("results_close_memory: FAILED: %s\n",
                dialogs.Boxes.isEmpty() ? "the grid did not reach the last row"
                                        : qPrintable(dialogs.Boxes.value(0).Text));
    return 1;
  }
  std::fprintf(stderr, "results_close_memory: %.0f MiB before, %.0f MiB open, %.0f MiB closed, "
               "%.0f MiB after the idle moment\n",
               before / 1048576.0, open / 1048576.0, kept / 1048576.0, after / 1048576.0);
  sqlitebench::PrintRatio("results_close_memory",
                          static_cast<double>(after) / static_cast<double>(before), "1.1");
  DestroyWindowSet();
  data::Session::Default().CloseDatabases();
  return 0;
}
