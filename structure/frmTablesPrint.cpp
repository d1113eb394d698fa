// The print buttons of the table details window: set the report's scope and run its preview.
// The report layer's failures are not caught here: the form's guard shows them.
#include "structure/frmReport.h"
#include "structure/frmTables.h"

#include "forms/Dialogs.h"
#include "forms/TListBox.h"

#include <QListWidget>

namespace {

// A database without tables has no structure to print; the report would fail on the first
// table it looks for.
bool HasTablesToPrint(const QListWidget* tables) {
  if (tables->count() > 0) return true;
  forms::Dialogs().MessageBox(QStringLiteral("Information"),
                              QStringLiteral("This database has no tables, so there is no "
                                             "structure to print."),
                              forms::MsgIcon::Information);
  return false;
}

}  // namespace

void TfrmTables::btnPrintAllStructClick() {
  if (!frmReport) return;  // start-up could not build the report
  if (!HasTablesToPrint(lstTables)) return;
  ReportScope = scAllTables;
  const int selected = forms::ListItemIndex(lstTables);
  frmReport->Preview();
  // Disconnecting closed the preview: the tables are gone, and reopening one would connect
  // again.
  if (frmReport->PreviewClosedByDisconnect()) return;
  // The report walked the selection through the list; put it back and show that table again.
  lstTables->SetItemIndex(selected);
  OpenSelectedTable(false);
}

void TfrmTables::btnPrintThisStructClick() {
  if (!frmReport) return;
  if (!HasTablesToPrint(lstTables)) return;
  ReportScope = scSelectedTable;
  frmReport->Preview();
}
