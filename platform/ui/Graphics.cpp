/*
 * Holds the values controls draw with and the canvas that draws them. Fonts, string lists and
 * pictures store a value and then run OnChange, and their static class descriptions list the
 * properties by name. The canvas keeps font, brush and pen as plain fields and pushes them to the
 * device context right before the drawing calls that need them, so setting a colour has no effect
 * on the context until then. Without a device context shapes and bitmaps are skipped, while text
 * can still be measured on a private context created on first use.
 */
#include "platform/ui/Graphics.h"

#include "platform/gfx/GfxError.h"
#include "platform/gfx/ImageCodecs.h"
#include "platform/win/Window.h"

#include <cmath>
#include <strings.h>

namespace vorlin::ui {

namespace {

struct NamedColor {
    const char* Name;
    Color Value;
};

constexpr NamedColor kColors[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", gfx::clScrollBar},
    {"clBtnFace", gfx::clBtnFace},
    {"clBtnShadow", gfx::clBtnShadow},
    {"clBtnHighlight", gfx::clBtnHighlight},
    {"clBtnText", gfx::clBtnText},
    {"cl3DDkShadow", gfx::cl3DDkShadow},
    {"cl3DLight", gfx::cl3DLight},
    {"clWindow", gfx::clWindow},
    {"clWindowText", gfx::clWindowText},
    {"clWindowFrame", gfx::clWindowFrame},
    {"clHighlight", gfx::clHighlight},
    {"clHighlightText", gfx::clHighlightText},
    {"clGrayText", gfx::clGrayText},
    {"clMenu", gfx::clMenu},
    {"clMenuText", gfx::clMenuText},
    {"clCaptionText", gfx::clCaptionText},
    {"clActiveCaption", gfx::clActiveCaption},
    {"clInactiveCaption", gfx::clInactiveCaption},
    {"clInfoBk", gfx::clInfoBk},
    {"clInfoText", gfx::clInfoText},
};

} // namespace

// Walks the table from the top and ignores case, so "CLRED" gives 0x0000FF. The caller must look
// at found, because the 0 returned for an unknown name is also the value of clBlack.
Color ColorFromName(const std::string& name, bool& found)
{
    for (const NamedColor& c : kColors)
        if (strcasecmp(c.Name, name.c_str()) == 0) {
            found = true;
            return c.Value;
        }
    found = false;
    return 0;
}

// --- TFont ---

TFont::TFont() = default;

// Built once, on the first call, and shared from then on. Asking for the parent's description
// inside the initializer makes sure that the parent is built first. The style names stand in the
// order of the FontStyle bits.
const ClassInfo& TFont::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TFont>("TFont", &TPersistent::StaticClass())
            .Int("Charset", &TFont::Charset, &TFont::SetCharset, gfx::DEFAULT_CHARSET)
            .Color("Color", &TFont::FontColor, &TFont::SetColor, gfx::clWindowText)
            .Int("Height", &TFont::Height, &TFont::SetHeight, -11)
            .String("Name", &TFont::Name, &TFont::SetName)
            .Int("Size", &TFont::Size, &TFont::SetSize, 8, false)
            .Set("Style", &TFont::Style, &TFont::SetStyle, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, 0u)
            .Build();
    return info;
}

void TFont::_Changed()
{
    if (OnChange)
        OnChange();
}

// Like the other font setters, returns before OnChange when the value is the same. This also stops
// a handler that writes the same value back from calling itself without end.
void TFont::SetName(const std::string& name)
{
    if (name == fDescription.Family)
        return;
    fDescription.Family = name;
    _Changed();
}

void TFont::SetHeight(int32_t height)
{
    if (height == fDescription.Height)
        return;
    fDescription.Height = height;
    _Changed();
}

// With the scale at 1 the default height of -11 gives 11 * 72 / 96 = 8.25, so 8 points. A positive
// height comes out as a negative size.
int32_t TFont::Size() const
{
    // Height is device pixels; a negative height is the character height.
    // Points map through the effective dpi (96 at the display's scale).
    return int32_t(std::lround(-fDescription.Height * 72.0 / (96.0 * win::GetScale())));
}

// Stores the height and no size of its own: 8 points at scale 1 are 10.67 pixels, kept as -11.
// Rounding loses detail, so a height of -10 reads as 8 points (7.5 rounded up) and writing those 8
// back makes it -11.
void TFont::SetSize(int32_t points)
{
    SetHeight(-int32_t(std::lround(points * 96.0 * win::GetScale() / 72.0)));
}

// Bold is a threshold on the weight and not a flag, so weights above FW_BOLD read as fsBold too.
uint32_t TFont::Style() const
{
    uint32_t s = 0;
    if (fDescription.Weight >= gfx::FW_BOLD)
        s |= fsBold;
    if (fDescription.Italic)
        s |= fsItalic;
    if (fDescription.Underline)
        s |= fsUnderline;
    if (fDescription.StrikeOut)
        s |= fsStrikeOut;
    return s;
}

// Comparing with Style() first keeps an in-between weight as long as no style bit changes. Once
// one does, the weight is rewritten as FW_BOLD or FW_NORMAL.
void TFont::SetStyle(uint32_t style)
{
    if (style == Style())
        return;
    fDescription.Weight = (style & fsBold) ? gfx::FW_BOLD : gfx::FW_NORMAL;
    fDescription.Italic = style & fsItalic;
    fDescription.Underline = style & fsUnderline;
    fDescription.StrikeOut = style & fsStrikeOut;
    _Changed();
}

void TFont::SetColor(Color c)
{
    if (c == fColor)
        return;
    fColor = c;
    _Changed();
}

void TFont::SetCharset(int32_t charset)
{
    // Compared after cutting to a byte, the way it is stored: 257 counts as 1 and changes nothing
    // on a font whose charset is 1.
    if (uint8_t(charset) == fDescription.Charset)
        return;
    fDescription.Charset = uint8_t(charset);
    _Changed();
}

// Copies the values in one go, so OnChange runs once and not per property. The handler stays with
// its own font and is not copied.
void TFont::Assign(const TFont& other)
{
    if (*this == other)
        return;
    fDescription = other.fDescription;
    fColor = other.fColor;
    _Changed();
}

// --- TStrings ---

const ClassInfo& TStrings::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TStrings>("TStrings", &TPersistent::StaticClass()).List("Strings", &TStrings::Assign).Build();
    return info;
}

void TStrings::_Changed()
{
    if (OnChange)
        OnChange();
}

int TStrings::Add(const std::string& s)
{
    fItems.push_back(s);
    _Changed();
    return int(fItems.size()) - 1;
}

void TStrings::Insert(int index, const std::string& s)
{
    // An index equal to Count() is accepted and appends. Delete rejects it, as there is no item at
    // that place.
    if (index < 0 || index > Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    fItems.insert(fItems.begin() + index, s);
    _Changed();
}

void TStrings::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    fItems.erase(fItems.begin() + index);
    _Changed();
}

void TStrings::Clear()
{
    if (fItems.empty())
        return;
    fItems.clear();
    _Changed();
}

// Notifies even when the new lines equal the old ones, unlike Clear, which is silent on an empty
// list.
void TStrings::Assign(const std::vector<std::string>& items)
{
    fItems = items;
    _Changed();
}

std::string TStrings::Text() const
{
    std::string out;
    for (const std::string& s : fItems)
        out += s + "\r\n";
    return out;
}

// A break ends a line, and text after the last break makes one more: "a\r\n\nb" gives "a", "" and
// "b", while "a\r\n" gives just "a". For that reason the output of Text(), which ends in a break,
// reads back without an extra empty line.
void TStrings::SetText(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    // The lines are handed over together, so OnChange runs a single time and sees the full list.
    Assign(lines);
}

// Returns the first match, ignoring case. The comparison works on C strings and so ends at an
// embedded zero character.
int TStrings::IndexOf(const std::string& s) const
{
    for (size_t i = 0; i < fItems.size(); ++i)
        if (strcasecmp(fItems[i].c_str(), s.c_str()) == 0)
            return int(i);
    return -1;
}

// --- TPicture ---

const ClassInfo& TPicture::StaticClass()
{
    static const ClassInfo info =
        ClassBuilder<TPicture>("TPicture", &TPersistent::StaticClass()).Bytes("Data", &TPicture::SetData).Build();
    return info;
}

void TPicture::SetBitmap(gfx::Bitmap bitmap)
{
    fBitmap = std::move(bitmap);
    if (OnChange)
        OnChange();
}

// The bytes are decoded before SetBitmap is entered, so data that cannot be decoded leaves the old
// bitmap in place and OnChange is not run. The graphics error is passed on as the Exception type
// that the string list throws too.
void TPicture::SetData(const std::vector<uint8_t>& bytes)
{
    try {
        SetBitmap(gfx::DecodeBmp(bytes));
    } catch (const gfx::GfxError& e) {
        throw Exception(e.what());
    }
}

// --- TCanvas ---

TCanvas::TCanvas() = default;

TCanvas::TCanvas(gfx::DeviceContext* dc) : fDC(dc) {}

// Lets text be measured before there is a device context to paint on. The private context is made
// once and kept for later calls; a context set by the owner takes precedence, so that measurements
// match what is drawn on it.
gfx::DeviceContext* TCanvas::_Measuring()
{
    if (fDC)
        return fDC;
    if (!fMeasure)
        fMeasure = std::make_unique<gfx::DeviceContext>();
    return fMeasure.get();
}

// Runs on the private context as well, unlike the brush and pen steps, because the extent of a
// text depends on the font.
void TCanvas::_ApplyFont()
{
    gfx::DeviceContext* dc = _Measuring();
    dc->SetFont(fFont.Description());
    dc->SetTextColor(fFont.FontColor());
}

// The brush serves shapes as their filling and text as its background: opaque in the brush colour
// when solid, transparent when clear.
void TCanvas::_ApplyBrush()
{
    if (!fDC)
        return;
    fDC->SetBrush({fBrushStyle == BrushStyle::Solid ? gfx::BrushStyle::Solid : gfx::BrushStyle::Clear, fBrushColor});
    fDC->SetBackgroundColor(fBrushColor);
    fDC->SetBackgroundMode(fBrushStyle == BrushStyle::Solid ? gfx::BackgroundMode::Opaque
                                                            : gfx::BackgroundMode::Transparent);
}

void TCanvas::_ApplyPen()
{
    if (!fDC)
        return;
    gfx::PenStyle style = fPenStyle == PenStyle::Solid ? gfx::PenStyle::Solid
                          : fPenStyle == PenStyle::Dot ? gfx::PenStyle::Dot
                                                       : gfx::PenStyle::Clear;
    fDC->SetPen({style, fPenColor, fPenWidth});
    fDC->SetMix(fPenMode);
}

void TCanvas::FillRect(const gfx::Rect& r)
{
    if (!fDC || fBrushStyle == BrushStyle::Clear)
        return;
    fDC->FillRect(r, fBrushColor);
}

// The frame takes the brush colour, not the pen's, and is drawn with a clear brush as well.
void TCanvas::FrameRect(const gfx::Rect& r)
{
    if (fDC)
        fDC->FrameRect(r, fBrushColor);
}

void TCanvas::Rectangle(const gfx::Rect& r)
{
    if (!fDC)
        return;
    _ApplyBrush();
    _ApplyPen();
    fDC->Rectangle(r);
}

void TCanvas::RoundRect(const gfx::Rect& r, int32_t w, int32_t h)
{
    if (!fDC)
        return;
    _ApplyBrush();
    _ApplyPen();
    fDC->RoundRect(r, w, h);
}

// The current point lives in the device context, so MoveTo has to come before LineTo on the same
// handle.
void TCanvas::MoveTo(int32_t x, int32_t y)
{
    if (fDC)
        fDC->MoveTo({x, y});
}

void TCanvas::LineTo(int32_t x, int32_t y)
{
    if (!fDC)
        return;
    _ApplyPen();
    fDC->LineTo({x, y});
}

void TCanvas::Polyline(const std::vector<gfx::Point>& points)
{
    if (!fDC)
        return;
    _ApplyPen();
    fDC->Polyline(points);
}

void TCanvas::TextOut(int32_t x, int32_t y, const std::string& text)
{
    if (!fDC)
        return;
    _ApplyFont();
    _ApplyBrush();
    fDC->TextOut({x, y}, text);
}

void TCanvas::TextRect(const gfx::Rect& r, int32_t x, int32_t y, const std::string& text)
{
    if (!fDC)
        return;
    // Saved before the clip is narrowed and restored at the end, or later drawing would stay
    // confined to r.
    fDC->SaveState();
    fDC->IntersectClipRect(r);
    if (fBrushStyle == BrushStyle::Solid)
        fDC->FillRect(r, fBrushColor);
    _ApplyFont();
    // A solid brush has filled the whole rectangle by now, so the text needs no background box of
    // its own.
    fDC->SetBackgroundMode(gfx::BackgroundMode::Transparent);
    fDC->TextOut({x, y}, text);
    fDC->RestoreState();
}

// Without a device context the call goes to the private one, so DT_CALCRECT can size r before
// there is anything to paint on.
int32_t TCanvas::DrawText(const std::string& text, gfx::Rect& r, uint32_t format)
{
    gfx::DeviceContext* dc = _Measuring();
    _ApplyFont();
    _ApplyBrush();
    return dc->DrawText(text, r, format);
}

int32_t TCanvas::TextWidth(const std::string& text)
{
    // Must come before the measurement: a font changed since the last call has not reached the
    // context yet.
    _ApplyFont();
    return _Measuring()->GetTextExtent(text).Width;
}

gfx::TextMetrics TCanvas::Metrics()
{
    _ApplyFont();
    return _Measuring()->GetTextMetrics();
}

int32_t TCanvas::TextHeight(const std::string& text)
{
    _ApplyFont();
    return _Measuring()->GetTextExtent(text).Height;
}

void TCanvas::Draw(int32_t x, int32_t y, const gfx::Bitmap& bitmap)
{
    if (fDC)
        fDC->DrawBitmap({x, y}, bitmap);
}

void TCanvas::StretchDraw(const gfx::Rect& r, const gfx::Bitmap& bitmap)
{
    if (fDC)
        fDC->StretchDrawBitmap(r, bitmap);
}

Color TCanvas::Pixel(int32_t x, int32_t y) const
{
    return fDC ? fDC->GetPixel({x, y}) : gfx::kNoColor;
}

void TCanvas::SetPixel(int32_t x, int32_t y, Color c)
{
    if (fDC)
        fDC->SetPixel({x, y}, c);
}

} // namespace vorlin::ui
