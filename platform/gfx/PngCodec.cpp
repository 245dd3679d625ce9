// PNG writing with libpng.
#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageCodecs.h"
#include "platform/lib/SharedLibrary.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <png.h>

namespace vorlin::gfx {

namespace {

// libpng is opened when the first picture is written (the skin gallery,
// screenshots), not linked into every start.
struct LibPng {
    // decltype takes only the type from png.h and refers to no symbol, so the program links
    // without libpng while calls through these pointers are still type-checked.
    decltype(&png_create_write_struct) CreateWrite = nullptr;
    decltype(&png_create_info_struct) CreateInfo = nullptr;
    decltype(&png_destroy_write_struct) DestroyWrite = nullptr;
    decltype(&png_set_longjmp_fn) SetLongjmp = nullptr;
    decltype(&png_init_io) InitIo = nullptr;
    decltype(&png_set_IHDR) SetHeader = nullptr;
    decltype(&png_write_info) WriteInfo = nullptr;
    decltype(&png_write_image) WriteImage = nullptr;
    decltype(&png_write_end) WriteEnd = nullptr;
};

const LibPng& Png()
{
    const LibPng* loaded = lib::LoadOnce<LibPng>({"libpng16.so.16"}, [](lib::SharedLibrary& library, LibPng& p) {
        return library.ResolveAll("png_create_write_struct", p.CreateWrite, "png_create_info_struct", p.CreateInfo,
                                  "png_destroy_write_struct", p.DestroyWrite, "png_set_longjmp_fn", p.SetLongjmp,
                                  "png_init_io", p.InitIo, "png_set_IHDR", p.SetHeader, "png_write_info",
                                  p.WriteInfo, "png_write_image", p.WriteImage, "png_write_end", p.WriteEnd);
    });
    if (!loaded)
        throw GfxError("PNG pictures cannot be written: libpng could not be loaded");
    return *loaded;
}

} // namespace

void WritePngFile(const std::string& path, const Bitmap& bitmap)
{
    // Fetched before the file is opened: if libpng cannot be loaded, the throw comes before "wb"
    // has emptied an existing file.
    const LibPng& lib = Png();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        throw GfxError("Cannot write file \"" + path + "\"");
    png_structp png = lib.CreateWrite(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? lib.CreateInfo(png) : nullptr;
    // One test covers both failures, since info stays null when png could not be created.
    if (!info) {
        lib.DestroyWrite(&png, nullptr);
        throw GfxError("Cannot write file \"" + path + "\"");
    }
    // Rows are prepared before setjmp so that nothing is lost on longjmp.
    int32_t w = bitmap.Width(), h = bitmap.Height();
    // Widening w first keeps the product out of 32 bits: 30000 x 30000 x 3 is 2.7 billion, past
    // int32_t.
    std::vector<uint8_t> rgb(size_t(w) * 3 * h);
    std::vector<png_bytep> rows(h);
    int bpp = bitmap.BytesPerPixel();
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* s = bitmap.Row(y);
        uint8_t* d = rgb.data() + size_t(y) * w * 3;
        for (int32_t x = 0; x < w; ++x) {
            // Bitmap pixels lie blue first and PNG wants red first. With bpp 4 the fourth byte is
            // skipped: pixel 2 reads bytes 10, 9, 8 into 6, 7, 8.
            d[x * 3] = s[x * bpp + 2];
            d[x * 3 + 1] = s[x * bpp + 1];
            d[x * 3 + 2] = s[x * bpp];
        }
        rows[y] = d;
    }
    // An error in any libpng call below returns here with a nonzero value. The throw then unwinds
    // normally, freeing the vectors and closing the file; objects with destructors must not be
    // created between here and the last of those calls.
    if (setjmp(*lib.SetLongjmp(png, longjmp, sizeof(jmp_buf)))) {
        lib.DestroyWrite(&png, &info);
        throw GfxError("Cannot write file \"" + path + "\"");
    }
    lib.InitIo(png, file.get());
    lib.SetHeader(png, info, uint32_t(w), uint32_t(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    lib.WriteInfo(png, info);
    lib.WriteImage(png, rows.data());
    lib.WriteEnd(png, nullptr);
    lib.DestroyWrite(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can first show here; the closing
    // by unique_ptr ignores fclose's result. The libpng structures are already released, so
    // throwing leaks nothing.
    if (std::fflush(file.get()) != 0)
        throw GfxError("Cannot write file \"" + path + "\"");
}

} // namespace vorlin::gfx
