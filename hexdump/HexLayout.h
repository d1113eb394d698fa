// The hex dump's geometry from plain integers: how many rows and bytes fit (THexLayout) and
// where each column of a row begins (THexColumns). W and H are the client area, CW and RH the
// character cell, all in pixels.
#pragma once

#include <cstdint>
#include <optional>

struct THexLayoutInput {
  int ClientWidth = 0;
  int ClientHeight = 0;
  int CharWidth = 0;
  int RowHeight = 0;
  bool ShowAddress = true;
  bool ShowCharacters = true;
  std::int32_t DataLength = 0;
};

struct THexLayout {
  int RowsInView = 0;   // H div RH + 1: the last one is cut off or wholly below the view
  int BytesPerRow = 0;  // 1 .. 16
  int RowCount = 0;     // rows the block needs, the last one possibly short

  // Nothing while the font has not been measured (RowHeight below 1).
  static std::optional<THexLayout> Compute(const THexLayoutInput& in);

  // Bytes shown in row: BytesPerRow, fewer in a short last row.
  int BytesInRow(int row, std::int32_t dataLength) const;
};

// Cells of the address column, and cells per byte without and with the character column.
inline constexpr int AddressCells = 10;
inline constexpr int CellsPerByte[2] = {3, 4};

struct THexColumns {
  int AddressLeft = 1;   // every column but the characters starts one pixel in
  int AddressRight = 1;  // 1 + A; the address is clipped here
  int HexLeft = 1;       // where the first pair begins, the origin of the tab stops
  int TabInterval = 0;   // 3 × CW
  int CharLeft = 0;      // A + 3 × CW × BytesPerRow, the same on every row

  static THexColumns Compute(int charWidth, bool showAddress, int bytesPerRow);

  int PairLeft(int byte) const { return HexLeft + byte * TabInterval; }
};
