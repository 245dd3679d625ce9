// BMP pictures: decoded, then written and read back.
#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vorlin::gfx;
    try {
        Bitmap b = DecodeBmp({data, size});
        if (int64_t(b.Width()) * b.Height() <= (1 << 20))
            DecodeBmp(EncodeBmp(b));
    } catch (const GfxError&) {
    }
    return 0;
}
