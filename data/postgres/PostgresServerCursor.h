// Streams a query through a server-side cursor (DECLARE ... CURSOR on a link kept for it, in a
// transaction of its own or in the user's transaction block). Rows come in batches (FETCH) as Fetch asks. A reader who has gone
// far (reading a large result to its end) gets the next FETCH requests sent before the rows
// already here are handed out, so the server produces rows while the program copies them; a
// request then holds a few FETCH statements, so the server runs from one batch to the next
// without waiting for the program. Closing a half-read result reads what is still on its way
// (nothing for a reader who looked at a few screens, at most a few batches otherwise) and then
// one COMMIT ends the cursor, with no cancel request (which would cost the server a new
// process); inside the user's transaction block one CLOSE ends it and the transaction goes on.
#pragma once

#include "data/Driver.h"
#include "data/postgres/PostgresLink.h"
#include "data/postgres/PostgresRows.h"

#include <memory>
#include <optional>

namespace data {

class PostgresServerCursor : public Cursor {
 public:
  // Declares the cursor for `sql` on the idle link and reads its first batch. Returns nothing
  // when the statement cannot be a cursor (it then has not run at all). Raises when the query
  // itself fails.
  static std::optional<PgResult> Declare(PostgresLink& link, const QByteArray& sql);
  // The same inside a transaction block that is already open (the user's, or one whose
  // earlier statements have run). Returns nothing when the statement cannot be a cursor; the
  // transaction then goes on as before. Raises when the statement fails, also in its first
  // rows, and leaves the transaction as it was.
  static std::optional<PgResult> DeclareWithin(PostgresLink& link, const QByteArray& sql);

  // `ownTransaction`: the cursor's transaction is its own to end (Declare, or a transaction
  // opened for the text); otherwise the cursor lives in the user's transaction.
  // REQUIRES: the link is held for this cursor (PostgresLink::BeginStream); the cursor frees
  // it when it ends.
  PostgresServerCursor(std::shared_ptr<PostgresLink> link, QList<FieldDef> columns,
                       QVector<bool> binaryColumns, PgResult firstBatch, bool ownTransaction);
  ~PostgresServerCursor() override;

  const QList<FieldDef>& Columns() const override { return columns_; }
  bool Fetch(RowStore& into, int maxRows) override;
  void Close() override;
  bool CloseTalksToServer() const override { return link_ != nullptr; }

 private:
  bool BatchLeft() const;
  bool ReadsAhead() const;
  void Request(int batches);
  void ReadBatch();
  PgResult ReceiveBatch();
  QString End(bool failed);

  std::shared_ptr<PostgresLink> link_;  // null once the cursor has ended
  QList<FieldDef> columns_;
  PostgresRowCopier copier_;
  PgResult batch_;
  int next_ = 0;            // the batch's next row to hand out
  bool lastBatch_ = false;  // the server has no rows after this batch
  int awaited_ = 0;         // batches of the request on its way not yet received
  int batchesRead_ = 0;     // batches received after the first
  int requestSize_ = 1;     // batches the next request asks for
  bool ownTransaction_;     // ends its transaction, else CLOSEs itself in the user's
};

}  // namespace data
