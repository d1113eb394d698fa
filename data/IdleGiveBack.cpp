#include "data/IdleGiveBack.h"

#include "data/MemoryPressure.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <vector>

namespace data {
namespace {

std::atomic<long long> delayMs{30000};

// Every IdleGiveBack now waiting, for SystemAsks; the window thread's, like the waits.
std::vector<IdleGiveBack*>& Waits() {
  static std::vector<IdleGiveBack*> waits;
  return waits;
}

void Forget(IdleGiveBack* wait) {
  std::vector<IdleGiveBack*>& waits = Waits();
  waits.erase(std::remove(waits.begin(), waits.end(), wait), waits.end());
}

// The system's notices of memory pressure, watched from the first wait for as long as the
// application lives.
void WatchPressureOnce() {
  static QCoreApplication* watchedFor = nullptr;
  if (watchedFor == QCoreApplication::instance()) return;
  watchedFor = QCoreApplication::instance();
  WatchMemoryPressure(watchedFor, &IdleGiveBack::SystemAsks);
}

}  // namespace

IdleGiveBack::IdleGiveBack(std::function<void()> giveBack) : giveBack_(std::move(giveBack)) {}

IdleGiveBack::~IdleGiveBack() { Forget(this); }

void IdleGiveBack::Start() {
  if (QCoreApplication::instance() == nullptr) {
    giveBack_();
    return;
  }
  WatchPressureOnce();
  if (!timer_) {
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { End(); });
  }
  timer_->start(Delay());
  if (std::find(Waits().begin(), Waits().end(), this) == Waits().end()) Waits().push_back(this);
}

void IdleGiveBack::Cancel() {
  if (timer_) timer_->stop();
  Forget(this);
}

bool IdleGiveBack::Waiting() const { return timer_ && timer_->isActive(); }

void IdleGiveBack::End() {
  Cancel();
  giveBack_();
}

void IdleGiveBack::SystemAsks() {
  // Through a copy, as a give-back may end or start other waits; each is looked up again, as
  // one may also have gone meanwhile.
  const std::vector<IdleGiveBack*> waits = Waits();
  for (IdleGiveBack* wait : waits) {
    if (std::find(Waits().begin(), Waits().end(), wait) != Waits().end()) wait->End();
  }
}

void IdleGiveBack::SetDelay(std::chrono::milliseconds delay) { delayMs = delay.count(); }

std::chrono::milliseconds IdleGiveBack::Delay() { return std::chrono::milliseconds(delayMs.load()); }

}  // namespace data
