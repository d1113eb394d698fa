#include "data/postgres/PostgresLink.h"

#include "data/Exceptions.h"
#include "data/ThreadRules.h"
#include "data/postgres/PostgresInterrupt.h"

#include <cstdlib>
#include <exception>
#include <poll.h>
#include <utility>
#include <vector>

namespace data {

PostgresLink::PostgresLink(PGconn* connection, Reconnect reconnect)
    : connection_(connection), reconnect_(std::move(reconnect)) {
  KeepNotices();
}

// libpq calls the receiver on the thread that runs the statement; the list is read after
// the statement, on the same or a waiting thread.
void PostgresLink::KeepNotices() {
  PQsetNoticeReceiver(
      connection_,
      [](void* link, const PGresult* notice) {
        const QString severity =
            QString::fromUtf8(PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED));
        if (severity != "WARNING" && severity != "NOTICE") return;
        static_cast<PostgresLink*>(link)->notices_.append(
            {severity, QString::fromUtf8(PQresultErrorField(notice, PG_DIAG_MESSAGE_PRIMARY))});
      },
      this);
}

QList<ServerNotice> PostgresLink::TakeNotices() { return std::exchange(notices_, {}); }

namespace {

// True when the server has closed the connection while the link sat waiting (a stopped or
// failed-over server says so at once; libpq would only notice on the next statement, which
// would then fail although another server of the alias could serve it).
bool ServerHungUp(PGconn* connection) {
  pollfd socket{PQsocket(connection), POLLIN, 0};
  if (socket.fd < 0) return true;
  if (::poll(&socket, 1, 0) <= 0) return false;
  return PQconsumeInput(connection) == 0 || PQstatus(connection) != CONNECTION_OK;
}

}  // namespace

ServerSaid SaidBy(PGconn* connection) {
  if (PQstatus(connection) != CONNECTION_OK) return ServerSaid::Gone;
  switch (PQtransactionStatus(connection)) {
    case PQTRANS_IDLE: return ServerSaid::Idle;
    case PQTRANS_INTRANS: return ServerSaid::InTransaction;
    case PQTRANS_INERROR: return ServerSaid::InFailedTransaction;
    case PQTRANS_ACTIVE: return ServerSaid::Busy;
    case PQTRANS_UNKNOWN: return ServerSaid::Gone;
  }
  return ServerSaid::Gone;
}

void PostgresLink::Sync() {
  if (!state_.Held()) state_.Apply(LinkEvent::Observe, SaidBy(connection_));
}

LinkState PostgresLink::State() {
  Sync();
  return state_.Current();
}

bool PostgresLink::InUserTransaction() {
  Sync();
  return state_.InUserTransaction();
}

bool PostgresLink::Lost() { return SaidBy(connection_) == ServerSaid::Gone; }

void PostgresLink::BeginStream(bool inUserTransaction) {
  Sync();
  state_.Apply(inUserTransaction ? LinkEvent::BeginStreamInTransaction : LinkEvent::BeginStream);
}

void PostgresLink::EndStream() noexcept {
  try {
    state_.Apply(LinkEvent::EndStream, SaidBy(connection_));
  } catch (const EDatabaseError&) {
    // Refused (asserted in debug builds): a result still on its way that nobody would read.
    // The link stays held and is never handed out again; the connection opens another.
  }
}

void PostgresLink::EnsureOpen() {
  RequireEngineThread("PostgresLink::EnsureOpen");
  const ServerSaid said = SaidBy(connection_);
  // Inside a transaction the link is left alone: a transaction the server has lost must not
  // quietly go on in a fresh session. Its next statement fails with the server's reason, and
  // the one after that connects again.
  if (said != ServerSaid::Gone && (said != ServerSaid::Idle || !ServerHungUp(connection_))) {
    Sync();
    return;
  }
  Sync();  // broken now (a result that holds the link learns of it from its next statement)
  // The alias's hosts are tried again in turn, each with its own deadline (libpq's reset
  // would keep one deadline for them all, and a host gone silent would use it up), with the
  // password that opened the link, so a standby promoted in the meantime serves without a
  // new login.
  PGconn* fresh = reconnect_();
  PQfinish(connection_);
  connection_ = fresh;
  KeepNotices();
  state_.Apply(LinkEvent::Reconnected);
}

QByteArray PostgresLink::TimeLimited(const QByteArray& sql) {
  // Inside the user's transaction the limit set at its BEGIN still holds, and in an aborted
  // one the SET would fail and take the user's ROLLBACK down with it.
  if (statementTimeout <= 0 || InUserTransaction()) return sql;
  return "SET LOCAL statement_timeout = " + QByteArray::number(statementTimeout * 1000) + ";\n" +
         sql;
}

PgResult PostgresLink::RunForResult(const QByteArray& sql) {
  EnsureOpen();
  const PostgresCancelHook cancel(connection_);
  PgResult result(PQexec(connection_, sql.constData()));
  ExecStatusType status = PQresultStatus(result.get());
  if (IsCopy(status)) {
    AbandonCopy(connection_, status);
    result = DrainResults(connection_);
    status = PQresultStatus(result.get());
  }
  if (!result || IsFailure(status)) {
    RaisePostgresError(result.get(), connection_);
  }
  return result;
}

std::int64_t PostgresLink::RunForEffect(const QByteArray& sql) {
  EnsureOpen();
  const PostgresCancelHook cancel(connection_);
  if (!PQsendQuery(connection_, sql.constData())) {
    RaisePostgresError(nullptr, connection_);
  }
  PQsetSingleRowMode(connection_);
  PgResult failure;
  std::int64_t changed = 0;
  while (PgResult result{PQgetResult(connection_)}) {
    const ExecStatusType status = PQresultStatus(result.get());
    if (IsCopy(status)) {
      AbandonCopy(connection_, status);
    } else if (IsFailure(status) && !failure) {
      failure = std::move(result);
    } else if (status == PGRES_COMMAND_OK) {
      // Empty for a statement that changes no rows by its nature (CREATE, SET).
      changed += std::atoll(PQcmdTuples(result.get()));
    }
  }
  failedState.clear();
  if (failure) {
    failedState = PQresultErrorField(failure.get(), PG_DIAG_SQLSTATE);
    RaisePostgresError(failure.get(), connection_);
  }
  return changed;
}

PgResult PostgresLink::RunWithParameters(const char* sql, const QList<QByteArray>& parameters) {
  EnsureOpen();
  const PostgresCancelHook cancel(connection_);
  std::vector<const char*> values;
  for (const QByteArray& parameter : parameters) values.push_back(parameter.constData());
  PgResult result(PQexecParams(connection_, sql, static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0));
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK &&
      PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
    RaisePostgresError(result.get(), connection_);
  }
  return result;
}

void PostgresLink::StreamRows(const char* sql,
                              const std::function<void(const PGresult* row)>& onRow) {
  EnsureOpen();
  if (!PQsendQueryParams(connection_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0)) {
    RaisePostgresError(nullptr, connection_);
  }
  PQsetSingleRowMode(connection_);
  PgResult failure;
  std::exception_ptr handlerFailure;
  while (PgResult result{PQgetResult(connection_)}) {
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_SINGLE_TUPLE && !failure && !handlerFailure) {
      try {
        onRow(result.get());
      } catch (...) {
        handlerFailure = std::current_exception();
      }
    } else if (IsFailure(status) && !failure) {
      failure = std::move(result);
    }
  }
  if (failure) RaisePostgresError(failure.get(), connection_);
  if (handlerFailure) std::rethrow_exception(handlerFailure);
}

bool IsCopy(ExecStatusType status) {
  return status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH;
}

bool IsFailure(ExecStatusType status) {
  return status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE ||
         status == PGRES_NONFATAL_ERROR;
}

PgResult DrainResults(PGconn* connection) {
  PgResult kept;
  while (PgResult next{PQgetResult(connection)}) {
    const ExecStatusType status = PQresultStatus(next.get());
    if (IsCopy(status)) {
      AbandonCopy(connection, status);
      continue;
    }
    if (!kept || !IsFailure(PQresultStatus(kept.get()))) kept = std::move(next);
  }
  return kept;
}

void AbandonCopy(PGconn* connection, ExecStatusType status) {
  if (status == PGRES_COPY_IN || status == PGRES_COPY_BOTH) {
    PQputCopyEnd(connection, "COPY from the client is not supported");
  }
  if (status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) {
    char* row = nullptr;
    while (PQgetCopyData(connection, &row, 0) > 0) PQfreemem(row);
  }
}

}  // namespace data
