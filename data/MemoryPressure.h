// Tells when the system runs short of memory, through the kernel's pressure stall information:
// a trigger set on /proc/pressure/memory wakes the event loop once tasks have stalled waiting
// for memory (reclaim, swap-in) for long enough within a window. Setting one costs a file
// descriptor and nothing while memory is plentiful. An unprivileged process may set a trigger
// from Linux 6.4 on, if its window is a whole number of 2 s; elsewhere (older kernels, a kernel
// without PSI, a sandbox without /proc) nothing is watched and the caller relies on its other
// ways of giving memory back.
//
// Thread contract: the thread of `owner`, whose event loop runs the notices.
#pragma once

#include <functional>

class QObject;

namespace data {

// Watches for as long as `owner` lives: `onPressure` runs in its event loop at each notice,
// at most one every 2 s. False when no trigger could be set.
bool WatchMemoryPressure(QObject* owner, std::function<void()> onPressure);

}  // namespace data
