// Rows are laid out one after another in large blocks: each value is a varint header
// (0 for NULL, else length + 1) followed by its bytes. A row never spans two blocks, so a row
// is found through one pointer and a value by skipping the headers before it. The overhead is
// one pointer a row and about one byte a value. Reset() keeps the first blocks for the next
// result, because fresh memory costs more here than reusing touched pages, but gives the rest
// back to the system: a big result closed must not stay resident until the program ends.
#include "data/RowStore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <utility>
#include <vector>

namespace data {
namespace {

// 1 MiB: one block holds thousands of typical rows, so a batch costs one allocation, while a
// small result touches little fresh memory. A longer row gets a block of its own size.
constexpr std::int64_t kBlockSize = 1 << 20;
// The longest varint header: a 64-bit length in 7-bit groups takes ceil(64 / 7) = 10 bytes.
constexpr int kMaxVarint = 10;
// What Reset keeps for the next result: one block, room for the first few thousand rows of a
// result (its first screens and fetches), little beside a result read to the end.
constexpr std::int64_t kKeptBytes = kBlockSize;
constexpr std::size_t kKeptRowSlots = 16 * 1024;

// Blocks are mapped from the system directly, so freeing one gives its pages back at once
// (from the C heap they could stay behind other allocations until the program ends).
struct Block {
  char* bytes = nullptr;
  std::int64_t capacity = 0;

  explicit Block(std::int64_t size) : capacity(size) {
    void* mapped = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    bytes = static_cast<char*>(mapped);
  }
  ~Block() {
    if (bytes != nullptr) ::munmap(bytes, static_cast<std::size_t>(capacity));
  }
  Block(Block&& other) noexcept : bytes(other.bytes), capacity(other.capacity) {
    other.bytes = nullptr;
  }
  Block& operator=(Block&& other) noexcept {
    std::swap(bytes, other.bytes);
    std::swap(capacity, other.capacity);
    return *this;
  }
};

char* PutVarint(char* out, std::uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<char>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<char>(value);
  return out;
}

const char* GetVarint(const char* in, std::uint64_t* value) {
  std::uint64_t result = 0;
  int shift = 0;
  while (static_cast<unsigned char>(*in) & 0x80) {
    result |= std::uint64_t(static_cast<unsigned char>(*in++) & 0x7f) << shift;
    shift += 7;
  }
  result |= std::uint64_t(static_cast<unsigned char>(*in++)) << shift;
  *value = result;
  return in;
}

}  // namespace

struct RowStore::Impl {
  int columns = 0;
  std::vector<Block> blocks;
  std::size_t current = 0;      // block being filled
  char* fill = nullptr;         // next free byte of the current block
  char* end = nullptr;          // end of the current block
  char* rowStart = nullptr;     // start of the row being appended
  std::vector<const char*> rows;
  // Where the last value read ended: fields are mostly read left to right within a row, so
  // the next read starts there instead of skipping every header before it again.
  std::int64_t readRow = -1;
  int readColumn = 0;
  const char* readAt = nullptr;

  void StartAt(std::size_t index) {
    current = index;
    fill = blocks[index].bytes;
    end = fill + blocks[index].capacity;
  }

  // Moves the row being appended into a block with room for `more` further bytes.
  void MakeRoom(std::int64_t more) {
    const std::int64_t partial = fill - rowStart;
    const std::int64_t needed = partial + more;
    std::size_t next = blocks.empty() ? 0 : current + 1;
    if (next >= blocks.size() || blocks[next].capacity < needed) {
      blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(next),
                    Block(std::max(kBlockSize, needed)));
    }
    char* oldStart = rowStart;
    StartAt(next);
    if (partial > 0) std::memcpy(fill, oldStart, static_cast<std::size_t>(partial));
    rowStart = fill;
    fill += partial;
  }

  // Forgets the rows; keeps the first blocks up to kKeptBytes and frees the others. True when
  // a big result's memory was freed.
  bool ReleaseBeyondKept() {
    std::int64_t kept = 0;
    std::size_t keep = 0;
    while (keep < blocks.size() && kept + blocks[keep].capacity <= kKeptBytes)
      kept += blocks[keep++].capacity;
    const bool big = keep < blocks.size() || rows.capacity() > kKeptRowSlots;
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(keep), blocks.end());
    if (rows.capacity() > kKeptRowSlots)
      std::vector<const char*>().swap(rows);
    else
      rows.clear();
    return big;
  }
};

RowStore::RowStore(int columnCount) : impl_(new Impl) { impl_->columns = columnCount; }

RowStore::~RowStore() { delete impl_; }

bool RowStore::Reset(int columnCount) {
  impl_->columns = columnCount;
  impl_->readRow = -1;
  const bool big = impl_->ReleaseBeyondKept();
  if (!impl_->blocks.empty()) impl_->StartAt(0);
  return big;
}

void RowStore::Clear() {
  const int columns = impl_->columns;
  delete impl_;
  impl_ = new Impl;
  impl_->columns = columns;
}

void RowStore::BeginRow() {
  if (impl_->blocks.empty()) {
    impl_->rowStart = impl_->fill;
    impl_->MakeRoom(0);
  }
  impl_->rowStart = impl_->fill;
}

void RowStore::AddValue(const char* bytes, std::int64_t length) {
  if (impl_->end - impl_->fill < length + kMaxVarint) impl_->MakeRoom(length + kMaxVarint);
  impl_->fill = PutVarint(impl_->fill, static_cast<std::uint64_t>(length) + 1);
  if (length > 0) std::memcpy(impl_->fill, bytes, static_cast<std::size_t>(length));
  impl_->fill += length;
}

void RowStore::AddNull() {
  if (impl_->end - impl_->fill < 1) impl_->MakeRoom(1);
  *impl_->fill++ = 0;
}

void RowStore::EndRow() { impl_->rows.push_back(impl_->rowStart); }

int RowStore::ColumnCount() const { return impl_->columns; }

std::int64_t RowStore::RowCount() const { return static_cast<std::int64_t>(impl_->rows.size()); }

bool RowStore::IsNull(std::int64_t row, int column) const {
  return Value(row, column).data() == nullptr;
}

QByteArrayView RowStore::Value(std::int64_t row, int column) const {
  const char* at = impl_->rows[static_cast<std::size_t>(row)];
  int c = 0;
  if (row == impl_->readRow && column >= impl_->readColumn) {
    at = impl_->readAt;
    c = impl_->readColumn;
  }
  std::uint64_t header = 0;
  for (; c < column; ++c) {
    at = GetVarint(at, &header);
    if (header > 0) at += header - 1;
  }
  at = GetVarint(at, &header);
  impl_->readRow = row;
  impl_->readColumn = column + 1;
  if (header == 0) {
    impl_->readAt = at;
    return QByteArrayView();
  }
  impl_->readAt = at + (header - 1);
  return QByteArrayView(at, static_cast<qsizetype>(header - 1));
}

}  // namespace data
