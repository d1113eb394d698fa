// Rows are laid out one after another in large blocks: each row is its length (4 bytes) and
// its values; each value a varint header and its payload: 0 for NULL, 1 for an INTEGER
// followed by its zig-zag varint, 2 for a REAL followed by its 8 bytes, else the length of its
// bytes + 3 followed by them. A row never spans two blocks, so a row is found through one
// pointer and a value by skipping the headers before it, never past the row's end. The
// overhead is one pointer and four bytes a row and about one byte a value.
//
// Reset() keeps every block, because fresh memory costs more here than reusing touched pages
// (a first touch of 110 MiB took longer than reading the rows); GiveBackKept() gives all but
// the first block back, so a closed big result does not stay resident once the program idles.
#include "data/RowStore.h"

#include "data/MappedBlock.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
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
// What GiveBackKept keeps for the next result: one block, mapped, of which the first 1 MiB stays
// resident: room for the first few thousand rows of a result (its first screens and fetches),
// little beside a result read to the end. The index likewise keeps its first 16,384 slots.
constexpr std::int64_t kKeptBytes = kBlockSize;
constexpr std::int64_t kKeptResidentBytes = 1 << 20;
constexpr std::int64_t kKeptResidentRowSlots = 16 * 1024;
// A row starts with its length in this many bytes; a longer row is refused.
constexpr int kRowLengthBytes = 4;
constexpr std::int64_t kLongestRow = 0xffffffffLL;

constexpr std::uint64_t kNullHeader = 0;
constexpr std::uint64_t kIntegerHeader = 1;
constexpr std::uint64_t kRealHeader = 2;
constexpr std::uint64_t kBytesHeaderBase = 3;  // header = length + kBytesHeaderBase

char* PutVarint(char* out, std::uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<char>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<char>(value);
  return out;
}

// Decodes a varint that must end before `limit`; nullptr when it would not (a header cut off
// or longer than a 64-bit value needs).
const char* GetVarint(const char* in, const char* limit, std::uint64_t* value) {
  std::uint64_t result = 0;
  for (int shift = 0; in < limit && shift < 64; shift += 7) {
    const auto byte = static_cast<unsigned char>(*in++);
    result |= std::uint64_t(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) {
      *value = result;
      return in;
    }
  }
  return nullptr;
}

std::uint64_t ZigZag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value) {
  return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// One stored value: its header and where its payload starts.
struct StoredValue {
  std::uint64_t header = kNullHeader;
  const char* payload = nullptr;
};

// Walks the values of one row, never reading past its end.
class RowReader {
 public:
  explicit RowReader(const char* row) {
    std::uint32_t length = 0;
    std::memcpy(&length, row, kRowLengthBytes);
    at_ = row + kRowLengthBytes;
    end_ = at_ + length;
  }

  // Goes on reading from a place an earlier reader of the same row reached.
  RowReader(const char* at, const char* end) : at_(at), end_(end) {}

  // Passes over `count` values; false when the row ends first (a row never stored that way).
  bool Skip(int count) {
    StoredValue value;
    for (int c = 0; c < count; ++c) {
      if (!Next(&value)) return false;
    }
    return true;
  }

  bool Next(StoredValue* value) {
    const char* payload = GetVarint(at_, end_, &value->header);
    if (payload == nullptr) return false;
    value->payload = payload;
    std::uint64_t skip = 0;
    if (value->header == kIntegerHeader) {
      std::uint64_t coded = 0;
      const char* after = GetVarint(payload, end_, &coded);
      if (after == nullptr) return false;
      skip = static_cast<std::uint64_t>(after - payload);
    } else if (value->header == kRealHeader) {
      skip = sizeof(double);
    } else if (value->header >= kBytesHeaderBase) {
      skip = value->header - kBytesHeaderBase;
    }
    if (skip > static_cast<std::uint64_t>(end_ - payload)) return false;
    at_ = payload + skip;
    return true;
  }

  const char* At() const { return at_; }
  const char* End() const { return end_; }

  // Reads the payload of an INTEGER; false when it runs past the row.
  bool Integer(const StoredValue& value, std::int64_t* integer) const {
    std::uint64_t coded = 0;
    if (GetVarint(value.payload, end_, &coded) == nullptr) return false;
    *integer = UnZigZag(coded);
    return true;
  }

 private:
  const char* at_;
  const char* end_;
};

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
  // Forgets every row; keeps the chunks, whose slots the next rows overwrite.
  void Reset() {
    highWater_ = std::max(highWater_, count_);
    count_ = 0;
  }
  // Of an emptied index: gives back all but the first chunk, and the first chunk's slots
  // beyond the first few. True when that gave memory back.
  bool GiveBackKept() {
    highWater_ = std::max(highWater_, count_);
    const bool big = highWater_ > kKeptResidentRowSlots;
    if (big) chunks_.front().GiveBackFrom(kKeptResidentRowSlots * std::int64_t(sizeof(const char*)));
    if (chunks_.size() > 1) chunks_.erase(chunks_.begin() + 1, chunks_.end());
    highWater_ = count_;
    return big;
  }
  std::int64_t BytesBeyondFirst() const {
    return chunks_.size() <= 1 ? 0
                               : static_cast<std::int64_t>(chunks_.size() - 1) * chunks_.back().Size();
  }

 private:
  const char** Slots(std::int64_t chunk) const {
    return reinterpret_cast<const char**>(chunks_[static_cast<std::size_t>(chunk)].Bytes());
  }
  std::vector<MappedBlock> chunks_;
  std::int64_t count_ = 0;
  std::int64_t highWater_ = 0;  // most rows held since the last give-back
};

}  // namespace

// Names what a store holds, anew at each Reset: a reader's kept place (below) is only good
// for the rows it was found in. Drawn from one counter, so no two stores, nor one store before
// and after a Reset, ever share a name, even at the same address.
std::uint64_t NewContentsId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Where this thread last read: the header of `column` in `row` of the contents named `id`.
// Reading a row's cells left to right (a grid painting a row, a copy, a whole read) then
// costs one value each instead of a walk from the row's start. Each thread keeps its own, so
// reading still writes nothing that another thread reads.
struct ReadPlace {
  std::uint64_t contents = 0;
  std::int64_t row = -1;
  int column = 0;
  const char* at = nullptr;
  const char* end = nullptr;
};
thread_local ReadPlace lastRead;

struct RowStore::Impl {
  // Written by Reset while nobody reads; readers see it through the row count's acquire.
  std::atomic<std::uint64_t> contents{NewContentsId()};
  // Set by the appender before the REALs it writes out; readers see it, like those rows,
  // through the row count's acquire. Atomic, as a driver gives it again at every batch.
  std::atomic<RealTextWriter> realText{&ShortestRealText};
  int columns = 0;
  std::vector<MappedBlock> blocks;
  std::size_t current = 0;      // block being filled
  char* fill = nullptr;         // next free byte of the current block
  char* end = nullptr;          // end of the current block
  char* rowStart = nullptr;     // start of the row being appended
  RowIndex rows;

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

  // Of an emptied store: keeps the first blocks up to kKeptBytes and frees the others. True
  // when a big result's memory was freed.
  bool GiveBackBeyondKept() {
    std::int64_t kept = 0;
    std::size_t keep = 0;
    while (keep < blocks.size() && kept + blocks[keep].Size() <= kKeptBytes)
      kept += blocks[keep++].Size();
    const bool big = keep < blocks.size();
    if (big && keep > 0) blocks.front().GiveBackFrom(kKeptResidentBytes);
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(keep), blocks.end());
    if (!blocks.empty()) StartAt(0);
    return rows.GiveBackKept() || big;
  }

  std::int64_t BlockBytesBeyondKept() const {
    std::int64_t total = 0;
    for (const MappedBlock& block : blocks) total += block.Size();
    return std::max<std::int64_t>(0, total - kKeptBytes);
  }

  const char* Row(std::int64_t row) const { return rows[row]; }
};

RowStore::RowStore(int columnCount) : impl_(new Impl) { impl_->columns = columnCount; }

RowStore::~RowStore() { delete impl_; }

void RowStore::Reset(int columnCount) {
  impl_->contents.store(NewContentsId(), std::memory_order_relaxed);
  impl_->columns = columnCount;
  impl_->rows.Reset();
  if (!impl_->blocks.empty()) impl_->StartAt(0);
}

bool RowStore::GiveBackKept() {
  if (impl_->rows.Count() > 0) return false;  // only an emptied store gives its blocks back
  return impl_->GiveBackBeyondKept();
}

std::int64_t RowStore::KeptBeyondSmall() const {
  return impl_->BlockBytesBeyondKept() + impl_->rows.BytesBeyondFirst();
}

void RowStore::Clear() {
  const int columns = impl_->columns;
  const RealTextWriter realText = impl_->realText.load(std::memory_order_relaxed);
  delete impl_;
  impl_ = new Impl;
  impl_->columns = columns;
  impl_->realText.store(realText, std::memory_order_relaxed);
}

void RowStore::SetRealTextWriter(RealTextWriter writer) {
  impl_->realText.store(writer, std::memory_order_relaxed);
}

void RowStore::BeginRow() {
  impl_->rowStart = impl_->fill;
  if (impl_->end - impl_->fill < kRowLengthBytes) impl_->MakeRoom(kRowLengthBytes);
  impl_->rowStart = impl_->fill;
  impl_->fill += kRowLengthBytes;  // the length, written at EndRow
}

void RowStore::AddValue(const char* bytes, std::int64_t length) {
  if (impl_->end - impl_->fill < length + kMaxVarint) impl_->MakeRoom(length + kMaxVarint);
  impl_->fill = PutVarint(impl_->fill, static_cast<std::uint64_t>(length) + kBytesHeaderBase);
  if (length > 0) std::memcpy(impl_->fill, bytes, static_cast<std::size_t>(length));
  impl_->fill += length;
}

void RowStore::AddInteger(std::int64_t value) {
  if (impl_->end - impl_->fill < 1 + kMaxVarint) impl_->MakeRoom(1 + kMaxVarint);
  *impl_->fill++ = static_cast<char>(kIntegerHeader);
  impl_->fill = PutVarint(impl_->fill, ZigZag(value));
}

void RowStore::AddReal(double value) {
  if (impl_->end - impl_->fill < 1 + std::int64_t(sizeof value)) impl_->MakeRoom(1 + sizeof value);
  *impl_->fill++ = static_cast<char>(kRealHeader);
  std::memcpy(impl_->fill, &value, sizeof value);
  impl_->fill += sizeof value;
}

void RowStore::AddNull() {
  if (impl_->end - impl_->fill < 1) impl_->MakeRoom(1);
  *impl_->fill++ = static_cast<char>(kNullHeader);
}

void RowStore::EndRow() {
  const std::int64_t length = impl_->fill - impl_->rowStart - kRowLengthBytes;
  if (length > kLongestRow) throw std::length_error("a fetched row is longer than 4 GiB");
  const auto stored = static_cast<std::uint32_t>(length);
  std::memcpy(impl_->rowStart, &stored, kRowLengthBytes);
  impl_->rows.Append(impl_->rowStart);
}

int RowStore::ColumnCount() const { return impl_->columns; }

std::int64_t RowStore::RowCount() const { return impl_->rows.Count(); }

namespace {

// A reader at the header of `column` in `row`, from this thread's last place where it is in
// the same row at or before the column; false when the row ends first.
bool ReaderAt(std::uint64_t contents, const char* rowStart, std::int64_t row, int column,
              RowReader* reader) {
  ReadPlace& last = lastRead;
  int from = 0;
  if (last.contents == contents && last.row == row && last.column <= column) {
    *reader = RowReader(last.at, last.end);
    from = last.column;
  } else {
    *reader = RowReader(rowStart);
  }
  if (!reader->Skip(column - from)) return false;
  last = {contents, row, column, reader->At(), reader->End()};
  return true;
}

}  // namespace

bool RowStore::IsNull(std::int64_t row, int column) const {
  RowReader reader(nullptr, nullptr);
  StoredValue value;
  return !ReaderAt(impl_->contents.load(std::memory_order_relaxed), impl_->Row(row), row, column,
                   &reader) ||
         !reader.Next(&value) || value.header == kNullHeader;
}

ValueText RowStore::Value(std::int64_t row, int column) const {
  RowReader reader(nullptr, nullptr);
  StoredValue value;
  if (!ReaderAt(impl_->contents.load(std::memory_order_relaxed), impl_->Row(row), row, column,
                &reader) ||
      !reader.Next(&value))
    return ValueText();
  switch (value.header) {
    case kNullHeader:
      return ValueText();
    case kIntegerHeader: {
      std::int64_t integer = 0;
      return reader.Integer(value, &integer) ? ValueText::Integer(integer) : ValueText();
    }
    case kRealHeader: {
      double real = 0;
      std::memcpy(&real, value.payload, sizeof real);
      return ValueText::Real(real, impl_->realText.load(std::memory_order_relaxed));
    }
    default:
      return ValueText(QByteArrayView(value.payload,
                                      static_cast<qsizetype>(value.header - kBytesHeaderBase)));
  }
}

}  // namespace data
