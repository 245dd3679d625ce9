/*
 * Paints skinned sections into 24-bit bitmaps in layers: a background mixed from colour, texture,
 * gradient and parent picture, then a nine-slice border, then images in the corners. Pictures come
 * from an image's own bitmap or the manager's master bitmap, and a masked picture has its mask one
 * cell height below it in the same bitmap. The section painters resolve masks by index or by name
 * and pass the same parent description down to the pixel routines, which use it to fill what the
 * skin leaves transparent. The order of the layers matters, since each is laid or blended over
 * what is already in the bitmap. Two further routines turn the transparent pixels of border
 * corners into a region or into rectangles.
 */
#include "skin/core/sSkinPaint.h"

#include "skin/core/sNineSlices.h"
#include "skin/core/sSkinDraw.h"

#include <algorithm>
#include <cstring>

namespace vorlin::skin {

namespace {

bool Inside(const Bitmap& b, int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < b.Width() && y < b.Height(); }

// Three bytes per pixel and no bounds check: the coordinates must have been tested, usually with
// Inside, before the pointer is used.
uint8_t* At(Bitmap& b, int32_t x, int32_t y) { return b.Row(y) + x * 3; }
const uint8_t* At(const Bitmap& b, int32_t x, int32_t y) { return b.Row(y) + x * 3; }

// The key is full red and blue with no green. It reads the same in either byte order, and one
// differing channel value makes it an ordinary pixel.
bool IsKey(const uint8_t* p) { return p[2] == 255 && p[1] == 0 && p[0] == 255; }
// The colour's low byte goes to the third byte of the pixel: 0x102030 is stored as 0x10, 0x20,
// 0x30.
void Put(uint8_t* p, Color c)
{
    p[0] = uint8_t(c >> 16);
    p[1] = uint8_t(c >> 8);
    p[2] = uint8_t(c);
}

// Copies the parent's background (or fills with the parent's colour) into rect.
void ParentBackground(Bitmap& bitmap, const Rect& rect, const TsParentCacheInfo& parent, Point offset)
{
    // The source point belongs to rect's top-left corner, not to the bitmap's, so a caller that
    // paints a smaller part must shift offset by as much. A parent bitmap that is the target
    // itself is not copied, and the colour is tried instead; with the key colour there as well,
    // rect keeps its pixels.
    if (parent.Ready && parent.Bmp && parent.Bmp != &bitmap) {
        gfx::DeviceContext to(&bitmap), from(const_cast<Bitmap*>(parent.Bmp));
        to.BitBlt(rect, from, {parent.X + offset.X, parent.Y + offset.Y});
    } else if (parent.Colour != kKeyColor) {
        gfx::DeviceContext to(&bitmap);
        to.FillRect(rect, parent.Colour);
    }
}

// A plain copy of the source piece to (x, y): w x h pixels, cut to both bitmaps.
void CopyPiece(Bitmap& dst, int32_t x, int32_t y, const Bitmap& src, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0)
        return;
    gfx::DeviceContext to(&dst), from(const_cast<Bitmap*>(&src));
    to.BitBlt({x, y, x + w, y + h}, from, {sx, sy});
}

} // namespace

// The image's own bitmap wins over the manager's shared one. The pointer is borrowed from either
// owner, and is null when the image has neither.
const Bitmap* ImageSource(const TsMaskData& image)
{
    if (image.OwnImage)
        return image.OwnImage.get();
    return image.Manager ? &image.Manager->Records().MasterBitmap : nullptr;
}

namespace {

// Tiles a piece over its place, in steps of the source piece along the
// directions asked, the last tile cut; each tile goes to lay(srcX, srcY, w, h, x, y).
template <typename Lay>
void TilePiece(const SlicePiece& p, bool vertical, bool horizontal, Lay lay)
{
    // An empty source piece would make a step of zero, and the loops below would not end.
    if (p.To.IsEmpty() || p.From.Width() <= 0 || p.From.Height() <= 0)
        return;
    // Along a direction that is not repeated the step is the whole place, so that loop runs once.
    // A 30 pixel piece repeated over a width of 100 starts at 0, 30, 60 and 90, and the last tile
    // is cut to 10.
    const int32_t stepX = horizontal ? p.From.Width() : p.To.Width();
    const int32_t stepY = vertical ? p.From.Height() : p.To.Height();
    for (int32_t y = p.To.Top; y < p.To.Bottom; y += stepY)
        for (int32_t x = p.To.Left; x < p.To.Right; x += stepX)
            lay(p.From.Left, p.From.Top, std::min(p.From.Width(), p.To.Right - x), std::min(p.From.Height(), p.To.Bottom - y), x, y);
}

// A masked piece tiled over its place through its mask. A piece tiled
// along rows is first repeated into one strip as wide as its place, so that
// each band of tiles is a few long rows rather than many short ones.
void MaskTilePiece(Bitmap& bitmap, const SlicePiece& p, const Bitmap& source, int32_t ch, bool vertical, bool horizontal)
{
    if (p.To.IsEmpty() || p.From.Width() <= 0 || p.From.Height() <= 0)
        return;
    // The strip pays off only when more than one tile lies across. Otherwise tiles are blended
    // straight from the source, with the mask rectangle ch rows below the picture's.
    if (!horizontal || p.To.Width() <= p.From.Width()) {
        TilePiece(p, vertical, horizontal, [&](int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y) {
            MaskBlend(bitmap, {x, y}, source, {sx, sy, sx + w, sy + h}, source, {sx, sy + ch});
        });
        return;
    }
    // The rows are limited to those whose mask row still lies in the source: with 40 source rows,
    // ch 20 and a piece starting at row 15, 40 - 20 - 15 leaves 5 rows.
    const int32_t width = p.To.Width(), h = std::min(p.From.Height(), std::max(0, source.Height() - ch - p.From.Top));
    // The row copies below go through raw pointers that nothing clips, so a piece reaching outside
    // the source is given up as a whole.
    if (h <= 0 || p.From.Left < 0 || p.From.Top < 0 || p.From.Right > source.Width())
        return;
    // The strip holds the repeated picture in its upper h rows and the repeated mask in its lower
    // h rows, hence the mask origin {0, h} in the blend below.
    Bitmap strip(width, 2 * h);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t half = 0; half < 2; ++half) {
            const uint8_t* from = source.Row(p.From.Top + r + half * ch) + p.From.Left * 3;
            uint8_t* to = strip.Row(r + half * h);
            // The last copy is cut to what remains: a 30 pixel piece in a strip of 100 is copied
            // three times whole and once with 10 pixels, 30 bytes.
            for (int32_t x = 0; x < width; x += p.From.Width())
                std::memcpy(to + x * 3, from, size_t(std::min(p.From.Width(), width - x)) * 3);
        }
    // Bands advance by the full piece height even when h was cut, so each band stays where an
    // uncut tile would be.
    const int32_t stepY = vertical ? p.From.Height() : p.To.Height();
    for (int32_t y = p.To.Top; y < p.To.Bottom; y += stepY)
        MaskBlend(bitmap, {p.To.Left, y}, strip, {0, 0, width, std::min(h, p.To.Bottom - y)}, strip, {0, h});
}

} // namespace

// Paints the border in one of two ways, by MaskType: plain copies or stretches for 0, mask
// blending otherwise. Parent coordinates are added to bitmap coordinates here, so the caller must
// already have moved parent.X and parent.Y by its offset, as PaintSectionBorder does. An image
// without a manager is not painted, even if it has its own bitmap.
void PaintBorderMask(Bitmap& bitmap, const Rect& rect, bool fillCentre, bool keyFromParent, int32_t state,
                     const TsMaskData& image, const TsParentCacheInfo& parent)
{
    if (rect.Width() <= 1 || rect.Height() <= 1 || !image.Manager)
        return;
    const Bitmap* source = ImageSource(image);
    if (!source || source->IsEmpty())
        return;
    const NineSlices slices = CutNineSlices(rect, image, state);
    const int32_t ch = slices.Cell.Height();
    const SlicePiece(&corners)[4] = slices.Corners;
    const SlicePiece(&edges)[4] = slices.Edges;
    const SlicePiece& centre = slices.Centre;

    if (image.MaskType == 0) {
        // The copy takes an inclusive rectangle, hence the - 1 on right and bottom. Corners go
        // through the key-aware copy, while the edges below are copied or stretched with no regard
        // to key pixels.
        for (const SlicePiece& c : corners)
            if (c.From.Width() > 0 && c.From.Height() > 0)
                CopyWithParentBg(bitmap, *source, c.To.Left, c.To.Top, keyFromParent, parent, kKeyColor,
                                 {c.From.Left, c.From.Top, c.From.Right - 1, c.From.Bottom - 1});
        auto lay = [&](const SlicePiece& p, bool vertical, bool horizontal) {
            if (p.To.IsEmpty() || p.From.Width() <= 0 || p.From.Height() <= 0)
                return;
            if (image.StretchMode != 0) {
                gfx::DeviceContext to(&bitmap), from(const_cast<Bitmap*>(source));
                to.StretchBlt(p.To, from, p.From);
                return;
            }
            TilePiece(p, vertical, horizontal, [&](int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y) {
                CopyPiece(bitmap, x, y, *source, sx, sy, w, h);
            });
        };
        // The first two edges repeat downwards and the other two across; with a stretch mode set,
        // the two flags have no effect.
        lay(edges[0], true, false);
        lay(edges[1], true, false);
        lay(edges[2], false, true);
        lay(edges[3], false, true);
        // A plain picture fills its centre only when its BorderWidth is 0, even if the caller asks
        // for it. The masked branch below has no such condition.
        if (fillCentre && image.BorderWidth == 0)
            lay(centre, true, true);
        return;
    }

    // Masked pictures: every piece pixel by pixel through its mask, never stretched.
    const Color parentKey = parent.KeyColour;
    TcvFast24& back = Fast24Parent();
    // Parent pixels are read only if attaching succeeds; otherwise key pixels in the corners fall
    // back to the parent's key colour.
    const bool fromParent = parent.Ready && parent.Bmp && back.Attach(*parent.Bmp);
    auto masked = [&](int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t x, int32_t y, bool corner) {
        for (int32_t r = 0; r < h; ++r) {
            const int32_t dy = y + r, iy = srcY + r, my = iy + ch;
            // Column 0 stands in for the whole row here, so this tests the row alone. The mask row
            // is tested too, because it lies ch rows further down and leaves the source first.
            if (!Inside(bitmap, 0, dy) || iy < 0 || my >= source->Height())
                continue;
            for (int32_t c = 0; c < w; ++c) {
                const int32_t dx = x + c, ix = srcX + c;
                if (!Inside(bitmap, dx, dy) || ix < 0 || ix >= source->Width())
                    continue;
                const uint8_t* img = At(*source, ix, iy);
                uint8_t* d = At(bitmap, dx, dy);
                // Key pixels in a corner are the outside of the border's shape, so they show the
                // parent instead of being blended. Their mask is not looked at.
                if (corner && IsKey(img)) {
                    if (fromParent) {
                        const int32_t px = parent.X + dx, py = parent.Y + dy;
                        if (px < 0 || py < 0 || px >= back.Width || py >= back.Height)
                            break;
                        Put(d, back.Pixel(px, py));
                    } else if (parentKey != kKeyColor) {
                        Put(d, parentKey);
                    } else {
                        // With neither a parent picture nor a parent key colour, the key pixel
                        // itself is copied and remains in the bitmap.
                        std::copy_n(img, 3, d);
                    }
                    continue;
                }
                const uint8_t* m = At(*source, ix, my);
                for (int k = 0; k < 3; ++k)
                    d[k] = MaskBlendChannel(d[k], img[k], m[k]);
            }
        }
    };
    // A corner larger than its place is cut at its right and bottom, not shrunk.
    for (const SlicePiece& c : corners)
        masked(c.From.Left, c.From.Top, std::min(c.From.Width(), c.To.Width()), std::min(c.From.Height(), c.To.Height()), c.To.Left, c.To.Top, true);
    auto tile = [&](const SlicePiece& p, bool vertical, bool horizontal) {
        // Edges and centre have no key pixels to look at: whole rows through the mask.
        MaskTilePiece(bitmap, p, *source, ch, vertical, horizontal);
    };
    tile(edges[0], true, false);
    tile(edges[1], true, false);
    tile(edges[2], false, true);
    tile(edges[3], false, true);
    if (fillCentre)
        tile(centre, true, true);
}

// Draws one state's cell with its top-left corner at the point. The master bitmap is used only
// when the image count is not zero; an image with its own bitmap is drawn regardless of the count.
// In mode 1 the cell gets the normal blend or copy, and other modes can give a lighter one.
void DrawSkinImage(Bitmap& bitmap, Point point, int32_t state, const TsMaskData& image, int32_t mode)
{
    const Bitmap* source = ImageSource(image);
    if (!source || source->IsEmpty() || (!image.OwnImage && image.ImageCount == 0))
        return;
    const Rect cell = StateCellOf(image, state);
    const int32_t ch = cell.Height();
    int32_t sx = cell.Left, sy = cell.Top, w = cell.Width(), h = ch;
    // A negative point cuts as much from the cell.
    if (point.X < 0) {
        // Subtracting a negative value moves the source start to the right: X = -5 with a 16 pixel
        // cell skips 5 source columns, leaves a width of 11 and draws from column 0.
        sx -= point.X;
        w += point.X;
        point.X = 0;
    }
    if (point.Y < 0) {
        sy -= point.Y;
        h += point.Y;
        point.Y = 0;
    }
    if (w <= 0 || h <= 0)
        return;
    // The mask offset is the full cell height ch, not the cut h, so picture and mask rows still
    // match after rows were cut from the top.
    if (image.MaskType > 0) {
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c) {
                const int32_t dx = point.X + c, dy = point.Y + r, ix = sx + c, iy = sy + r;
                if (!Inside(bitmap, dx, dy) || !Inside(*source, ix, iy + ch))
                    continue;
                const uint8_t* img = At(*source, ix, iy);
                if (IsKey(img))
                    continue;
                const uint8_t* m = At(*source, ix, iy + ch);
                uint8_t* d = At(bitmap, dx, dy);
                for (int k = 0; k < 3; ++k)
                    d[k] = mode == 1 ? MaskBlendChannel(d[k], img[k], m[k]) : MaskBlendChannelLight(d[k], img[k], m[k]);
            }
        return;
    }
    // Images with their own bitmap are copied whatever the mode; only those from the master bitmap
    // reach the half-strength blend below. Both calls take inclusive rectangles.
    if (image.OwnImage || mode == 1) {
        CopyTransparentRect(bitmap, *source, point.X, point.Y, kKeyColor, {sx, sy, sx + w - 1, sy + h - 1});
        return;
    }
    BlendBitmapByRatio(bitmap, point.X, point.Y, kKeyColor, 0.5, {sx, sy, sx + w - 1, sy + h - 1}, *source);
}

// Uses the state's cell as a stencil: its pixels decide where to paint, by being key or not, and
// their own colours are not copied. A point partly outside the bitmap needs no cutting first,
// since every pixel is tested.
void DrawSkinGlyph(Bitmap& bitmap, Point point, int32_t state, const TsMaskData& image, Color colour)
{
    const Bitmap* source = ImageSource(image);
    if (!source || source->IsEmpty() || (!image.OwnImage && image.ImageCount == 0))
        return;
    const Rect cell = StateCellOf(image, state);
    const uint8_t paint[3] = {uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF)};
    for (int32_t r = 0; r < cell.Height(); ++r)
        for (int32_t c = 0; c < cell.Width(); ++c) {
            const int32_t dx = point.X + c, dy = point.Y + r, ix = cell.Left + c, iy = cell.Top + r;
            if (!Inside(bitmap, dx, dy) || !Inside(*source, ix, iy))
                continue;
            const uint8_t* img = At(*source, ix, iy);
            if (IsKey(img))
                continue;
            uint8_t* d = At(bitmap, dx, dy);
            // If the mask row lies outside the source, the pixel is painted solid as for an
            // unmasked image, not skipped.
            if (image.MaskType > 0 && Inside(*source, ix, iy + cell.Height())) {
                const uint8_t* m = At(*source, ix, iy + cell.Height());
                for (int k = 0; k < 3; ++k)
                    d[k] = MaskBlendChannel(d[k], paint[k], m[k]);
            } else {
                for (int k = 0; k < 3; ++k)
                    d[k] = paint[k];
            }
        }
}

namespace {

// The composition of the background layer; the fast variant of the scroll
// windows differs in three small rules (see PaintSectionFast).
void ComposeBackground(int32_t sectionIndex, const std::string& sectionName, const TsParentCacheInfo& parent,
                       Color customColour, int32_t hotTextureIndex, int32_t textureIndex, const TsSkinManager* manager,
                       Bitmap& bitmap, Point offset, const Rect& rect, bool hot, bool fast)
{
    // An invalid section leaves the bitmap untouched, so a caller that needs a defined background
    // must have put one there.
    if (!manager || !manager->IsSectionIndexValid(sectionIndex) || rect.IsEmpty())
        return;
    const TsGeneralData& g = manager->Records().Sections[size_t(sectionIndex)];
    // The key colour as customColour means that none was given; any other value replaces the
    // section's colour in both the normal and the hot state.
    const Color colour = customColour != kKeyColor ? customColour : gfx::ColorToRGB(hot ? g.HotColor : g.Color);
    const int32_t T = hot ? g.HotTransparency : g.Transparency;
    const int32_t GP = hot ? g.HotGradientPercent : g.GradientPercent;
    const TsGradArray& bands = hot ? g.HotGradientArray : g.GradientArray;
    const int32_t IP = hot ? g.HotImagePercent : g.ImagePercent;
    const auto& masks = manager->Records().Masks;
    const auto& patterns = manager->Records().Patterns;

    // The texture: the cached index when it names an unmasked image, else by name.
    const TsMaskData* texture = nullptr;
    const Bitmap* pattern = nullptr;
    // Without an image share neither name is looked up, and both pointers stay null.
    if (IP > 0) {
        const int32_t cached = hot ? hotTextureIndex : textureIndex;
        // A masked image under the cached index is not used as the plain texture, and the name is
        // looked up instead. Masks are searched before patterns, so a mask with that name hides a
        // pattern of the same name.
        if (manager->IsMaskIndexValid(cached) && masks[size_t(cached)].MaskType == 0) {
            texture = &masks[size_t(cached)];
        } else {
            const char* name = hot ? "HOTPATTERN" : "PATTERN";
            const int32_t i = manager->FindMask(sectionIndex, sectionName, name);
            if (manager->IsMaskIndexValid(i)) {
                texture = &masks[size_t(i)];
            } else {
                const int32_t p = manager->FindPattern(sectionIndex, sectionName, name);
                if (p >= 0 && p < int32_t(patterns.size()))
                    pattern = patterns[size_t(p)].Image.get();
            }
        }
    }

    // Paints the section's own look, without the parent picture, into whichever bitmap is given.
    // It can therefore go straight to the target or into a work bitmap that is mixed with the
    // parent afterwards.
    auto layers = [&](Bitmap& target, const Rect& r) {
        gfx::DeviceContext dc(&target);
        bool textured = false;
        if (IP > 0 && (texture || pattern)) {
            Rect rest = r;
            if (pattern) {
                TileBitmap(dc, r, pattern);
            } else {
                // After the call, rest is the area the texture left open, which gets the plain
                // colour; kCoveredAll says that nothing is left.
                FillByTexture(dc, rest, nullptr, texture->StretchMode, ImageSource(*texture), texture->R);
                if (rest != kCoveredAll && !rest.IsEmpty())
                    dc.FillRect(rest, colour);
            }
            textured = true;
        }
        if (GP > 0) {
            auto paint = [&](Bitmap& into, const Rect& area) {
                if (bands.empty()) {
                    gfx::DeviceContext d(&into);
                    d.FillRect(area, colour);
                } else {
                    PaintGradient(into, area, bands);
                }
            };
            if (textured) {
                // The gradient needs a bitmap of its own here: painted straight onto the target it
                // would hide the texture instead of mixing with it.
                Bitmap work = CreateBmp24(r.Width(), r.Height());
                paint(work, work.Bounds());
                const uint32_t a = fast ? uint32_t(IP * 256 / 100) & 0xFF : uint32_t(std::clamp(IP * 255 / 100, 0, 255));
                BlendBitmapRect(target, work, a * 0x010101u, r.TopLeft(), work.Bounds());
            } else {
                paint(target, r);
            }
        }
        // The two shares together decide the colour's part. 0 and 0 means a flat fill, 30 and 40
        // pass 70 to the colour blend, and exactly 100 adds no colour. Above 100 the fast variant
        // replaces everything with a flat fill, while the normal one leaves the layers as they
        // are.
        const int32_t share = GP + IP;
        if ((GP == 0 && IP == 0) || (fast && share > 100)) {
            // A section that is at all transparent takes the parent's colour when one is known, so
            // a flat fill matches what surrounds it.
            dc.FillRect(r, parent.Colour != kKeyColor && T != 0 ? parent.Colour : colour);
        } else if (share >= 1 && share <= 99) {
            BlendColorRect(target, {r.Left, r.Top, r.Right - 1, r.Bottom - 1}, share, colour);
        }
    };

    // Without a ready parent there is nothing to show through, so the section is painted as opaque
    // whatever its transparency.
    if (!parent.Ready || T == 0) {
        layers(bitmap, rect);
    } else if (T >= 100) {
        // In the fast variant a parent that is the target bitmap already has its pixels in place,
        // and nothing is painted.
        if (!fast || parent.Bmp != &bitmap)
            ParentBackground(bitmap, rect, parent, offset);
    } else {
        // With partial transparency the layers are finished apart and then mixed with the parent
        // once. Blending them one by one onto the parent would give each its own share of it.
        Bitmap work = CreateBmp24(rect.Width(), rect.Height());
        layers(work, work.Bounds());
        ParentBackground(bitmap, rect, parent, offset);
        // The percentage becomes a byte repeated in all three channels: T = 40 gives 40 * 255 /
        // 100 = 102, so 0x666666.
        BlendBitmapRect(bitmap, work, uint32_t(std::clamp(T * 255 / 100, 0, 255)) * 0x010101u, rect.TopLeft(),
                        work.Bounds());
    }

    // A masked texture of mode 10 tiled over the normal state by whole cells.
    if (!hot && !fast) {
        const int32_t i = manager->IsMaskIndexValid(textureIndex) ? textureIndex : hotTextureIndex;
        if (manager->IsMaskIndexValid(i)) {
            const TsMaskData& m = masks[size_t(i)];
            if (m.MaskType > 0 && m.StretchMode == 10) {
                const Bitmap* source = ImageSource(m);
                // The picture and its masks are stacked in R, so R is divided by one more than
                // MaskType: 60 rows with MaskType 1 make cells of 30.
                const int32_t cw = m.R.Width(), chh = m.R.Height() / (m.MaskType + 1);
                if (source && cw > 0 && chh > 0) {
                    for (int32_t y = rect.Top; y + chh <= rect.Bottom; y += chh)
                        for (int32_t x = rect.Left; x + cw <= rect.Right; x += cw)
                            MaskBlend(bitmap, {x, y}, *source, {m.R.Left, m.R.Top, m.R.Left + cw, m.R.Top + chh},
                                      *source, {m.R.Left, m.R.Top + chh});
                    // A width of 100 with 30 pixel cells is covered up to 90, which leaves a strip
                    // of 10. The right strip has the full height and the bottom one ends at
                    // coveredRight, so the corner where they meet is painted once.
                    const int32_t coveredRight = rect.Left + (rect.Width() / cw) * cw;
                    const int32_t coveredBottom = rect.Top + (rect.Height() / chh) * chh;
                    for (const Rect& strip : {Rect{coveredRight, rect.Top, rect.Right, rect.Bottom},
                                              Rect{rect.Left, coveredBottom, coveredRight, rect.Bottom}}) {
                        if (strip.IsEmpty())
                            continue;
                        // The strips lose the layers painted before and show the parent. The
                        // offset is shifted because it must name the parent point under the
                        // strip's own corner, not under rect's.
                        if (parent.Ready && parent.Bmp) {
                            ParentBackground(bitmap, strip, parent, {offset.X + strip.Left - rect.Left,
                                                                     offset.Y + strip.Top - rect.Top});
                        } else if (parent.KeyColour != kKeyColor) {
                            gfx::DeviceContext d(&bitmap);
                            d.FillRect(strip, parent.KeyColour);
                        }
                    }
                }
            }
        }
    }
}

} // namespace

// Paints the background alone, without border or corner images. The offset is the place of rect's
// top-left corner relative to the parent's origin, and a texture index of -1 leads to a lookup by
// name.
void PaintSectionBackground(int32_t sectionIndex, const std::string& sectionName, const TsParentCacheInfo& parent,
                            Color customColour, int32_t hotTextureIndex, int32_t textureIndex,
                            const TsSkinManager* manager, Bitmap& bitmap, Point offset, const Rect& rect, bool hot)
{
    ComposeBackground(sectionIndex, sectionName, parent, customColour, hotTextureIndex, textureIndex, manager, bitmap,
                      offset, rect, hot, false);
}

// The background knows only normal and hot, so any state but 0 counts as hot, while the border
// gets the state number itself. The border's index comes from the caller, which saves the lookup
// by name, and an invalid one leaves the border out.
void PaintSectionFast(int32_t sectionIndex, const std::string& sectionName, const TsParentCacheInfo& parent,
                      int32_t hotTextureIndex, int32_t textureIndex, int32_t borderIndex, const TsSkinManager* manager,
                      Bitmap& bitmap, Point offset, const Rect& rect, int32_t state)
{
    ComposeBackground(sectionIndex, sectionName, parent, kKeyColor, hotTextureIndex, textureIndex, manager, bitmap,
                      offset, rect, state != 0, true);
    PaintSectionBorder(manager, borderIndex, bitmap, rect, true, true, state, parent, offset);
}

// Paints a section over what the bitmap already shows, by naming the bitmap as its own parent. A
// rect that reaches outside is cut first, so the border runs around the visible part.
void PaintSectionOver(Bitmap& bitmap, const Rect& rect, int32_t sectionIndex, const std::string& sectionName,
                      int32_t hotTextureIndex, int32_t textureIndex, const TsSkinManager* manager, bool hot,
                      bool fillCentre)
{
    const Rect part = rect.Intersected(bitmap.Bounds());
    if (part.IsEmpty())
        return;
    // The part on a bitmap of its own: offsets into the parent then hold for every layer.
    Bitmap work = CreateBmp24(part.Width(), part.Height());
    // The rectangle starts at (0, 0) on purpose: the background counts the offset from rect's
    // corner and the border from the bitmap's, and only there do both mean the same parent pixel.
    // The separate bitmap also keeps the parent unchanged while it is being read.
    PaintSectionItem(sectionIndex, sectionName, {&bitmap, 0, 0, true}, hotTextureIndex, textureIndex, manager, work,
                     part.TopLeft(), work.Bounds(), hot, fillCentre);
    gfx::DeviceContext to(&bitmap), from(&work);
    to.BitBlt(part, from, {0, 0});
}

// The section is completed in a work bitmap and reaches the context in one copy, so no
// intermediate layer shows. The offset refers to rect's top-left corner, which is (0, 0) in the
// work bitmap, and the context's state is put back afterwards.
void PaintSectionToContext(gfx::DeviceContext& dc, int32_t sectionIndex, const std::string& sectionName,
                           const TsParentCacheInfo& parent, const TsSkinManager* manager, Point offset,
                           const Rect& rect, bool hot, bool fillCentre)
{
    if (rect.IsEmpty())
        return;
    Bitmap work = CreateBmp24(rect.Width(), rect.Height());
    PaintSectionItem(sectionIndex, sectionName, parent, -1, -1, manager, work, offset, work.Bounds(), hot, fillCentre);
    const int32_t saved = dc.SaveState();
    gfx::DeviceContext from(&work);
    dc.BitBlt(rect, from, {0, 0});
    dc.RestoreState(saved);
}

void PaintDisabled(Bitmap& bitmap, uint32_t kinds, Color parentColour, Point offset, const TsParentCacheInfo& parent)
{
    // Graying comes before blending, so with both flags set the control loses its colours but the
    // background mixed in keeps its own.
    if (kinds & dkGrayed)
        GrayscaleBitmap(bitmap);
    if (!(kinds & dkBlended))
        return;
    if (parent.Ready && parent.Bmp) {
        const int32_t x = parent.X + offset.X, y = parent.Y + offset.Y;
        BlendBitmapByRatio(bitmap, 0, 0, 0xFFFFFFFFu, 0.4, {x, y, x + bitmap.Width() - 1, y + bitmap.Height() - 1},
                           *parent.Bmp);
        // The ratio is the control's share: 40 % control, 60 % background.
    } else {
        // Without a parent picture the blend is half and half with a colour. The one in parent
        // comes first, and parentColour serves only when that one is the key colour.
        const Color c = parent.Colour != kKeyColor ? parent.Colour : gfx::ColorToRGB(parentColour);
        BlendColorRect(bitmap, {0, 0, bitmap.Width() - 1, bitmap.Height() - 1}, 50, c);
    }
}

// Paints the border and works out the shape that goes with it: key pixels in the corners are cut
// from the region and left unpainted in the bitmap.
void PaintBorderAndRegion(Bitmap& bitmap, gfx::Region& region, bool fillCentre, int32_t state, const TsMaskData& image)
{
    // The region is set before the checks, so a missing picture or a tiny bitmap still gives the
    // caller the full rectangle.
    region = gfx::Region(bitmap.Bounds());
    const Bitmap* source = ImageSource(image);
    if (!source || source->IsEmpty() || bitmap.Width() <= 1 || bitmap.Height() <= 1)
        return;
    const NineSlices slices = CutNineSlices(bitmap.Bounds(), image, state);
    const int32_t ch = slices.Cell.Height();
    const bool maskedImage = image.MaskType > 0;
    auto lay = [&](int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y, bool corner) {
        for (int32_t r = 0; r < h; ++r) {
            const int32_t dy = y + r, iy = sy + r;
            if (!Inside(bitmap, 0, dy) || iy < 0 || iy >= source->Height() || (maskedImage && iy + ch >= source->Height()))
                continue;
            int32_t runStart = -1;
            // The loop goes one step past the row, where no pixel is valid, to close a run that
            // reaches the end. With x = 10 and key pixels at c = 0 to 2, the run starts at 10 and
            // closes at 13, so {10, dy, 13, dy + 1} is cut in one call instead of three.
            for (int32_t c = 0; c <= w; ++c) {
                const int32_t dx = x + c, ix = sx + c;
                const bool valid = c < w && Inside(bitmap, dx, dy) && ix >= 0 && ix < source->Width();
                const uint8_t* img = valid ? At(*source, ix, iy) : nullptr;
                const bool key = valid && corner && IsKey(img);
                if (key && runStart < 0)
                    runStart = dx;
                if (!key && runStart >= 0) {
                    region.Subtract(Rect{runStart, dy, dx, dy + 1});
                    runStart = -1;
                }
                if (!valid || key)
                    continue;
                uint8_t* d = At(bitmap, dx, dy);
                if (maskedImage) {
                    const uint8_t* m = At(*source, ix, iy + ch);
                    for (int k = 0; k < 3; ++k)
                        d[k] = MaskBlendChannel(d[k], img[k], m[k]);
                } else {
                    std::copy_n(img, 3, d);
                }
            }
        }
    };
    for (const SlicePiece& c : slices.Corners)
        lay(c.From.Left, c.From.Top, std::min(c.From.Width(), c.To.Width()), std::min(c.From.Height(), c.To.Height()), c.To.Left, c.To.Top, true);
    // Edges and centre have no key pixels to cut: whole rows, through the mask when there is one.
    auto tile = [&](const SlicePiece& p, bool vertical, bool horizontal) {
        if (maskedImage) {
            MaskTilePiece(bitmap, p, *source, ch, vertical, horizontal);
            return;
        }
        TilePiece(p, vertical, horizontal, [&](int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y) {
            CopyPiece(bitmap, x, y, *source, sx, sy, w, h);
        });
    };
    tile(slices.Edges[sliceLeft], true, false);
    tile(slices.Edges[sliceRight], true, false);
    tile(slices.Edges[sliceTop], false, true);
    tile(slices.Edges[sliceBottom], false, true);
    if (fillCentre)
        tile(slices.Centre, true, true);
}

// Appends one rectangle for each horizontal run of key pixels in the two upper or two lower
// corners of the normal state. The list is not cleared, so calls for top and bottom can share it.
// Nothing is painted.
void CollectCornerKeyRects(std::vector<Rect>& rects, int32_t width, const TsMaskData& image, bool bottom, int32_t y)
{
    const Bitmap* source = ImageSource(image);
    if (!image.Manager || !source || source->IsEmpty())
        return;
    // A rectangle as high as both margins: only the corners' rows count.
    const NineSlices slices = CutNineSlices({0, 0, width, image.WT + image.WB}, image, 0);
    const SliceCorner pair[2][2] = {{sliceTopLeft, sliceTopRight}, {sliceBottomLeft, sliceBottomRight}};
    for (const SliceCorner corner : pair[bottom ? 1 : 0]) {
        const SlicePiece& piece = slices.Corners[corner];
        // A corner that is empty or outside the source ends the search, and rectangles already
        // added stay in the list.
        if (piece.From.IsEmpty() || piece.From.Top < 0 || piece.From.Bottom > source->Height())
            return;
        for (int32_t r = 0; r < piece.From.Height(); ++r) {
            int32_t run = -1;
            for (int32_t c = 0; c <= piece.From.Width(); ++c) {
                const int32_t ix = piece.From.Left + c;
                const bool key = c < piece.From.Width() && ix >= 0 && ix < source->Width()
                                 && IsKey(At(*source, ix, piece.From.Top + r));
                if (key && run < 0)
                    run = c;
                if (!key && run >= 0) {
                    // Columns come from the corner's place but rows count from y, so the caller
                    // decides where the corners lie vertically. For a corner placed at 194, a run
                    // from 4 to 6 gives {198, y + r, 200, y + r + 1}.
                    rects.push_back({piece.To.Left + run, y + r, piece.To.Left + c, y + r + 1});
                    run = -1;
                }
            }
        }
    }
}

void PaintSectionItem(int32_t sectionIndex, const std::string& sectionName, const TsParentCacheInfo& parent,
                      int32_t hotTextureIndex, int32_t textureIndex, const TsSkinManager* manager, Bitmap& bitmap,
                      Point offset, const Rect& rect, bool hot, bool fillCentre)
{
    // A rect that starts left of or above the bitmap is refused outright, while one that runs over
    // the right or bottom edge is painted as long as some of it is inside.
    if (!manager || rect.IsEmpty() || rect.Left < 0 || rect.Top < 0 || !rect.Intersects(bitmap.Bounds()))
        return;
    // The background must come first: the border's masks blend with the pixels they find in the
    // bitmap.
    PaintSectionBackground(sectionIndex, sectionName, parent, kKeyColor, hotTextureIndex, textureIndex, manager, bitmap,
                           offset, rect, hot);
    PaintSectionBorder(manager, manager->FindMask(sectionIndex, sectionName, "BORDERSMASK"), bitmap, rect, fillCentre,
                       true, hot ? 1 : 0, parent, offset);
}

void PaintSectionBorder(const TsSkinManager* manager, int32_t borderIndex, Bitmap& bitmap, const Rect& rect,
                        bool fillCentre, bool keyFromParent, int32_t state, const TsParentCacheInfo& parent,
                        Point offset)
{
    if (!manager || !manager->IsMaskIndexValid(borderIndex))
        return;
    // The move is made on a copy, so the caller's parent can serve further calls with the same
    // offset.
    TsParentCacheInfo moved = parent;
    moved.X += offset.X;
    moved.Y += offset.Y;
    PaintBorderMask(bitmap, rect, fillCentre, keyFromParent, state, manager->Records().Masks[size_t(borderIndex)], moved);
}

// Paints all three layers of a section over the whole bitmap. Any state above 0 gives the hot
// background, while the border and the corner images select their cell by the state number itself.
void PaintWholeSection(const TsSkinManager* manager, int32_t sectionIndex, const std::string& sectionName,
                       const TsParentCacheInfo& parent, Bitmap& bitmap, Point offset, int32_t state)
{
    if (!manager)
        return;
    PaintSectionBackground(sectionIndex, sectionName, parent, kKeyColor, -1, -1, manager, bitmap, offset,
                           bitmap.Bounds(), state > 0);
    PaintSectionBorder(manager, manager->FindMask(sectionIndex, sectionName, "BORDERSMASK"), bitmap, bitmap.Bounds(),
                       true, true, state, parent, offset);
    // The corner images come last, as they would otherwise disappear under a border with a filled
    // centre.
    PaintCornerImages(manager, sectionIndex, sectionName, bitmap, bitmap.Bounds(), state);
}

void PaintCornerImages(const TsSkinManager* manager, int32_t sectionIndex, const std::string& sectionName,
                       Bitmap& bitmap, const Rect& rect, int32_t state)
{
    struct Corner {
        const char* name;
        bool right, bottom;
    } static const corners[] = {{"IMGTOPLEFT", false, false}, {"IMGTOPRIGHT", true, false},
                                {"IMGBTMLEFT", false, true},  {"IMGBTMRIGHT", true, true}};
    if (!manager)
        return;
    // Each corner is optional and is skipped when the section has no mask of that name. Where
    // images overlap, a later one in the table lies on top.
    for (const Corner& c : corners) {
        const int32_t index = manager->FindMask(sectionIndex, sectionName, c.name);
        if (!manager->IsMaskIndexValid(index))
            continue;
        const gfx::Size cell = manager->StateImageSize(index);
        // Right and bottom images are placed back from the far edge by their cell size: with
        // rect.Right 200 and a 16 pixel cell the image starts at 184. A cell larger than rect can
        // give a negative point, which DrawSkinImage cuts off.
        const Point at{c.right ? rect.Right - cell.Width : rect.Left, c.bottom ? rect.Bottom - cell.Height : rect.Top};
        DrawSkinImage(bitmap, at, state, manager->Records().Masks[size_t(index)], 1);
    }
}

} // namespace vorlin::skin
