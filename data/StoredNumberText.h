// The text of the numbers the row store keeps in binary. An INTEGER reads as its decimal
// digits in every engine. A REAL's text differs between engines (SQLite prints 15 significant
// digits by its own printf, with its own rounding and a ".0" on a whole number), and cells are
// shown, copied and exported as that text, so the driver that stores REALs supplies the writer
// that prints them as its engine does; the store itself never includes an engine.
#pragma once

namespace data {

// Enough for "-9223372036854775808" and "-1.23456789012346e+308", with room for a closing zero.
constexpr int kNumberTextCapacity = 32;

// Writes the text of `value` into `out` (kNumberTextCapacity bytes) and returns its length.
using RealTextWriter = int (*)(double value, char* out);

// Each writes the text into `out` (kNumberTextCapacity bytes) and returns its length.
int IntegerText(long long value, char* out);
// A REAL as the shortest text that reads back as the same double: for a store whose driver
// gave no writer of its own.
int ShortestRealText(double value, char* out);

}  // namespace data
