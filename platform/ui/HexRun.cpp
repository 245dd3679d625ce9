#include "platform/ui/HexRun.h"

#include <bit>
#include <cstring>

namespace vorlin::ui {

namespace {

#if defined(__GNUC__)
// Sixteen digits at a time in vector registers (the compiler's generic
// vectors: SSE2 on x86-64, NEON on ARM): a definition's pictures are
// hundreds of kilobytes of digits read at every start.
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Words8 = uint16_t __attribute__((vector_size(16)));
using Bytes8 = uint8_t __attribute__((vector_size(8)));

// Eight bytes from sixteen digits, or false when one of them is not a digit.
bool DecodeSixteen(const char* text, uint8_t* out)
{
    Bytes16 c;
    std::memcpy(&c, text, 16);
    const Bytes16 digit = c - '0';
    const Bytes16 letter = (c | 0x20) - 'a'; // either case
    const Bytes16 isDigit = digit < 10;
    const Bytes16 isLetter = letter < 6;
    const Bytes16 valid = isDigit | isLetter;
    uint64_t halves[2];
    std::memcpy(halves, &valid, 16);
    if ((halves[0] & halves[1]) != ~uint64_t(0))
        return false;
    const Bytes16 value = (digit & isDigit) | ((letter + 10) & isLetter);
    // Little-endian words hold a pair with its first digit low.
    const Words8 pairs = reinterpret_cast<const Words8&>(value);
    const Words8 bytes = ((pairs & 0xFF) << 4) | (pairs >> 8);
    const Bytes8 packed = __builtin_convertvector(bytes, Bytes8);
    std::memcpy(out, &packed, 8);
    return true;
}
#endif

} // namespace

size_t DecodeHexRun(const char* text, size_t length, uint8_t* out)
{
    size_t at = 0;
#if defined(__GNUC__)
    if constexpr (std::endian::native == std::endian::little)
        while (at + 16 <= length && DecodeSixteen(text + at, out))
            at += 16, out += 8;
#endif
    int high, low;
    while (at + 1 < length && (high = HexDigit(text[at])) >= 0 && (low = HexDigit(text[at + 1])) >= 0) {
        *out++ = uint8_t(high * 16 + low);
        at += 2;
    }
    return at;
}

} // namespace vorlin::ui
