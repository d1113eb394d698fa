// Moving the results grid onto a row whose memo holds 10 MB of text, against moving onto a row
// whose memo holds 1 KB, with the BLOB panel showing the text page: the step, the panel's
// refresh and painting the panel. The text page shows a bounded beginning of a value, so the
// size of the value must hardly show (the hex page shows the value where it is stored).
#include "sqlite_support.h"

#include "app/frmMain.h"
#include "app/Startup.h"
#include "forms/TDBGrid.h"
#include "results/frmOutput.h"
#include "support/RecordingDialogs.h"
#include "data/drivers/RegisterDrivers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

constexpr int kStepsPerRound = 10;
constexpr int kRounds = 9;
// Rows of the memos table: two of 1 KB, then one of 10 MB.
constexpr int kSmallRow = 0, kOtherSmallRow = 1, kLargeRow = 2;

// A table whose memo values are words on one line: 1 KB, 1 KB, 10 MB.
void AddMemos(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open(QFile::encodeName(path).constData(), &db);
  const char* script =
      "CREATE TABLE memos (id INTEGER PRIMARY KEY, note TEXT);"
      "INSERT INTO memos VALUES (1, replace(hex(zeroblob(200)), '00', 'word '));"
      "INSERT INTO memos VALUES (2, replace(hex(zeroblob(200)), '00', 'text '));"
      "INSERT INTO memos VALUES (3, replace(hex(zeroblob(2000000)), '00', 'memo '));";
  char* error = nullptr;
  if (sqlite3_exec(db, script, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "blob_text_step_scaling: %s\n", error);
    std::exit(1);
  }
  sqlite3_close(db);
}

void MoveTo(int row) {
  forms::TDBGrid* grid = frmOutput->grdOutput;
  grid->setCurrentIndex(grid->model()->index(row, 1));
}

// Seconds of `times` steps from the first small row onto `row`, each with the panel painted;
// the way back to the first row between them is not timed.
double StepOnto(int row, int times, QImage& image) {
  double seconds = 0;
  for (int i = 0; i < times; ++i) {
    MoveTo(kSmallRow);
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    MoveTo(row);
    QApplication::processEvents();
    frmOutput->panBlob->render(&image);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  sqlitebench::Database database(10);
  AddMemos(database.Path());
  forms::RecordingDialogs dialogs;  // a failure is recorded and checked below, never shown
  CreateWindowSet();
  frmMain->qryMain->DatabaseName = "bench";
  frmMain->btnExecSQLResult->setEnabled(true);
  dialogs.Boxes.clear();
  frmMain->memResultSQL->setPlainText("SELECT id, note FROM memos ORDER BY id");
  frmMain->btnExecSQLResult->click();
  frmOutput->chkShowBlob->setChecked(true);
  MoveTo(kLargeRow);
  if (!dialogs.Boxes.isEmpty() || frmOutput->pcData->currentWidget() != frmOutput->tsText) {
    std::fprintf(stderr, "blob_text_step_scaling: the memos are not shown: %s\n",
                 qPrintable(dialogs.Boxes.value(0).Text));
    return 1;
  }
  QApplication::processEvents();
  QImage image(frmOutput->panBlob->size(), QImage::Format_ARGB32_Premultiplied);
  StepOnto(kLargeRow, 3, image);  // warm: caches filled, memory of the large value reused
  StepOnto(kOtherSmallRow, 3, image);
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round)
    ratios.push_back(StepOnto(kLargeRow, kStepsPerRound, image) /
                     StepOnto(kOtherSmallRow, kStepsPerRound, image));
  std::sort(ratios.begin(), ratios.end());
  const double ratio = ratios[ratios.size() / 2];
  sqlitebench::PrintRatio("blob_text_step_scaling", ratio, "1.5");
  DestroyWindowSet();
  data::Session::Default().CloseDatabases();
  return 0;
}
