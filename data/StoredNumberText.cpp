// SQLite 3 renders a REAL the way its printf does "%!.15g": it scales the value into [1, 10)
// in long double steps of 1e100, 1e10 and 10 (double constants), adds half a unit of the 15th
// digit, then takes digits one at a time. The '!' flag keeps a ".0" on a whole number and
// strips other trailing zeros; infinities read "Inf" and "-Inf"; -0.0 reads "0.0". Every step
// below is the engine's, in the same precision, because a correctly rounded conversion
// differs from it in the last digit for about one large value in a thousand.
#include "data/StoredNumberText.h"

#include <cstring>

namespace data {
namespace {

constexpr int kSignificantDigits = 15;
// The engine stops taking digits from the value after this many and writes zeros.
constexpr int kDigitsTaken = 26;
constexpr int kLargestExponent = 350;

// The next digit of a value in [0, 10), leaving the rest scaled up by ten.
char TakeDigit(long double* value, int* left) {
  if (*left <= 0) return '0';
  --*left;
  const int digit = static_cast<int>(*value);
  *value = (*value - digit) * 10.0;
  return static_cast<char>('0' + digit);
}

// Scales a positive value into [1, 10) and returns its decimal exponent; an infinity gives
// an exponent past kLargestExponent.
int Normalize(long double* value) {
  int exponent = 0;
  long double scale = 1.0;
  while (*value >= 1e100 * scale && exponent <= kLargestExponent) { scale *= 1e100; exponent += 100; }
  while (*value >= 1e10 * scale && exponent <= kLargestExponent) { scale *= 1e10; exponent += 10; }
  while (*value >= 10.0 * scale && exponent <= kLargestExponent) { scale *= 10.0; ++exponent; }
  *value /= scale;
  while (*value < 1e-8) { *value *= 1e8; exponent -= 8; }
  while (*value < 1.0) { *value *= 10.0; --exponent; }
  return exponent;
}

char* PutExponent(char* out, int exponent) {
  *out++ = 'e';
  if (exponent < 0) {
    *out++ = '-';
    exponent = -exponent;
  } else {
    *out++ = '+';
  }
  if (exponent >= 100) {
    *out++ = static_cast<char>('0' + exponent / 100);
    exponent %= 100;
  }
  *out++ = static_cast<char>('0' + exponent / 10);
  *out++ = static_cast<char>('0' + exponent % 10);
  return out;
}

}  // namespace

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

int RealText(double value, char* out) {
  char* at = out;
  long double real = value;
  if (real < 0.0) {
    real = -real;
    *at++ = '-';
  }
  int precision = kSignificantDigits - 1;  // digits after the first
  long double rounder = 0.5;
  for (int i = precision; i > 0; --i) rounder *= 0.1;
  int exponent = 0;
  if (real > 0.0) {
    exponent = Normalize(&real);
    if (exponent > kLargestExponent) {
      std::memcpy(at, "Inf", 3);
      return static_cast<int>(at + 3 - out);
    }
  }
  real += rounder;
  if (real >= 10.0) {
    real *= 0.1;
    ++exponent;
  }
  const bool scientific = exponent < -4 || exponent > precision;
  int whole = scientific ? 0 : exponent;  // position of the last digit before the point
  if (!scientific) precision -= exponent;
  int left = kDigitsTaken;
  if (whole < 0) {
    *at++ = '0';
  } else {
    for (; whole >= 0; --whole) *at++ = TakeDigit(&real, &left);
  }
  *at++ = '.';
  for (++whole; whole < 0 && precision > 0; --precision, ++whole) *at++ = '0';
  while (precision-- > 0) *at++ = TakeDigit(&real, &left);
  while (at[-1] == '0') --at;
  if (at[-1] == '.') *at++ = '0';
  if (scientific) at = PutExponent(at, exponent);
  return static_cast<int>(at - out);
}

}  // namespace data
