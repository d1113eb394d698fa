// Engine work that may take long: what it is (for the wait box), how far it got, and how to
// stop it. The engine call runs away from the window thread when the program has installed a
// runner (see WorkRunner.h); without one it runs where it is called, as in tools and tests.
//
// Cancelling is cooperative with the engines: code that blocks in an engine call holds an
// InterruptHook for that call, and Cancel() runs the hook's action (SQLite's stop flag,
// PostgreSQL's cancel request) from the thread that pressed Cancel. A hook made after Cancel
// refuses to start its call, so a cancelled piece of work never begins another statement.
//
// A server that has stopped answering never acts on a cancel request. A hook that can give up
// its connection (shut its socket: the call fails at once, and the link connects again before
// its next statement) is abandoned when Cancel is pressed again, or by itself once
// kAbandonAfterMs have passed since the first press without the call ending. The work then
// fails with kAbandonedMessage, whatever the engine's own words for the shut link were.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace data {

class InterruptHook;

// The failure of work whose connection was abandoned after Cancel.
extern const char* const kAbandonedMessage;

// Thread rules: the window thread makes a piece of work and waits for it; the worker runs it.
// What() and the clock never change; Rows, Cancel and waitingForUser are safe from any thread;
// Publish runs on the window thread only.

class LongWork {
 public:
  // `publish` (may be empty) runs on the window thread while it waits, a few times a second
  // once the wait box shows: what the work has finished so far becomes visible there (the
  // rows read so far appear in the grid).
  explicit LongWork(QString what, std::function<void()> publish = {});
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;

  const QString& What() const { return what_; }
  // Whole seconds since the work began.
  qint64 ElapsedSeconds() const { return clock_.elapsed() / 1000; }
  // Rows read so far; -1 while the work reads no rows.
  std::int64_t Rows() const { return rows_.load(std::memory_order_relaxed); }
  void SetRows(std::int64_t rows) { rows_.store(rows, std::memory_order_relaxed); }

  // How long after the first Cancel a call that has not ended is abandoned.
  static constexpr qint64 kAbandonAfterMs = 5000;

  // Any thread: interrupts the engine call in hand and refuses the ones after it. Pressed
  // again, it abandons the calls that can be abandoned and repeats the request to the others
  // (a request can cross a statement that was just ending).
  void Cancel();
  bool Cancelled() const { return cancelled_.load(); }
  // Whether an engine call in hand can be abandoned (a server connection).
  bool CanAbandon();
  // Abandons the calls in hand that can be, once kAbandonAfterMs have passed since the first
  // Cancel. Called a few times a second while the work runs.
  void AbandonWhenUnanswered();
  // Whether a connection of this work was abandoned.
  bool Abandoned() const { return abandoned_.load(); }

  // Set while the work waits for the user on the window thread (the login prompt): the wait
  // box does not show over that dialog.
  std::atomic<bool> waitingForUser{false};

  // REQUIRES: the window thread, while it waits for this work.
  void Publish() const {
    if (publish_) publish_();
  }

  // The work running on this thread, or null.
  static LongWork* Current();

 private:
  friend class InterruptHook;
  friend void RunLongWork(const QString&, const std::function<void()>&,
                          const std::function<void()>&);
  void Attach(InterruptHook* hook);
  void Detach(InterruptHook* hook);
  void AbandonLocked();  // REQUIRES: hooksLock_ is held

  const QString what_;
  const std::function<void()> publish_;
  QElapsedTimer clock_;
  std::atomic<std::int64_t> rows_{-1};
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> abandoned_{false};
  QElapsedTimer sinceCancel_;           // started by the first Cancel; guarded by hooksLock_
  std::mutex hooksLock_;                // guards hooks_ and every hook's action while it runs
  std::vector<InterruptHook*> hooks_;   // the engine calls in hand, innermost last
};

// Held across one blocking engine call of the current work (none outside long work).
// REQUIRES: `interrupt` and `abandon` are safe to run from another thread while the call
// blocks; `abandon` (may be empty: the call cannot be abandoned) makes the call fail at once.
class InterruptHook {
 public:
  // Raises EDBEngineError(cancelledMessage) when the work is already cancelled.
  InterruptHook(std::function<void()> interrupt, const QString& cancelledMessage,
                std::function<void()> abandon = {});
  ~InterruptHook();
  InterruptHook(const InterruptHook&) = delete;
  InterruptHook& operator=(const InterruptHook&) = delete;

 private:
  friend class LongWork;
  LongWork* work_;
  std::function<void()> interrupt_;
  std::function<void()> abandon_;
};

// Runs `work` as one piece of long work named `what`, through the installed runner; inside
// another piece of long work it simply runs. Failures of `work` reach the caller. `publish`
// runs on the calling (window) thread while it waits, see LongWork.
void RunLongWork(const QString& what, const std::function<void()>& work,
                 const std::function<void()>& publish = {});

// True on the window thread while it waits for a piece of long work: the worker has the
// engine, so nothing may start engine work now (views read only what data sets publish, see
// TDataSet's thread contract).
bool LongWorkInProgress();

// Runs `call` on the window thread and waits for it (the login prompt asked from a worker).
// On the window thread itself, or without a runner, it simply runs.
void RunOnWindowThread(const std::function<void()>& call);

// Moves long work off the calling thread; installed by the program (see WorkRunner).
// REQUIRES: the runner runs `work` exactly once and returns after it ended, passing on its
// failure.
using WorkRunnerFunction = std::function<void(LongWork&, const std::function<void()>& work)>;
void SetWorkRunner(WorkRunnerFunction runner);

}  // namespace data
