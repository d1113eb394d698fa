// Base of the program's windows: turns Qt's events into the form events the windows are
// written against (FormShow only on a hidden -> shown change made by the program or the
// user, FormActivate on activation, closing hides), and guards every handler so that a
// failure goes to the default error display and never unwinds through Qt.
#pragma once

#include <QWidget>
#include <functional>

class QAbstractButton;

namespace forms {

class TForm : public QWidget {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);

  // Shows the window (running FormShow when it was hidden) and brings it to the front.
  // A failure in FormShow is reported by the default error display; Show returns normally.
  void Show();
  // Hides the window; closing the application's main form ends the program.
  void Close();
  void BringToFront();

  // Runs a handler; a failure of the message-carrying family (and any std::exception) goes
  // to Application->HandleException and the handler's remaining steps are skipped.
  static void Guard(const std::function<void()>& handler);
  // Wraps a handler for connecting to a Qt signal.
  template <class F>
  static auto Guarded(F handler) {
    return [handler](auto&&...) { Guard(handler); };
  }

  // The window's cancel button: Escape presses it whenever the focused control does not use
  // Escape itself.
  void SetCancelButton(QAbstractButton* button);
  // Stay-on-top (true) or normal window style, at once, also while shown.
  void SetStayOnTop(bool onTop);

 protected:
  virtual void FormShow() {}
  virtual void FormActivate() {}

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool shown_ = false;  // the last hidden/shown state FormShow saw
  QAbstractButton* cancelButton_ = nullptr;
  // Changing the stay-on-top style re-creates the native window (hide + show); that is no
  // hidden -> shown change of the form.
  bool restyling_ = false;
};

}  // namespace forms
