// Whose a PostgreSQL link is and what it can take next: free (outside or inside the user's
// transaction, or in one the server has aborted), held by a result that streams on it, or
// broken. One value per link, changed only by the events below; an event that makes no sense
// in the state at hand (a second stream on a held link, a reconnect of a live link) is a fault
// of the caller and is refused loudly, so it cannot go on quietly with the wrong link.
//
// Plain logic without libpq: the link reports what the server says (ServerSaid) after each
// exchange of a free link, and the stream owners report when they take and free the link.
//
// Thread rules: a link, and so its state, is used by one thread at a time (the thread that
// runs the connection's engine work); nothing here is shared.
#pragma once

#include <optional>

namespace data {

enum class LinkState {
  Idle,                     // free, no transaction open
  InTransaction,            // free, inside a transaction block (the user's, or one being set up)
  InFailedTransaction,      // free, inside a transaction block the server has aborted
  Streaming,                // held by a result outside the user's transaction
  StreamingInTransaction,   // held by a result inside the user's transaction
  Broken,                   // the server is gone; the next statement connects again
};

// What libpq reports of a link after an exchange.
enum class ServerSaid { Idle, InTransaction, InFailedTransaction, Busy, Gone };

enum class LinkEvent {
  Observe,               // a free link's exchange has ended; takes what the server said
  BeginStream,           // a result outside the user's transaction takes the link
  BeginStreamInTransaction,  // a result inside the user's transaction takes the link
  EndStream,             // the result frees the link; takes what the server said
  Reconnected,           // a fresh connection replaced the broken one
};

const char* LinkStateName(LinkState state);
const char* LinkEventName(LinkEvent event);

// The state after `event` in `from`, with `said` the server's report where the event takes one;
// nothing when the event makes no sense there.
std::optional<LinkState> NextLinkState(LinkState from, LinkEvent event,
                                       ServerSaid said = ServerSaid::Idle);

class PostgresLinkState {
 public:
  LinkState Current() const { return state_; }
  bool Held() const { return state_ == LinkState::Streaming || state_ == LinkState::StreamingInTransaction; }
  // The user's transaction is open on the link (also while a result streams in it).
  bool InUserTransaction() const;

  // Moves on by `event`; raises EDatabaseError naming the state and the event (and asserts in
  // a debug build) when the event makes no sense in the current state, which stays.
  void Apply(LinkEvent event, ServerSaid said = ServerSaid::Idle);

 private:
  LinkState state_ = LinkState::Idle;
};

}  // namespace data
