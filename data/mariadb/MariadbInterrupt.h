// Cancel for a statement on a MariaDB link: the server ends a statement only when told so on
// another connection (KILL QUERY with the link's connection id), so the press opens one, from
// a short-lived thread so the window that pressed Cancel never waits on a server that stopped
// answering. Pressed again, or unanswered for LongWork::kAbandonAfterMs, the link's socket is
// shut: the call fails at once and the link connects again before its next statement.
//
// Thread rules: a hook is made and ended on the thread that runs the statement; its press
// runs on whichever thread presses Cancel and touches only a connection of its own and the
// link's socket.
#pragma once

#include "data/LongWork.h"

#include <memory>
#include <optional>

namespace data {

class MariadbLink;

// The server's words for a statement the user cancelled before it was sent.
extern const char* const kMariadbCancelledMessage;

class MariadbCancelHook {
 public:
  explicit MariadbCancelHook(MariadbLink& link);
  // Waits (briefly) until a KILL sent meanwhile has reached the server, so it can never land
  // on a statement that comes after this one.
  ~MariadbCancelHook();
  MariadbCancelHook(const MariadbCancelHook&) = delete;
  MariadbCancelHook& operator=(const MariadbCancelHook&) = delete;

  struct Request;

 private:
  std::shared_ptr<Request> request_;
  std::optional<InterruptHook> hook_;  // none outside long work
};

// Ends the statement running on `link` now and waits until the server has it: how a half-read
// result is closed without reading the rest. Raises nothing; a failure leaves the reading to
// the caller.
void KillMariadbQuery(const MariadbLink& link);

}  // namespace data
