// The blocks under the row store: a huge-page block starts on a 2 MiB boundary (else no huge
// page can back it), and giving a tail back keeps the bytes before it.
#include "data/MappedBlock.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace data {
namespace {

constexpr std::int64_t kHugePage = 2 << 20;

TEST(MappedBlock, HugeBlocksAreAlignedAndRoundedToWholePages) {
  for (const std::int64_t asked : {std::int64_t(1), kHugePage, kHugePage + 1, 5 * kHugePage - 3}) {
    MappedBlock block(asked, MappedBlock::Pages::Huge);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.Bytes()) % kHugePage, 0u) << asked;
    EXPECT_EQ(block.Size() % kHugePage, 0) << asked;
    EXPECT_GE(block.Size(), asked);
    std::memset(block.Bytes(), 0x5a, static_cast<std::size_t>(block.Size()));  // all of it is ours
  }
  MappedBlock small(1000, MappedBlock::Pages::Small);
  EXPECT_EQ(small.Size(), 1000);
}

TEST(MappedBlock, GivingTheTailBackKeepsTheBytesBeforeIt) {
  MappedBlock block(kHugePage, MappedBlock::Pages::Huge);
  std::memset(block.Bytes(), 'x', static_cast<std::size_t>(block.Size()));
  block.GiveBackFrom(10000);  // rounded up to the next page
  const std::int64_t page = sysconf(_SC_PAGESIZE);
  const std::int64_t kept = (10000 + page - 1) / page * page;
  EXPECT_EQ(block.Bytes()[kept - 1], 'x');
  EXPECT_EQ(block.Bytes()[kept], '\0');
  EXPECT_EQ(block.Bytes()[block.Size() - 1], '\0');
  block.Bytes()[block.Size() - 1] = 'y';  // still mapped and writable
  EXPECT_EQ(block.Bytes()[block.Size() - 1], 'y');

  MappedBlock moved(std::move(block));
  EXPECT_EQ(moved.Bytes()[0], 'x');
  EXPECT_EQ(block.Bytes(), nullptr);
}

}  // namespace
}  // namespace data
