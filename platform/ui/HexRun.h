// Hexadecimal digit pairs to bytes, for the binary blocks of definitions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlin::ui {

// The value of a hexadecimal digit, or -1.
int HexDigit(char c);

// Decodes the digit pairs at the start of text[0, length) into out, up to
// the first character that is not a hexadecimal digit (or a lone last
// digit); returns how many characters were taken, always even. out needs
// room for length / 2 bytes.
size_t DecodeHexRun(const char* text, size_t length, uint8_t* out);

} // namespace vorlin::ui
