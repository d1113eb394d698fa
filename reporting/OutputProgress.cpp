#include "reporting/OutputProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace reporting {

namespace {
constexpr int kShowAfterMs = 500;  // output that ends sooner shows no box at all
}

OutputProgress::OutputProgress(QWidget* owner, const QString& text, std::function<bool()> stopped)
    : owner_(owner), text_(text), stopped_(std::move(stopped)) {}

OutputProgress::~OutputProgress() = default;

bool OutputProgress::Page(int page, int count) {
  if (!box_) {
    box_ = std::make_unique<QProgressDialog>(owner_);
    box_->setWindowTitle(QCoreApplication::translate("OutputProgress", "Report output"));
    box_->setCancelButtonText(QCoreApplication::translate("OutputProgress", "Cancel"));
    // Modal to the preview only: the program's other windows stay usable meanwhile.
    box_->setWindowModality(Qt::WindowModal);
    box_->setMinimumDuration(kShowAfterMs);
    box_->setAutoReset(false);
    box_->setAutoClose(false);
    box_->setRange(0, count);
  }
  box_->setLabelText(text_.arg(page).arg(count));
  box_->setValue(page - 1);  // pages done so far; also lets events through once it shows
  QCoreApplication::processEvents();
  return Going();
}

bool OutputProgress::Going() {
  cancelled_ = cancelled_ || (box_ && box_->wasCanceled()) || (stopped_ && stopped_());
  return !cancelled_;
}

}  // namespace reporting
