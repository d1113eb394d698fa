// Start-up: the application's title, its window set in the fixed order, whether the structure
// report can be offered, and the event loop that runs until the main window closes.
#include "app/Startup.h"

#include "app/WorksheetWindows.h"
#include "app/frmMain.h"
#include "data/Exceptions.h"
#include "data/Session.h"
#include "forms/AcceleratorPress.h"
#include "forms/Application.h"
#include "forms/Dialogs.h"
#include "forms/WaitBox.h"
#include "results/frmOutput.h"
#include "structure/frmReport.h"
#include "structure/frmTables.h"

#include <QApplication>

// The report window may be missing (no report layer, no printer support); the program then
// runs without the structure listing.
void CreateReportWindow(const std::function<TfrmReport*()>& create) {
  try {
    frmReport = create();
    ReportsAvailable = true;
  } catch (const data::Exception& failure) {
    ReportsAvailable = false;
    frmReport = nullptr;
    forms::Dialogs().MessageBox(
        QStringLiteral("Information"),
        QStringLiteral("Error initialising reports. The structure listing will not be "
                       "available.\r") + failure.Message,
        forms::MsgIcon::Information);
  }
}

void CreateWindowSet() {
  forms::Application->Title = QStringLiteral("Brodex SQL query tool");
  forms::Application->Terminated = false;
  data::Session::Default().SetLoginPrompt(
      [](const QString& alias, QString& user, QString& password) {
        return forms::Dialogs().Login(alias, user, password);
      });
  // Long engine work runs off the window thread from here on, with a wait box that cancels.
  forms::InstallWaitBoxRunner();
  // Accelerators press their buttons at once, not after Qt's 100 ms pressed look.
  forms::AcceleratorPress::Install();
  frmMain = new TfrmMain;
  forms::Application->MainForm = frmMain;
  // Start-up wires the windows together: the results window shows the main window's query,
  // and the table details window reads the connected alias from the main window's list.
  frmOutput = new TfrmOutput(frmMain->qryMain);
  frmTables = new TfrmTables(frmMain->lstAliases);
  frmMain->OpenWorksheet = [](const QString& alias) { OpenWorksheet(alias); };
  CreateReportWindow(CreateReportForm);
}

int RunApplication(const std::function<void()>& afterShow) {
  // Only the main window ends the program; the others may all be hidden at any time.
  QApplication::setQuitOnLastWindowClosed(false);
  frmMain->Show();
  ReopenKeptWorksheets();
  if (afterShow) afterShow();
  if (forms::Application->Terminated) return 0;
  return QApplication::exec();
}

void DestroyWindowSet() {
  // Worksheets read through the long-work runner that ends below.
  DestroyWorksheets();
  // Reverse order: the results window's data source is bound to frmMain's query.
  delete frmTables;
  frmTables = nullptr;
  delete frmOutput;
  frmOutput = nullptr;
  delete frmMain;
  frmMain = nullptr;
  forms::Application->MainForm = nullptr;
  // The worker thread ends here, before the program's exit handlers run.
  forms::RemoveWaitBoxRunner();
}
