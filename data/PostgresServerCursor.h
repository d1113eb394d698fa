// Streams a query through a server-side cursor (DECLARE ... CURSOR in a transaction of its own
// on a link kept for it). Rows come in batches (FETCH), each batch streamed row by row in
// libpq's single-row mode, so no large result is ever built in memory. Batches grow with what
// has been read (never past kMaxBatch), so closing a half-read result reads at most about as
// many rows again as were read, then ends the cursor with one COMMIT: no cancel request, which
// would cost the server a new process.
#pragma once

#include "data/Driver.h"
#include "data/PostgresLink.h"
#include "data/PostgresRows.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace data {

class PostgresServerCursor : public Cursor {
 public:
  // Declares the cursor for `sql` on the idle link and reads its first batch. Returns nothing
  // when the statement cannot be a cursor (it then has not run at all). Raises when the query
  // itself fails.
  static std::optional<PgResult> Declare(PostgresLink& link, const QByteArray& sql);

  PostgresServerCursor(std::shared_ptr<PostgresLink> link, QList<FieldDef> columns,
                       QVector<bool> binaryColumns, PgResult firstBatch);
  ~PostgresServerCursor() override;

  const QList<FieldDef>& Columns() const override { return columns_; }
  bool Fetch(RowStore& into, int maxRows) override;
  void Close() override;

 private:
  bool FirstBatchLeft() const;
  void StartBatch();
  // Appends the next row of the batch in flight; false when the batch has ended.
  bool ReadBatchRow(RowStore& into);
  void Fail();
  void EndTransaction(const char* command);

  std::shared_ptr<PostgresLink> link_;  // null once the cursor has ended
  QList<FieldDef> columns_;
  PostgresRowCopier copier_;
  PgResult first_;             // the batch read with the declaration
  int firstNext_ = 0;          // its next row to hand out
  bool inBatch_ = false;       // a FETCH is streaming
  int batchSize_ = 0;          // rows the streaming FETCH asked for
  int batchRows_ = 0;          // rows it has delivered so far
  bool lastBatch_ = false;     // the server has no rows after the current batch
  std::int64_t delivered_ = 0;
};

}  // namespace data
