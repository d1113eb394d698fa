// A block of memory mapped from the system directly, for the big stores of fetched rows: freeing
// it gives its pages back at once (from the C heap they could stay behind other allocations
// until the program ends), and a big block is backed by huge pages where the system allows it.
#pragma once

#include <cstdint>

namespace data {

class MappedBlock {
 public:
  enum class Pages { Small, Huge };

  // Maps at least `size` bytes; throws std::bad_alloc when the system refuses. Pages::Small
  // keeps a little-used block cheap: only the 4 KiB pages touched become resident.
  MappedBlock(std::int64_t size, Pages pages);
  ~MappedBlock();
  MappedBlock(MappedBlock&& other) noexcept;
  MappedBlock& operator=(MappedBlock&& other) noexcept;
  MappedBlock(const MappedBlock&) = delete;
  MappedBlock& operator=(const MappedBlock&) = delete;

  // Gives the pages from `offset` to the end back to the system; the block stays mapped, and
  // those pages read as zeros when touched again.
  void GiveBackFrom(std::int64_t offset);

  char* Bytes() const { return bytes_; }
  std::int64_t Size() const { return size_; }

 private:
  char* bytes_ = nullptr;
  std::int64_t size_ = 0;
};

}  // namespace data
