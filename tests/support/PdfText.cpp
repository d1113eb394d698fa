/*
 * Runs pdftotext with the caller's options, then the file name and "-", which sends the text to
 * standard output; that output is decoded as UTF-8.
 */
#include "support/PdfText.h"

#include <QProcess>

namespace testsupport {

QString PdfText(const QString& fileName, const QStringList& options) {
  QProcess pdftotext;
  pdftotext.start("pdftotext", options + QStringList{fileName, "-"});
  if (!pdftotext.waitForFinished(60000) || pdftotext.exitStatus() != QProcess::NormalExit ||
      pdftotext.exitCode() != 0) {
    return QString();
  }
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

}  // namespace testsupport
