// Streams one result set in libpq's single-row mode, for the statements a server-side cursor
// cannot hold (INSERT ... RETURNING, SHOW, EXPLAIN, several statements) and for any statement
// inside the user's own transaction block. The first row is there as soon as the server sends
// it, the rest arrive as Fetch asks. Closing a half-read result cancels the statement on the
// server rather than reading the rest.
#pragma once

#include "data/Driver.h"
#include "data/postgres/PostgresLink.h"
#include "data/postgres/PostgresRows.h"

#include <QVector>
#include <memory>

namespace data {

class PostgresSingleRowCursor : public Cursor {
 public:
  // `first` is the first row (single-tuple) or the whole empty result (tuples-ok).
  // `inTransaction`: the statement runs inside the user's transaction block.
  PostgresSingleRowCursor(std::shared_ptr<PostgresLink> link, QList<FieldDef> columns,
                          QVector<bool> binaryColumns, PgResult first, bool inTransaction);
  ~PostgresSingleRowCursor() override;

  const QList<FieldDef>& Columns() const override { return columns_; }
  bool Fetch(RowStore& into, int maxRows) override;
  void Close() override;
  bool CloseTalksToServer() const override { return link_ != nullptr; }

 private:
  void Finish();
  void Release();

  std::shared_ptr<PostgresLink> link_;  // null once the result has ended
  QList<FieldDef> columns_;
  PostgresRowCopier copier_;
  PgResult pending_;       // a row read but not yet handed out
  bool inTransaction_;
};

}  // namespace data
