// Numbers kept in binary read back as the engine's own text. The reference is SQLite itself:
// each value goes through the real engine and through the row store with the SQLite driver's
// writer, and the texts must be the same bytes - over awkward values chosen by hand and over
// many random bit patterns.
#include "data/RowStore.h"
#include "data/StoredNumberText.h"
#include "data/sqlite/SqliteRealText.h"

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sqlite3.h>

namespace data {
namespace {

// What the engine gives as the text of a bound number.
class EngineText {
 public:
  EngineText() {
    sqlite3_open(":memory:", &db_);
    sqlite3_prepare_v2(db_, "SELECT ?", -1, &select_, nullptr);
  }
  ~EngineText() {
    sqlite3_finalize(select_);
    sqlite3_close(db_);
  }
  QByteArray Of(double value) {
    sqlite3_bind_double(select_, 1, value);
    return Step();
  }
  QByteArray Of(long long value) {
    sqlite3_bind_int64(select_, 1, value);
    return Step();
  }

 private:
  QByteArray Step() {
    sqlite3_step(select_);
    QByteArray text(reinterpret_cast<const char*>(sqlite3_column_text(select_, 0)),
                    sqlite3_column_bytes(select_, 0));
    sqlite3_reset(select_);
    return text;
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

const double kAwkwardReals[] = {
    0.1, 1e300, -0.0, 0.0, 9007199254740993.0, 1e-300, 0.30000000000000004, 1e15, 1e16,
    123456789012345678.0, std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(), 1.0, -1.5, 100.0, 1e14, 1e-5, 1e-4, 123456.789,
    std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(), 999999999999999.9, 9999999999999999.0,
    4.69259641471176e+151,  // where a correctly rounded printf gives ...177e+151
    0.5e-10, 2.5, 1.0 / 3.0,
    // Rounding that carries across the switch to and from the exponent form, and each of the
    // engine's scaling steps (1e100, 1e10, 10) on both sides of one.
    9.99999999999999999e-5, 0.000123456789012345678, 99999999999999.99, -0.1, -1e-300, 1e100,
    1e-100, 1e10, 1e-10, 10.0, 1e308,
};

const long long kAwkwardIntegers[] = {
    0, 1, -1, 9007199254740993LL, std::numeric_limits<long long>::max(),
    std::numeric_limits<long long>::min(), 63, 64, -64, -65, 1LL << 62,
};

TEST(RowStoreNumbers, AwkwardValuesReadBackAsTheEnginesText) {
  EngineText engine;
  RowStore store(2);
  store.SetRealTextWriter(&SqliteRealText);
  for (const double real : kAwkwardReals) {
    store.BeginRow();
    store.AddReal(real);
    store.AddNull();
    store.EndRow();
  }
  for (const long long integer : kAwkwardIntegers) {
    store.BeginRow();
    store.AddNull();
    store.AddInteger(integer);
    store.EndRow();
  }
  std::int64_t row = 0;
  for (const double real : kAwkwardReals) {
    EXPECT_EQ(store.Value(row, 0).toByteArray(), engine.Of(real)) << real;
    EXPECT_TRUE(store.IsNull(row, 1));
    EXPECT_FALSE(store.IsNull(row, 0));
    ++row;
  }
  for (const long long integer : kAwkwardIntegers) {
    EXPECT_EQ(store.Value(row, 1).toByteArray(), engine.Of(integer)) << integer;
    EXPECT_TRUE(store.IsNull(row, 0));
    ++row;
  }
}

// Random bit patterns reach every exponent, where the engine's long double steps drift from
// a correctly rounded conversion; rounded decimals are the values people store.
TEST(RowStoreNumbers, RandomNumbersReadAsTheEnginesText) {
  EngineText engine;
  std::mt19937_64 random(27);
  char text[kNumberTextCapacity];
  int mismatches = 0;
  for (int i = 0; i < 300000 && mismatches < 5; ++i) {
    const std::uint64_t bits = random();
    double real = 0;
    std::memcpy(&real, &bits, sizeof real);
    if (std::isnan(real)) continue;  // the engine stores NaN as NULL
    if (i % 2 == 1) real = std::round(std::ldexp(static_cast<double>(bits >> 20), -20)) / 100;
    const QByteArray ours(text, SqliteRealText(real, text));
    const QByteArray theirs = engine.Of(real);
    if (ours != theirs) {
      ADD_FAILURE() << "real " << std::hexfloat << real << ": " << ours.constData()
                    << " against the engine's " << theirs.constData();
      ++mismatches;
    }
    const auto integer = static_cast<long long>(bits);
    const QByteArray oursInteger(text, IntegerText(integer, text));
    if (oursInteger != engine.Of(integer)) {
      ADD_FAILURE() << "integer " << integer << ": " << oursInteger.constData();
      ++mismatches;
    }
  }
}

// A store whose driver gave no writer reads a REAL as the shortest text that reads back as the
// same number; a driver's writer stays with the store across a Reset, for the next result.
TEST(RowStoreNumbers, RealsReadByTheWriterTheStoreWasGiven) {
  const double reals[] = {0.1, 1.0, -0.0, 1e300, 0.30000000000000004, 9007199254740993.0};
  RowStore store(1);
  for (const double real : reals) {
    store.BeginRow();
    store.AddReal(real);
    store.EndRow();
  }
  for (std::int64_t row = 0; row < store.RowCount(); ++row) {
    const QByteArray text = store.Value(row, 0).toByteArray();
    double back = 0;
    std::from_chars(text.constBegin(), text.constEnd(), back);
    EXPECT_EQ(std::memcmp(&back, &reals[row], sizeof back), 0) << text.constData();
  }
  EXPECT_EQ(store.Value(1, 0), "1");
  store.SetRealTextWriter(&SqliteRealText);
  store.Reset(1);
  store.BeginRow();
  store.AddReal(1.0);
  store.EndRow();
  EXPECT_EQ(store.Value(0, 0), "1.0");
}

// A number's text is carried by the value read, also into copies that outlive the first.
TEST(RowStoreNumbers, CopiesOfANumbersTextKeepTheirOwnText) {
  RowStore store(1);
  store.BeginRow();
  store.AddReal(0.25);
  store.EndRow();
  ValueText copy;
  {
    const ValueText first = store.Value(0, 0);
    copy = first;
  }
  const ValueText again(copy);
  EXPECT_EQ(copy.toByteArray(), "0.25");
  EXPECT_EQ(again.toByteArray(), "0.25");
  EXPECT_NE(again.data(), copy.data());
}

}  // namespace
}  // namespace data
