// Start-up: the application object, the window set, and the event loop.
#pragma once

#include <functional>

struct CommandLine;
class TfrmReport;

// Creates the application's windows in their fixed order (frmMain, frmOutput, frmTables, and
// the guarded frmReport) without showing any. Needs a QApplication.
void CreateWindowSet();
// The guarded step of start-up: makes frmReport with `create` and sets ReportsAvailable; a
// failure of the message-carrying family is shown in an information box instead.
void CreateReportWindow(const std::function<TfrmReport*()>& create);
// Destroys the windows CreateWindowSet made (the report window excepted: its unit owns it).
void DestroyWindowSet();
// Shows the main window, then runs `afterShow` (when given), then the event loop until the
// main window closes; returns the exit code.
int RunApplication(const std::function<void()>& afterShow = {});
// The command line's requests, on the shown main window: connect to its alias, then load its
// file (connecting empties the statement boxes), or with --worksheet open a worksheet on the
// connected alias with the file in it. Each failure is shown in its usual box.
void RunCommandLineRequests(const CommandLine& line);
