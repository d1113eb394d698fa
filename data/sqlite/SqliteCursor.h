// Streams the rows of one SQLite statement into a RowStore.
#pragma once

#include "data/Driver.h"
#include "data/sqlite/SqliteHandle.h"

#include <memory>

namespace data {

class SqliteCursor : public Cursor {
 public:
  // Takes a prepared statement that yields columns; steps it once to learn the storage
  // class of expression columns from the first row.
  explicit SqliteCursor(std::unique_ptr<SqliteStatement> statement);

  const QList<FieldDef>& Columns() const override { return columns_; }
  bool Fetch(RowStore& into, int maxRows) override;
  void Close() override;

 private:
  void DescribeColumns();
  void StoreRow(RowStore& into);

  std::unique_ptr<SqliteStatement> statement_;
  QList<FieldDef> columns_;
  bool rowPending_ = false;  // the first row was stepped while describing the columns
  bool done_ = false;
};

}  // namespace data
