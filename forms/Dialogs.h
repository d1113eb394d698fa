// Every modal interaction of the program goes through one replaceable provider: message
// boxes, file dialogs, printer set-up, the login prompt, the report preview and the statement
// history list. The program uses the real Qt dialogs; tests install a recorder that answers
// without a modal loop.
#pragma once

#include "userfiles/StatementHistory.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

namespace reporting {
class Report;
struct PreviewOptions;
}  // namespace reporting

namespace forms {

enum class MsgIcon { Error, Information, Warning, Question };

// Every member has an initialiser, so a brace list may stop after any of them.
struct FileDialogOptions {
  QString Title{};
  QString FilterDescription{};  // e.g. "Text File"
  QString FilterPattern{};      // e.g. "*.TXT" (matched case-insensitively)
  QString DefaultExt{};         // appended to a name typed without an extension
  QString FileName{};           // offered on opening; the chosen name on return
  bool HideReadOnly = true;
  bool MustExist = false;
  bool ConfirmOverwrite = false;
  // Further complete filter entries offered after the first, e.g. "All Files (*)"; the
  // entry above stays first and is the one selected when the dialog opens.
  QStringList ExtraFilters{};
};

class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  // One OK button.
  virtual void MessageBox(const QString& caption, const QString& text, MsgIcon icon) = 0;
  // A question answered by one of the buttons `answers` (at least two); the last one is the
  // cancel answer, which Escape and the close box give too, and the default. Returns the index
  // of the answer chosen.
  virtual int Ask(const QString& caption, const QString& text, const QStringList& answers,
                  MsgIcon icon) = 0;
  // Return false when cancelled; on success options.FileName holds the chosen file.
  virtual bool OpenFile(FileDialogOptions& options) = 0;
  virtual bool SaveFile(FileDialogOptions& options) = 0;
  // The system's printer set-up dialog on the program's current printer.
  virtual bool PrinterSetup(QPrinter& printer) = 0;
  // "Database Login": user name and masked password. False when cancelled.
  virtual bool Login(const QString& alias, QString& user, QString& password) = 0;
  // The report's preview window; returns when it closes. A failure of the report's hooks
  // (while previewing or printing from the preview) comes out of this call.
  virtual void Preview(reporting::Report& report, const reporting::PreviewOptions& options) = 0;
  // "Statement History" over `entries` (newest first): the entry chosen, nullopt when
  // cancelled.
  virtual std::optional<data::HistoryEntry> ChooseFromHistory(
      const QList<data::HistoryEntry>& entries) = 0;
};

DialogProvider& Dialogs();
// Replaces the provider (tests); null restores the real dialogs. Does not take ownership.
void SetDialogs(DialogProvider* provider);

// The program's one current printer: printer set-up changes it, printing uses it.
// Where no printer is installed it prints to a PDF file.
QPrinter& CurrentPrinter();

}  // namespace forms
