// The command line's requests carried out on the running program.
#include "app/CommandLine.h"
#include "app/Startup.h"
#include "app/WorksheetWindows.h"
#include "app/frmMain.h"
#include "forms/TForm.h"
#include "worksheet/frmWorksheet.h"

void RunCommandLineRequests(const CommandLine& line) {
  // Connecting reports its own failures in the connection error box; an unknown alias or an
  // unreadable file reaches the default error display, as a failing handler would.
  if (!line.Alias.isEmpty()) forms::TForm::Guard([&] { frmMain->ConnectAtStart(line.Alias); });
  if (line.Worksheet) {
    forms::TForm::Guard([&] {
      TfrmWorksheet* worksheet = OpenWorksheet(frmMain->qryMain->DatabaseName);
      if (!line.SqlFile.isEmpty()) worksheet->LoadDocument(line.SqlFile);
    });
  } else if (!line.SqlFile.isEmpty()) {
    forms::TForm::Guard([&] { frmMain->LoadResultSQLFrom(line.SqlFile); });
  }
}
