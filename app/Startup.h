// Start-up: the application object, the window set, and the event loop.
#pragma once

// True when the structure report window was created at start-up; never changes afterwards.
extern bool ReportsAvailable;

// Creates the application's windows in their fixed order (frmMain, frmOutput, frmTables, and
// the guarded frmReport) without showing any. Needs a QApplication.
void CreateWindowSet();
// Shows the main window and runs the event loop until it closes; returns the exit code.
int RunApplication();
