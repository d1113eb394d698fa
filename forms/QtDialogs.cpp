/*
 * Turns each DialogProvider call into a modal Qt dialog parented to the active window and run with
 * exec. File dialogs take their settings from FileDialogOptions through ConfigureFileDialog and
 * write the chosen name back into the options. FileFilterEntry and DefaultSuffixFor build the
 * filter text and read an extension back out of it. Message texts have their line breaks
 * normalised and are shown as plain text.
 */
#include "forms/QtDialogs.h"

#include "forms/LoginDialog.h"
#include "reporting/Preview.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>

namespace forms {

namespace {

QMessageBox::Icon BoxIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Error:
      return QMessageBox::Critical;
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Warning:
      return QMessageBox::Warning;
    case MsgIcon::Question:
      return QMessageBox::Question;
  }
  // Reached only for a value outside the four enum cases.
  return QMessageBox::NoIcon;
}

bool RunFileDialog(FileDialogOptions& options, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(QApplication::activeWindow());
  ConfigureFileDialog(dialog, options, mode);
  // False both when cancelled and when nothing was selected; FileName is left unchanged then.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  options.FileName = dialog.selectedFiles().constFirst();
  return true;
}

}  // namespace

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogOptions& options,
                         QFileDialog::AcceptMode mode) {
  dialog.setWindowTitle(options.Title);
  // Qt's own dialog is used on every platform, with the options set below.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(options.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Inverted: Qt's option turns the overwrite question off.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.ConfirmOverwrite);
  const QString first = FileFilterEntry(options.FilterDescription, options.FilterPattern);
  // The options' entry comes first and is selected, with ExtraFilters after it.
  dialog.setNameFilters(QStringList{first} + options.ExtraFilters);
  dialog.selectNameFilter(first);
  dialog.setDefaultSuffix(options.DefaultExt);
  const QString defaultExt = options.DefaultExt;
  // Whenever another filter is picked, the suffix follows that filter's first pattern. The
  // lambda's context is the dialog, so the connection ends with it.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, defaultExt](const QString& entry) {
                     dialog.setDefaultSuffix(DefaultSuffixFor(entry, defaultExt));
                   });
  // A previous name opens its directory with the file preselected.
  if (!options.FileName.isEmpty()) {
    QFileInfo previous(options.FileName);
    dialog.setDirectory(previous.absolutePath());
    dialog.selectFile(previous.fileName());
  }
}

QString FileFilterEntry(const QString& description, const QString& pattern) {
  QStringList patterns{pattern};
  // E.g. "Text File" with "*.TXT" gives "Text File (*.TXT *.txt)"; a spelling already listed is
  // skipped.
  for (const QString& spelling : {pattern.toUpper(), pattern.toLower()}) {
    if (!patterns.contains(spelling)) patterns << spelling;
  }
  return QStringLiteral("%1 (%2)").arg(description, patterns.join(u' '));
}

QString DefaultSuffixFor(const QString& filterEntry, const QString& defaultExt) {
  const qsizetype open = filterEntry.lastIndexOf(u'(');
  // Takes the text inside the last parentheses; e.g. "Text File (*.TXT *.txt)" gives "*.TXT
  // *.txt".
  const QString patterns = filterEntry.mid(open + 1).chopped(filterEntry.endsWith(u')') ? 1 : 0);
  const QString first = patterns.section(u' ', 0, 0, QString::SectionSkipEmpty);
  // A first pattern without an extension, such as "*" in "All Files (*)", keeps the default
  // extension.
  if (!first.startsWith(QStringLiteral("*.")) || first.size() < 3) return defaultExt;
  const QString extension = first.mid(2);
  // The first entry lists its extension in both cases; the options say which one to add.
  return extension.compare(defaultExt, Qt::CaseInsensitive) == 0 ? defaultExt : extension;
}

QString DisplayLineBreaks(const QString& text) {
  QString shown = text;
  // CRLF goes first, so each pair becomes one break, not two.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(u'\r', u'\n');
  return shown;
}

void QtDialogs::MessageBox(const QString& caption, const QString& text, MsgIcon icon) {
  QMessageBox box(BoxIcon(icon), caption, DisplayLineBreaks(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

int QtDialogs::Ask(const QString& caption, const QString& text, const QStringList& answers,
                   MsgIcon icon) {
  QMessageBox box(BoxIcon(icon), caption, DisplayLineBreaks(text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  QList<QAbstractButton*> buttons;
  for (qsizetype i = 0; i < answers.size(); ++i) {
    const bool cancel = i == answers.size() - 1;
    // Only the last answer gets the reject role; the rest accept.
    buttons << box.addButton(answers[i], cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
  }
  box.setEscapeButton(buttons.last());
  box.setDefaultButton(qobject_cast<QPushButton*>(buttons.last()));
  box.exec();
  const qsizetype chosen = buttons.indexOf(box.clickedButton());
  // No clicked button counts as the cancel answer, the last index.
  return static_cast<int>(chosen < 0 ? answers.size() - 1 : chosen);
}

bool QtDialogs::OpenFile(FileDialogOptions& options) {
  return RunFileDialog(options, QFileDialog::AcceptOpen);
}

bool QtDialogs::SaveFile(FileDialogOptions& options) {
  return RunFileDialog(options, QFileDialog::AcceptSave);
}

bool QtDialogs::PrinterSetup(QPrinter& printer) {
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  dialog.setWindowTitle(QStringLiteral("Printer Setup"));
  // Set-up only: the selection, page range and current page choices are turned off.
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::Login(const QString& alias, QString& user, QString& password) {
  LoginDialog dialog(alias, user, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  user = dialog.UserName();
  password = dialog.Password();
  // User and password change only when the dialog is accepted.
  return true;
}

void QtDialogs::Preview(reporting::Report& report, const reporting::PreviewOptions& options) {
  reporting::RunPreview(report, options);
}

}  // namespace forms
