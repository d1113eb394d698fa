// Resident memory after a 1,000,000-row result was read to the end in the results grid and
// closed, against resident memory before it was opened: a closed result gives its memory back.
#include "results_window.h"

#include "support/RecordingDialogs.h"

namespace {

constexpr int kRows = 1000000;

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  sqlitebench::Database database(kRows);
  forms::RecordingDialogs dialogs;  // a failure is recorded and checked below, never shown
  resultsbench::OpenWindowsOnTheBenchDatabase(dialogs);
  // The window shown once, the connection open and a small result read to its end: what a
  // session holds before the big result.
  resultsbench::RunStatement("SELECT id, name, amount, note, data FROM small");
  resultsbench::PressControlEnd();
  frmMain->qryMain->Close();
  QApplication::processEvents();

  const long long before = sqlitebench::ResidentBytes();
  resultsbench::RunStatement(sqlitebench::kSelectAll);
  resultsbench::PressControlEnd();
  const bool reachedEnd = resultsbench::AtLastOf(kRows);
  const long long open = sqlitebench::ResidentBytes();
  frmMain->qryMain->Close();
  QApplication::processEvents();
  const long long after = sqlitebench::ResidentBytes();
  if (!dialogs.Boxes.isEmpty() || !reachedEnd) {
    std::printf("results_close_memory: FAILED: %s\n",
                dialogs.Boxes.isEmpty() ? "the grid did not reach the last row"
                                        : qPrintable(dialogs.Boxes.value(0).Text));
    return 1;
  }
  std::fprintf(stderr, "results_close_memory: %.0f MiB before, %.0f MiB open, %.0f MiB closed\n",
               before / 1048576.0, open / 1048576.0, after / 1048576.0);
  sqlitebench::PrintRatio("results_close_memory",
                          static_cast<double>(after) / static_cast<double>(before), "1.1");
  DestroyWindowSet();
  data::Session::Default().CloseDatabases();
  return 0;
}
