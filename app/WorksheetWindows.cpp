#include "app/WorksheetWindows.h"

#include "worksheet/frmWorksheet.h"

#include <QList>
#include <QPointer>

namespace {

// A closed worksheet deletes itself; the pointer then turns null.
QList<QPointer<TfrmWorksheet>>& OpenWorksheets() {
  static QList<QPointer<TfrmWorksheet>> worksheets;
  return worksheets;
}

}  // namespace

TfrmWorksheet* OpenWorksheet(const QString& alias) {
  OpenWorksheets().removeAll(nullptr);
  auto* worksheet = new TfrmWorksheet(alias);
  OpenWorksheets() << worksheet;
  worksheet->show();
  worksheet->activateWindow();
  return worksheet;
}

void DestroyWorksheets() {
  for (const QPointer<TfrmWorksheet>& worksheet : OpenWorksheets()) delete worksheet.data();
  OpenWorksheets().clear();
}
