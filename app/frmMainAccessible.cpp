// Names that assistive technology reads for the main window's controls without a caption of
// their own; the buttons are read by their captions.
#include "app/frmMain.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

void TfrmMain::NameControls() {
  lstAliases->setAccessibleName(QStringLiteral("Aliases"));
  memResultSQL->setAccessibleName(QStringLiteral("Statement that returns a result set"));
  memResultSQL->setAccessibleDescription(
      QStringLiteral("Run it with \"SQL Returns a result set\""));
  memUpdateSQL->setAccessibleName(QStringLiteral("Update statement"));
  memUpdateSQL->setAccessibleDescription(
      QStringLiteral("Run it with \"SQL is an update statement\""));
  labUpdateTime->setAccessibleDescription(QStringLiteral("Time of the last update statement"));
}
