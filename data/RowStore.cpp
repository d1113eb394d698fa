// Rows are laid out one after another in large blocks: each value is a varint header
// (0 for NULL, else length + 1) followed by its bytes. A row never spans two blocks, so a row
// is found through one pointer and a value by skipping the headers before it. The overhead is
// one pointer a row and about one byte a value. Reset() keeps the first blocks for the next
// result, because fresh memory costs more here than reusing touched pages, but gives the rest
// back to the system: a big result closed must not stay resident until the program ends.
#include "data/RowStore.h"

#include "data/MappedBlock.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace data {
namespace {

// 2 MiB, one huge page: one block holds thousands of typical rows, so a batch costs one
// allocation. The first block is mapped in small pages, so a small result touches little
// memory; the blocks after it are a big result's and take huge pages. A longer row gets a
// block of its own size.
constexpr std::int64_t kBlockSize = 2 << 20;
// The longest varint header: a 64-bit length in 7-bit groups takes ceil(64 / 7) = 10 bytes.
constexpr int kMaxVarint = 10;
// What Reset keeps for the next result: one block, mapped, of which the first 1 MiB stays
// resident: room for the first few thousand rows of a result (its first screens and fetches),
// little beside a result read to the end. The index likewise keeps its first 16,384 slots.
constexpr std::int64_t kKeptBytes = kBlockSize;
constexpr std::int64_t kKeptResidentBytes = 1 << 20;
constexpr std::int64_t kKeptResidentRowSlots = 16 * 1024;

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

// Where each row starts, in chunks of one huge page: growing never copies what is there, and
// a big result's chunks are given back whole. The first chunk, like the first block, is
// mapped in small pages. The list of chunks has room for every chunk from the start, so it
// never moves either: a reader of the rows already there may look a row up while another row
// is appended.
class RowIndex {
 public:
  static constexpr int kChunkShift = 18;  // 2^18 pointers = 2 MiB a chunk
  static constexpr std::int64_t kChunkSlots = std::int64_t(1) << kChunkShift;
  // 2^31 rows: far more than this machine's memory holds (each row costs at least its index
  // slot and a value header). 128 KiB of address space, touched only as chunks are added.
  static constexpr std::size_t kMaxChunks = 8192;

  RowIndex() { chunks_.reserve(kMaxChunks); }

  void Append(const char* row) {
    const std::int64_t slot = count_ & (kChunkSlots - 1);
    if (slot == 0 && count_ >> kChunkShift == static_cast<std::int64_t>(chunks_.size())) {
      if (chunks_.size() == kMaxChunks) throw std::bad_alloc();
      const auto pages = chunks_.empty() ? MappedBlock::Pages::Small : MappedBlock::Pages::Huge;
      chunks_.emplace_back(kChunkSlots * std::int64_t(sizeof(const char*)), pages);
    }
    Slots(count_ >> kChunkShift)[slot] = row;
    ++count_;
  }
  const char* operator[](std::int64_t row) const {
    return Slots(row >> kChunkShift)[row & (kChunkSlots - 1)];
  }
  std::int64_t Count() const { return count_; }
  // Forgets every row; keeps the first chunk. True when that gave chunks back.
  bool Reset() {
    const bool big = count_ > kKeptResidentRowSlots;
    if (big) chunks_.front().GiveBackFrom(kKeptResidentRowSlots * std::int64_t(sizeof(const char*)));
    if (chunks_.size() > 1) chunks_.erase(chunks_.begin() + 1, chunks_.end());
    count_ = 0;
    return big;
  }

 private:
  const char** Slots(std::int64_t chunk) const {
    return reinterpret_cast<const char**>(chunks_[static_cast<std::size_t>(chunk)].Bytes());
  }
  std::vector<MappedBlock> chunks_;
  std::int64_t count_ = 0;
};

}  // namespace

struct RowStore::Impl {
  int columns = 0;
  std::vector<MappedBlock> blocks;
  std::size_t current = 0;      // block being filled
  char* fill = nullptr;         // next free byte of the current block
  char* end = nullptr;          // end of the current block
  char* rowStart = nullptr;     // start of the row being appended
  RowIndex rows;
  // Where the last value read ended: fields are mostly read left to right within a row, so
  // the next read starts there instead of skipping every header before it again.
  std::int64_t readRow = -1;
  int readColumn = 0;
  const char* readAt = nullptr;

  void StartAt(std::size_t index) {
    current = index;
    fill = blocks[index].Bytes();
    end = fill + blocks[index].Size();
  }

  // Moves the row being appended into a block with room for `more` further bytes.
  void MakeRoom(std::int64_t more) {
    const std::int64_t partial = fill - rowStart;
    const std::int64_t needed = partial + more;
    std::size_t next = blocks.empty() ? 0 : current + 1;
    if (next >= blocks.size() || blocks[next].Size() < needed) {
      const auto pages = next == 0 && needed <= kBlockSize ? MappedBlock::Pages::Small
                                                           : MappedBlock::Pages::Huge;
      blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(next),
                    MappedBlock(std::max(kBlockSize, needed), pages));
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
    while (keep < blocks.size() && kept + blocks[keep].Size() <= kKeptBytes)
      kept += blocks[keep++].Size();
    const bool big = keep < blocks.size();
    if (big && keep > 0) blocks.front().GiveBackFrom(kKeptResidentBytes);
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(keep), blocks.end());
    return rows.Reset() || big;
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

void RowStore::EndRow() { impl_->rows.Append(impl_->rowStart); }

int RowStore::ColumnCount() const { return impl_->columns; }

std::int64_t RowStore::RowCount() const { return impl_->rows.Count(); }

bool RowStore::IsNull(std::int64_t row, int column) const {
  return Value(row, column).data() == nullptr;
}

QByteArrayView RowStore::Value(std::int64_t row, int column) const {
  const char* at = impl_->rows[row];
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
