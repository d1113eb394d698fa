/*
 * Each dialog call is appended to its public record list and then answered from the matching
 * scripted list, whose front entry is taken and removed, so answers are used in call order. File
 * and login dialogs treat an empty script or a nullopt entry as a cancel and return false.
 * Questions with no scripted answer fall back to their last answer. Construction installs this
 * object as the dialog provider and destruction clears it, so two instances must not live at once.
 */
#include "support/RecordingDialogs.h"

#include "reporting/Preview.h"

#include <QFileInfo>

namespace forms {

RecordingDialogs::RecordingDialogs() { SetDialogs(this); }
RecordingDialogs::~RecordingDialogs() { SetDialogs(nullptr); }

void RecordingDialogs::MessageBox(const QString& caption, const QString& text, MsgIcon icon) {
  Boxes.append({caption, text, icon});
}

int RecordingDialogs::Ask(const QString& caption, const QString& text, const QStringList& answers,
                          MsgIcon) {
  Questions.append({caption, text, answers});
  // With answers {"Yes", "No", "Cancel"} and no scripted answer this returns 2, the last one.
  return QuestionAnswers.isEmpty() ? static_cast<int>(answers.size() - 1)
                                   : QuestionAnswers.takeFirst();
}

bool RecordingDialogs::OpenFile(FileDialogOptions& options) {
  // Recorded before AnswerFile changes it, so the request keeps FileName as the caller offered it.
  OpenRequests.append(options);
  return AnswerFile(options);
}

bool RecordingDialogs::SaveFile(FileDialogOptions& options) {
  SaveRequests.append(options);
  return AnswerFile(options);
}

bool RecordingDialogs::AnswerFile(FileDialogOptions& options) {
  if (FileAnswers.isEmpty()) return false;
  const std::optional<QString> answer = FileAnswers.takeFirst();
  if (!answer) return false;
  // As the real dialog does: a name typed without an extension gets the default one.
  options.FileName = *answer;
  // For example, the answer "out" with DefaultExt "csv" becomes "out.csv", while "out.txt" keeps
  // its own suffix.
  if (QFileInfo(options.FileName).suffix().isEmpty() && !options.DefaultExt.isEmpty()) {
    options.FileName += u'.' + options.DefaultExt;
  }
  return true;
}

bool RecordingDialogs::PrinterSetup(QPrinter&) {
  ++PrinterSetups;
  return true;
}

bool RecordingDialogs::Login(const QString& alias, QString& user, QString& password) {
  LoginRequests.append(alias);
  if (LoginAnswers.isEmpty()) return false;
  const std::optional<LoginAnswer> answer = LoginAnswers.takeFirst();
  if (!answer) return false;
  user = answer->User;
  password = answer->Password;
  return true;
}

void RecordingDialogs::Preview(reporting::Report& report,
                               const reporting::PreviewOptions& options) {
  reporting::Preview preview(report, options, options.owner);
  if (preview.Generate() && PreviewAction) PreviewAction(preview);
  preview.RethrowPendingFailure();
}

}  // namespace forms
