// The program's QApplication: the last net under every event handler. A failure that escapes
// a handler without passing a TForm guard is shown by the default error display here instead
// of unwinding through Qt's event dispatch (which Qt does not survive).
#pragma once

#include <QApplication>

namespace forms {

class TQApplication : public QApplication {
 public:
  TQApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace forms
