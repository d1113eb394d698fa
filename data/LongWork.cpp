// The current work is thread-local: the worker sets it for the job it runs, so engine code
// deep below TQuery or Session finds its hook target without passing it through every call.
#include "data/LongWork.h"

#include "data/Exceptions.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <exception>

namespace data {

const char* const kAbandonedMessage =
    "The connection was abandoned at the user's request: the server did not answer Cancel";

namespace {

thread_local LongWork* currentWork = nullptr;
WorkRunnerFunction installedRunner;
bool windowThreadWaits = false;  // touched by the window thread only

// Makes `work` the current work of this thread for the lifetime of the scope.
class CurrentWorkScope {
 public:
  explicit CurrentWorkScope(LongWork* work) : previous_(currentWork) { currentWork = work; }
  ~CurrentWorkScope() { currentWork = previous_; }

 private:
  LongWork* previous_;
};

class WaitingScope {
 public:
  WaitingScope() { windowThreadWaits = true; }
  ~WaitingScope() { windowThreadWaits = false; }
};

}  // namespace

LongWork::LongWork(QString what, std::function<void()> publish)
    : what_(std::move(what)), publish_(std::move(publish)) {
  clock_.start();
}

LongWork* LongWork::Current() { return currentWork; }

void LongWork::Cancel() {
  std::lock_guard<std::mutex> lock(hooksLock_);
  if (cancelled_.exchange(true)) {
    AbandonLocked();
    return;
  }
  sinceCancel_.start();
  for (InterruptHook* hook : hooks_) hook->interrupt_();
}

bool LongWork::CanAbandon() {
  std::lock_guard<std::mutex> lock(hooksLock_);
  return std::any_of(hooks_.begin(), hooks_.end(),
                     [](const InterruptHook* hook) { return bool(hook->abandon_); });
}

void LongWork::AbandonWhenUnanswered() {
  std::lock_guard<std::mutex> lock(hooksLock_);
  if (!cancelled_ || abandoned_ || !sinceCancel_.isValid()) return;
  if (sinceCancel_.elapsed() >= kAbandonAfterMs) AbandonLocked();
}

void LongWork::AbandonLocked() {
  for (InterruptHook* hook : hooks_) {
    if (hook->abandon_) {
      hook->abandon_();
      abandoned_.store(true);
    } else {
      hook->interrupt_();
    }
  }
}

void LongWork::Attach(InterruptHook* hook) {
  std::lock_guard<std::mutex> lock(hooksLock_);
  hooks_.push_back(hook);
}

void LongWork::Detach(InterruptHook* hook) {
  // Under the lock: once the call has ended, its action (and what it points at) is never run.
  std::lock_guard<std::mutex> lock(hooksLock_);
  hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end());
}

InterruptHook::InterruptHook(std::function<void()> interrupt, const QString& cancelledMessage,
                             std::function<void()> abandon)
    : work_(LongWork::Current()), interrupt_(std::move(interrupt)), abandon_(std::move(abandon)) {
  if (!work_) return;
  if (work_->Cancelled()) throw EDBEngineError(cancelledMessage);
  work_->Attach(this);
}

InterruptHook::~InterruptHook() {
  if (work_) work_->Detach(this);
}

void RunLongWork(const QString& what, const std::function<void()>& work,
                 const std::function<void()>& publish) {
  if (currentWork) {
    work();
    return;
  }
  LongWork longWork(what, publish);
  const auto job = [&] {
    CurrentWorkScope scope(&longWork);
    work();
  };
  // The engine's words for a link shut under it would blame the server. A failure of cancelled
  // work comes out as ECancelled.
  const auto saySoWhenAbandoned = [&](const std::function<void()>& run) {
    try {
      run();
    } catch (const ECancelled&) {
      throw;
    } catch (const EDatabaseError& failure) {
      if (longWork.Abandoned()) throw ECancelled(QString::fromUtf8(kAbandonedMessage));
      // The engine's words for a cancelled call, told apart from a failure of the call itself.
      if (longWork.Cancelled()) throw ECancelled(failure.Message);
      throw;
    } catch (const Exception&) {
      if (longWork.Abandoned()) throw ECancelled(QString::fromUtf8(kAbandonedMessage));
      throw;
    }
  };
  if (!installedRunner) {
    saySoWhenAbandoned(job);
    return;
  }
  // The window thread asked again while it waits (a timer's handler): the engine is busy
  // with the first request, and a connection serves one thread at a time.
  if (windowThreadWaits)
    throw EDatabaseError(QStringLiteral("Another database operation is still running"));
  WaitingScope waiting;
  saySoWhenAbandoned([&] { installedRunner(longWork, job); });
}

bool LongWorkInProgress() { return windowThreadWaits; }

void RunOnWindowThread(const std::function<void()>& call) {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || QThread::currentThread() == application->thread()) {
    call();
    return;
  }
  LongWork* work = currentWork;
  if (work) work->waitingForUser = true;
  std::exception_ptr failure;
  QMetaObject::invokeMethod(
      application,
      [&] {
        try {
          call();
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (work) work->waitingForUser = false;
  if (failure) std::rethrow_exception(failure);
}

void SetWorkRunner(WorkRunnerFunction runner) { installedRunner = std::move(runner); }

}  // namespace data
