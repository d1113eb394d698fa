/*
 * Catches any failure that escapes Qt's dispatch of an event and reports it through Application.
 */
#include "forms/TQApplication.h"

#include "forms/Application.h"

#include <exception>

namespace forms {

TQApplication::TQApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    Application->HandleException(failure);
  } catch (...) {
    Application->ShowErrorMessage(QStringLiteral("Unknown failure"));
  }
  // An event whose handler failed is reported as not handled.
  return false;
}

}  // namespace forms
