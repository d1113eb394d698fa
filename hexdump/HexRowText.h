// The texts of one dump row, built into buffers that the caller owns so that painting a row
// allocates nothing: the address column ("00C51F60:") and the hexadecimal pairs separated by
// TABs. The TABs are written once; formatting a row rewrites only the digit pairs.
#pragma once

#include <array>
#include <cstdint>

inline constexpr char HexDigits[] = "0123456789ABCDEF";
inline constexpr int MaxBytesPerRow = 16;
inline constexpr int HexLineLength = 3 * MaxBytesPerRow;  // two digits and a TAB per byte
inline constexpr int AddressTextLength = 9;               // 8 digits and a colon

using THexLine = std::array<char, HexLineLength>;
using THexAddressText = std::array<char, AddressTextLength + 1>;  // zero-terminated

// A line of TABs only, ready for FormatHexText.
THexLine BlankHexLine();

// The low 32 bits of address as 8 upper-case, zero-padded hexadecimal digits and a colon.
// Addresses wider than 32 bits keep their low half: the column stays 10 cells wide.
void FormatAddressText(std::uintptr_t address, THexAddressText& text);

// Writes the digit pairs of the first count bytes (at most 16) at positions 3k and 3k + 1;
// the TABs between them stay. bytes == nullptr means the bytes cannot be read: each of their
// pairs reads "??".
void FormatHexText(const std::uint8_t* bytes, int count, THexLine& line);
