// The small modal box that long engine work shows after half a second: what runs, the elapsed
// seconds, the rows read so far (where there are rows), and Cancel. Escape and the window's
// close box press Cancel; the box itself closes only when the work has ended. Once pressed,
// against a server connection, the box says that pressing again abandons the connection (as
// happens by itself after a few seconds without an answer). Closing, it gives the focus back to
// the control that had it when it appeared (without a window manager nothing else would, and
// the next key would go to whatever window lies under the pointer).
//
// Thread rules: a widget, so the window thread's only. The worker hands it nothing directly:
// the runner calls Show, Refresh and Hide on the window thread, and the box reads the work's
// thread-safe members (What, ElapsedSeconds, Rows) and presses Cancel, which LongWork makes
// safe from any thread.
#pragma once

#include "data/WorkRunner.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace forms {

class WaitBox : public QDialog, public data::WaitPresenter {
 public:
  explicit WaitBox(QWidget* parent = nullptr);

  void Show(data::LongWork& work) override;
  void Refresh(data::LongWork& work) override;
  void Hide() override;

  QLabel* labWhat = nullptr;
  QLabel* labElapsed = nullptr;
  QLabel* labRows = nullptr;
  QLabel* labCancelling = nullptr;  // after Cancel: what pressing again does
  QPushButton* btnCancel = nullptr;

 protected:
  void reject() override;  // Escape
  void closeEvent(QCloseEvent* event) override;

 private:
  void CancelWork();
  void ShowCancelling(data::LongWork& work);
  void RememberFocus();
  void GiveFocusBack();
  data::LongWork* work_ = nullptr;  // the work shown; null while hidden
  QPointer<QWidget> focusBefore_;   // the control that had the focus as the box appeared
  QPointer<QWidget> windowBefore_;  // the active window then (when no control had the focus)
};

// Installs the runner that moves long engine work off the window thread, with a WaitBox as
// its presenter, until RemoveWaitBoxRunner.
void InstallWaitBoxRunner();
// Ends the worker thread; long work runs on the calling thread again. The program does this
// before it ends: libraries keep state per thread (OpenSSL's, after a TLS connection) that
// they free when the thread ends, but not once their own exit handlers have run.
void RemoveWaitBoxRunner();

}  // namespace forms
