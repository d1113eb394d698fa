// Running statements and the SQL text file menu of the main window (placeholder until the
// results window lands).
#include "app/frmMain.h"

void TfrmMain::btnExecResult() {}
void TfrmMain::btnExecSQLUpdateClick() {}
void TfrmMain::LoadResultSQL1Click() {}
void TfrmMain::SaveResultSQL1Click() {}
void TfrmMain::LoadUpdateSQL1Click() {}
void TfrmMain::SaveUpdateSQL1Click() {}
