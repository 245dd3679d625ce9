/*
 * Turns stored skin values into the forms the records hold: text colours, system colours, margins
 * and the master bitmap's format. StateCellOf and ComputeMargins divide R alike, by its states
 * across and its bands down.
 */
#include "skin/core/sSkinData.h"

#include "skin/core/sStrUtils.h"

#include <algorithm>

namespace vorlin::skin {

TsFontColorArray ParseFontColors(std::string_view text)
{
    if (WordCount(text, " ") != 5)
        return kDefaultFontColors;
    TsFontColorArray out{};
    for (int32_t i = 0; i < 5; ++i)
        out[size_t(i)] = StrToInt(NthWord(i + 1, text, " "));
    return out;
}

Color ColorFromStored(int64_t value)
{
    const auto v = uint32_t(value);
    const uint32_t top = v & 0xFF000000u;
    // 0xFFFFFFFF is kept out of the system colours and comes out as white, 0xFFFFFF.
    if ((top == 0x80000000u || top == 0xFF000000u) && v != 0xFFFFFFFFu)
        return gfx::ColorToRGB(gfx::SysColor(gfx::SysColorIndex(v & 0xFF)));
    return v & 0x00FFFFFFu;
}

int32_t FontColorFromStored(int32_t value)
{
    // Tested first, as ColorFromStored would turn -1 into white.
    return value == -1 ? -1 : int32_t(ColorFromStored(value));
}

Rect StateCellOf(const TsMaskData& m, int32_t state)
{
    const int32_t count = std::max<int32_t>(m.ImageCount, 1);
    const int32_t width = m.R.Width() / count, height = m.R.Height() / (m.MaskType + 1);
    // With R 90 wide and 3 states, state 5 is clamped to 2 and its cell starts 60 from R's left.
    return Rect::FromSize(m.R.Left + std::clamp(state, 0, count - 1) * width, m.R.Top, width, height);
}

void ComputeMargins(TsMaskData& m)
{
    const int32_t count = m.ImageCount > 0 ? m.ImageCount : 1;
    // A third of one cell: R 90 wide with 3 states gives 90 / 9 = 10.
    m.WL = int16_t(m.R.Width() / (count * 3));
    m.WT = int16_t(m.R.Height() / ((m.MaskType + 1) * 3));
    m.WR = m.WL;
    m.WB = m.WT;
}

void SettleMargins(TsMaskData& m)
{
    if (m.WL + m.WT + m.WR + m.WB != 0)
        return;
    if (m.BorderWidth != 0)
        m.WL = m.WT = m.WR = m.WB = m.BorderWidth;
    else
        ComputeMargins(m);
}

Bitmap PrepareMaster(const Bitmap& source)
{
    Bitmap out = source;
    out.SetFormat(gfx::PixelFormat::Bpp24);
    out.SetTransparent(true);
    out.SetTransparentColor(kKeyColor);
    return out;
}

} // namespace vorlin::skin
