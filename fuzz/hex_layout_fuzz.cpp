// fuzz-links: brodex_hexdump
// The hex dump's geometry and row texts for any view size, font cell and block length a
// widget can feed them (sizes up to Qt's largest widget, cells up to 16 bits). Checks: the
// rows cover the block exactly, every row's bytes fit the row, the columns do not overlap,
// and a row's text holds only hex digits, "??" and TABs where they belong.
#include "hexdump/HexLayout.h"
#include "hexdump/HexRowText.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kLargestWidgetSize = 16777215;  // QWIDGETSIZE_MAX

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Reads the input as a sequence of numbers; missing bytes read as zero.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint32_t Next() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | (at_ < size_ ? data_[at_++] : 0);
    return value;
  }
  int Upto(int largest) { return static_cast<int>(Next() % (static_cast<std::uint32_t>(largest) + 1)); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void CheckRows(const THexLayout& layout, std::int32_t length) {
  Check(layout.BytesPerRow >= 1 && layout.BytesPerRow <= MaxBytesPerRow);
  if (length <= 0) {
    Check(layout.RowCount == 0);
    return;
  }
  Check(static_cast<std::int64_t>(layout.RowCount) * layout.BytesPerRow >= length);
  Check(static_cast<std::int64_t>(layout.RowCount - 1) * layout.BytesPerRow < length);
  const int last = layout.BytesInRow(layout.RowCount - 1, length);
  Check(last >= 1 && last <= layout.BytesPerRow);
  Check(static_cast<std::int64_t>(layout.RowCount - 1) * layout.BytesPerRow + last == length);
  if (layout.RowCount > 1) Check(layout.BytesInRow(0, length) == layout.BytesPerRow);
}

void CheckRowText(const std::uint8_t* bytes, int count, bool readable) {
  THexLine line = BlankHexLine();
  FormatHexText(readable ? bytes : nullptr, count, line);
  for (int k = 0; k < MaxBytesPerRow; ++k) {
    Check(line[3 * k + 2] == '\t');
    for (int d = 0; d < 2; ++d) {
      const char c = line[3 * k + d];
      if (k >= count) Check(c == '\t');
      else if (!readable) Check(c == '?');
      else Check(c == HexDigits[d == 0 ? bytes[k] >> 4 : bytes[k] & 15]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  THexLayoutInput input;
  input.ClientWidth = in.Upto(kLargestWidgetSize);
  input.ClientHeight = in.Upto(kLargestWidgetSize);
  input.CharWidth = in.Upto(65535);
  input.RowHeight = in.Upto(65535);
  const std::uint32_t flags = in.Next();
  input.ShowAddress = flags & 1;
  input.ShowCharacters = flags & 2;
  input.DataLength = static_cast<std::int32_t>(in.Next());

  const auto layout = THexLayout::Compute(input);
  Check(layout.has_value() == (input.RowHeight >= 1));
  if (!layout) return 0;
  Check(layout->RowsInView >= 1);
  CheckRows(*layout, input.DataLength);

  const THexColumns columns = THexColumns::Compute(input.CharWidth, input.ShowAddress, layout->BytesPerRow);
  Check(columns.AddressRight <= columns.HexLeft);
  Check(columns.PairLeft(layout->BytesPerRow - 1) + 2 * input.CharWidth <= columns.CharLeft + 1);

  std::uint8_t row[MaxBytesPerRow] = {};
  const std::size_t taken = std::min<std::size_t>(size, sizeof row);
  std::memcpy(row, data + size - taken, taken);
  const int count = static_cast<int>(flags >> 8) % (MaxBytesPerRow + 1);
  CheckRowText(row, count, (flags & 4) == 0);

  THexAddressText address{};
  FormatAddressText(static_cast<std::uintptr_t>(in.Next()) << 32 | in.Next(), address);
  Check(std::strlen(address.data()) == AddressTextLength && address[8] == ':');
  return 0;
}
