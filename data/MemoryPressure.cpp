#include "data/MemoryPressure.h"

#include <QObject>
#include <QSocketNotifier>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace data {
namespace {

// Some task stalled on memory for 150 ms of a 2 s window: the kernel is reclaiming in earnest,
// beyond the odd slow allocation. 2 s is the shortest window an unprivileged trigger may have.
constexpr char kTrigger[] = "some 150000 2000000";

}  // namespace

bool WatchMemoryPressure(QObject* owner, std::function<void()> onPressure) {
  const int fd = ::open("/proc/pressure/memory", O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // The trigger is the written text with its closing zero; the kernel refuses a bad one.
  if (::write(fd, kTrigger, sizeof kTrigger) < 0) {
    ::close(fd);
    return false;
  }
  // The kernel signals a trigger with POLLPRI, which a notifier of exceptions waits for.
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Exception, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [onPressure = std::move(onPressure)] { onPressure(); });
  QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
  return true;
}

}  // namespace data
