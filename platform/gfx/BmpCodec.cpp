// BMP reading and writing.
#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageCodecs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vorlin::gfx {

namespace {

// Run-length encoded pictures cannot be checked against their data (one
// end-of-picture code may stand for any number of pixels): past this many
// pixels they are refused rather than allocated.
constexpr int64_t kMaxCompressedPixels = int64_t(1) << 25;

enum Compression : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };

// Little-endian access to the file's bytes. U16, U32 and At do no checking, so a caller must first
// ask Has about the range it is going to read.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : fData(data) {}
    // Subtracting instead of adding offset and count avoids wraparound with huge values from the
    // file. With 20 bytes, offset 18 and count 4, it compares 4 with the 2 bytes left and answers
    // false.
    bool Has(size_t offset, size_t count) const { return offset <= fData.size() && count <= fData.size() - offset; }
    uint16_t U16(size_t at) const { return uint16_t(fData[at] | (fData[at + 1] << 8)); }
    uint32_t U32(size_t at) const
    {
        return uint32_t(fData[at]) | (uint32_t(fData[at + 1]) << 8) | (uint32_t(fData[at + 2]) << 16)
               | (uint32_t(fData[at + 3]) << 24);
    }
    const uint8_t* At(size_t at) const { return fData.data() + at; }
    size_t Size() const { return fData.size(); }

private:
    std::span<const uint8_t> fData;
};

[[noreturn]] void Fail(const std::string& why)
{
    throw GfxError("Not a valid bitmap file: " + why);
}

// One colour channel of a 16- or 32-bit pixel: the bits it occupies, how far to shift them down,
// and the largest value they can hold.
struct Channel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;
    uint8_t From(uint32_t pixel) const
    {
        // A missing mask yields 0, which also keeps the division below away from a Max of 0.
        if (!Mask)
            return 0;
        // 64 bits: a channel may be up to 32 bits wide.
        const uint64_t v = (pixel & Mask) >> Shift;
        // Scales to 0..255, rounding to the nearest value: 16 in a 5-bit channel gives (16 * 255 +
        // 15) / 31 = 132, and 31 gives 255.
        return uint8_t((v * 255 + Max / 2) / Max);
    }
};

Channel MakeChannel(uint32_t mask)
{
    Channel c;
    c.Mask = mask;
    if (mask) {
        c.Shift = std::countr_zero(mask);
        c.Max = mask >> c.Shift;
        // A contiguous run shifted down is all ones, so adding one shares no bit with it: 0x1F &
        // 0x20 is 0. The mask 0x500 shifts down to 5, and 5 & 6 is 4, so it is refused.
        if (c.Max & (c.Max + 1ull)) // not a contiguous run of bits
            Fail("bad colour masks");
    }
    return c;
}

// Expands run-length encoded rows into one palette index per pixel. Runs
// are clipped to the picture as common readers do: pixels past the end of
// a row are dropped until the next line, and a delta past the last row
// ends the picture.
std::vector<uint8_t> DecodeRle(const Reader& in, size_t offset, int32_t width, int32_t height, bool fourBit)
{
    // Starts as index 0, which is what pixels skipped by a delta, an early line end or an early
    // end of the data keep.
    std::vector<uint8_t> indices(size_t(width) * size_t(height), 0);
    int32_t x = 0, y = 0; // y counts rows from the bottom; x never passes width
    size_t p = offset;
    // Checks only x; the loop condition and the delta check keep y below height.
    auto put = [&](uint8_t index) {
        if (x < width) {
            indices[size_t(y) * size_t(width) + size_t(x)] = index;
            ++x;
        }
    };
    while (y < height && in.Has(p, 2)) {
        const uint8_t count = *in.At(p), value = *in.At(p + 1);
        p += 2;
        if (count > 0) {
            // In four-bit mode the two halves of the byte alternate, high half first: count 5 with
            // value 0x12 gives 1, 2, 1, 2, 1.
            for (int i = 0; i < count && x < width; ++i)
                put(fourBit ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta
            if (!in.Has(p, 2))
                break;
            const int32_t dx = *in.At(p), dy = *in.At(p + 1);
            p += 2;
            // Tested before y moves, so y never indexes past the buffer. With height 10 and y at
            // 7, a dy of 2 is accepted and 3 ends the picture.
            if (dy >= height - y)
                break;
            x = std::min(x + dx, width);
            y += dy;
        } else { // absolute run of `value` pixels, padded to 16 bits
            const size_t bytes = fourBit ? (value + 1u) / 2 : value;
            if (!in.Has(p, bytes))
                Fail("compressed data is truncated");
            for (int i = 0; i < value && x < width; ++i) {
                const uint8_t b = *in.At(p + size_t(fourBit ? i / 2 : i));
                put(fourBit ? ((i & 1) ? b & 0x0F : b >> 4) : b);
            }
            // Skips the whole run even if the row clipped it, so the next code is read from the
            // right place. Five four-bit pixels take 3 bytes plus 1 of padding.
            p += bytes + (bytes & 1);
        }
    }
    return indices;
}

} // namespace

// Checks the headers, size, compression, masks and pixel range in that order, then decodes into a
// bottom-up bitmap: 32 bits for a 32-bit file, 24 bits for the rest. Bad input raises GfxError
// through Fail. Offsets count from the start of the file, where a 14-byte file header comes before
// the picture header.
Bitmap DecodeBmp(std::span<const uint8_t> data)
{
    Reader in(data);
    // 18 bytes cover the file header and the size field that opens the picture header, the last
    // thing read before the next range check.
    if (!in.Has(0, 18) || data[0] != 'B' || data[1] != 'M')
        Fail("no bitmap header");
    uint32_t pixelOffset = in.U32(10);
    uint32_t headerSize = in.U32(14);
    if (headerSize != 12 && headerSize < 40)
        Fail("unknown header size " + std::to_string(headerSize));
    if (!in.Has(14, headerSize))
        Fail("the header is truncated");

    int32_t width, height;
    uint16_t bits;
    uint32_t compression = BI_RGB, colorsUsed = 0;
    bool topDown = false;
    size_t paletteEntry = 4;
    // The 12-byte header has unsigned 16-bit sides and three-byte palette entries, and no
    // compression or colour count, so those keep their defaults.
    if (headerSize == 12) {
        width = in.U16(18);
        height = in.U16(20);
        bits = in.U16(24);
        paletteEntry = 3;
    } else {
        width = int32_t(in.U32(18));
        height = int32_t(in.U32(22));
        bits = in.U16(28);
        compression = in.U32(30);
        colorsUsed = in.U32(46);
        // A negative height marks rows stored from the top down. INT32_MIN has no positive
        // counterpart in 32 bits, so it is refused before the sign is flipped.
        if (height < 0) {
            if (height == INT32_MIN)
                Fail("bad height");
            topDown = true;
            height = -height;
        }
    }
    if (width <= 0 || height <= 0)
        Fail("bad size " + std::to_string(width) + "x" + std::to_string(height));
    // The same limits as Bitmap's own, applied early so that the size arithmetic below works on
    // bounded values.
    if (width > Bitmap::kMaxSide || height > Bitmap::kMaxSide || int64_t(width) * height > Bitmap::kMaxPixels)
        Fail("the picture is too large (" + std::to_string(width) + "x" + std::to_string(height) + ")");

    bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    bool bitFields = compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS;
    if (rle && ((compression == BI_RLE8 && bits != 8) || (compression == BI_RLE4 && bits != 4) || topDown))
        Fail("bad compressed format");
    if (!rle && compression != BI_RGB && !bitFields)
        Fail("unsupported compression " + std::to_string(compression));
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        Fail("unsupported bit count " + std::to_string(bits));
    if (bitFields && bits != 16 && bits != 32)
        Fail("colour masks at " + std::to_string(bits) + " bits per pixel");

    // Colour masks: inside V2+ headers, or right after a 40-byte header.
    Channel red, green, blue;
    size_t afterHeader = 14 + headerSize;
    // Defaults for files without masks: five bits per channel at 16 bits, one byte per channel at
    // 32. Masks given by the file replace them below.
    if (bits == 16) {
        red = MakeChannel(0x7C00), green = MakeChannel(0x03E0), blue = MakeChannel(0x001F);
    } else if (bits == 32) {
        red = MakeChannel(0xFF0000), green = MakeChannel(0xFF00), blue = MakeChannel(0xFF);
    }
    if (bitFields) {
        // Headers of 52 bytes or more contain the masks at 14 + 40 = 54; for shorter ones they
        // follow the header.
        size_t at = headerSize >= 52 ? 54 : afterHeader;
        if (!in.Has(at, 12))
            Fail("the colour masks are missing");
        red = MakeChannel(in.U32(at)), green = MakeChannel(in.U32(at + 4)), blue = MakeChannel(in.U32(at + 8));
        if (headerSize < 52)
            afterHeader += compression == BI_ALPHABITFIELDS ? 16 : 12;
    }

    // Palette for paletted images; a short palette leaves the rest black.
    std::array<Color, 256> palette{};
    if (bits <= 8) {
        // A colour count of 0 means the full 2^bits entries, 16 for a four-bit picture. The array
        // has 256 entries whatever the file declares, so an index from the pixel data cannot run
        // past it.
        size_t count = colorsUsed ? std::min<size_t>(colorsUsed, 256) : (size_t(1) << bits);
        for (size_t i = 0; i < count && in.Has(afterHeader + i * paletteEntry, 3); ++i) {
            const uint8_t* e = in.At(afterHeader + i * paletteEntry);
            palette[i] = MakeColor(e[2], e[1], e[0]);
        }
    }
    if (pixelOffset == 0 || pixelOffset >= data.size())
        Fail("no pixel data");
    // Nothing is allocated before the file is known to hold the pixels.
    const size_t rowBytes = ((size_t(width) * bits + 31) / 32) * 4;
    // File rows are padded to 32 bits, so 5 pixels of 1 bit take 4 bytes. Uncompressed rows must
    // all be present; run-length data has no predictable length, so only the pixel count is
    // limited.
    if (rle ? int64_t(width) * height > kMaxCompressedPixels : !in.Has(pixelOffset, rowBytes * size_t(height)))
        Fail(rle ? "the compressed picture is too large" : "the pixel data is truncated");

    bool keep32 = bits == 32;
    Bitmap out(width, height, keep32 ? PixelFormat::Bpp32 : PixelFormat::Bpp24, RowOrder::BottomUp);
    int bpp = out.BytesPerPixel();
    // Row y of the file's storage order to the picture's row.
    auto pictureRow = [&](int32_t stored) { return topDown ? stored : height - 1 - stored; };

    if (rle) {
        // Run-length pictures have 4 or 8 bits per pixel, as checked above, so the output here is
        // 24-bit and a step of 3 is right.
        std::vector<uint8_t> indices = DecodeRle(in, pixelOffset, width, height, compression == BI_RLE4);
        for (int32_t s = 0; s < height; ++s) {
            uint8_t* row = out.Row(pictureRow(s));
            for (int32_t x = 0; x < width; ++x) {
                Color c = palette[indices[size_t(s) * width + x]];
                row[x * 3] = BlueOf(c), row[x * 3 + 1] = GreenOf(c), row[x * 3 + 2] = RedOf(c);
            }
        }
        return out;
    }

    // The formats pictures come in most, taken a row at a time: 24 bits are
    // already our byte order, 32 bits with the usual masks too, and paletted
    // rows go through the palette as byte triples.
    const bool plain32 = bits == 32 && red.Mask == 0xFF0000 && green.Mask == 0xFF00 && blue.Mask == 0xFF;
    std::array<std::array<uint8_t, 3>, 256> triples{};
    for (size_t i = 0; i < triples.size(); ++i)
        triples[i] = {BlueOf(palette[i]), GreenOf(palette[i]), RedOf(palette[i])};
    for (int32_t s = 0; s < height; ++s) {
        const uint8_t* src = in.At(pixelOffset + rowBytes * s);
        uint8_t* dst = out.Row(pictureRow(s));
        // Here bpp equals the file's bytes per pixel, so the row copies unchanged, including the
        // fourth byte at 32 bits. The padding is left out.
        if (bits == 24 || plain32) {
            std::memcpy(dst, src, size_t(width) * bpp);
            continue;
        }
        if (bits == 8) {
            for (int32_t x = 0; x < width; ++x, dst += 3)
                std::memcpy(dst, triples[src[x]].data(), 3);
            continue;
        }
        for (int32_t x = 0; x < width; ++x, dst += bpp) {
            Color c;
            switch (bits) {
            // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted down by 7 - 2
            // = 5.
            case 1: c = palette[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: c = palette[(x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4]; break;
            case 16: {
                uint32_t v = src[x * 2] | (src[x * 2 + 1] << 8);
                c = MakeColor(red.From(v), green.From(v), blue.From(v));
                break;
            }
            default: {
                const uint8_t* q = src + x * 4;
                uint32_t v = q[0] | (q[1] << 8) | (q[2] << 16) | (uint32_t(q[3]) << 24);
                c = MakeColor(red.From(v), green.From(v), blue.From(v));
                // The fourth byte is carried over as it is, whatever the colour masks say.
                dst[3] = q[3];
                break;
            }
            }
            dst[0] = BlueOf(c), dst[1] = GreenOf(c), dst[2] = RedOf(c);
        }
    }
    return out;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw GfxError("Cannot open file \"" + path + "\"");
    // Stream buffer iterators skip no whitespace, so the bytes arrive unaltered. The extra
    // parentheses keep the line from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw GfxError("Cannot read file \"" + path + "\"");
    return bytes;
}

Bitmap ReadBmpFile(const std::string& path)
{
    // Stays outside the try block because its errors already name the path; only decoding errors
    // get it appended below.
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    try {
        return DecodeBmp(bytes);
    } catch (const GfxError& e) {
        throw GfxError(std::string(e.what()) + " (" + path + ")");
    }
}

// Writes an uncompressed 24-bit file whatever the bitmap's format, so a fourth byte and the
// transparency settings are lost. A 2x2 picture has rows of 8 bytes, 16 bytes of pixels and 70
// bytes in total with the 54 of headers.
std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap)
{
    int32_t w = bitmap.Width(), h = bitmap.Height();
    size_t rowBytes = (size_t(w) * 3 + 3) & ~size_t(3);
    size_t imageSize = rowBytes * h;
    // Zero-filled, so the header fields not set below, compression among them, and the row padding
    // are already right.
    std::vector<uint8_t> out(54 + imageSize, 0);
    auto put16 = [&](size_t at, uint16_t v) { out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = uint8_t(v >> (8 * i));
    };
    out[0] = 'B', out[1] = 'M';
    put32(2, uint32_t(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, uint32_t(imageSize));
    put32(38, 3780); // 96 dots per inch
    put32(42, 3780);
    int bpp = bitmap.BytesPerPixel();
    for (int32_t y = 0; y < h; ++y) {
        // A positive height in the header means the bottom row comes first. Going through Row
        // makes this hold for both storage orders.
        const uint8_t* src = bitmap.Row(h - 1 - y);
        uint8_t* dst = out.data() + 54 + rowBytes * y;
        for (int32_t x = 0; x < w; ++x)
            std::memcpy(dst + x * 3, src + x * bpp, 3);
    }
    return out;
}

void WriteBmpFile(const std::string& path, const Bitmap& bitmap)
{
    // Encoding comes before opening, so a failure there does not truncate an existing file.
    std::vector<uint8_t> bytes = EncodeBmp(bitmap);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the remaining bytes, so the check must follow it to notice a full disk. A
    // file that could not be opened fails the same check.
    file.close();
    if (!file)
        throw GfxError("Cannot write file \"" + path + "\"");
}

} // namespace vorlin::gfx
