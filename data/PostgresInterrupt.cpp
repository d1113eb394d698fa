// A cancel request opens a connection of its own to the server and waits for it to hang up;
// it is sent from a short-lived thread so the window that pressed Cancel never waits on a
// server that has stopped answering.
#include "data/PostgresInterrupt.h"

#include "data/Exceptions.h"
#include "data/PostgresResult.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <memory>
#include <poll.h>
#include <thread>

namespace data {

const char* const kPostgresCancelledMessage = "canceling statement due to user request";

namespace {

// How often a connection attempt looks at Cancel while the socket is quiet.
constexpr int kPollSliceMs = 50;

std::function<void()> CancelRequest(PGconn* connection) {
  std::shared_ptr<PGcancel> cancel(PQgetCancel(connection), PQfreeCancel);
  return [cancel] {
    if (!cancel) return;
    std::thread([cancel] {
      char error[256];
      PQcancel(cancel.get(), error, sizeof error);
    }).detach();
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
    : hook_(CancelRequest(connection), QString::fromUtf8(kPostgresCancelledMessage)) {}

void AwaitConnection(PGconn* connection, PostgresPoll poll, int timeoutSeconds) {
  const QDeadlineTimer deadline(std::int64_t(timeoutSeconds) * 1000);
  PostgresPollingStatusType status = PGRES_POLLING_WRITING;
  while (PQstatus(connection) != CONNECTION_BAD) {
    if (status == PGRES_POLLING_OK || status == PGRES_POLLING_FAILED) return;
    WaitForSocket(connection, status, deadline, timeoutSeconds);
    status = poll(connection);
  }
}

void ApplyStatementTimeout(PGconn* connection, int seconds) {
  if (seconds <= 0) return;
  const QByteArray set = "SET statement_timeout = " + QByteArray::number(seconds * 1000);
  PgResult result(PQexec(connection, set.constData()));
  if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) RaisePostgresError(result.get(), connection);
}

}  // namespace data
