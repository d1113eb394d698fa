// Owning handles for libpq objects, and the engine's words for a failure: the server's primary
// message where it sent one, libpq's own text otherwise.
#pragma once

#include <libpq-fe.h>

#include <QString>
#include <memory>

namespace data {

struct PGresultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using PgResult = std::unique_ptr<PGresult, PGresultDeleter>;

// The message of a failed result: its primary message, or libpq's text without the
// severity prefix and the trailing line break.
QString PostgresResultMessage(const PGresult* result, PGconn* connection);
// The message of a failed connection attempt or a broken link. When the server refused the
// login, its own message ("password authentication failed for user ...") rather than libpq's
// "connection to server ... failed:" preamble.
QString PostgresConnectionMessage(PGconn* connection);

// Raises EDBEngineError with PostgresResultMessage; EConnectionLost when the connection has
// gone with the failure.
[[noreturn]] void RaisePostgresError(const PGresult* result, PGconn* connection);
// The same with a message already taken from the failure.
[[noreturn]] void RaisePostgresFailure(const QString& message, PGconn* connection);

}  // namespace data
