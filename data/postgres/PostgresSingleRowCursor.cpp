#include "data/postgres/PostgresSingleRowCursor.h"

#include "data/Exceptions.h"
#include "data/postgres/PostgresInterrupt.h"
#include "data/RowStore.h"

#include <sys/socket.h>

namespace data {

PostgresSingleRowCursor::PostgresSingleRowCursor(std::shared_ptr<PostgresLink> link,
                                                 QList<FieldDef> columns,
                                                 QVector<bool> binaryColumns, PgResult first,
                                                 bool inTransaction)
    : link_(std::move(link)),
      columns_(std::move(columns)),
      copier_(std::move(binaryColumns)),
      pending_(std::move(first)),
      inTransaction_(inTransaction) {
  Q_ASSERT(link_->Held());
  if (PQresultStatus(pending_.get()) == PGRES_TUPLES_OK) {
    pending_.reset();
    Finish();
  }
}

PostgresSingleRowCursor::~PostgresSingleRowCursor() { Close(); }

bool PostgresSingleRowCursor::Fetch(RowStore& into, int maxRows) {
  if (pending_) {
    if (maxRows <= 0) return true;
    copier_.Append(pending_.get(), 0, into);
    pending_.reset();
    --maxRows;
  }
  if (!link_) return false;
  const PostgresCancelHook cancel(link_->Handle());
  for (; maxRows > 0; --maxRows) {
    PgResult row(PQgetResult(link_->Handle()));
    const ExecStatusType status = PQresultStatus(row.get());
    if (status == PGRES_SINGLE_TUPLE) {
      copier_.Append(row.get(), 0, into);
      continue;
    }
    if (!row || status == PGRES_TUPLES_OK) {
      Finish();
      return false;
    }
    // A failure mid-stream (a cancelled statement, a terminated backend, a lost server).
    PGconn* handle = link_->Handle();
    const QString message = PostgresResultMessage(row.get(), handle);
    row.reset();
    Finish();
    RaisePostgresFailure(message, handle);
  }
  return true;
}

// The result set has ended: read what the rest of the statement text produces, so the link is
// ready for the next statement. A later statement's failure is the statement's failure.
void PostgresSingleRowCursor::Finish() {
  PgResult rest = DrainResults(link_->Handle());
  Release();
  if (rest && IsFailure(PQresultStatus(rest.get()))) RaisePostgresError(rest.get(), nullptr);
}

void PostgresSingleRowCursor::Close() {
  pending_.reset();
  if (!link_) return;
  // The cancel request goes out from a thread of its own, and the results up to the
  // statement's end are read under the hook, so Cancel gives up a server that stopped
  // answering. Cancelling inside the user's own transaction block would abort that
  // transaction; there the rest of the result is read instead (only statements that cannot be
  // a cursor stream there), and Cancel stays the user's choice.
  try {
    PostgresCancelHook cancel(link_->Handle());
    if (!inTransaction_) cancel.SendNow();
    DrainResults(link_->Handle());
  } catch (const EDBEngineError&) {
    // Cancelled before the close began: the link is ended without reading on.
    ::shutdown(PQsocket(link_->Handle()), SHUT_RDWR);
  }
  Release();
}

void PostgresSingleRowCursor::Release() {
  link_->EndStream();
  link_.reset();
}

}  // namespace data
