// JPEG pictures (skin textures).
#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Only GfxError is a proper refusal; any other exception escapes and ends the run.
    try {
        vorlin::gfx::DecodeJpeg({data, size});
    } catch (const vorlin::gfx::GfxError&) {
    }
    return 0;
}
