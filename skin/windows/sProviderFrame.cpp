// The provider's frame: its geometry from the platform's metrics, its
// rendering into the frame cache, the four strips that go on screen and the
// window region cut at the skin's key-colour corners.
#include "skin/windows/sSkinProvider.h"

#include "platform/ui/Menus.h"
#include "skin/core/sControlPaint.h"

#include <map>

namespace vorlin::skin {

using ui::TBorderStyle;

namespace {

// A part of a bitmap as a bitmap of its own.
Bitmap CopyOf(const Bitmap& source, const Rect& r)
{
    // An empty or inverted rectangle still gives a 1 by 1 bitmap, so callers get something they
    // can open a context on. The blit below uses the real width and height and then copies
    // nothing.
    Bitmap part = CreateBmp24(std::max(1, r.Width()), std::max(1, r.Height()));
    gfx::DeviceContext to(&part);
    gfx::DeviceContext from(const_cast<Bitmap*>(&source));
    to.BitBlt({0, 0, r.Width(), r.Height()}, from, r.TopLeft());
    return part;
}

void Paste(Bitmap& destination, const Bitmap& part, Point at)
{
    gfx::DeviceContext to(&destination);
    to.DrawBitmap(at, part);
}

// The program's own icon when the form brings none: a dish on a blue tile.
const Bitmap& DefaultIcon(int32_t size)
{
    // One bitmap is kept per size for the life of the program. The returned reference stays valid
    // when other sizes are added, because a std::map doesn't move its nodes.
    static std::map<int32_t, Bitmap> icons;
    auto it = icons.find(size);
    if (it != icons.end())
        return it->second;
    Bitmap icon = CreateBmp24(size, size);
    // The centre lies between pixels for an even size: 16 gives c = 7.5 and r = 8, so dx and dy
    // run from -7.5 to 7.5.
    const double c = (size - 1) / 2.0, r = size / 2.0;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const double dx = x - c, dy = y - c;
            Color colour = kKeyColor;
            if (std::max(std::abs(dx), std::abs(dy)) <= r - 0.5)
                colour = gfx::MakeColor(40, 96, 168);
            // The circle sits a quarter radius left of and below the centre. At size 16 it is
            // centred on (-2, 2) with a radius of about 5.2, and the test dx - dy > -2.8 cuts off
            // its lower left part.
            const double dish = (dx + r * 0.25) * (dx + r * 0.25) + (dy - r * 0.25) * (dy - r * 0.25);
            if (dish <= r * r * 0.42 && dx - dy > -r * 0.35)
                colour = gfx::MakeColor(236, 240, 246);
            // A diagonal stroke, tested last so that it lies over both the dish and the tile.
            if (std::abs(dx - dy - r * 0.1) <= 0.9 && dx > -r * 0.2 && dx < r * 0.65)
                colour = gfx::MakeColor(250, 196, 60);
            icon.SetPixel(x, y, colour);
        }
    return icons.emplace(size, std::move(icon)).first->second;
}

} // namespace

// The steps are 0 below 9 pixels, 8 for 9 to 16, 16 for 17 to 27 and 32 from 28 up, so a 19 pixel
// caption gets a 16 pixel icon. Zero makes Geometry drop the icon.
int32_t IconSizeForCaption(int32_t captionHeight)
{
    if (captionHeight < 9)
        return 0;
    if (captionHeight <= 16)
        return 8;
    if (captionHeight <= 27)
        return 16;
    return 32;
}

// Measured afresh from the live window on each call, so the answer follows style and size changes
// without being invalidated. Before the window exists the default geometry comes back.
TsFrameGeometry TsSkinProvider::Geometry() const
{
    TsFrameGeometry g;
    if (!fForm || !fForm->HandleAllocated())
        return g;
    const win::HWND h = fForm->HandleValue();
    const TBorderStyle bs = fForm->BorderStyle();
    const bool border = bs != TBorderStyle::bsNone;
    // These three styles have the fixed dialog frame. The sizeable ones, bsSizeToolWin among them,
    // take the thicker sizing frame.
    const bool thin = bs == TBorderStyle::bsSingle || bs == TBorderStyle::bsDialog || bs == TBorderStyle::bsToolWindow;
    if (border) {
        g.SideBorder = win::GetSystemMetrics(thin ? win::SM_CXDLGFRAME : win::SM_CXFRAME);
        g.TopBorder = win::GetSystemMetrics(thin ? win::SM_CYDLGFRAME : win::SM_CYFRAME);
    }
    // WS_CAPTION is two style bits together, and one of them alone is just a border, hence the
    // comparison with the full mask instead of a test for non-zero.
    const auto style = uint32_t(win::GetWindowLong(h, win::GWL_STYLE));
    if (border && (style & win::WS_CAPTION) == win::WS_CAPTION)
        g.Caption = win::GetSystemMetrics(bs == TBorderStyle::bsToolWindow || bs == TBorderStyle::bsSizeToolWin
                                              ? win::SM_CYSMCAPTION
                                              : win::SM_CYCAPTION);
    if (fForm->Menu())
        g.Menu = win::GetSystemMetrics(win::SM_CYMENU) - 1;
    const Rect window = win::GetWindowRect(h);
    const Rect client = win::GetClientRect(h);
    // What remains above the client area once the bottom border is taken off. A window 300 high
    // with a client 253 high and a 4 pixel border gives 43: border 4, caption 19 and a menu line
    // of 20.
    g.Title = std::max(0, window.Height() - client.Height() - (g.Caption ? g.TopBorder : 0));
    // With a caption this cancels the bottom border taken off above, so the title strip of a
    // minimised window reaches down over its full height.
    if (win::IsIconic(h))
        g.Title += g.TopBorder;
    if (fShowAppIcon && (bs == TBorderStyle::bsSingle || bs == TBorderStyle::bsSizeable) && g.Caption) {
        const int32_t automatic = IconSizeForCaption(g.Caption);
        // Width and height fall back separately: a TitleIcon with Width 24 and Height 0 under a 19
        // pixel caption becomes 24 by 16.
        g.Icon = {fTitleIcon->Width() ? fTitleIcon->Width() : automatic,
                  fTitleIcon->Height() ? fTitleIcon->Height() : automatic};
        if (g.Icon.Width > 0 && g.Icon.Height > 0) {
            // Centred in border and caption together, not in the caption alone: (19 + 4 - 16) / 2
            // puts a 16 pixel icon 3 pixels from the window's top.
            const int32_t top = (g.Caption + g.TopBorder - g.Icon.Height) / 2;
            g.IconRect = Rect::FromSize(g.SideBorder, top, g.Icon.Width, g.Icon.Height);
        } else {
            g.Icon = {0, 0};
        }
    }
    return g;
}

int32_t TsSkinProvider::MenuLineCount()
{
    // Minus one means not counted yet. The count depends on the client width, at which the items
    // wrap, so code that changes the width or the menu must set fMenuLines back to -1.
    if (fMenuLines < 0) {
        ui::TMainMenu* menu = fForm ? fForm->Menu() : nullptr;
        fMenuLines = menu && fForm->HandleAllocated() ? menu->LineCount(win::GetClientRect(fForm->HandleValue()).Width())
                                                      : 0;
    }
    return fMenuLines;
}

// Brings the frame cache up to date and puts nothing on screen. Painting code calls it before
// reading FrameCache; while the cache is unmarked and of the right size the call costs two
// comparisons.
void TsSkinProvider::RenderFrame()
{
    if (!fForm || !fForm->HandleAllocated() || !Skinned())
        return;
    const win::HWND h = fForm->HandleValue();
    const Rect window = win::GetWindowRect(h);
    const int32_t width = std::max(1, window.Width()), height = std::max(1, window.Height());
    Bitmap& cache = *fData->CacheBitmap;
    const bool resized = cache.Width() != width || cache.Height() != height;
    if (!fData->BackgroundChanged && !resized)
        return;
    if (resized) {
        // The new bitmap has no picture in it yet, so the body has to be rendered too; dropping
        // the caption copy forces the full path below.
        cache = CreateBmp24(width, height);
        fCaptionCacheValid = false;
    }
    const TsFrameGeometry g = Geometry();
    const TsGeneralData* section = fData->Section();
    const int32_t band = g.TopBorder + g.Caption;
    const bool keepsCaption = section && section->ReservedBoolean && g.Caption > 0;
    // The shortcut restores just the band. The body is still in the cache from the last full
    // rendering, and the restored band is free of the old title, icon and text, which would
    // otherwise pile up under the new ones.
    if (keepsCaption && fCaptionCacheValid && fCaptionCache.Width() == width && fCaptionCache.Height() == band) {
        Paste(cache, fCaptionCache, {0, 0});
    } else {
        // A minimised window needs little more than its band: with a band of 23 and a border of 4,
        // 28 rows are painted at most.
        const Rect all{0, 0, width, win::IsIconic(h) ? std::min(height, band + g.TopBorder + 1) : height};
        PaintControlItem(*fData, {}, true, false, cache, {0, 0}, all, fFormActive ? 1 : 0);
        // The grip is part of the body, so it is drawn on the full path alone and survives in the
        // cache when just the band is restored. It sits inside the right and bottom borders.
        if (fGripMode == TsGripMode::gmRightBottom) {
            const TsSkinManager* m = fData->EffectiveManager();
            const int32_t grip = m->FindMask(m->ConstData().GlobalInfo, "GLOBALINFO", "GRIPIMAGE");
            if (m->IsMaskIndexValid(grip)) {
                const gfx::Size size = m->StateImageSize(grip);
                DrawSkinImage(cache, {width - size.Width - g.SideBorder, height - size.Height - g.TopBorder}, 0,
                              m->Records().Masks[size_t(grip)], 1);
            }
        }
        // Copied before title, icon, buttons and text go on, so the copy is the bare background of
        // the band.
        if (keepsCaption) {
            fCaptionCache = CopyOf(cache, {0, 0, width, band});
            fCaptionCacheValid = true;
        }
    }
    // The order is the stacking order: the title covers the background, the icon lies on the
    // title, and the picture behind the buttons comes last.
    if (g.Caption > 0) {
        _PaintTitle(cache, g);
        _PaintIcon(cache, g);
        _PaintTitleBar(cache, g);
    }
    _PaintMenuBar(cache, g);
    if (g.Caption > 0) {
        // Taken after title, icon and title bar picture but before buttons and text, so
        // fButtonCache holds the band without either of them.
        fButtonCache = CopyOf(cache, {0, 0, width, band});
        _LayoutButtons(g);
        _DrawButtons(cache);
        _PaintCaptionText(cache, g);
    }
    // Cleared at the very end: from here on RenderFrame returns early until the frame is marked
    // again or the window changes size.
    fData->BackgroundChanged = false;
}

void TsSkinProvider::_PaintTitle(Bitmap& cache, const TsFrameGeometry& g)
{
    const TsSkinManager* m = fData->EffectiveManager();
    const std::string name = fTitleSkin.empty() ? "FORMTITLE" : fTitleSkin;
    // A skin without this section is no error: the band then keeps the form's own background.
    const int32_t index = m->FindSection(name);
    if (index < 0)
        return;
    const Rect band{0, 0, cache.Width(), g.TopBorder + g.Caption};
    // The band as it is now is the title's background (its key-colour corners show it).
    PaintSectionOver(cache, band, index, name, m->FindTexture(index, name, "HOTPATTERN"), m->FindTexture(index, name, "PATTERN"),
                     m, fFormActive, true);
}

void TsSkinProvider::_PaintIcon(Bitmap& cache, const TsFrameGeometry& g)
{
    if (g.IconRect.IsEmpty())
        return;
    const Rect r = g.IconRect;
    // The sources in order of preference: the glyph set on TitleIcon, the form's own icon, then
    // the drawn default, which is taken at 32 for targets wider than 16 and scaled down or up from
    // there.
    const Bitmap* source = nullptr;
    if (!fTitleIcon->Glyph()->Empty())
        source = &fTitleIcon->Glyph()->Bitmap();
    else if (auto* own = reinterpret_cast<const Bitmap*>(win::SendMessage(fForm->HandleValue(), win::WM_GETICON, 0, 0)))
        source = own;
    else
        source = &DefaultIcon(r.Width() > 16 ? 32 : 16);
    Bitmap stretched = CreateBmp24(r.Width(), r.Height());
    {
        gfx::DeviceContext dc(&stretched);
        // Converted on a copy, so that the glyph or the form's icon keeps its own pixel format.
        Bitmap opaque = *source;
        opaque.SetFormat(gfx::PixelFormat::Bpp24);
        dc.StretchDrawBitmap({0, 0, r.Width(), r.Height()}, opaque);
    }
    // Key-colour pixels are left out, which lets the title already in the cache show around the
    // icon.
    CopyTransparent(cache, stretched, r.Left, r.Top, kKeyColor);
}

void TsSkinProvider::_PaintTitleBar(Bitmap& cache, const TsFrameGeometry& g)
{
    const TsSkinManager* m = fData->EffectiveManager();
    const int32_t buttons = ButtonsWidth();
    if (buttons <= 0)
        return;
    const int32_t index = m->FindMask(fData->SectionIndex, fData->SkinSection(), "TITLEBAR");
    if (!m->IsMaskIndexValid(index))
        return;
    const TsMaskData& image = m->Records().Masks[size_t(index)];
    const int32_t imageWidth = image.OwnImage ? image.OwnImage->Width() : image.R.Width();
    // The division comes first, so the image part is in whole ninths: an image 95 wide gives 95 /
    // 9 * 2 = 20, and with 60 pixels of buttons the picture is 80 wide.
    const int32_t width = imageWidth / 9 * 2 + buttons;
    const Rect r{cache.Width() - g.SideBorder - width, g.TopBorder, cache.Width() - g.SideBorder, g.TopBorder + g.Caption};
    // Only the part under the picture is its background.
    const Bitmap below = CopyOf(cache, r);
    // The background has to be a copy because the cache is painted into at the same time. The
    // negative offsets turn cache coordinates into coordinates of that copy.
    PaintBorderMask(cache, r, true, true, fFormActive ? 1 : 0, image, {&below, -r.Left, -r.Top, true});
}

void TsSkinProvider::_PaintMenuBar(Bitmap& cache, const TsFrameGeometry& g)
{
    ui::TMainMenu* menu = fForm->Menu();
    if (!menu || !g.Menu)
        return;
    const win::HWND h = fForm->HandleValue();
    const Rect window = win::GetWindowRect(h);
    const Point origin = win::ClientToScreen(h, {0, 0});
    // The cache starts at the window's corner, not the client's. For a window at (100, 50) whose
    // client begins at (104, 93) the offset is (4, 43).
    const Rect client = win::GetClientRect(h).Offset(origin.X - window.Left, origin.Y - window.Top);
    const int32_t lineHeight = win::GetSystemMetrics(win::SM_CYMENU);
    // The bar is measured upwards from the client area: two lines of 20 above a client top of 63
    // cover rows 23 to 63.
    const Rect bar{client.Left, client.Top - MenuLineCount() * lineHeight, client.Right, client.Top};
    if (bar.IsEmpty())
        return;
    const TsSkinManager* m = fData->EffectiveManager();
    const std::string name = fMenuLineSkin.empty() ? "MENULINE" : fMenuLineSkin;
    const int32_t index = m->FindSection(name);
    // Without the section the items below are still drawn, straight on the form's background.
    if (index >= 0)
        PaintSectionOver(cache, bar, index, name, -1, m->FindTexture(index, name, "PATTERN"), m, false, true);
    // The layout is relative to the bar, so its rectangles are shifted into the cache before
    // drawing.
    const auto layout = menu->Layout(bar.Width());
    for (size_t i = 0; i < layout.size(); ++i)
        m->SkinableMenus()->DrawBarItem(*layout[i].first, cache, layout[i].second.Offset(bar.Left, bar.Top),
                                        int(i) == fForm->HotMenuItem(), name);
}

void TsSkinProvider::_PaintCaptionText(Bitmap& cache, const TsFrameGeometry& g)
{
    const std::string text = fForm->Caption();
    if (text.empty())
        return;
    const int32_t width = cache.Width();
    const int32_t buttons = ButtonsWidth();
    const int32_t iconRight = g.IconRect.IsEmpty() ? g.SideBorder : g.IconRect.Right;
    gfx::DeviceContext dc(&cache);
    // The face comes from the form's font, while height and weight follow the system caption, so a
    // large form font can't outgrow the band.
    gfx::FontDescription font = fForm->Font()->Description();
    font.Height = win::GetNonClientMetrics().lfCaptionFont.Height;
    font.Weight = gfx::FW_BOLD;
    dc.SetFont(font);
    dc.SetBackgroundMode(gfx::BackgroundMode::Transparent);
    const std::string shown = CutText(dc, text, width - iconRight - buttons - 6);
    // With a width of 400, a side border of 4, a 16 pixel icon and 60 pixels of buttons the text
    // runs from 24 to 334. A window too narrow for this gives Right <= Left and goes without text.
    Rect r{(g.IconRect.IsEmpty() ? 0 : g.Icon.Width) + g.SideBorder + 4, g.TopBorder, width - buttons - 6, g.Caption};
    if (r.Right <= r.Left)
        return;
    uint32_t flags = gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_EXPANDTABS;
    flags |= fCaptionAlignment == ui::TAlignment::taCenter         ? gfx::DT_CENTER
             : fCaptionAlignment == ui::TAlignment::taRightJustify ? gfx::DT_RIGHT
                                                                   : gfx::DT_LEFT;
    const TsSkinManager* m = fData->EffectiveManager();
    const std::string name = fTitleSkin.empty() ? "FORMTITLE" : fTitleSkin;
    const int32_t index = m->FindSection(name);
    // Stays empty when the skin has no title section; WriteTextEx is then called without skin
    // colours.
    std::optional<TsFontColors> colours;
    if (index >= 0) {
        const TsGeneralData& s = m->Records().Sections[size_t(index)];
        colours = FontColorsOf(fFormActive ? s.HotFontColor : s.FontColor);
    }
    WriteTextEx(dc, shown, true, r, flags, colours);
}

// Copies from the cache and does not render, so RenderFrame must have run first, as WM_NCPAINT
// does. The context must have its origin at the window's corner.
void TsSkinProvider::PaintFrame(gfx::DeviceContext& dc)
{
    const Bitmap* cache = FrameCache();
    if (!cache || cache->IsEmpty())
        return;
    const TsFrameGeometry g = Geometry();
    const int32_t w = cache->Width(), h = cache->Height();
    gfx::DeviceContext from(const_cast<Bitmap*>(cache));
    const int32_t bottom = g.TopBorder;
    // The client area is left out, since it is painted separately. For a window 300 high with a
    // title of 43 and a border of 4 the sides cover rows 43 to 300 and the bottom 296 to 300;
    // where they overlap the same pixels are copied twice.
    for (const Rect& strip : {Rect{0, 0, w, g.Title}, Rect{0, g.Title, g.SideBorder, h}, Rect{0, h - bottom, w, h},
                              Rect{w - g.SideBorder, g.Title, w, h}})
        if (!strip.IsEmpty())
            dc.BitBlt(strip, from, strip.TopLeft());
}

// The region is in window coordinates. No value means that the window should have no region of its
// own, which is how _ApplyRegion passes it on.
std::optional<gfx::Region> TsSkinProvider::BuildRegion() const
{
    if (!fForm || !fForm->HandleAllocated() || fForm->BorderStyle() == TBorderStyle::bsNone)
        return std::nullopt;
    const TsSkinManager* m = fData->EffectiveManager();
    if (!m)
        return std::nullopt;
    const Rect window = win::GetWindowRect(fForm->HandleValue());
    const int32_t width = window.Width(), height = window.Height();
    std::vector<Rect> cut;
    if (m->IsMaskIndexValid(fData->BorderMaskIndex)) {
        const TsMaskData& image = m->Records().Masks[size_t(fData->BorderMaskIndex)];
        // The two calls handle the top and the bottom of the window. The second starts at height -
        // WB, so a height of 300 and a WB of 5 give 295.
        CollectCornerKeyRects(cut, width, image, false, 0);
        CollectCornerKeyRects(cut, width, image, true, height - image.WB);
    }
    // The title is painted over the frame's upper corners, so its own mask can have key-colour
    // corners that must be cut as well.
    if (Geometry().Caption > 0) {
        const std::string name = fTitleSkin.empty() ? "FORMTITLE" : fTitleSkin;
        const int32_t index = m->FindSection(name);
        const int32_t mask = index >= 0 ? m->FindMask(index, name, "BORDERSMASK") : -1;
        if (m->IsMaskIndexValid(mask))
            CollectCornerKeyRects(cut, width, m->Records().Masks[size_t(mask)], false, 0);
    }
    gfx::Region region(Rect{0, 0, width, height});
    // With nothing to cut the plain rectangle is returned, not an empty optional, so the window
    // still gets an explicit region.
    if (!cut.empty())
        region.Subtract(gfx::Region::FromRects(cut));
    return region;
}

} // namespace vorlin::skin
