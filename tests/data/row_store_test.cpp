// The row store against a plain reference model: whatever goes in comes back, across block
// boundaries, for values larger than a block, after Reset; Reset keeps a big result's memory
// for the next one, filled in place, and GiveBackKept returns it to the system.
#include "data/RowStore.h"
#include "support/ResidentMemory.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <vector>

namespace data {
namespace {

using Row = std::vector<std::optional<QByteArray>>;

void Append(RowStore& store, const Row& row) {
  store.BeginRow();
  for (const auto& value : row) {
    if (value)
      store.AddValue(value->constData(), value->size());
    else
      store.AddNull();
  }
  store.EndRow();
}

void ExpectSame(const RowStore& store, const std::vector<Row>& model) {
  ASSERT_EQ(store.RowCount(), static_cast<std::int64_t>(model.size()));
  for (std::size_t r = 0; r < model.size(); ++r) {
    for (std::size_t c = 0; c < model[r].size(); ++c) {
      const auto& want = model[r][c];
      ASSERT_EQ(store.IsNull(r, c), !want.has_value()) << r << "," << c;
      if (want) {
        ASSERT_EQ(store.Value(r, c).toByteArray(), *want) << r << "," << c;
      }
    }
  }
}

std::vector<Row> RandomRows(int count, int columns, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Row> rows;
  for (int r = 0; r < count; ++r) {
    Row row;
    for (int c = 0; c < columns; ++c) {
      const int kind = random() % 10;
      if (kind == 0) {
        row.emplace_back(std::nullopt);
      } else {
        // Mostly short values; now and then one past the 128-byte varint step or a big one.
        const int length = kind == 1 ? 0 : kind == 2 ? 100 + random() % 300 : random() % 40;
        QByteArray value(length, '\0');
        for (char& ch : value) ch = static_cast<char>(random());
        row.emplace_back(value);
      }
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(RowStore, GivesBackEveryValueAcrossBlocks) {
  const std::vector<Row> model = RandomRows(40000, 5, 7);  // several 1 MiB blocks
  RowStore store(5);
  for (const Row& row : model) Append(store, row);
  ExpectSame(store, model);
}

TEST(RowStore, ValuesLargerThanABlockAndNullVersusEmpty) {
  std::vector<Row> model = {
      {QByteArray("a"), std::nullopt, QByteArray()},
      {QByteArray(3 << 20, 'x'), QByteArray("\0\0z", 3), std::nullopt},
      {QByteArray(), QByteArray(1 << 20, 'y'), QByteArray("tail")},
  };
  RowStore store(3);
  for (const Row& row : model) Append(store, row);
  ExpectSame(store, model);
}

TEST(RowStore, ResetForgetsRowsAndTheStoreFillsAgain) {
  RowStore store(2);
  for (const Row& row : RandomRows(30000, 2, 1)) Append(store, row);
  store.Reset(3);
  EXPECT_EQ(store.RowCount(), 0);
  EXPECT_EQ(store.ColumnCount(), 3);
  const std::vector<Row> model = RandomRows(30000, 3, 2);
  for (const Row& row : model) Append(store, row);
  ExpectSame(store, model);
  store.Clear();
  EXPECT_EQ(store.RowCount(), 0);
  Append(store, model[0]);
  ExpectSame(store, {model[0]});
}

using testsupport::ResidentBytes;

// AddressSanitizer's allocator holds freed memory in quarantine, so resident memory says
// nothing there about what the store gave back.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllocatorKeepsFreedMemory = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAllocatorKeepsFreedMemory = true;
#else
constexpr bool kAllocatorKeepsFreedMemory = false;
#endif
#else
constexpr bool kAllocatorKeepsFreedMemory = false;
#endif

TEST(RowStore, ResetKeepsABigResultsMemoryAndGiveBackReturnsIt) {
  if (kAllocatorKeepsFreedMemory) GTEST_SKIP() << "resident memory is not measurable under ASan";
  constexpr std::int64_t kMiB = 1 << 20;
  RowStore store(2);
  const std::int64_t before = ResidentBytes();
  const QByteArray value(1000, 'v');
  for (int row = 0; row < 100000; ++row) Append(store, {value, std::nullopt});
  const std::int64_t full = ResidentBytes();
  ASSERT_GT(full - before, 80 * kMiB) << "the rows were not resident to begin with";

  // The next result of the same size fills the same pages: nothing new becomes resident.
  store.Reset(2);
  EXPECT_GT(store.KeptBeyondSmall(), 80 * kMiB);
  const QByteArray other(1000, 'w');
  for (int row = 0; row < 100000; ++row) Append(store, {std::nullopt, other});
  EXPECT_LT(ResidentBytes() - full, 4 * kMiB) << "the second result did not reuse the blocks";
  EXPECT_EQ(store.Value(99999, 1).toByteArray(), other);
  EXPECT_FALSE(store.GiveBackKept()) << "a store holding rows gave its blocks away";

  store.Reset(2);
  EXPECT_TRUE(store.GiveBackKept());
  EXPECT_EQ(store.KeptBeyondSmall(), 0);
  EXPECT_LT(ResidentBytes() - before, 16 * kMiB) << "a closed result's memory stays resident";
  const std::vector<Row> model = RandomRows(20000, 2, 3);  // fills the kept blocks and more
  for (const Row& row : model) Append(store, row);
  ExpectSame(store, model);
}

}  // namespace
}  // namespace data
