#include "data/PostgresLink.h"

#include "data/Exceptions.h"
#include "data/PostgresInterrupt.h"

#include <cstdlib>
#include <exception>
#include <poll.h>
#include <vector>

namespace data {

PostgresLink::PostgresLink(PGconn* connection, int statementTimeout, int connectTimeout)
    : connection_(connection), statementTimeout_(statementTimeout), connectTimeout_(connectTimeout) {
  PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
}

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

void PostgresLink::EnsureOpen() {
  if (PQstatus(connection_) == CONNECTION_OK) {
    // Inside a transaction the link is left alone: a transaction the server has lost must not
    // quietly go on in a fresh session. Its next statement fails with the server's reason, and
    // the one after that connects again.
    if (PQtransactionStatus(connection_) != PQTRANS_IDLE || !ServerHungUp(connection_)) return;
  }
  // libpq connects with the parameters (hosts, password) that opened the link, trying the
  // hosts in turn, so a standby promoted in the meantime serves without a new login.
  if (PQresetStart(connection_) != 0) AwaitConnection(connection_, PQresetPoll, connectTimeout_);
  if (PQstatus(connection_) != CONNECTION_OK) {
    throw EDBEngineError(PostgresConnectionMessage(connection_));
  }
  ApplyStatementTimeout(connection_, statementTimeout_);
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
    throw EDBEngineError(PostgresResultMessage(nullptr, connection_));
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
  if (failure) RaisePostgresError(failure.get(), connection_);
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
    throw EDBEngineError(PostgresResultMessage(nullptr, connection_));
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
