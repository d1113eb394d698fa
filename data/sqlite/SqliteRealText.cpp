#include "data/sqlite/SqliteRealText.h"

#include "data/StoredNumberText.h"

#include <cstring>
#include <sqlite3.h>

namespace data {

// The engine turns a REAL into text with its own printf and this format: 15 significant digits,
// and the '!' flag that keeps a ".0" on a whole number and strips other trailing zeros. Its
// printf scales and rounds in long double steps of its own, so no C library printf gives the
// same digits for every value; only the engine's own formatter does.
int SqliteRealText(double value, char* out) {
  sqlite3_snprintf(kNumberTextCapacity, out, "%!.15g", value);
  return static_cast<int>(std::strlen(out));
}

}  // namespace data
