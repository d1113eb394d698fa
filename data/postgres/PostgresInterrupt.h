// Long libpq calls that the user can stop: a statement (the protocol's cancel request) and
// a connection attempt (libpq's non-blocking connect, abandoned on Cancel or at its deadline).
#pragma once

#include "data/LongWork.h"

#include <libpq-fe.h>
#include <memory>
#include <optional>

namespace data {

// The server's own words for a statement the user cancelled, also used when Cancel came
// before the statement was sent.
extern const char* const kPostgresCancelledMessage;

// Thread rules: a hook is made and ended on the thread that runs the statement; its press (the
// cancel request, giving the link up) runs on whichever thread presses Cancel, and touches the
// connection only through libpq's cancel object and the socket, which are safe for that.
//
// Held across one blocking statement on `connection`: Cancel of the current long work sends
// the server a cancel request for it; Cancel pressed again, or a request unanswered for
// LongWork::kAbandonAfterMs, gives the link up.
// Nested hooks on one connection send one request: a second request could reach the server
// after the first had ended the statement, and cancel the next one.
class PostgresCancelHook {
 public:
  explicit PostgresCancelHook(PGconn* connection);
  // Waits (briefly) until a cancel request sent meanwhile has reached the server, so it can
  // never land on a statement that comes after this one.
  ~PostgresCancelHook();
  PostgresCancelHook(const PostgresCancelHook&) = delete;
  PostgresCancelHook& operator=(const PostgresCancelHook&) = delete;

  // Sends the cancel request now, as Cancel would: closing a half-read result ends its
  // statement this way without waiting for the request's own connection. A Cancel pressed
  // after it sends no second request; pressed again, or left unanswered, it gives the link up
  // as usual. Does nothing under an outer hook of the same connection.
  void SendNow();

  struct Request;

 private:
  PGconn* connection_;
  std::shared_ptr<Request> request_;
  std::function<void()> press_;        // what Cancel runs; empty under an outer hook
  std::optional<InterruptHook> hook_;  // none when an outer hook covers the connection
};

using PostgresPoll = PostgresPollingStatusType (*)(PGconn*);

// Drives a connection started with PQconnectStartParams (poll PQconnectPoll) or PQresetStart
// (poll PQresetPoll) until it is made or fails. Raises EDBEngineError when the user cancels or
// `timeoutSeconds` pass without an answer (libpq leaves that to a non-blocking caller); the
// caller still owns `connection`.
void AwaitConnection(PGconn* connection, PostgresPoll poll, int timeoutSeconds);

}  // namespace data
