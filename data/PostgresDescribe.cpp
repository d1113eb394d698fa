/*
 * Prepares the statement text as the unnamed prepared statement and asks the server for its column
 * count without running it. A statement the server refuses to prepare is returned as a failure
 * message, but a refused describe raises.
 */
#include "data/PostgresDescribe.h"

#include "data/Exceptions.h"

namespace data {

namespace {

StatementDescription PrepareAndDescribe(PGconn* handle, const QByteArray& sql) {
  StatementDescription description;
  PgResult prepared(PQprepare(handle, "", sql.constData(), 0, nullptr));
  if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
    description.failure = PostgresResultMessage(prepared.get(), handle);
    return description;
  }
  PgResult described(PQdescribePrepared(handle, ""));
  if (PQresultStatus(described.get()) != PGRES_COMMAND_OK) {
    RaisePostgresError(described.get(), handle);
  }
  description.prepared = true;
  description.columns = PQnfields(described.get());
  return description;
}

}  // namespace

StatementDescription DescribeStatement(PostgresLink& link, const QByteArray& sql) {
  link.EnsureOpen();
  PGconn* handle = link.Handle();
  const bool guarded = PQtransactionStatus(handle) == PQTRANS_INTRANS;
  // Inside an open transaction, a failed prepare would abort it; rolling back to the savepoint
  // keeps the user's transaction usable.
  if (guarded) link.Exec("SAVEPOINT brodex_describe");
  const StatementDescription description = PrepareAndDescribe(handle, sql);
  if (guarded) {
    link.Exec(description.prepared
                  ? "RELEASE SAVEPOINT brodex_describe"
                  : "ROLLBACK TO SAVEPOINT brodex_describe; RELEASE SAVEPOINT brodex_describe");
  }
  return description;
}

}  // namespace data
