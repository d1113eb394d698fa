// A REAL's text as SQLite itself gives it (sqlite3_column_text, CAST AS TEXT): the row store
// keeps the engine's REALs in binary and writes them out with this when a cell is read.
#pragma once

namespace data {

// The RealTextWriter of the SQLite driver: writes into `out` (kNumberTextCapacity bytes).
int SqliteRealText(double value, char* out);

}  // namespace data
