// The application object: the title, the default error display, the main form.
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace forms {

class TApplication {
 public:
  // "Brodex SQL query tool": caption of the default error display (not any window's caption).
  QString Title;
  // The first form created; closing it ends the program.
  QWidget* MainForm = nullptr;

  // The default error display: a message box captioned Title, error icon, OK, showing
  // DisplayText(message). Used for every failure that escapes an event handler.
  void HandleException(const std::exception& failure);
  void ShowErrorMessage(const QString& message);

  // Ends the program: set when the main form closes; the event loop then returns.
  bool Terminated = false;
  void Terminate();

  // The message with "." appended when its last character's code is above that of ".".
  static QString DisplayText(const QString& message);
};

// The one application object, valid from start-up to the end of the program.
extern TApplication* Application;

}  // namespace forms
