// Compact store of fetched rows: values live in large byte blocks that are reused, never one
// allocation per value, so a million-row result costs little more than its bytes. SQLite's
// INTEGER and REAL values are kept in binary, as the engine gives them, and written out as the
// engine's own text only when a cell is read; every other value is kept as the engine's bytes.
// Rows are only ever appended; a row once stored is stable (never changes or moves) until
// Reset() or Clear().
//
// A closed result's blocks stay with the store (Reset keeps them) and the next result fills
// them in place: pages already touched cost nothing to fill again, fresh ones a fault each.
// GiveBackKept() returns them to the system; the data set calls it after an idle moment.
//
// Thread contract:
// - One thread, the appender, calls BeginRow/AddValue/AddInteger/AddReal/AddNull/EndRow and
//   SetRealTextWriter.
// - RowCount, Reset, Clear and GiveBackKept belong to the appender, or to anyone while
//   nobody appends.
// - Readers may call Value and IsNull for any row that was complete when the appender last
//   told them so (a release store of the row count that they load with acquire, as TDataSet
//   does), while the appender goes on appending: complete rows and the index slots that find
//   them are never written again, and reading writes nothing another thread reads (each
//   thread keeps its own last place in a row, so a row read left to right costs one value a
//   cell), so any number of readers may read at once.
#pragma once

#include "data/ValueText.h"

#include <cstdint>

namespace data {

class RowStore {
 public:
  explicit RowStore(int columnCount = 0);
  ~RowStore();
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  // Forgets every row and sets the column count; keeps the blocks for the next result.
  void Reset(int columnCount);
  // Gives the kept blocks of an emptied store back to the system, but for the first few that
  // a small result needs. True when that freed a big result's memory.
  bool GiveBackKept();
  // Bytes of blocks the store holds beyond what GiveBackKept keeps.
  std::int64_t KeptBeyondSmall() const;
  // Releases all the memory.
  void Clear();

  // Appending one row: BeginRow, then exactly ColumnCount() values, then EndRow.
  void BeginRow();
  void AddValue(const char* bytes, std::int64_t length);
  void AddInteger(std::int64_t value);
  void AddReal(double value);
  void AddNull();
  void EndRow();
  // How a REAL added from now on reads as text: the driver's writer, so that a cell reads as
  // its engine prints it. Kept across Reset and Clear; until one is given, ShortestRealText.
  void SetRealTextWriter(RealTextWriter writer);

  int ColumnCount() const;
  std::int64_t RowCount() const;
  bool IsNull(std::int64_t row, int column) const;
  // The value's text: the stored bytes (valid until Reset/Clear) or a number written out as
  // the engine writes it. A NULL has a null data() pointer.
  ValueText Value(std::int64_t row, int column) const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace data
