/*
 * Tracks this run's worksheets in one static list of guarded pointers. OpenWorksheet prunes
 * entries of closed worksheets, then creates, records and shows a new one. ReopenKeptWorksheets
 * opens and restores one per kept entry. DestroyWorksheets deletes those still open and empties
 * the list.
 */
#include "app/WorksheetWindows.h"

#include "data/Exceptions.h"
#include "worksheet/KeptWorksheets.h"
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
  // Without this the list would keep a null entry for every worksheet ever closed.
  OpenWorksheets().removeAll(nullptr);
  auto* worksheet = new TfrmWorksheet(alias);
  OpenWorksheets() << worksheet;
  worksheet->show();
  worksheet->activateWindow();
  return worksheet;
}

void ReopenKeptWorksheets() {
  QList<KeptWorksheet> kept;
  try {
    kept = KeptWorksheetsFile(KeptWorksheetsFile::DefaultPath()).Load();
  } catch (const data::Exception&) {
    return;  // no data folder: nothing was kept
  }
  for (const KeptWorksheet& worksheet : kept) OpenWorksheet(worksheet.Alias)->Restore(worksheet);
}

void DestroyWorksheets() {
  // Deleting a null pointer does nothing, so entries of closed worksheets pass harmlessly.
  for (const QPointer<TfrmWorksheet>& worksheet : OpenWorksheets()) delete worksheet.data();
  OpenWorksheets().clear();
}
