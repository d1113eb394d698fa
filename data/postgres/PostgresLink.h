// One libpq connection to the server. A Connection holds a few: statements and catalogue reads
// use an idle one, and a streaming cursor keeps its link busy until it closes, so reading a
// table's structure never waits for a half-read result. Whose the link is (free, held by a
// result, inside the user's transaction, broken) is its PostgresLinkState, asked and changed
// here only.
//
// Thread rules: not thread-safe. A link is used by the thread that runs its connection's
// engine work (the worker while long work runs, else the window thread), one at a time; only
// the cancel request of PostgresCancelHook reaches it from another thread, through libpq's
// own cancel object.
#pragma once

#include "data/postgres/PostgresLinkState.h"
#include "data/postgres/PostgresResult.h"

#include "data/Driver.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <libpq-fe.h>

namespace data {

class PostgresLink {
 public:
  // Opens a fresh connection to the alias's servers (each host with its own deadline), for a
  // link whose server went away.
  using Reconnect = std::function<PGconn*()>;
  // Takes over an open connection. The server's warnings and notices are kept for
  // TakeNotices; other messages (debug, log, info) are dropped.
  PostgresLink(PGconn* connection, Reconnect reconnect);
  ~PostgresLink() { PQfinish(connection_); }
  PostgresLink(const PostgresLink&) = delete;
  PostgresLink& operator=(const PostgresLink&) = delete;

  PGconn* Handle() const { return connection_; }

  // A link the server dropped (restart, terminated backend) connects again before its next
  // statement; the statement that met the broken link has already failed with the reason.
  // Raises EDBEngineError when the server is still unreachable.
  void EnsureOpen();

  // Runs the text (one statement or several) and returns the last result; raises
  // EDBEngineError with the engine's message when a statement fails.
  PgResult RunForResult(const QByteArray& sql);
  // Runs the user's statement text for its effect: rows it returns are read one at a time and
  // dropped, so a large result never sits in memory. Raises on the first failure. Returns the
  // rows its statements inserted, updated or deleted, together.
  std::int64_t RunForEffect(const QByteArray& sql);
  // Runs one catalogue statement with text parameters ($1, $2, ...).
  PgResult RunWithParameters(const char* sql, const QList<QByteArray>& parameters);

  // Runs one catalogue statement without parameters and hands its rows to `onRow` one at a
  // time as they arrive (each result holds one row, at 0), so a read of a whole schema never
  // sits in memory at once. A failure of the statement or of `onRow` comes out after the
  // rest of the result is read, with the link ready for the next statement.
  void StreamRows(const char* sql, const std::function<void(const PGresult* row)>& onRow);

  // The user's statement text with the alias's statement time-out in front of it, as SET LOCAL:
  // the limit holds in the statement's own transaction and nowhere else (through a pooler a
  // session setting would stay with one server connection and cut other clients' statements).
  // Unchanged when there is no limit, and inside a transaction.
  QByteArray TimeLimited(const QByteArray& sql);

  // The warnings and notices the server sent since the last call, oldest first.
  QList<ServerNotice> TakeNotices();

  // The link's state, brought up to what the server reports when no result holds the link.
  LinkState State();
  // A result streams on the link (a cursor, a structure slice on its way): no other work may
  // use it until the result ends it.
  bool Held() const { return state_.Held(); }
  // The user's transaction is open on the link (also while a result streams in it).
  bool InUserTransaction();
  // The connection to the server has gone, whether or not a result holds the link.
  bool Lost();
  // A result takes the link (inside the user's transaction when `inUserTransaction`), before
  // it sends its first statement. Raises EDatabaseError when the link is not free for it.
  void BeginStream(bool inUserTransaction);
  // The result frees the link, once nothing of it is on its way any more. Never raises: it
  // runs where results are closed, in destructors too.
  void EndStream() noexcept;

  // Seconds a statement of the user may run; 0 for no limit.
  int statementTimeout = 0;
  // SQLSTATE of the latest failure RunForEffect raised.
  QByteArray failedState;

 private:
  void KeepNotices();
  // Takes what the server reports, unless a result holds the link.
  void Sync();

  PostgresLinkState state_;
  PGconn* connection_;
  Reconnect reconnect_;
  QList<ServerNotice> notices_;
};

// What libpq reports of the connection: the one place its status is read.
ServerSaid SaidBy(PGconn* connection);

bool IsCopy(ExecStatusType status);
bool IsFailure(ExecStatusType status);
// Reads the remaining results of the statement text; returns the first failure among them,
// else the last result (null when there was none).
PgResult DrainResults(PGconn* connection);
// Ends a COPY the statement started: this program has no data to send or place to put it.
void AbandonCopy(PGconn* connection, ExecStatusType status);

}  // namespace data
