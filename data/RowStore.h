// Compact store of fetched rows: values live in large byte blocks that are reused, never one
// allocation per value, so a million-row result costs little more than its bytes.
// Rows are only ever appended; a row once stored is stable (never changes or moves) until
// Reset() or Clear().
//
// Thread rules: one thread appends. One other thread may read the rows that were complete
// when the appender last told it so (a release store of the row count that the reader loads
// with acquire, as TDataSet does), while the appender goes on appending. RowCount, Reset and
// Clear belong to the appender, or to anyone while nobody appends. Value and IsNull are for
// one reader at a time (they keep the reader's place).
#pragma once

#include <QByteArrayView>
#include <cstdint>

namespace data {

class RowStore {
 public:
  explicit RowStore(int columnCount = 0);
  ~RowStore();
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  // Forgets every row and sets the column count; keeps the first blocks for reuse and frees
  // the others. True when that freed a big result's memory.
  bool Reset(int columnCount);
  // Releases the memory too.
  void Clear();

  // Appending one row: BeginRow, then exactly ColumnCount() values, then EndRow.
  void BeginRow();
  void AddValue(const char* bytes, std::int64_t length);
  void AddNull();
  void EndRow();

  int ColumnCount() const;
  std::int64_t RowCount() const;
  bool IsNull(std::int64_t row, int column) const;
  // The bytes of a value; a NULL has a null data() pointer. Valid until Reset/Clear.
  QByteArrayView Value(std::int64_t row, int column) const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace data
