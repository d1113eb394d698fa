// The text SQLite gives for the numbers the row store keeps in binary: an INTEGER in decimal,
// a REAL with 15 significant digits by SQLite's own printf ("%!.15g"). Cells are shown,
// copied and exported as this text, so it must be the engine's byte for byte - including
// where the engine's rounding differs from the C library's (it works in long double and is
// not always correctly rounded: 4.69259641471176e+151 where printf says ...177e+151).
#pragma once

namespace data {

// Enough for "-9223372036854775808" and "-1.23456789012346e+308".
constexpr int kNumberTextCapacity = 32;

// Each writes the text into `out` (kNumberTextCapacity bytes) and returns its length.
int IntegerText(long long value, char* out);
int RealText(double value, char* out);

}  // namespace data
