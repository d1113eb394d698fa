#include "data/postgres/PostgresServerCursor.h"

#include "data/Exceptions.h"
#include "data/postgres/PostgresInterrupt.h"

#include <sys/socket.h>

namespace data {

namespace {

// Open reads about a screenful. Later batches are small enough that libpq's result memory and
// the server's store for a FETCH's rows are reused from batch to batch (measured here: FETCHes
// of a few thousand rows cost both sides markedly more, paying for fresh memory each time) and
// large enough that the statement's own cost stays a small part of the time.
constexpr int kFirstFetchRows = 64;
constexpr int kFetchRows = 512;
// Reading ahead starts once the reader has gone past a few screens of the grid, so closing a
// result looked at briefly has nothing on its way to read first.
constexpr int kReadAheadAfter = 8;
// Batches one request may ask for: what a close reads at most before its COMMIT (16,384 rows,
// a few milliseconds). Between two requests the server waits for the client; with a few
// batches a request that wait cost reading everything twice the time of a plain stream on a
// busy machine (measured here), with 32 it is a small part of the time.
constexpr int kMaxRequest = 32;

// A batch is known to be the last when it holds fewer rows than asked for, so every FETCH
// text comes from the batch sizes above: a request that asked for fewer rows than the size it
// is judged by would end the result early.
QByteArray FetchText(int rows) {
  return "FETCH FORWARD " + QByteArray::number(rows) + " FROM brodex_cursor;";
}

PgResult FetchRows(PostgresLink& link, int rows) { return link.RunForResult(FetchText(rows)); }

void RollBack(PostgresLink& link) {
  if (!link.Lost()) PgResult(PQexec(link.Handle(), "ROLLBACK"));
}

QByteArray DeclareText(const QByteArray& sql) {
  return "DECLARE brodex_cursor NO SCROLL CURSOR FOR " + sql;
}

// Sent as one extended-protocol statement: text holding several statements is refused whole
// instead of running its later statements.
PgResult SendDeclare(PostgresLink& link, const QByteArray& sql) {
  const QByteArray declare = DeclareText(sql);
  return PgResult(PQexecParams(link.Handle(), declare.constData(), 0, nullptr, nullptr, nullptr,
                               nullptr, 0));
}

// The server refused the statement as a cursor's query (INSERT ... RETURNING, SHOW, EXPLAIN,
// a data-changing WITH) rather than failing to run it.
bool CannotBeCursor(const PGresult* declared) {
  const char* state = PQresultErrorField(declared, PG_DIAG_SQLSTATE);
  return state != nullptr && (qstrcmp(state, "42601") == 0 || qstrcmp(state, "0A000") == 0);
}

}  // namespace

std::optional<PgResult> PostgresServerCursor::Declare(PostgresLink& link, const QByteArray& sql) {
  link.RunForResult(link.TimeLimited("BEGIN"));
  std::optional<PostgresCancelHook> cancel;
  try {
    cancel.emplace(link.Handle());
  } catch (const EDBEngineError&) {
    RollBack(link);
    throw;
  }
  PgResult declared = SendDeclare(link, sql);
  if (PQresultStatus(declared.get()) != PGRES_COMMAND_OK) {
    RollBack(link);
    return std::nullopt;
  }
  try {
    return FetchRows(link, kFirstFetchRows);
  } catch (const EDBEngineError&) {
    RollBack(link);
    throw;
  }
}

// Under a savepoint: a statement refused as a cursor, or one failing in its first rows, would
// otherwise abort the transaction it runs in.
std::optional<PgResult> PostgresServerCursor::DeclareWithin(PostgresLink& link,
                                                            const QByteArray& sql) {
  link.RunForResult("SAVEPOINT brodex_cursor");
  const PostgresCancelHook cancel(link.Handle());
  const auto undo = [&link] {
    if (!link.Lost()) {
      PgResult(PQexec(link.Handle(),
                      "ROLLBACK TO SAVEPOINT brodex_cursor; RELEASE SAVEPOINT brodex_cursor"));
    }
  };
  PgResult declared = SendDeclare(link, sql);
  if (PQresultStatus(declared.get()) != PGRES_COMMAND_OK) {
    const bool cannot = CannotBeCursor(declared.get());
    const QString message = PostgresResultMessage(declared.get(), link.Handle());
    undo();
    if (cannot) return std::nullopt;
    RaisePostgresFailure(message, link.Handle());
  }
  try {
    PgResult first = FetchRows(link, kFirstFetchRows);
    link.RunForResult("RELEASE SAVEPOINT brodex_cursor");
    return first;
  } catch (const EDBEngineError&) {
    undo();
    throw;
  }
}

PostgresServerCursor::PostgresServerCursor(std::shared_ptr<PostgresLink> link,
                                           QList<FieldDef> columns, QVector<bool> binaryColumns,
                                           PgResult firstBatch, bool ownTransaction)
    : link_(std::move(link)),
      columns_(std::move(columns)),
      copier_(std::move(binaryColumns)),
      batch_(std::move(firstBatch)),
      ownTransaction_(ownTransaction) {
  Q_ASSERT(link_->Held());
  lastBatch_ = PQntuples(batch_.get()) < kFirstFetchRows;
}

PostgresServerCursor::~PostgresServerCursor() { Close(); }

bool PostgresServerCursor::BatchLeft() const {
  return batch_ && next_ < PQntuples(batch_.get());
}

bool PostgresServerCursor::ReadsAhead() const {
  return link_ && !lastBatch_ && awaited_ == 0 && batchesRead_ >= kReadAheadAfter;
}

bool PostgresServerCursor::Fetch(RowStore& into, int maxRows) {
  // A request read ahead is already on its way: Cancel must reach it too.
  std::optional<PostgresCancelHook> cancel;
  if (link_) cancel.emplace(link_->Handle());
  // A reader who wants more than this batch holds gets the next one on its way at once.
  if (ReadsAhead() && maxRows > PQntuples(batch_.get()) - next_) Request(requestSize_);
  while (maxRows > 0) {
    if (BatchLeft()) {
      copier_.Append(batch_.get(), next_++, into);
      --maxRows;
    } else if (lastBatch_ || !link_) {
      break;
    } else {
      ReadBatch();
    }
  }
  const bool more = BatchLeft() || !lastBatch_;
  if (!more && link_) {
    // The earlier statements of the text commit here, and a deferred check may refuse them.
    const QString failure = End(false);
    if (!failure.isEmpty()) throw EDBEngineError(failure);
  }
  return more;
}

// Sends `batches` FETCH statements as one request, without waiting for their rows. When it
// cannot be sent (a broken link), ReceiveBatch asks again the ordinary way and reports why that
// fails.
void PostgresServerCursor::Request(int batches) {
  const QByteArray fetch = FetchText(kFetchRows);
  QByteArray text;
  for (int i = 0; i < batches; ++i) text += fetch;
  awaited_ = PQsendQuery(link_->Handle(), text.constData()) == 1 ? batches : 0;
  requestSize_ = std::min(requestSize_ * 2, kMaxRequest);
}

PgResult PostgresServerCursor::ReceiveBatch() {
  if (awaited_ == 0) return FetchRows(*link_, kFetchRows);
  PGconn* handle = link_->Handle();
  PgResult result(PQgetResult(handle));
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
    // The statements after a failing one do not run: the request has ended.
    awaited_ = 0;
    const QString message = PostgresResultMessage(result.get(), handle);
    result.reset();
    DrainResults(handle);
    RaisePostgresFailure(message, handle);
  }
  // The request's last batch: once its end is read, the next request can go out before these
  // rows are handed out.
  if (--awaited_ == 0) DrainResults(handle);
  return result;
}

void PostgresServerCursor::ReadBatch() {
  // The spent batch goes first, so the next one is built in the memory it leaves.
  batch_.reset();
  next_ = 0;
  try {
    batch_ = ReceiveBatch();
  } catch (const EDBEngineError&) {
    // A failing row, a terminated backend, a lost server.
    lastBatch_ = true;
    End(true);
    throw;
  }
  lastBatch_ = PQntuples(batch_.get()) < kFetchRows;
  ++batchesRead_;
  // The server produces the next batches while these rows are handed out.
  if (ReadsAhead()) Request(requestSize_);
}

void PostgresServerCursor::Close() {
  batch_.reset();
  lastBatch_ = true;
  if (!link_) return;
  // Cancel reaches a server that stopped answering; pressed twice it gives the link up.
  std::optional<PostgresCancelHook> cancel;
  try {
    cancel.emplace(link_->Handle());
  } catch (const EDBEngineError&) {
    // Cancelled before the close began: the link is ended without waiting for it.
    ::shutdown(PQsocket(link_->Handle()), SHUT_RDWR);
  }
  End(false);
}

// Ends the cursor and frees the link: in a transaction of its own with COMMIT (ROLLBACK after
// a failure), in the user's transaction with CLOSE, which ends the read there without reading
// the rest (after a failure the user's transaction is aborted and takes nothing more).
// FETCHes still on their way are read first (the link takes nothing else until then). A link
// the server dropped needs no ending. Returns the server's message when the ending failed.
QString PostgresServerCursor::End(bool failed) {
  PGconn* handle = link_->Handle();
  if (awaited_ > 0) {
    awaited_ = 0;
    DrainResults(handle);
  }
  QString failure;
  const char* command = ownTransaction_ ? (failed ? "ROLLBACK" : "COMMIT")
                                        : (failed ? nullptr : "CLOSE brodex_cursor");
  if (command && !link_->Lost()) {
    PgResult ended(PQexec(handle, command));
    if (PQresultStatus(ended.get()) != PGRES_COMMAND_OK)
      failure = PostgresResultMessage(ended.get(), handle);
  }
  link_->EndStream();
  link_.reset();
  return failure;
}

}  // namespace data
