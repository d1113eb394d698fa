// The millisecond tick counter the statement timings are read from: 32 bits counting from
// system start, so it wraps after about 49.7 days, and differences are taken modulo 2^32.
#pragma once

#include <QString>
#include <cstdint>

// Milliseconds since system start, folded to 32 bits.
std::uint32_t GetTickCount();

// end - start modulo 2^32, read as a signed number, followed by " ms". A span that crosses
// the wrap still comes out right; a reading that went backwards shows as negative.
QString ElapsedTimeText(std::uint32_t start, std::uint32_t end);
