// Shared by the worksheet benchmarks: a worksheet on the "bench" alias with the program's
// long-work runner installed, and running its text as F5 does.
#pragma once

#include "forms/WaitBox.h"
#include "support/RecordingDialogs.h"
#include "worksheet/WorksheetEditor.h"
#include "worksheet/frmWorksheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

namespace worksheetbench {

class Worksheet {
 public:
  Worksheet() {
    forms::InstallWaitBoxRunner();
    window_ = new TfrmWorksheet(QStringLiteral("bench"));
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->show();
    QApplication::processEvents();
  }
  ~Worksheet() {
    delete window_;
    forms::RemoveWaitBoxRunner();
  }
  TfrmWorksheet* operator->() const { return window_; }

  void SetText(const QString& text) {
    window_->memSQL->setPlainText(text);
    QApplication::processEvents();
  }
  // F5 as the keyboard sends it, then whatever it left for the event loop, painted.
  void PressF5() {
    Press(Qt::Key_F5, Qt::NoModifier, QString());
    window_->repaint();
  }
  void Press(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(window_->memSQL, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(window_->memSQL, &release);
    QApplication::processEvents();
  }
  // The Messages tab's last line, to check that a run did what was timed.
  QString LastMessage() const {
    const int count = window_->lstMessages->count();
    return count == 0 ? QString() : window_->lstMessages->item(count - 1)->text();
  }

 private:
  forms::RecordingDialogs dialogs_;
  TfrmWorksheet* window_;
};

}  // namespace worksheetbench
