// Gives memory back after an idle moment: a closed result's row blocks are kept so the next
// result fills touched pages instead of fresh ones (a first touch of 110 MiB costs more than
// reading a million rows), and go back to the system once nothing has used them for a while,
// so an idle program returns to its small size. When the system runs short of memory
// (MemoryPressure), every wait ends at once: kept blocks are worth less than the system's ease.
//
// Thread contract: the window thread's (its timer runs in that thread's event loop). Without
// an application object there is no event loop to wait in, and Start gives back at once.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace data {

class IdleGiveBack {
 public:
  explicit IdleGiveBack(std::function<void()> giveBack);
  ~IdleGiveBack();
  IdleGiveBack(const IdleGiveBack&) = delete;
  IdleGiveBack& operator=(const IdleGiveBack&) = delete;

  // (Re)starts the wait; the memory goes back when it ends without a Cancel.
  void Start();
  void Cancel();
  bool Waiting() const;

  // The system asks for memory: every wait ends now, giving its memory back.
  static void SystemAsks();

  // How long memory stays kept: 30 seconds, shorter for a benchmark or a test.
  static void SetDelay(std::chrono::milliseconds delay);
  static std::chrono::milliseconds Delay();

 private:
  void End();

  std::function<void()> giveBack_;
  std::unique_ptr<QTimer> timer_;
};

}  // namespace data
