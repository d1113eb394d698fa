// Reads in any order - back within a row, across rows, after more rows arrive, after Reset -
// give the stored values: a read depends on nothing an earlier read left behind.
#include "data/RowStore.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <vector>

namespace data {
namespace {

TEST(RowStoreReadOrder, AnyOrderOfReadsGivesTheStoredValues) {
  std::mt19937 random(11);
  const int columns = 6;
  std::vector<std::vector<std::optional<QByteArray>>> model;
  RowStore store(columns);
  auto append = [&](int rows) {
    for (int r = 0; r < rows; ++r) {
      std::vector<std::optional<QByteArray>> row;
      store.BeginRow();
      for (int c = 0; c < columns; ++c) {
        if (random() % 5 == 0) {
          store.AddNull();
          row.emplace_back(std::nullopt);
        } else {
          // Some values past the one-byte length header.
          const QByteArray value(random() % 3 == 0 ? 200 : static_cast<int>(random() % 12),
                                 static_cast<char>('a' + r % 26));
          store.AddValue(value.constData(), value.size());
          row.emplace_back(value);
        }
      }
      store.EndRow();
      model.push_back(row);
    }
  };
  auto check = [&](int reads) {
    std::int64_t row = 0;
    for (int i = 0; i < reads; ++i) {
      // Mostly the same row again, now and then another one.
      if (random() % 4 == 0) row = random() % model.size();
      const int column = static_cast<int>(random() % columns);
      const auto& want = model[row][column];
      ASSERT_EQ(store.IsNull(row, column), !want.has_value()) << row << "," << column;
      if (want) {
        ASSERT_EQ(store.Value(row, column).toByteArray(), *want) << row << "," << column;
      }
    }
  };
  append(300);
  check(20000);
  append(300);  // rows arriving after reads
  check(20000);
  store.Reset(columns);
  model.clear();
  append(200);  // the same memory refilled
  check(20000);
}

}  // namespace
}  // namespace data
