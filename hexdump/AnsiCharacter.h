// The character a byte stands for in the 8-bit (ANSI) code page the dump draws its character
// column in, Windows-1252: 80..9F are its euro sign, quotes, dashes and letters; the five
// codes it leaves unassigned (81, 8D, 8F, 90, 9D) and every other byte are the Latin-1
// character of the same code. The BLOB panel's text page reads bytes by the same table, so a
// byte reads alike on both pages.
#pragma once

#include <cstdint>

char16_t AnsiCharacter(std::uint8_t byte);
