// A PDF file written so that a failure never costs the file that was there: the document goes
// to a temporary file beside the target (QSaveFile), which replaces the target only once the
// whole document was written and flushed to the disk. A full disk or a failed write leaves the
// old file as it was and no temporary file behind, and says why.
#pragma once

#include <QPdfWriter>
#include <QSaveFile>
#include <QString>
#include <memory>

namespace reporting {

class PdfFile {
 public:
  // Opens the temporary file; Writer() is null when that failed (see Error()).
  explicit PdfFile(const QString& fileName);
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // The device to paint the document on.
  QPdfWriter* Writer() { return writer_.get(); }
  // Ends the document and puts it in place of the target. False when any write failed: the
  // temporary file is gone, the target as it was, and Error() says why.
  bool Commit();
  // Drops the document: the temporary file is removed, the target stays as it was.
  void Cancel();
  // "Cannot create file %s", with the system's reason when it gave one.
  const QString& Error() const { return error_; }

 private:
  void Fail();

  QString fileName_;
  QSaveFile file_;
  std::unique_ptr<QPdfWriter> writer_;
  QString error_;
};

}  // namespace reporting
