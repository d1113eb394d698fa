// Names that assistive technology reads for the results window's controls that carry no
// caption of their own; buttons, check boxes and labels are read by their captions.
#include "forms/TDBGrid.h"
#include "hexdump/HexDump.h"
#include "results/frmOutput.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

void TfrmOutput::NameControls() {
  grdOutput->setAccessibleName(QStringLiteral("Result rows"));
  pcData->setAccessibleName(QStringLiteral("BLOB data"));
  memBlob->setAccessibleName(QStringLiteral("BLOB data as text"));
  HexView->setAccessibleName(QStringLiteral("BLOB data as hex"));
}
