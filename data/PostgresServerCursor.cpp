#include "data/PostgresServerCursor.h"

#include "data/Exceptions.h"

namespace data {

namespace {

// Open reads about a screenful. Later batches are small enough that libpq's result memory is
// reused from batch to batch (measured here: batches of a few thousand rows read a million
// rows markedly slower, paying for fresh memory each time) and large enough that round trips
// stay a small part of the time.
constexpr int kFirstBatch = 64;
constexpr int kBatch = 512;

PgResult FetchRows(PostgresLink& link, int rows) {
  return link.Exec("FETCH FORWARD " + QByteArray::number(rows) + " FROM brodex_cursor");
}

void RollBack(PGconn* connection) {
  if (PQstatus(connection) == CONNECTION_OK) PgResult(PQexec(connection, "ROLLBACK"));
}

}  // namespace

std::optional<PgResult> PostgresServerCursor::Declare(PostgresLink& link, const QByteArray& sql) {
  link.Exec("BEGIN");
  // Sent as one extended-protocol statement: text holding several statements is refused whole
  // instead of running its later statements.
  const QByteArray declare = "DECLARE brodex_cursor NO SCROLL CURSOR FOR " + sql;
  PgResult declared(PQexecParams(link.Handle(), declare.constData(), 0, nullptr, nullptr,
                                 nullptr, nullptr, 0));
  if (PQresultStatus(declared.get()) != PGRES_COMMAND_OK) {
    RollBack(link.Handle());
    return std::nullopt;
  }
  try {
    return FetchRows(link, kFirstBatch);
  } catch (const EDBEngineError&) {
    RollBack(link.Handle());
    throw;
  }
}

PostgresServerCursor::PostgresServerCursor(std::shared_ptr<PostgresLink> link,
                                           QList<FieldDef> columns, QVector<bool> binaryColumns,
                                           PgResult firstBatch)
    : link_(std::move(link)),
      columns_(std::move(columns)),
      copier_(std::move(binaryColumns)),
      batch_(std::move(firstBatch)) {
  link_->streaming = true;
  lastBatch_ = PQntuples(batch_.get()) < kFirstBatch;
}

PostgresServerCursor::~PostgresServerCursor() { Close(); }

bool PostgresServerCursor::BatchLeft() const {
  return batch_ && next_ < PQntuples(batch_.get());
}

bool PostgresServerCursor::Fetch(RowStore& into, int maxRows) {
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
  if (!more && link_) EndTransaction("COMMIT");
  return more;
}

void PostgresServerCursor::ReadBatch() {
  batch_.reset();
  next_ = 0;
  try {
    batch_ = FetchRows(*link_, kBatch);
  } catch (const EDBEngineError&) {
    // A failing row, a terminated backend, a lost server.
    lastBatch_ = true;
    EndTransaction("ROLLBACK");
    throw;
  }
  lastBatch_ = PQntuples(batch_.get()) < kBatch;
}

void PostgresServerCursor::Close() {
  batch_.reset();
  lastBatch_ = true;
  if (link_) EndTransaction("COMMIT");
}

// Ends the cursor's transaction and frees the link. A link the server dropped needs no ending.
void PostgresServerCursor::EndTransaction(const char* command) {
  if (PQstatus(link_->Handle()) == CONNECTION_OK) PgResult(PQexec(link_->Handle(), command));
  link_->streaming = false;
  link_.reset();
}

}  // namespace data
