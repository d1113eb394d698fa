// The real dialogs: Qt message boxes, Qt's own (non-native) file dialogs, the print dialog as
// printer set-up, the "Database Login" dialog and the report layer's preview window.
#pragma once

#include "forms/Dialogs.h"

#include <QFileDialog>

namespace forms {

class QtDialogs : public DialogProvider {
 public:
  void MessageBox(const QString& caption, const QString& text, MsgIcon icon) override;
  int Ask(const QString& caption, const QString& text, const QStringList& answers,
          MsgIcon icon) override;
  bool OpenFile(FileDialogOptions& options) override;
  bool SaveFile(FileDialogOptions& options) override;
  bool PrinterSetup(QPrinter& printer) override;
  bool Login(const QString& alias, QString& user, QString& password) override;
  void Preview(reporting::Report& report, const reporting::PreviewOptions& options) override;
};

// Sets up Qt's own file dialog from the options: title, the filter entries (the first
// selected), the default
// extension, the remembered file name, no overwrite question unless asked for.
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogOptions& options,
                         QFileDialog::AcceptMode mode);

// The file dialog's one filter entry, e.g. "Text File (*.TXT *.txt)": a name filter in the
// dialog compares case-sensitively on Linux, so both spellings of the extension are listed.
QString FileFilterEntry(const QString& description, const QString& pattern);

// The extension a name typed without one gets while `filterEntry` is the selected filter:
// the entry's own ("SQL File (*.sql)" gives "sql"), or `defaultExt` for an entry that names
// none ("All Files (*)") and for the first entry, whose extension the options give.
QString DefaultSuffixFor(const QString& filterEntry, const QString& defaultExt);

// Message texts use a lone CR as their line break; Qt's labels only break on LF.
QString DisplayLineBreaks(const QString& text);

}  // namespace forms
