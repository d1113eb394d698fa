// Huge pages matter more than they seem: a million-row result fills about 130 MB, and touching
// it in 4 KiB pages takes some 33,000 page faults each time a result is read, since a closed
// result gives its memory back. In a virtual machine a fault can cost 10 µs or more, which made
// filling the store slower than reading the rows from the engine. With 2 MiB pages it is 65.
#include "data/MappedBlock.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace data {
namespace {

constexpr std::int64_t kHugePage = 2 << 20;

std::int64_t RoundUp(std::int64_t size, std::int64_t unit) { return (size + unit - 1) / unit * unit; }

char* MapOrThrow(std::int64_t size) {
  void* mapped = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  return static_cast<char*>(mapped);
}

// A huge page can only back an aligned 2 MiB range: map one page more than asked, and hand the
// unaligned head and tail back.
char* MapHugeAligned(std::int64_t size) {
  char* mapped = MapOrThrow(size + kHugePage);
  const auto address = reinterpret_cast<std::uintptr_t>(mapped);
  const auto page = static_cast<std::uintptr_t>(kHugePage);
  const auto head = static_cast<std::int64_t>((page - address % page) % page);
  if (head > 0) ::munmap(mapped, static_cast<std::size_t>(head));
  const std::int64_t tail = kHugePage - head;
  if (tail > 0) ::munmap(mapped + head + size, static_cast<std::size_t>(tail));
  char* aligned = mapped + head;
  // Only advice: where transparent huge pages are off, the block works in small pages.
  ::madvise(aligned, static_cast<std::size_t>(size), MADV_HUGEPAGE);
  return aligned;
}

}  // namespace

MappedBlock::MappedBlock(std::int64_t size, Pages pages) {
  if (pages == Pages::Huge) {
    size_ = RoundUp(size, kHugePage);
    bytes_ = MapHugeAligned(size_);
  } else {
    size_ = size;
    bytes_ = MapOrThrow(size_);
  }
}

void MappedBlock::GiveBackFrom(std::int64_t offset) {
  const std::int64_t from = RoundUp(offset, ::sysconf(_SC_PAGESIZE));
  if (bytes_ == nullptr || from >= size_) return;
  ::madvise(bytes_ + from, static_cast<std::size_t>(size_ - from), MADV_DONTNEED);
}

MappedBlock::~MappedBlock() {
  if (bytes_ != nullptr) ::munmap(bytes_, static_cast<std::size_t>(size_));
}

MappedBlock::MappedBlock(MappedBlock&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedBlock& MappedBlock::operator=(MappedBlock&& other) noexcept {
  std::swap(bytes_, other.bytes_);
  std::swap(size_, other.size_);
  return *this;
}

}  // namespace data
