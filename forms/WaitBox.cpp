#include "forms/WaitBox.h"

#include "forms/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace forms {

WaitBox::WaitBox(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::ApplicationModal);
  setFixedWidth(340);
  labWhat = new QLabel(this);
  labWhat->setTextFormat(Qt::PlainText);
  labWhat->setWordWrap(true);
  labElapsed = new QLabel(this);
  labRows = new QLabel(this);
  labCancelling = new QLabel(this);
  labCancelling->setWordWrap(true);
  labCancelling->hide();
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(labWhat);
  layout->addWidget(labElapsed);
  layout->addWidget(labRows);
  layout->addWidget(labCancelling);
  layout->addWidget(btnCancel, 0, Qt::AlignRight);
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelWork(); });
}

void WaitBox::Show(data::LongWork& work) {
  RememberFocus();
  work_ = &work;
  setWindowTitle(Application->Title);
  labWhat->setText(work.What());
  btnCancel->setText(QStringLiteral("Cancel"));
  labCancelling->hide();
  Refresh(work);
  show();
  raise();
  activateWindow();
  btnCancel->setFocus();
}

void WaitBox::Refresh(data::LongWork& work) {
  labElapsed->setText(QString("Elapsed: %1 s").arg(work.ElapsedSeconds()));
  const std::int64_t rows = work.Rows();
  labRows->setVisible(rows >= 0);
  if (rows >= 0) labRows->setText("Rows read: " + QLocale().toString(static_cast<qlonglong>(rows)));
  if (work.Cancelled()) ShowCancelling(work);
}

// Once Cancel was pressed: a call that can be abandoned says what the next press does.
void WaitBox::ShowCancelling(data::LongWork& work) {
  if (!work.CanAbandon()) {
    btnCancel->setText(QStringLiteral("Cancelling..."));
    return;
  }
  btnCancel->setText(QStringLiteral("&Abandon connection"));
  labCancelling->setText(
      QStringLiteral("Cancelling... The server has not answered yet. Pressing again abandons "
                     "the connection; after %1 s without an answer it is abandoned by itself.")
          .arg(data::LongWork::kAbandonAfterMs / 1000));
  labCancelling->show();
}

void WaitBox::Hide() {
  work_ = nullptr;
  hide();
  GiveFocusBack();
}

void WaitBox::RememberFocus() {
  focusBefore_ = QApplication::focusWidget();
  windowBefore_ = QApplication::activeWindow();
}

// Only to a control still there to take it: the work may have hidden or disabled it.
void WaitBox::GiveFocusBack() {
  QWidget* control = focusBefore_;
  QWidget* window = control ? control->window() : windowBefore_.data();
  focusBefore_ = nullptr;
  windowBefore_ = nullptr;
  if (!window || !window->isVisible()) return;
  window->activateWindow();
  if (control && control->isVisible() && control->isEnabled())
    control->setFocus(Qt::ActiveWindowFocusReason);
}

void WaitBox::reject() { CancelWork(); }

void WaitBox::closeEvent(QCloseEvent* event) {
  event->ignore();
  CancelWork();
}

// The box stays until the engine has given up: the work ends with the engine's own message,
// or with the abandoned connection's (data/LongWork.h).
void WaitBox::CancelWork() {
  if (!work_) return;
  work_->Cancel();
  ShowCancelling(*work_);
}

namespace {

// The one worker thread serves every piece of long work while the windows exist.
std::unique_ptr<data::ThreadedWorkRunner>& InstalledRunner() {
  static std::unique_ptr<data::ThreadedWorkRunner> runner;
  return runner;
}

}  // namespace

void InstallWaitBoxRunner() {
  static WaitBox* box = new WaitBox;
  std::unique_ptr<data::ThreadedWorkRunner>& runner = InstalledRunner();
  if (!runner) runner = std::make_unique<data::ThreadedWorkRunner>(*box);
  data::SetWorkRunner(runner->AsFunction());
}

void RemoveWaitBoxRunner() {
  data::SetWorkRunner(nullptr);
  InstalledRunner().reset();
}

}  // namespace forms
