// The print buttons of the table details window (placeholder until the report lands).
#include "structure/frmTables.h"

void TfrmTables::btnPrintAllStructClick() {}
void TfrmTables::btnPrintThisStructClick() {}
