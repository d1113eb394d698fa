// The worksheet's document: loading and saving its text file, the modified mark, and the
// question before unsaved changes would be lost.
#include "worksheet/frmWorksheet.h"

#include "data/Exceptions.h"
#include "forms/Dialogs.h"
#include "worksheet/WorksheetEditor.h"

#include <QFileInfo>

namespace {

// Builds the dialog options shared by Open and Save As: SQL files first, then text and all files,
// starting from the current file name.
forms::FileDialogOptions SqlFileDialog(const QString& title, const QString& fileName) {
  forms::FileDialogOptions options;
  options.Title = title;
  options.FilterDescription = QStringLiteral("SQL File");
  options.FilterPattern = QStringLiteral("*.sql");
  options.DefaultExt = QStringLiteral("sql");
  options.FileName = fileName;
  options.ExtraFilters = {QStringLiteral("Text File (*.txt)"), QStringLiteral("All Files (*)")};
  return options;
}

}  // namespace

// The caption and the save question show only the file's base name; a worksheet never loaded or
// saved shows "Untitled".
QString TfrmWorksheet::DocumentName() const {
  return fileName_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(fileName_).fileName();
}

void TfrmWorksheet::LoadDocument(const QString& fileName) {
  // If Load throws, nothing below runs, so the file name and the editor keep their old state.
  file_ = WorksheetFile::Load(fileName);
  fileName_ = fileName;
  // One edit: Ctrl+Z brings the text before the file back.
  QTextCursor all(memSQL->document());
  all.select(QTextCursor::Document);
  all.insertText(file_.Text);
  // Clearing the mark after the insert makes the freshly loaded text count as unchanged.
  memSQL->document()->setModified(false);
  memSQL->MoveCursorTo(0);
  UpdateCaption();
}

void TfrmWorksheet::OpenDocument() {
  // Unsaved changes are settled first; Cancel, or a failed save, leaves the document as it is.
  if (!KeepOrDropChanges()) return;
  forms::FileDialogOptions options = SqlFileDialog(QStringLiteral("Open SQL file"), fileName_);
  options.MustExist = true;
  if (forms::Dialogs().OpenFile(options)) LoadDocument(options.FileName);
}

bool TfrmWorksheet::SaveDocument() {
  // A worksheet never saved asks for a name, so this returns false when that dialog is cancelled.
  if (fileName_.isEmpty()) return SaveDocumentAs();
  SaveTo(fileName_);
  return true;
}

bool TfrmWorksheet::SaveDocumentAs() {
  forms::FileDialogOptions options = SqlFileDialog(QStringLiteral("Save SQL as"), fileName_);
  options.ConfirmOverwrite = true;
  if (!forms::Dialogs().SaveFile(options)) return false;
  SaveTo(options.FileName);
  return true;
}

void TfrmWorksheet::SaveTo(const QString& fileName) {
  // The name and the mark change only after Save returns, so a throwing save leaves the worksheet
  // modified under its old name.
  file_.Save(fileName, memSQL->toPlainText());
  fileName_ = fileName;
  memSQL->document()->setModified(false);
  UpdateCaption();
}

bool TfrmWorksheet::KeepOrDropChanges() {
  if (!memSQL->document()->isModified()) return true;
  // The enum follows the button order, so the answer index maps onto kSave, kDiscard and kCancel;
  // any other answer counts as cancel.
  enum { kSave, kDiscard, kCancel };
  const int answer = forms::Dialogs().Ask(
      QStringLiteral("Worksheet"), QString("Save the changes to %1?").arg(DocumentName()),
      {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")},
      forms::MsgIcon::Question);
  if (answer == kDiscard) return true;
  if (answer != kSave) return false;
  // A save error is shown here rather than passed on, and false tells the caller to keep the text.
  try {
    return SaveDocument();
  } catch (const data::Exception& failure) {
    forms::Dialogs().MessageBox(QStringLiteral("Error"), failure.Message, forms::MsgIcon::Error);
    return false;
  }
}
