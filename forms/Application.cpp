// The application object and its default error display.
#include "forms/Application.h"

#include "data/Exceptions.h"
#include "forms/Dialogs.h"

#include <QCoreApplication>

namespace forms {

namespace {
TApplication theApplication;
}

TApplication* Application = &theApplication;

void TApplication::HandleException(const std::exception& failure) {
  // Our own failures carry their message as text; anything else only has what().
  if (auto* own = dynamic_cast<const data::Exception*>(&failure)) {
    ShowErrorMessage(own->Message);
  } else {
    ShowErrorMessage(QString::fromUtf8(failure.what()));
  }
}

void TApplication::ShowErrorMessage(const QString& message) {
  Dialogs().MessageBox(Title, DisplayText(message), MsgIcon::Error);
}

void TApplication::Terminate() {
  Terminated = true;
  QCoreApplication::exit(0);
}

QString TApplication::DisplayText(const QString& message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
  return message;
}

}  // namespace forms
