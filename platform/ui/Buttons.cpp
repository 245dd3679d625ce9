/*
 * Draws buttons that carry a picture, a plain picture control and a list of equal-sized images,
 * and scales strips of glyphs. Both buttons share one path: Paint draws the frame, then
 * PaintPictureButton measures the caption, asks LayoutGlyphAndText for the two places, and draws
 * one cell of the strip and the text. A strip's bottom-left pixel names its transparent colour,
 * and the drawing and scaling code here relies on it. Setters store a value and invalidate, so
 * drawing happens later, in Paint. Speed buttons also reach into their siblings through the parent
 * to keep one button of a group down.
 */
#include "platform/ui/Buttons.h"

#include "platform/gfx/Resample.h"

#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageCodecs.h"
#include "platform/win/Window.h"

namespace vorlin::ui {

using gfx::Rect;

// Works along one axis (x for left and right layouts, y for top and bottom) and centres on the
// other. With a face 100 wide, a glyph of 16, text of 40, spacing 4 and margin -1, the total is 60
// and start is 20: glyph first gives glyph 20 and text 40. With margin 5 and the glyph on the
// right, the glyph goes to 100 - 5 - 16 = 79 and the text to 79 - 4 - 40 = 35.
GlyphLayout LayoutGlyphAndText(const Rect& face, gfx::Size glyph, gfx::Size text, TButtonLayout layout, int32_t margin,
                               int32_t spacing)
{
    bool horizontal = layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;
    // A lone glyph or caption takes no gap, or it would sit off centre by half the spacing.
    if (glyph.Width == 0 || text.Width == 0)
        spacing = 0;
    int32_t along = horizontal ? face.Width() : face.Height();
    int32_t glyphLen = horizontal ? glyph.Width : glyph.Height;
    int32_t textLen = horizontal ? text.Width : text.Height;
    int32_t total = glyphLen + spacing + textLen;
    // Margin -1 centres the whole; otherwise it is the gap from the glyph's edge.
    int32_t start = margin < 0 ? (along - total) / 2 : margin;
    bool glyphFirst = layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphTop;
    int32_t glyphAt = glyphFirst ? start : along - start - glyphLen;
    int32_t textAt = glyphFirst ? start + glyphLen + spacing : glyphAt - spacing - textLen;
    // Centred with the glyph last, both places are counted again from start, so an odd spare pixel
    // falls behind the pair as it does with the glyph first. In a face of 101 with the lengths
    // above, counting back from the far end would put the glyph at 65; this gives 64 and keeps the
    // spacing exact.
    if (margin < 0 && !glyphFirst) {
        textAt = start;
        glyphAt = start + textLen + spacing;
    }
    GlyphLayout out;
    if (horizontal) {
        int32_t gy = face.Top + (face.Height() - glyph.Height) / 2;
        int32_t ty = face.Top + (face.Height() - text.Height) / 2;
        out.Glyph = Rect::FromSize(face.Left + glyphAt, gy, glyph.Width, glyph.Height);
        out.Text = Rect::FromSize(face.Left + textAt, ty, text.Width, text.Height);
    } else {
        int32_t gx = face.Left + (face.Width() - glyph.Width) / 2;
        int32_t tx = face.Left + (face.Width() - text.Width) / 2;
        out.Glyph = Rect::FromSize(gx, face.Top + glyphAt, glyph.Width, glyph.Height);
        out.Text = Rect::FromSize(tx, face.Top + textAt, text.Width, text.Height);
    }
    return out;
}

// Copies one cell into a bitmap of its own and draws that with transparency. A strip 64 wide with
// 4 glyphs has cells of 16, so cell 3 starts at x 48.
void DrawGlyphCell(gfx::DeviceContext& dc, const gfx::Bitmap& strip, int numGlyphs, int cell, gfx::Point at)
{
    if (strip.IsEmpty())
        return;
    numGlyphs = std::clamp(numGlyphs, 1, 4);
    int32_t w = strip.Width() / numGlyphs;
    // A caller may ask for a cell the strip lacks: cell 2 of a one-glyph strip becomes cell 0.
    cell = std::min(cell, numGlyphs - 1);
    gfx::Bitmap piece(w, strip.Height());
    gfx::DeviceContext from(const_cast<gfx::Bitmap*>(&strip)), to(&piece);
    to.BitBlt({0, 0, w, strip.Height()}, from, {cell * w, 0});
    piece.SetTransparent(true);
    // The key colour comes from the whole strip, not from the piece, so the cells share the first
    // one's bottom-left colour.
    piece.SetTransparentColor(strip.GetPixel(0, strip.Height() - 1));
    dc.DrawBitmap(at, piece);
}

namespace {

// A grey, embossed copy of the first glyph for a disabled button without its own cell.
void DrawDisabledGlyph(gfx::DeviceContext& dc, const gfx::Bitmap& strip, int numGlyphs, gfx::Point at)
{
    int32_t w = strip.Width() / std::clamp(numGlyphs, 1, 4), h = strip.Height();
    gfx::Color key = strip.GetPixel(0, h - 1);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            gfx::Color c = strip.GetPixel(x, y);
            if (c == key)
                continue;
            int lum = (gfx::RedOf(c) + gfx::GreenOf(c) + gfx::BlueOf(c)) / 3;
            if (lum < 192) {
                // The highlight goes one pixel down and right, ahead of the scan. A dark pixel at
                // that place is reached later and paints its shadow over it, so the highlight
                // survives only along the lower right edges.
                dc.SetPixel({at.X + x + 1, at.Y + y + 1}, gfx::clBtnHighlight);
                dc.SetPixel({at.X + x, at.Y + y}, gfx::clBtnShadow);
            }
        }
}

// The one painter for both button classes; the caller has already drawn the face and passes the
// area inside its edge. The brush style and font colour it sets on the canvas are not put back.
void PaintPictureButton(TCanvas& c, const Rect& face, const std::string& caption, TPicture* glyph, int numGlyphs,
                        TButtonLayout layout, int32_t margin, int32_t spacing, bool enabled, bool down,
                        Color textColor)
{
    gfx::DeviceContext* dc = c.Handle();
    int32_t gw = glyph->Empty() ? 0 : glyph->Bitmap().Width() / std::clamp(numGlyphs, 1, 4);
    int32_t gh = glyph->Empty() ? 0 : glyph->Bitmap().Height();
    Rect measured{0, 0, 0, 0};
    // DT_CALCRECT writes the text's size into measured and draws nothing. An empty caption leaves
    // it at 0 by 0, which the layout takes as no text.
    if (!caption.empty())
        c.DrawText(caption, measured, gfx::DT_SINGLELINE | gfx::DT_CALCRECT);
    // Glyph and caption move one pixel right and down together, which makes the face look pushed
    // in.
    Rect inner = down ? face.Offset(1, 1) : face;
    GlyphLayout l = LayoutGlyphAndText(inner, {gw, gh}, {measured.Width(), measured.Height()}, layout, margin, spacing);
    if (gw > 0) {
        if (!enabled && numGlyphs < 2)
            DrawDisabledGlyph(*dc, glyph->Bitmap(), numGlyphs, l.Glyph.TopLeft());
        else
            DrawGlyphCell(*dc, glyph->Bitmap(), numGlyphs, !enabled ? 1 : down ? (numGlyphs >= 4 ? 3 : 2) : 0,
                          l.Glyph.TopLeft());
    }
    if (caption.empty())
        return;
    c.SetBrushStyle(BrushStyle::Clear);
    Rect t = l.Text;
    if (!enabled) {
        c.Font().SetColor(gfx::clBtnHighlight);
        // The light copy must come first: the grey text is drawn over it one pixel up and left,
        // which leaves an engraved look.
        Rect s = t.Offset(1, 1);
        c.DrawText(caption, s, gfx::DT_SINGLELINE | gfx::DT_NOCLIP);
        c.Font().SetColor(gfx::clBtnShadow);
    } else {
        c.Font().SetColor(textColor);
    }
    c.DrawText(caption, t, gfx::DT_SINGLELINE | gfx::DT_NOCLIP);
}

} // namespace

// --- TBitBtn ---

const ClassInfo& TBitBtn::StaticClass()
{
    // Built on the first call and kept for the life of the program. The layout names stand in the
    // order of TButtonLayout's values, and the numbers at the ends (-1, 1, 4) match the field
    // initialisers in the class; change them together.
    static const ClassInfo info =
        ClassBuilder<TBitBtn>("TBitBtn", &TButton::StaticClass())
            .Creatable()
            .Object("Glyph", &TBitBtn::Glyph)
            .Enum("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout,
                  {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}, TButtonLayout::blGlyphLeft)
            .Int("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin, -1)
            .Int("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs, 1)
            .Int("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing, 4)
            .Build();
    return info;
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), fGlyph(std::make_unique<TPicture>())
{
    // The callback holds a bare this. The button owns the picture through fGlyph, so the callback
    // goes with it.
    fGlyph->OnChange = [this] { Invalidate(); };
}

void TBitBtn::SetNumGlyphs(int32_t n)
{
    // Clamped before the comparison, so 9 on a button that already has 4 glyphs changes nothing
    // and causes no repaint. PaintPictureButton divides the strip's width by this count.
    n = std::clamp(n, 1, 4);
    if (n == fNumGlyphs)
        return;
    fNumGlyphs = n;
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout l)
{
    if (l == fLayout)
        return;
    fLayout = l;
    Invalidate();
}

void TBitBtn::SetMargin(int32_t m)
{
    if (m == fMargin)
        return;
    fMargin = m;
    Invalidate();
}

void TBitBtn::SetSpacing(int32_t s)
{
    if (s == fSpacing)
        return;
    fSpacing = s;
    Invalidate();
}

void TBitBtn::Paint()
{
    TCanvas& c = Canvas();
    gfx::DeviceContext* dc = c.Handle();
    Rect r = ClientRect();
    dc->FillRect(r, gfx::clBtnFace);
    Rect face = r;
    // The default or focused button gives up one pixel all round for a dark frame, and everything
    // after is measured from the smaller face. A focused client of 75 by 25 has its face at 1,1 to
    // 74,24, its contents at 3,3 to 72,22 and its focus rectangle at 4,4 to 71,21.
    if (Default() || Focused()) {
        dc->FrameRect(r, gfx::clWindowFrame);
        face = r.Inflated(-1, -1);
    }
    if (Down())
        dc->FrameRect(face, gfx::clBtnShadow);
    else
        DrawEdge3D(*dc, face, true);
    PaintPictureButton(c, face.Inflated(-2, -2), Caption(), fGlyph.get(), fNumGlyphs, fLayout, fMargin, fSpacing,
                       Enabled(), Down(), gfx::clBtnText);
    if (Focused())
        dc->DrawFocusRect(face.Inflated(-3, -3));
}

// --- TSpeedButton ---

const ClassInfo& TSpeedButton::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TSpeedButton>("TSpeedButton", &TGraphicControl::StaticClass())
            .Creatable()
            .Bool("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, false)
            .Int("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0)
            .Bool("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false)
            .Bool("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false)
            .Object("Glyph", &TSpeedButton::Glyph)
            .Enum("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout,
                  {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}, TButtonLayout::blGlyphLeft)
            .Int("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, -1)
            .Int("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, 1)
            .Int("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, 4)
            .Build();
    return info;
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), fGlyph(std::make_unique<TPicture>())
{
    SetBounds(0, 0, 23, 22);
    fGlyph->OnChange = [this] { Invalidate(); };
}

// Decides what a change of Down is allowed to do. Outside a group (index 0) the button cannot
// latch, so true is turned into false. In a group a request to go up is ignored unless AllowAllUp
// is set or the component is loading, and going down releases the others.
void TSpeedButton::SetDown(bool v)
{
    if (fGroupIndex == 0)
        v = false;
    if (v == fDown)
        return;
    // In a group one button is down; all up only when allowed.
    if (!v && !fAllowAllUp && !HasState(csLoading))
        return;
    fDown = v;
    if (v && Parent())
        for (TControl* c : Parent()->Controls())
            if (auto* other = dynamic_cast<TSpeedButton*>(c); other && other != this && other->fGroupIndex == fGroupIndex
                                                              && other->fDown) {
                // The field is cleared directly, since SetDown(false) on the sibling would be
                // refused when it does not allow all up. Siblings are the speed buttons of the
                // same parent with the same group index; those under another parent are not
                // touched.
                other->fDown = false;
                other->Invalidate();
            }
    Invalidate();
}

void TSpeedButton::SetFlat(bool v)
{
    if (v == fFlat)
        return;
    fFlat = v;
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int32_t n)
{
    fNumGlyphs = std::clamp(n, 1, 4);
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout l)
{
    fLayout = l;
    Invalidate();
}

void TSpeedButton::SetMargin(int32_t m)
{
    fMargin = m;
    Invalidate();
}

void TSpeedButton::SetSpacing(int32_t s)
{
    fSpacing = s;
    Invalidate();
}

void TSpeedButton::Click()
{
    // The latch changes before the inherited Click, so whatever that runs sees the new Down.
    // Clicking a button that is down and may not come up leaves it down, but the inherited Click
    // still runs.
    if (fGroupIndex != 0) {
        if (!fDown)
            SetDown(true);
        else if (fAllowAllUp)
            SetDown(false);
    }
    TGraphicControl::Click();
}

void TSpeedButton::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click instead of a button down, so both
    // must set fPressing or fast clicking would not show. A disabled button stays unpressed.
    case win::WM_LBUTTONDBLCLK:
        fPressing = Enabled();
        Invalidate();
        break;
    case win::WM_LBUTTONUP:
        fPressing = false;
        Invalidate();
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // The mouse's coming and going alters the look of a flat button only, through the frame
        // test in Paint; a raised one needs no repaint.
        if (fFlat)
            Invalidate();
        break;
    default: break;
    }
    TGraphicControl::WndProc(m);
}

void TSpeedButton::Paint()
{
    TCanvas& c = Canvas();
    gfx::DeviceContext* dc = c.Handle();
    Rect r = ClientRect();
    bool sunken = fPressing || fDown;
    if (fDown && !fPressing) {
        // A latched button shows a light checker, as classic toolbars do.
        for (int32_t y = 0; y < r.Height(); ++y)
            for (int32_t x = (y & 1); x < r.Width(); x += 2)
                dc->SetPixel({x, y}, gfx::clBtnHighlight);
    } else {
        dc->FillRect(r, gfx::clBtnFace);
    }
    // A flat button has a frame only while sunken or while the mouse is over it and it is enabled.
    bool showFrame = !fFlat || sunken || (MouseInside() && Enabled());
    if (showFrame) {
        if (fFlat) {
            dc->FrameRect(r, sunken ? gfx::clBtnShadow : gfx::clBtnHighlight);
            // The frame is drawn in one colour first, then its bottom and right sides are painted
            // over in the opposite one. Light top and left with dark bottom and right looks
            // raised; the reverse looks sunken.
            dc->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, sunken ? gfx::clBtnHighlight : gfx::clBtnShadow);
            dc->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, sunken ? gfx::clBtnHighlight : gfx::clBtnShadow);
        } else {
            DrawEdge3D(*dc, r, !sunken);
        }
    }
    PaintPictureButton(c, r.Inflated(-2, -2), Caption(), fGlyph.get(), fNumGlyphs, fLayout, fMargin, fSpacing,
                       Enabled(), sunken, Font()->FontColor());
}

// --- TImage ---

const ClassInfo& TImage::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TImage>("TImage", &TGraphicControl::StaticClass())
                                      .Creatable()
                                      .Bool("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false)
                                      .Bool("Center", &TImage::Center, &TImage::SetCenter, false)
                                      .Object("Picture", &TImage::Picture)
                                      .Bool("Stretch", &TImage::Stretch, &TImage::SetStretch, false)
                                      .Bool("Transparent", &TImage::Transparent, &TImage::SetTransparent, false)
                                      .Build();
    return info;
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner), fPicture(std::make_unique<TPicture>())
{
    SetBounds(0, 0, 105, 105);
    fPicture->OnChange = [this] { _PictureChanged(); };
}

void TImage::_PictureChanged()
{
    // An empty picture keeps the control's present size, so clearing it does not shrink the
    // control to nothing. SetAutoSize comes through here too, so turning it on fits the control at
    // once and turning it off leaves the size alone.
    if (fAutoSize && !fPicture->Empty())
        SetBounds(Left(), Top(), fPicture->Bitmap().Width(), fPicture->Bitmap().Height());
    Invalidate();
}

void TImage::SetStretch(bool v)
{
    fStretch = v;
    Invalidate();
}

void TImage::SetCenter(bool v)
{
    fCenter = v;
    Invalidate();
}

void TImage::SetTransparent(bool v)
{
    fTransparent = v;
    Invalidate();
}

void TImage::SetAutoSize(bool v)
{
    fAutoSize = v;
    _PictureChanged();
}

void TImage::Paint()
{
    if (fPicture->Empty())
        return;
    gfx::Bitmap bmp = fPicture->Bitmap();
    if (fTransparent) {
        // Transparency is set on the local bitmap, so painting makes no change through fPicture.
        bmp.SetTransparent(true);
        bmp.SetTransparentColor(bmp.GetPixel(0, bmp.Height() - 1));
    }
    Rect r = ClientRect();
    Rect target = Rect::FromSize(0, 0, bmp.Width(), bmp.Height());
    // Stretch wins over Center. A centred picture larger than the client gets a negative offset
    // and loses as much on either side: 205 wide in 105 starts at -50.
    if (fStretch)
        target = r;
    else if (fCenter)
        target = target.Offset((r.Width() - bmp.Width()) / 2, (r.Height() - bmp.Height()) / 2);
    Canvas().StretchDraw(target, bmp);
}

// --- TImageList ---

const ClassInfo& TImageList::StaticClass()
{
    static const ClassInfo info = ClassBuilder<TImageList>("TImageList", &TComponent::StaticClass())
                                      .Creatable()
                                      .Int("Height", &TImageList::Height, &TImageList::SetHeight, 16)
                                      .Int("Width", &TImageList::Width, &TImageList::SetWidth, 16)
                                      .Bytes("Bitmap", &TImageList::SetData)
                                      .Build();
    return info;
}

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

void TImageList::SetWidth(int32_t w)
{
    if (w == fWidth)
        return;
    // At least 1, because AddStrip steps by fWidth and a step of 0 would never end. The stored
    // cells were cut at the old size, so a change drops them: set the size before adding images.
    fWidth = std::max(1, w);
    fImages.clear();
}

void TImageList::SetHeight(int32_t h)
{
    if (h == fHeight)
        return;
    fHeight = std::max(1, h);
    fImages.clear();
}

int TImageList::Add(const gfx::Bitmap& image)
{
    // The copy starts at the image's top left, so what goes beyond the cell is cut. Unlike
    // AddStrip this leaves fTransparentColor alone.
    gfx::Bitmap cell(fWidth, fHeight);
    gfx::DeviceContext from(const_cast<gfx::Bitmap*>(&image)), to(&cell);
    to.BitBlt({0, 0, fWidth, fHeight}, from, {0, 0});
    fImages.push_back(std::move(cell));
    return int(fImages.size()) - 1;
}

void TImageList::AddStrip(const gfx::Bitmap& strip)
{
    if (!strip.IsEmpty())
        fTransparentColor = strip.GetPixel(0, strip.Height() - 1);
    // Whole cells only: a strip 50 wide with a width of 16 gives cells at 0, 16 and 32, and the
    // last 2 columns are dropped. New cells go after those already in the list.
    for (int32_t x = 0; x + fWidth <= strip.Width(); x += fWidth) {
        gfx::Bitmap cell(fWidth, fHeight);
        gfx::DeviceContext from(const_cast<gfx::Bitmap*>(&strip)), to(&cell);
        to.BitBlt({0, 0, fWidth, fHeight}, from, {x, 0});
        fImages.push_back(std::move(cell));
    }
}

void TImageList::SetData(const std::vector<uint8_t>& bmp)
{
    try {
        // Cleared before decoding, so a bitmap that fails to decode leaves the list empty. The
        // graphics error is passed on as the Exception type.
        fImages.clear();
        AddStrip(gfx::DecodeBmp(bmp));
    } catch (const gfx::GfxError& e) {
        throw Exception(e.what());
    }
}

void TImageList::Draw(gfx::DeviceContext& dc, int32_t x, int32_t y, int index, bool enabled) const
{
    // An index outside the list, such as -1, draws nothing.
    if (index < 0 || index >= Count())
        return;
    if (!enabled) {
        DrawDisabledGlyph(dc, fImages[size_t(index)], 1, {x, y});
        return;
    }
    gfx::Bitmap image = fImages[size_t(index)];
    // Until a strip has named a colour, fTransparentColor is kNoColor and the image is drawn
    // opaque.
    image.SetTransparent(fTransparentColor != gfx::kNoColor);
    image.SetTransparentColor(fTransparentColor);
    dc.DrawBitmap({x, y}, image);
}

void RegisterPictureControls()
{
    for (const ClassInfo* c : {&TBitBtn::StaticClass(), &TSpeedButton::StaticClass(), &TImage::StaticClass(),
                               &TImageList::StaticClass()})
        RegisterClass(*c);
}

// Scales the cells one by one, so colours of one cell cannot bleed into its neighbour. The new
// cell width is rounded first and then multiplied: three cells of 16 that scale to 24 give a strip
// of exactly 72, which still divides evenly when drawn. A strip narrower than its glyph count has
// no whole pixel per cell and comes back as it was.
gfx::Bitmap ScaleGlyphStrip(const gfx::Bitmap& strip, int numGlyphs, double scale)
{
    const int count = std::max(numGlyphs, 1);
    const int32_t cellW = strip.Width() / count, h = strip.Height();
    if (cellW <= 0 || h <= 0)
        return strip;
    const Color key = strip.GetPixel(0, h - 1);
    const int32_t newW = std::max(1, win::ScaleLength(cellW, scale)), newH = std::max(1, win::ScaleLength(h, scale));
    gfx::Bitmap out(newW * count, newH);
    gfx::DeviceContext to(&out);
    for (int cell = 0; cell < count; ++cell) {
        gfx::Bitmap part = gfx::Resample(strip, gfx::Rect::FromSize(cell * cellW, 0, cellW, h), {newW, newH}, key);
        to.BitBlt(gfx::Rect::FromSize(cell * newW, 0, newW, newH), gfx::DeviceContext(&part), {0, 0});
    }
    // The bottom-left pixel names the key colour: keep it one.
    out.SetPixel(0, newH - 1, key);
    return out;
}

namespace {

// A glyph button's own lengths: its glyph, margin (-1: centred) and spacing.
void ScaleGlyphButton(TPicture& glyph, int numGlyphs, int32_t& margin, int32_t& spacing, double scale)
{
    if (!glyph.Empty())
        glyph.SetBitmap(ScaleGlyphStrip(glyph.Bitmap(), numGlyphs, scale));
    // Margin -1 is a mark and not a length, so it must pass through unscaled or the pair would no
    // longer be centred.
    if (margin > 0)
        margin = win::ScaleLength(margin, scale);
    spacing = win::ScaleLength(spacing, scale);
}

} // namespace

// Works on the present values, so scales add up: 1.5 and then 2 resamples a strip that was already
// resampled, and the lengths grow about threefold.
void TBitBtn::ChangeScale(double scale)
{
    TButton::ChangeScale(scale);
    ScaleGlyphButton(*fGlyph, fNumGlyphs, fMargin, fSpacing, scale);
}

void TSpeedButton::ChangeScale(double scale)
{
    TGraphicControl::ChangeScale(scale);
    ScaleGlyphButton(*fGlyph, fNumGlyphs, fMargin, fSpacing, scale);
}

} // namespace vorlin::ui
