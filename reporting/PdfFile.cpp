#include "reporting/PdfFile.h"

namespace reporting {

PdfFile::PdfFile(const QString& fileName) : fileName_(fileName), file_(fileName) {
  // Buffered: QSaveFile then sees every failed write (as it flushes) and refuses to commit.
  // Unbuffered, a write cut short by a full disk went unseen and a truncated file replaced
  // the target.
  if (!file_.open(QIODevice::WriteOnly)) {
    Fail();
    return;
  }
  writer_ = std::make_unique<QPdfWriter>(&file_);
}

PdfFile::~PdfFile() { Cancel(); }

bool PdfFile::Commit() {
  if (!writer_) return false;
  writer_.reset();  // ends the document: its last objects and the trailer are written here
  if (file_.commit()) return true;
  Fail();
  return false;
}

void PdfFile::Cancel() {
  writer_.reset();
  if (!file_.isOpen()) return;
  file_.cancelWriting();
  file_.commit();  // with writing cancelled: closes and removes the temporary file
}

void PdfFile::Fail() {
  const QString reason = file_.errorString();
  error_ = QStringLiteral("Cannot create file %1").arg(fileName_);
  if (!reason.isEmpty() && file_.error() != QFileDevice::NoError) error_ += ": " + reason;
  writer_.reset();
}

}  // namespace reporting
