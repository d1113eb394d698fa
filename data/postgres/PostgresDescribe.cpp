#include "data/postgres/PostgresDescribe.h"

#include "data/Exceptions.h"
#include "data/postgres/PostgresInterrupt.h"

#include <vector>

namespace data {

namespace {

// Reads what one pipeline answered up to its Sync: the results of its commands in order (a
// command skipped after an earlier failure answers PGRES_PIPELINE_ABORTED). A lost link ends the
// reading early, with fewer results than commands.
std::vector<PgResult> ResultsUpToSync(PGconn* handle, int commands) {
  std::vector<PgResult> results;
  int ends = 0;  // each command's results end with one null
  while (PQstatus(handle) == CONNECTION_OK) {
    PGresult* next = PQgetResult(handle);
    if (next == nullptr) {
      if (++ends > commands) break;
      continue;
    }
    if (PQresultStatus(next) == PGRES_PIPELINE_SYNC) {
      PQclear(next);
      break;
    }
    results.emplace_back(next);
  }
  return results;
}

// Parse and Describe go out under a single Sync, so a pooler in transaction mode keeps both on
// one server connection; as two round trips the Describe could reach a connection that never
// saw the Parse ("unnamed prepared statement does not exist").
StatementDescription PrepareAndDescribe(PGconn* handle, const QByteArray& sql) {
  const bool sent = PQenterPipelineMode(handle) == 1 &&
                    PQsendPrepare(handle, "", sql.constData(), 0, nullptr) == 1 &&
                    PQsendDescribePrepared(handle, "") == 1 && PQpipelineSync(handle) == 1;
  std::vector<PgResult> results;
  if (sent) results = ResultsUpToSync(handle, 2);
  PQexitPipelineMode(handle);
  if (results.size() != 2) {
    RaisePostgresError(results.empty() ? nullptr : results.back().get(), handle);
  }

  StatementDescription description;
  const PGresult* prepared = results[0].get();
  if (PQresultStatus(prepared) != PGRES_COMMAND_OK) {
    description.failure = PostgresResultMessage(prepared, handle);
    return description;
  }
  const PGresult* described = results[1].get();
  if (PQresultStatus(described) != PGRES_COMMAND_OK) RaisePostgresError(described, handle);
  description.prepared = true;
  description.columns = PQnfields(described);
  return description;
}

}  // namespace

StatementDescription DescribeStatement(PostgresLink& link, const QByteArray& sql) {
  link.EnsureOpen();
  PGconn* handle = link.Handle();
  const bool guarded = link.State() == LinkState::InTransaction;
  if (guarded) link.RunForResult("SAVEPOINT brodex_describe");
  const StatementDescription description = [&] {
    const PostgresCancelHook cancel(handle);
    return PrepareAndDescribe(handle, sql);
  }();
  if (guarded) {
    link.RunForResult(
        description.prepared
            ? "RELEASE SAVEPOINT brodex_describe"
            : "ROLLBACK TO SAVEPOINT brodex_describe; RELEASE SAVEPOINT brodex_describe");
  }
  return description;
}

}  // namespace data
