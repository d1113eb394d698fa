// From pressing "SQL Returns a &result set" to the first rows painted in the results grid,
// for a 1,000,000-row result against a 1,000-row one. Opening reads one small batch and the
// grid asks for rows only as it scrolls, so the size of the result must not show.
#include "sqlite_support.h"

#include "app/frmMain.h"
#include "app/Startup.h"
#include "forms/TDBGrid.h"
#include "results/frmOutput.h"
#include "support/RecordingDialogs.h"
#include "data/drivers/RegisterDrivers.h"

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kPressesPerRound = 20;  // one press is too short to time alone
constexpr int kRounds = 9;

// Presses the button with the statement and paints the grid's rows in view, `times` times.
void PressAndPaint(const char* sql, int times, QImage& image) {
  frmMain->memResultSQL->setPlainText(QString::fromLatin1(sql));
  for (int i = 0; i < times; ++i) {
    frmMain->btnExecSQLResult->click();
    QApplication::processEvents();  // the view's delayed layout
    frmOutput->grdOutput->viewport()->render(&image);
  }
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  sqlitebench::Database database;
  forms::RecordingDialogs dialogs;  // a failure is recorded and checked below, never shown
  CreateWindowSet();
  frmMain->qryMain->DatabaseName = "bench";
  frmMain->btnExecSQLResult->setEnabled(true);
  dialogs.Boxes.clear();

  const char* big = "SELECT id, name, amount, note, data FROM big";
  const char* small = "SELECT id, name, amount, note, data FROM small";
  QImage image(frmOutput->grdOutput->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  PressAndPaint(big, 3, image);  // warm: the window shown once, caches filled
  PressAndPaint(small, 3, image);
  image = QImage(frmOutput->grdOutput->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  const double ratio = sqlitebench::MedianRatio(
      kRounds, [&] { PressAndPaint(big, kPressesPerRound, image); },
      [&] { PressAndPaint(small, kPressesPerRound, image); });
  if (!dialogs.Boxes.isEmpty() || frmMain->qryMain->FetchedCount() == 0) {
    std::fprintf(stderr, "results_open_scaling: the statements failed: %s\n",
                 qPrintable(dialogs.Boxes.value(0).Text));
    return 1;
  }
  sqlitebench::PrintRatio("results_open_scaling", ratio, "2");
  DestroyWindowSet();
  data::Session::Default().CloseDatabases();
  return 0;
}
