#include "data/IdleGiveBack.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>

namespace data {
namespace {

std::atomic<long long> delayMs{30000};

}  // namespace

IdleGiveBack::IdleGiveBack(std::function<void()> giveBack) : giveBack_(std::move(giveBack)) {}

IdleGiveBack::~IdleGiveBack() = default;

void IdleGiveBack::Start() {
  if (QCoreApplication::instance() == nullptr) {
    giveBack_();
    return;
  }
  if (!timer_) {
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { giveBack_(); });
  }
  timer_->start(Delay());
}

void IdleGiveBack::Cancel() {
  if (timer_) timer_->stop();
}

bool IdleGiveBack::Waiting() const { return timer_ && timer_->isActive(); }

void IdleGiveBack::SetDelay(std::chrono::milliseconds delay) { delayMs = delay.count(); }

std::chrono::milliseconds IdleGiveBack::Delay() { return std::chrono::milliseconds(delayMs.load()); }

}  // namespace data
