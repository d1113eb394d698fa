// Alt plus a button's underlined letter presses the button at once. Qt animates that press:
// the button shows pressed for 100 ms and only then clicks, so every accelerator cost a tenth
// of a second before its work began. This filter clicks at once instead and otherwise does
// what Qt does: a letter that several controls share only moves the focus among them, and a
// checkable button takes the focus as a click with the mouse would give it.
//
// Thread contract: the window thread's, like every event filter on the application.
#pragma once

#include <QObject>

namespace forms {

class AcceleratorPress : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Installs one filter on the application object; later calls do nothing.
  static void Install();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace forms
