// Shared by the benchmarks of the results window: the window set over the benchmark database,
// a statement run as the user runs it, and Ctrl+End pressed in the results grid.
#pragma once

#include "sqlite_support.h"

#include "app/Startup.h"
#include "app/frmMain.h"
#include "data/TQuery.h"
#include "forms/TDBGrid.h"
#include "results/frmOutput.h"
#include "support/RecordingDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace resultsbench {

// Runs the statement through "SQL Returns a &result set": the results window opens on it.
// The program's windows over the benchmark database, its statement button enabled as a
// connection leaves it; `dialogs` records what would have been shown.
inline void OpenWindowsOnTheBenchDatabase(forms::RecordingDialogs& dialogs) {
  CreateWindowSet();
  frmMain->qryMain->DatabaseName = "bench";
  frmMain->btnExecSQLResult->setEnabled(true);
  dialogs.Boxes.clear();
}

inline void RunStatement(const char* sql) {
  frmMain->memResultSQL->setPlainText(QString::fromLatin1(sql));
  frmMain->btnExecSQLResult->click();
  QApplication::processEvents();  // the view's delayed layout
}

// Ctrl+End in the grid: every row fetched, the last one current, the view painted there.
inline void PressControlEnd() {
  forms::TDBGrid* grid = frmOutput->grdOutput;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QApplication::sendEvent(grid, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::ControlModifier);
  QApplication::sendEvent(grid, &release);
  QApplication::processEvents();
  grid->viewport()->repaint();
}

// True when the grid shows all `rows` rows with the last one current.
inline bool AtLastOf(std::int64_t rows) {
  const forms::TDBGrid* grid = frmOutput->grdOutput;
  return frmMain->qryMain->FetchedCount() == rows && frmMain->qryMain->RecNo() == rows - 1 &&
         grid->model()->rowCount() == rows && grid->currentIndex().row() == rows - 1;
}

}  // namespace resultsbench
