// Hexadecimal digit pairs to bytes, for the binary blocks of definitions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorlin::ui {

inline constexpr auto kHexDigits = [] {
    std::array<int8_t, 256> digits{};
    for (int c = 0; c < 256; ++c)
        digits[size_t(c)] = int8_t(c >= '0' && c <= '9' ? c - '0'
                                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                          : -1);
    return digits;
}();

// The value of a hexadecimal digit, or -1.
inline int HexDigit(char c) { return kHexDigits[uint8_t(c)]; }

// Decodes the digit pairs at the start of text[0, length) into out, up to
// the first character that is not a hexadecimal digit (or a lone last
// digit); returns how many characters were taken, always even. out needs
// room for length / 2 bytes.
size_t DecodeHexRun(const char* text, size_t length, uint8_t* out);

} // namespace vorlin::ui
