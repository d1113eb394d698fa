// A dialog provider for tests (and the screenshot tool): records every message box and every
// dialog request, answers file and login dialogs from a script, runs a report preview without
// showing it, and never opens a window or a modal loop. It is the provider while it lives:
// made, it installs itself; destroyed, it restores the real dialogs.
#pragma once

#include "forms/Dialogs.h"

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>
#include <optional>

namespace reporting {
class Preview;
}  // namespace reporting

namespace forms {

class RecordingDialogs : public DialogProvider {
 public:
  struct Box {
    QString Caption;
    QString Text;
    MsgIcon Icon;
  };
  struct LoginAnswer {
    QString User;
    QString Password;
  };

  RecordingDialogs();
  ~RecordingDialogs() override;

  // Every message box, in the order shown.
  QList<Box> Boxes;
  struct Question {
    QString Caption;
    QString Text;
    QStringList Answers;
  };
  // Every question asked, in order.
  QList<Question> Questions;
  // The answer given to each question (an index into its answers); none left: the cancel
  // answer.
  QList<int> QuestionAnswers;
  // The options each file dialog was opened with (FileName as offered).
  QList<FileDialogOptions> OpenRequests;
  QList<FileDialogOptions> SaveRequests;
  int PrinterSetups = 0;
  QStringList LoginRequests;  // the aliases asked for

  // Scripted answers, used in order; nullopt (or an empty script) cancels the dialog.
  QList<std::optional<QString>> FileAnswers;
  QList<std::optional<LoginAnswer>> LoginAnswers;
  // What the user does in a report preview: called with the generated preview, which is
  // never shown; the preview closes when it returns. Unset: closed at once.
  std::function<void(reporting::Preview&)> PreviewAction;

  void MessageBox(const QString& caption, const QString& text, MsgIcon icon) override;
  int Ask(const QString& caption, const QString& text, const QStringList& answers,
          MsgIcon icon) override;
  bool OpenFile(FileDialogOptions& options) override;
  bool SaveFile(FileDialogOptions& options) override;
  bool PrinterSetup(QPrinter& printer) override;
  bool Login(const QString& alias, QString& user, QString& password) override;
  void Preview(reporting::Report& report, const reporting::PreviewOptions& options) override;

 private:
  bool AnswerFile(FileDialogOptions& options);
};

}  // namespace forms
