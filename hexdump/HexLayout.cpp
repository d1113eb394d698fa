// Geometry of the hex dump; see HexLayout.h.
#include "hexdump/HexLayout.h"

#include <algorithm>

#include "hexdump/HexRowText.h"

std::optional<THexLayout> THexLayout::Compute(const THexLayoutInput& in) {
  if (in.RowHeight < 1) return std::nullopt;
  THexLayout layout;
  // A 100-pixel view with 16-pixel rows gives 6 + 1 = 7 rows.
  layout.RowsInView = in.ClientHeight / in.RowHeight + 1;
  int cells = in.CharWidth > 0 ? in.ClientWidth / in.CharWidth : 0;
  if (in.ShowAddress) cells -= AddressCells;
  // 700 pixels at 8 per cell with the address: 87 - 10 = 77 cells and 77 / 4 = 19 bytes, clamped
  // to 16; a view too narrow for one byte still gets 1.
  layout.BytesPerRow = std::clamp(cells / CellsPerByte[in.ShowCharacters], 1, MaxBytesPerRow);
  const std::int32_t length = std::max<std::int32_t>(in.DataLength, 0);
  // Rounds up: 40 bytes at 16 per row need 3 rows.
  layout.RowCount = length / layout.BytesPerRow + (length % layout.BytesPerRow != 0 ? 1 : 0);
  return layout;
}

int THexLayout::BytesInRow(int row, std::int32_t dataLength) const {
  const int rest = dataLength % BytesPerRow;
  // A block that fills its last row exactly, such as 32 bytes at 16, has no short row.
  return row == RowCount - 1 && rest > 0 ? rest : BytesPerRow;
}

THexColumns THexColumns::Compute(int charWidth, bool showAddress, int bytesPerRow) {
  THexColumns columns;
  const int addressWidth = showAddress ? AddressCells * charWidth : 0;
  columns.AddressRight = 1 + addressWidth;
  columns.HexLeft = 1 + addressWidth;
  columns.TabInterval = 3 * charWidth;
  columns.CharLeft = addressWidth + 3 * charWidth * bytesPerRow;
  return columns;
}
