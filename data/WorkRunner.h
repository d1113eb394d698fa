// Runs long engine work on a worker thread while the window thread waits in a local event
// loop: windows repaint, timers and queued calls run, but user input is held back, so no
// handler of the program is entered again while its engine call is out. After a short delay a
// presenter (the wait box) shows what runs; from then on it is the one application-modal
// window and takes the input, Cancel included. Widget-free, so tests drive it with a
// presenter of their own.
#pragma once

#include "data/LongWork.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace data {

// What the user sees of work that lasts. Called on the window thread only.
class WaitPresenter {
 public:
  virtual ~WaitPresenter() = default;
  // The work has run for the delay. The presenter may call work.Cancel() from now on.
  virtual void Show(LongWork& work) = 0;
  // A few times a second while shown: the elapsed seconds and rows read have moved on.
  virtual void Refresh(LongWork& work) = 0;
  // The work has ended (done, failed or cancelled).
  virtual void Hide() = 0;
};

// One thread that runs one job at a time, kept for the program's life: a connection is used
// by one thread at a time, and scrolling through a result starts no thread per batch.
class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // REQUIRES: no job is running. `job` must not throw.
  void Start(std::function<void()> job);
  // Returns when the job started last has returned.
  void WaitIdle();

 private:
  void Loop();
  std::mutex lock_;
  std::condition_variable wake_;
  std::function<void()> job_;
  bool busy_ = false;      // a job is running
  bool stopping_ = false;
  std::thread thread_;
};

class ThreadedWorkRunner {
 public:
  // REQUIRES: `presenter` outlives the runner.
  explicit ThreadedWorkRunner(WaitPresenter& presenter,
                              std::chrono::milliseconds delay = std::chrono::milliseconds(500));
  // Runs `job` on the worker and returns when it has ended; its failure is raised here.
  // REQUIRES: the window thread (the presenter's calls run there); checked in debug builds.
  void Run(LongWork& work, const std::function<void()>& job);
  // The runner as SetWorkRunner takes it.
  WorkRunnerFunction AsFunction();

 private:
  WaitPresenter& presenter_;
  const std::chrono::milliseconds delay_;
  WorkerThread worker_;
};

}  // namespace data
