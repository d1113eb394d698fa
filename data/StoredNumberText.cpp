#include "data/StoredNumberText.h"

#include <charconv>

namespace data {

int IntegerText(long long value, char* out) {
  char digits[kNumberTextCapacity];
  int count = 0;
  // Works on the negative side, where the smallest value has room.
  long long rest = value < 0 ? value : -value;
  do {
    digits[count++] = static_cast<char>('0' - rest % 10);
    rest /= 10;
  } while (rest != 0);
  char* at = out;
  if (value < 0) *at++ = '-';
  while (count > 0) *at++ = digits[--count];
  return static_cast<int>(at - out);
}

int ShortestRealText(double value, char* out) {
  // The shortest form of a double is at most 24 characters, within the capacity.
  return static_cast<int>(std::to_chars(out, out + kNumberTextCapacity, value).ptr - out);
}

}  // namespace data
