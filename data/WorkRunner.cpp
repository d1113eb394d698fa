// The window thread waits in two phases. First, for the delay, in a loop that holds back user
// input: quick work ends here and nothing new shows. Then the presenter shows its modal box and
// the loop takes all events, so the box (and only the box, by its modality) answers the user,
// and a few times a second the work shows what it has finished so far (LongWork::Publish).
#include "data/WorkRunner.h"

#include "data/ThreadRules.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>

namespace data {
namespace {

constexpr std::chrono::milliseconds kRefreshInterval(200);

}  // namespace

WorkerThread::WorkerThread() : thread_([this] { Loop(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void WorkerThread::Start(std::function<void()> job) {
  std::unique_lock<std::mutex> lock(lock_);
  wake_.wait(lock, [this] { return !job_ && !busy_; });
  job_ = std::move(job);
  wake_.notify_all();
}

void WorkerThread::WaitIdle() {
  std::unique_lock<std::mutex> lock(lock_);
  wake_.wait(lock, [this] { return !job_ && !busy_; });
}

void WorkerThread::Loop() {
  std::unique_lock<std::mutex> lock(lock_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || job_; });
    if (!job_) return;
    std::function<void()> job = std::move(job_);
    job_ = nullptr;
    busy_ = true;
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
    busy_ = false;
    wake_.notify_all();
  }
}

ThreadedWorkRunner::ThreadedWorkRunner(WaitPresenter& presenter, std::chrono::milliseconds delay)
    : presenter_(presenter), delay_(delay) {}

WorkRunnerFunction ThreadedWorkRunner::AsFunction() {
  return [this](LongWork& work, const std::function<void()>& job) { Run(work, job); };
}

void ThreadedWorkRunner::Run(LongWork& work, const std::function<void()>& job) {
  RequireWindowThread("ThreadedWorkRunner::Run");
  QEventLoop loop;
  std::atomic<bool> done{false};
  std::exception_ptr failure;
  std::exception_ptr publishFailure;
  worker_.Start([&] {
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    done.store(true);
    // The window thread waits for this job to end before the loop goes (WaitIdle below).
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });

  QTimer showTimer;
  showTimer.setSingleShot(true);
  QObject::connect(&showTimer, &QTimer::timeout, &loop, [&] {
    // The login prompt is on screen: the box would only cover it.
    if (work.waitingForUser) {
      showTimer.start(delay_);
      return;
    }
    loop.quit();
  });
  showTimer.start(delay_);
  if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
  showTimer.stop();

  if (!done) {
    presenter_.Show(work);
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &loop, [&] {
      if (done) {
        loop.quit();
        return;
      }
      // A viewer's failure while it takes the new rows must not unwind through Qt's timer:
      // it is raised here once the work has ended.
      try {
        work.Publish();
      } catch (...) {
        if (!publishFailure) publishFailure = std::current_exception();
      }
      work.AbandonWhenUnanswered();
      presenter_.Refresh(work);
    });
    refresh.start(kRefreshInterval);
    while (!done) loop.exec();
    presenter_.Hide();
  }
  worker_.WaitIdle();
  if (failure) std::rethrow_exception(failure);
  if (publishFailure) std::rethrow_exception(publishFailure);
}

}  // namespace data
