// PNG writing with libpng.
#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageCodecs.h"

#include <cstdio>
#include <memory>
#include <png.h>

namespace vorlin::gfx {

// Repacks the pixels into one RGB buffer and hands libpng a pointer to each row. Failing to open,
// set up, encode or flush ends in a GfxError naming the path, and the file handle closes itself on
// each way out.
void WritePngFile(const std::string& path, const Bitmap& bitmap)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        throw GfxError("Cannot write file \"" + path + "\"");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is also null when png could not be created, so one test covers both allocations.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw GfxError("Cannot write file \"" + path + "\"");
    }
    // Rows are prepared before setjmp so that nothing is lost on longjmp.
    int32_t w = bitmap.Width(), h = bitmap.Height();
    std::vector<uint8_t> rgb(size_t(w) * 3 * h);
    std::vector<png_bytep> rows(h);
    int bpp = bitmap.BytesPerPixel();
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* s = bitmap.Row(y);
        uint8_t* d = rgb.data() + size_t(y) * w * 3;
        for (int32_t x = 0; x < w; ++x) {
            // The source holds blue first and PNG wants red first; stepping by bpp skips any byte
            // after the third.
            d[x * 3] = s[x * bpp + 2];
            d[x * 3 + 1] = s[x * bpp + 1];
            d[x * 3 + 2] = s[x * bpp];
        }
        rows[y] = d;
    }
    // libpng jumps back here on an error, which includes a zero width or height in the header.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw GfxError("Cannot write file \"" + path + "\"");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, uint32_t(w), uint32_t(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A full disk may show only when stdio's buffer is written out, and the deleter ignores what
    // fclose returns.
    if (std::fflush(file.get()) != 0)
        throw GfxError("Cannot write file \"" + path + "\"");
}

} // namespace vorlin::gfx
