// Long work under test: the real threaded runner with a presenter that stands in for the user
// at the wait box (no widget, no modal loop), and a timer that proves the window thread kept
// serving events while the engine call was out.
#pragma once

#include "data/WorkRunner.h"

#include <QTimer>
#include <chrono>
#include <cstdint>

namespace testsupport {

// Presses Cancel once the box has been refreshed `cancelAfterRefreshes` times (0: as soon as it
// shows; -1: never).
class ScriptedWaitBox : public data::WaitPresenter {
 public:
  explicit ScriptedWaitBox(int cancelAfterRefreshes = 0) : cancelAfter_(cancelAfterRefreshes) {}

  void Show(data::LongWork& work) override {
    ++shows;
    shownWhat = work.What();
    if (cancelAfter_ == 0) work.Cancel();
  }
  void Refresh(data::LongWork& work) override {
    ++refreshes;
    rowsShown = work.Rows();
    if (cancelAfter_ > 0 && refreshes == cancelAfter_) work.Cancel();
    if (cancelAgainAfter > 0 && refreshes == cancelAgainAfter) work.Cancel();
  }
  void Hide() override { ++hides; }

  int cancelAgainAfter = 0;  // refreshes before a second press of Cancel (0: none)

  int shows = 0;
  int refreshes = 0;
  int hides = 0;
  QString shownWhat;
  std::int64_t rowsShown = -1;

 private:
  int cancelAfter_;
};

// Installs the threaded runner with `box` for the scope, and counts timer ticks meanwhile.
class ThreadedRunnerScope {
 public:
  explicit ThreadedRunnerScope(data::WaitPresenter& box,
                               std::chrono::milliseconds delay = std::chrono::milliseconds(200))
      : runner_(box, delay) {
    data::SetWorkRunner(runner_.AsFunction());
    QObject::connect(&ticker_, &QTimer::timeout, [this] { ++ticks; });
    ticker_.start(20);
  }
  ~ThreadedRunnerScope() { data::SetWorkRunner(nullptr); }

  int ticks = 0;  // timer events the window thread served

 private:
  data::ThreadedWorkRunner runner_;
  QTimer ticker_;
};

}  // namespace testsupport
