/*
 * Resamples a loaded skin's pictures for the screen's scale and rewrites the records to fit them.
 * For each mask, SourceOf chooses the bitmap to read and ScaleMask redraws its cells; the result
 * becomes the mask's own image or waits to be packed into a new master bitmap. The old master is
 * replaced only after the loop over the masks, since they read from it. The records are changed in
 * place, so a second call would scale them again.
 */
#include "skin/core/sScaledSkin.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Resample.h"
#include "platform/win/Window.h"
#include "skin/core/sGraphUtils.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace vorlin::skin {

namespace {

void Put(Bitmap& into, Bitmap part, gfx::Point at)
{
    const Rect place = Rect::FromSize(at.X, at.Y, part.Width(), part.Height());
    gfx::DeviceContext(&into).BitBlt(place, gfx::DeviceContext(&part), {0, 0});
}

bool Doubles(const Bitmap& denser, const Bitmap& picture)
{
    // Without the empty test two empty bitmaps would pass, as 0 equals 2 * 0.
    return !picture.IsEmpty() && denser.Width() == 2 * picture.Width() && denser.Height() == 2 * picture.Height();
}

// Where a mask's picture is read from, and at what density.
struct Source {
    // Refers to a bitmap held by the records, so it must be used before that bitmap is replaced or
    // reset.
    const Bitmap& Picture;
    int32_t Density;
};

Source SourceOf(const TsMaskData& m, const TsSkinRecords& records, double scale)
{
    const bool denser = WantsDenserPictures(scale);
    if (m.OwnImage) {
        if (denser && m.OwnImage2x && Doubles(*m.OwnImage2x, *m.OwnImage))
            return {*m.OwnImage2x, 2};
        return {*m.OwnImage, 1};
    }
    if (denser && Doubles(records.MasterBitmap2x, records.MasterBitmap))
        return {records.MasterBitmap2x, 2};
    return {records.MasterBitmap, 1};
}

// The mask's picture at scale (same states and bands), its margins set.
std::optional<Bitmap> ScaleMask(TsMaskData& m, const Source& from96, double scale)
{
    const Bitmap& source = from96.Picture;
    const int32_t d = from96.Density;
    const int32_t count = std::max<int32_t>(m.ImageCount, 1), bands = m.MaskType + 1;
    const int32_t cellW = m.R.Width() / count, cellH = m.R.Height() / bands;
    if (source.Width() == 0 || cellW <= 0 || cellH <= 0)
        return std::nullopt;
    const int32_t newW = std::max(1, win::ScaleLength(cellW, scale)), newH = std::max(1, win::ScaleLength(cellH, scale));
    // A border's margins at scale, never more than the cell holds.
    const bool border = m.ImgType == TcvImgType::itisaBorder && m.WL + m.WT + m.WR + m.WB > 0;
    // The near margin is served first and the far one gets at most what is left, so that the cuts
    // in nxs and nys do not cross.
    const int32_t wl = std::min(win::ScaleLength(m.WL, scale), newW);
    const int32_t wr = std::min(win::ScaleLength(m.WR, scale), newW - wl);
    const int32_t wt = std::min(win::ScaleLength(m.WT, scale), newH);
    const int32_t wb = std::min(win::ScaleLength(m.WB, scale), newH - wt);
    // The parts in the source's pixels.
    const std::array<int32_t, 4> xs{0, m.WL * d, (cellW - m.WR) * d, cellW * d};
    // With d at 2, a cell 30 high and margins of 8 and 6, the cuts lie at 0, 16, 48 and 60.
    const std::array<int32_t, 4> ys{0, m.WT * d, (cellH - m.WB) * d, cellH * d};
    const std::array<int32_t, 4> nxs{0, wl, newW - wr, newW}, nys{0, wt, newH - wb, newH};
    // Sized as a multiple of the rounded cell, so that StateCellOf, dividing by states and bands,
    // gets exactly newW and newH back.
    Bitmap out(newW * count, newH * bands);
    // Pictures without a mask band show the key colour's pixels as holes.
    const std::optional<gfx::Color> key = m.MaskType == 0 ? std::optional<gfx::Color>(kKeyColor) : std::nullopt;
    for (int32_t band = 0; band < bands; ++band)
        for (int32_t cell = 0; cell < count; ++cell) {
            const gfx::Point from{(m.R.Left + cell * cellW) * d, (m.R.Top + band * cellH) * d};
            const gfx::Point to{cell * newW, band * newH};
            if (!border) {
                const Rect whole = Rect::FromSize(from.X, from.Y, cellW * d, cellH * d);
                Put(out, gfx::Resample(source, whole, {newW, newH}, key), to);
                continue;
            }
            for (size_t j = 0; j < 3; ++j)
                for (size_t i = 0; i < 3; ++i) {
                    const Rect part{from.X + xs[i], from.Y + ys[j], from.X + xs[i + 1], from.Y + ys[j + 1]};
                    const gfx::Size size{nxs[i + 1] - nxs[i], nys[j + 1] - nys[j]};
                    // Margins of 0, or margins that fill the cell, leave parts with nothing to
                    // draw.
                    if (part.IsEmpty() || size.Width <= 0 || size.Height <= 0)
                        continue;
                    Put(out, gfx::Resample(source, part, size, key), {to.X + nxs[i], to.Y + nys[j]});
                }
        }
    // Written only now, since the cuts above needed the old margins; a mask given up earlier keeps
    // its values unchanged.
    m.WL = int16_t(wl), m.WT = int16_t(wt), m.WR = int16_t(wr), m.WB = int16_t(wb);
    m.BorderWidth = int16_t(win::ScaleLength(m.BorderWidth, scale));
    return out;
}

} // namespace

bool WantsDenserPictures(double scale) { return scale >= 1.5; }

std::string DenserFileName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "skins.v2/master" gives
    // "skins.v2/master@2x".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name + "@2x";
    return name.substr(0, dot) + "@2x" + name.substr(dot);
}

void ScaleSkinRecords(TsSkinRecords& records, double scale)
{
    if (scale == 1.0)
        return;
    // Pictures of their own stay their own; those cut from the master
    // bitmap go into a new master, on shelves (regions scaled in place
    // could overlap by a rounded pixel).
    std::vector<std::pair<size_t, Bitmap>> cut;
    int32_t width = win::ScaleLength(records.MasterBitmap.Width(), scale);
    for (size_t i = 0; i < records.Masks.size(); ++i) {
        TsMaskData& m = records.Masks[i];
        std::optional<Bitmap> picture = ScaleMask(m, SourceOf(m, records, scale), scale);
        m.OwnImage2x.reset(); // taken or not, no longer needed
        if (!picture)
            continue;
        if (m.OwnImage) {
            picture->SetTransparent(m.OwnImage->Transparent());
            picture->SetTransparentColor(m.OwnImage->TransparentColor());
            m.OwnImage = std::make_shared<Bitmap>(std::move(*picture));
            // The new picture holds just the mask's region, so R must now start at its origin.
            m.R = m.OwnImage->Bounds();
        } else {
            // No picture may be wider than a shelf, or it would run past the new master's right
            // edge.
            width = std::max(width, picture->Width());
            cut.emplace_back(i, std::move(*picture));
        }
    }
    if (records.MasterBitmap.Width() > 0) {
        std::vector<gfx::Point> places;
        gfx::Point at;
        int32_t shelf = 0;
        for (const auto& [index, picture] : cut) {
            // A picture that would pass the right edge opens a new shelf below the tallest of the
            // current one. With width 100, pictures of 60 x 20, 30 x 25 and 40 x 10 go to (0, 0),
            // (60, 0) and (0, 25), and the master becomes 35 high.
            if (at.X + picture.Width() > width)
                at = {0, at.Y + shelf}, shelf = 0;
            places.push_back(at);
            at.X += picture.Width();
            shelf = std::max(shelf, picture.Height());
        }
        Bitmap master(std::max(width, 1), std::max(at.Y + shelf, 1));
        // Shelves leave gaps beside and below the pictures; the key colour marks them as
        // transparent.
        master.Fill(kKeyColor);
        for (size_t k = 0; k < cut.size(); ++k) {
            Put(master, cut[k].second, places[k]);
            records.Masks[cut[k].first].R = Rect::FromSize(places[k].X, places[k].Y, cut[k].second.Width(), cut[k].second.Height());
        }
        records.MasterBitmap = PrepareMaster(master);
    }
    records.MasterBitmap2x = Bitmap();
    records.Data.Shadow1Offset = win::ScaleLength(records.Data.Shadow1Offset, scale);
    // Zero and negative values, such as the default -1, stay unscaled.
    if (records.Data.Shadow1Blur > 0)
        records.Data.Shadow1Blur = win::ScaleLength(records.Data.Shadow1Blur, scale);
}

} // namespace vorlin::skin
