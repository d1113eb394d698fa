// Who may use the engine: the window thread between pieces of long work, the worker inside
// one, and nobody else (a thread of its own, the window thread while it waits).
#include "data/LongWork.h"
#include "data/ThreadRules.h"
#include "data/WorkRunner.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

class SilentBox : public data::WaitPresenter {
 public:
  void Show(data::LongWork&) override {}
  void Refresh(data::LongWork&) override {}
  void Hide() override {}
};

struct Seen {
  bool windowThread = true;
  bool mayUseEngine = true;
};

Seen OnOwnThread() {
  Seen seen;
  std::thread([&] {
    seen.windowThread = data::OnWindowThread();
    seen.mayUseEngine = data::MayUseEngine();
  }).join();
  return seen;
}

TEST(ThreadRules, TheWindowThreadAndTheWorkerInsideLongWorkMayUseTheEngineNoOneElse) {
  EXPECT_TRUE(data::OnWindowThread());
  EXPECT_TRUE(data::MayUseEngine());
  const Seen other = OnOwnThread();
  EXPECT_FALSE(other.windowThread);
  EXPECT_FALSE(other.mayUseEngine);

  SilentBox box;
  data::ThreadedWorkRunner runner(box);
  data::SetWorkRunner(runner.AsFunction());
  Seen worker{true, false};
  data::RunLongWork("Checking", [&] {
    worker.windowThread = data::OnWindowThread();
    worker.mayUseEngine = data::MayUseEngine();
  });
  data::SetWorkRunner(nullptr);
  EXPECT_FALSE(worker.windowThread);
  EXPECT_TRUE(worker.mayUseEngine);
  EXPECT_TRUE(data::MayUseEngine()) << "the wait is over";
  // The window thread, asked from the worker while it waits (as the login prompt is).
  bool asked = false;
  bool windowThreadMayWhileWaiting = true;
  data::SetWorkRunner(runner.AsFunction());
  data::RunLongWork("Waiting", [&] {
    data::RunOnWindowThread([&] {
      windowThreadMayWhileWaiting = data::MayUseEngine();
      asked = true;
    });
  });
  data::SetWorkRunner(nullptr);
  ASSERT_TRUE(asked);
  EXPECT_FALSE(windowThreadMayWhileWaiting) << "the worker has the engine";
}

}  // namespace
