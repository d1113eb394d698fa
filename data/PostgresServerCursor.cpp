#include "data/PostgresServerCursor.h"

#include "data/Exceptions.h"

#include <algorithm>

namespace data {

namespace {

constexpr int kFirstBatch = 64;    // Open reads about a screenful
constexpr int kMinBatch = 1024;
constexpr int kMaxBatch = 65536;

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
    return link.Exec("FETCH FORWARD " + QByteArray::number(kFirstBatch) + " FROM brodex_cursor");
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
      first_(std::move(firstBatch)) {
  link_->streaming = true;
  lastBatch_ = PQntuples(first_.get()) < kFirstBatch;
}

PostgresServerCursor::~PostgresServerCursor() { Close(); }

bool PostgresServerCursor::FirstBatchLeft() const {
  return first_ && firstNext_ < PQntuples(first_.get());
}

bool PostgresServerCursor::Fetch(RowStore& into, int maxRows) {
  while (maxRows > 0) {
    if (FirstBatchLeft()) {
      copier_.Append(first_.get(), firstNext_++, into);
    } else if (inBatch_) {
      if (!ReadBatchRow(into)) continue;
    } else if (lastBatch_ || !link_) {
      break;
    } else {
      first_.reset();
      StartBatch();
      continue;
    }
    --maxRows;
    ++delivered_;
  }
  const bool more = FirstBatchLeft() || inBatch_ || !lastBatch_;
  if (!more && link_) EndTransaction("COMMIT");
  return more && link_ != nullptr;
}

void PostgresServerCursor::StartBatch() {
  batchSize_ = static_cast<int>(std::clamp<std::int64_t>(delivered_, kMinBatch, kMaxBatch));
  batchRows_ = 0;
  const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(batchSize_) + " FROM brodex_cursor";
  if (!PQsendQuery(link_->Handle(), fetch.constData())) Fail();
  PQsetSingleRowMode(link_->Handle());
  inBatch_ = true;
}

bool PostgresServerCursor::ReadBatchRow(RowStore& into) {
  PgResult row(PQgetResult(link_->Handle()));
  const ExecStatusType status = PQresultStatus(row.get());
  if (status == PGRES_SINGLE_TUPLE) {
    copier_.Append(row.get(), 0, into);
    ++batchRows_;
    return true;
  }
  if (status == PGRES_TUPLES_OK) {
    DrainResults(link_->Handle());
    inBatch_ = false;
    lastBatch_ = batchRows_ < batchSize_;
    return false;
  }
  // A failure mid-stream: a failing row, a terminated backend, a lost server.
  const QString message = PostgresResultMessage(row.get(), link_->Handle());
  row.reset();
  DrainResults(link_->Handle());
  inBatch_ = false;
  lastBatch_ = true;
  EndTransaction("ROLLBACK");
  throw EDBEngineError(message);
}

void PostgresServerCursor::Fail() {
  const QString message = PostgresResultMessage(nullptr, link_->Handle());
  inBatch_ = false;
  lastBatch_ = true;
  EndTransaction("ROLLBACK");
  throw EDBEngineError(message);
}

void PostgresServerCursor::Close() {
  first_.reset();
  lastBatch_ = true;
  if (!link_) return;
  // The rest of the batch in flight is at most about as many rows as were read already.
  if (inBatch_) DrainResults(link_->Handle());
  inBatch_ = false;
  EndTransaction("COMMIT");
}

// Ends the cursor's transaction and frees the link. A link the server dropped needs no ending.
void PostgresServerCursor::EndTransaction(const char* command) {
  if (PQstatus(link_->Handle()) == CONNECTION_OK) PgResult(PQexec(link_->Handle(), command));
  link_->streaming = false;
  link_.reset();
}

}  // namespace data
