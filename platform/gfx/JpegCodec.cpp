// JPEG decoding with libjpeg(-turbo).
#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageCodecs.h"
#include "platform/lib/SharedLibrary.h"

#include <csetjmp>
#include <cstdio>
#include <string>
#include <jpeglib.h>

namespace vorlin::gfx {

namespace {

// Past this many pixels a JPEG is refused before anything is allocated:
// a tiny hostile file can claim an enormous picture.
constexpr int64_t kMaxJpegPixels = int64_t(1) << 25;

struct ErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->Message);
    std::longjmp(err->Jump, 1);
}

void OnMessage(j_common_ptr, int) {}

// libjpeg is opened when the first JPEG picture is read: skins and forms
// keep theirs as bitmaps, and linking it cost every start its loading.
struct LibJpeg {
    decltype(&jpeg_std_error) StdError = nullptr;
    decltype(&jpeg_CreateDecompress) CreateDecompress = nullptr;
    decltype(&jpeg_destroy_decompress) DestroyDecompress = nullptr;
    decltype(&jpeg_mem_src) MemSource = nullptr;
    decltype(&jpeg_read_header) ReadHeader = nullptr;
    decltype(&jpeg_start_decompress) StartDecompress = nullptr;
    decltype(&jpeg_read_scanlines) ReadScanlines = nullptr;
    decltype(&jpeg_finish_decompress) FinishDecompress = nullptr;
};

// The library whose headers this was built with (its structures' sizes are
// checked by jpeg_CreateDecompress); raises GfxError when it cannot be had.
const LibJpeg& Jpeg()
{
    // The API version names the library: 62 is libjpeg.so.62, 80 libjpeg.so.8.
    constexpr int kSoname = JPEG_LIB_VERSION % 10 == 0 ? JPEG_LIB_VERSION / 10 : JPEG_LIB_VERSION;
    static const std::string name = "libjpeg.so." + std::to_string(kSoname);
    const LibJpeg* loaded = lib::LoadOnce<LibJpeg>({name.c_str()}, [](lib::SharedLibrary& library, LibJpeg& j) {
        return library.ResolveAll("jpeg_std_error", j.StdError, "jpeg_CreateDecompress", j.CreateDecompress,
                                  "jpeg_destroy_decompress", j.DestroyDecompress, "jpeg_mem_src", j.MemSource,
                                  "jpeg_read_header", j.ReadHeader, "jpeg_start_decompress", j.StartDecompress,
                                  "jpeg_read_scanlines", j.ReadScanlines, "jpeg_finish_decompress",
                                  j.FinishDecompress);
    });
    if (!loaded)
        throw GfxError("JPEG pictures cannot be read: libjpeg could not be loaded");
    return *loaded;
}

// What the decoding run fills in. It lives in the caller's frame, so that
// nothing with a destructor sits between setjmp and longjmp.
struct JpegJob {
    std::span<const uint8_t> Data;
    Bitmap Out;
    std::vector<uint8_t> Row;
    std::string Error;
};

bool RunDecode(const LibJpeg& jpeg, JpegJob& job)
{
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg.StdError(&err.Base);
    err.Base.error_exit = OnError;
    err.Base.emit_message = OnMessage;
    if (setjmp(err.Jump)) {
        jpeg.DestroyDecompress(&info);
        job.Error = err.Message;
        return false;
    }
    jpeg.CreateDecompress(&info, JPEG_LIB_VERSION, sizeof(info));
    jpeg.MemSource(&info, job.Data.data(), static_cast<unsigned long>(job.Data.size()));
    jpeg.ReadHeader(&info, TRUE);
    int64_t pixels = int64_t(info.image_width) * info.image_height;
    if (info.image_width == 0 || info.image_height == 0 || pixels > kMaxJpegPixels
        || info.image_width > uint32_t(Bitmap::kMaxSide) || info.image_height > uint32_t(Bitmap::kMaxSide)) {
        job.Error = "the picture size " + std::to_string(info.image_width) + "x"
                    + std::to_string(info.image_height) + " is not supported";
        jpeg.DestroyDecompress(&info);
        return false;
    }
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg.StartDecompress(&info);
    job.Out = Bitmap(int32_t(info.output_width), int32_t(info.output_height), PixelFormat::Bpp24,
                     RowOrder::BottomUp);
    job.Row.resize(size_t(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        int32_t y = int32_t(info.output_scanline);
        JSAMPROW rows[1] = {job.Row.data()};
        jpeg.ReadScanlines(&info, rows, 1);
        uint8_t* dst = job.Out.Row(y);
        const uint8_t* src = job.Row.data();
        if (!cmyk) {
            std::copy(src, src + size_t(info.output_width) * 3, dst);
            continue;
        }
        // Adobe writes CMYK inverted: each channel is already 255 - ink.
        for (uint32_t x = 0; x < info.output_width; ++x) {
            const uint8_t* s = src + x * 4;
            uint32_t k = s[3];
            dst[x * 3] = uint8_t(s[2] * k / 255);
            dst[x * 3 + 1] = uint8_t(s[1] * k / 255);
            dst[x * 3 + 2] = uint8_t(s[0] * k / 255);
        }
    }
    jpeg.FinishDecompress(&info);
    jpeg.DestroyDecompress(&info);
    return true;
}

} // namespace

Bitmap DecodeJpeg(std::span<const uint8_t> data)
{
    if (data.size() < 4)
        throw GfxError("Not a valid JPEG file: too short");
    JpegJob job;
    job.Data = data;
    if (!RunDecode(Jpeg(), job))
        throw GfxError("Not a valid JPEG file: " + job.Error);
    return std::move(job.Out);
}

Bitmap ReadJpegFile(const std::string& path)
{
    std::vector<uint8_t> bytes = ReadWholeFile(path);
    try {
        return DecodeJpeg(bytes);
    } catch (const GfxError& e) {
        throw GfxError(std::string(e.what()) + " (" + path + ")");
    }
}

} // namespace vorlin::gfx
