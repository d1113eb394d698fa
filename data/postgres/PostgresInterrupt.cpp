// A cancel request opens a connection of its own to the server and waits for it to hang up;
// it is sent from a short-lived thread so the window that pressed Cancel never waits on a
// server that has stopped answering.
#include "data/postgres/PostgresInterrupt.h"

#include "data/Exceptions.h"
#include "data/postgres/PostgresResult.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace data {

const char* const kPostgresCancelledMessage = "canceling statement due to user request";

namespace {

// How often a connection attempt looks at Cancel while the socket is quiet.
constexpr int kPollSliceMs = 50;

// How long a finished statement waits for its cancel request to be delivered: a server that
// takes longer has stopped answering, and then no later statement reaches it either.
constexpr std::chrono::seconds kRequestDelivery(2);

thread_local std::vector<PGconn*> hookedConnections;  // connections with a hook on this thread

}  // namespace

struct PostgresCancelHook::Request {
  std::mutex lock;
  std::condition_variable delivered;
  bool sent = false;
  bool done = false;
};

namespace {

// The first Cancel asks the server to cancel; one request per statement, since a repeated
// one could reach the server after the statement ended and cancel the next.
std::function<void()> CancelRequest(PGconn* connection,
                                    const std::shared_ptr<PostgresCancelHook::Request>& request) {
  std::shared_ptr<PGcancel> cancel(PQgetCancel(connection), PQfreeCancel);
  return [cancel, request] {
    if (!cancel) return;
    {
      std::lock_guard<std::mutex> lock(request->lock);
      if (request->sent) return;
      request->sent = true;
    }
    std::thread([cancel, request] {
      char error[256];
      PQcancel(cancel.get(), error, sizeof error);
      std::lock_guard<std::mutex> lock(request->lock);
      request->done = true;
      request->delivered.notify_all();
    }).detach();
  };
}

// A server that does not end the statement (one that stopped answering: keepalives would take
// minutes to tell) is given up: the link's socket is shut, the call fails at once, and the
// link connects again before its next statement.
std::function<void()> Abandon(PGconn* connection) {
  const int socket = PQsocket(connection);
  return [socket] {
    if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
  };
}

// Returns when the socket is ready the way `status` asks; raises when the deadline passes or
// the user cancels first.
void WaitForSocket(PGconn* connection, PostgresPollingStatusType status,
                   const QDeadlineTimer& deadline, int timeoutSeconds) {
  const LongWork* work = LongWork::Current();
  for (;;) {
    if (work && work->Cancelled()) throw EDBEngineError("Connecting cancelled");
    if (deadline.hasExpired()) {
      throw EDBEngineError(
          QString("timeout expired: the server did not answer within %1 seconds")
              .arg(timeoutSeconds));
    }
    pollfd socket{PQsocket(connection),
                  static_cast<short>(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    if (socket.fd < 0) return;  // libpq will say what went wrong
    const int slice = static_cast<int>(std::min<qint64>(kPollSliceMs, deadline.remainingTime()));
    if (::poll(&socket, 1, std::max(slice, 0)) != 0) return;
  }
}

}  // namespace

PostgresCancelHook::PostgresCancelHook(PGconn* connection)
    : connection_(connection), request_(std::make_shared<Request>()) {
  const QString cancelled = QString::fromUtf8(kPostgresCancelledMessage);
  const bool covered = std::find(hookedConnections.begin(), hookedConnections.end(),
                                 connection) != hookedConnections.end();
  if (covered) {
    if (LongWork::Current() && LongWork::Current()->Cancelled()) throw EDBEngineError(cancelled);
    return;
  }
  press_ = CancelRequest(connection, request_);
  hook_.emplace(press_, cancelled, Abandon(connection));
  hookedConnections.push_back(connection);
}

void PostgresCancelHook::SendNow() {
  if (press_) press_();
}

PostgresCancelHook::~PostgresCancelHook() {
  if (!hook_) return;
  hook_.reset();  // no press reaches this statement from here on
  hookedConnections.erase(
      std::find(hookedConnections.begin(), hookedConnections.end(), connection_));
  std::unique_lock<std::mutex> lock(request_->lock);
  if (request_->sent) {
    request_->delivered.wait_for(lock, kRequestDelivery, [this] { return request_->done; });
  }
}

void AwaitConnection(PGconn* connection, PostgresPoll poll, int timeoutSeconds) {
  const QDeadlineTimer deadline(std::int64_t(timeoutSeconds) * 1000);
  PostgresPollingStatusType status = PGRES_POLLING_WRITING;
  while (PQstatus(connection) != CONNECTION_BAD) {
    if (status == PGRES_POLLING_OK || status == PGRES_POLLING_FAILED) return;
    WaitForSocket(connection, status, deadline, timeoutSeconds);
    status = poll(connection);
  }
}

}  // namespace data
