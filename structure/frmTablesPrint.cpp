// The print buttons of the table details window: set the report's scope and run its preview.
// The report layer's failures are not caught here: the form's guard shows them.
#include "structure/frmReport.h"
#include "structure/frmTables.h"

#include "forms/TListBox.h"

#include <QListWidget>

void TfrmTables::btnPrintAllStructClick() {
  if (!frmReport) return;  // start-up could not build the report
  ReportScope = scAllTables;
  const int selected = forms::ListItemIndex(lstTables);
  frmReport->Preview();
  // The report walked the selection through the list; put it back and show that table again.
  if (auto* list = qobject_cast<forms::TListBox*>(lstTables)) {
    list->SetItemIndex(selected);
  } else {
    const QSignalBlocker quiet(lstTables);
    lstTables->setCurrentRow(selected);
  }
  OpenSelectedTable(false);
}

void TfrmTables::btnPrintThisStructClick() {
  if (!frmReport) return;
  ReportScope = scSelectedTable;
  frmReport->Preview();
}
