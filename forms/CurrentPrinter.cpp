// The program's one current printer. Without an installed printer (no print server) it
// writes a PDF file into the user's documents folder, so printing still yields pages.
#include "forms/Dialogs.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace forms {

namespace {

QString PdfOutputFile() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir().mkpath(folder)) folder = QDir::homePath();
  return QDir(folder).filePath(QStringLiteral("Brodex structure report.pdf"));
}

}  // namespace

QPrinter& CurrentPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  static const bool prepared = [] {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(PdfOutputFile());
    }
    return true;
  }();
  (void)prepared;
  return printer;
}

}  // namespace forms
