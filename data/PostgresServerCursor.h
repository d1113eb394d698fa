// Streams a query through a server-side cursor (DECLARE ... CURSOR in a transaction of its own
// on a link kept for it). Rows come in batches (FETCH) as Fetch asks; closing a half-read
// result is one COMMIT that ends the cursor, with nothing left to read and no cancel request
// (which would cost the server a new process).
#pragma once

#include "data/Driver.h"
#include "data/PostgresLink.h"
#include "data/PostgresRows.h"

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
  bool BatchLeft() const;
  void ReadBatch();
  void EndTransaction(const char* command);

  std::shared_ptr<PostgresLink> link_;  // null once the cursor has ended
  QList<FieldDef> columns_;
  PostgresRowCopier copier_;
  PgResult batch_;
  int next_ = 0;            // the batch's next row to hand out
  bool lastBatch_ = false;  // the server has no rows after this batch
};

}  // namespace data
