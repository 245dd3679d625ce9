// Fonts, string lists, pictures and the canvas that controls paint with.
#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlin::ui {

using gfx::Color;

// Named colours as stored in form definitions (0x00BBGGRR; system colours
// have the top byte 0xFF).
Color ColorFromName(const std::string& name, bool& found);
// Red is the low byte: clRed is 0x0000FF and clBlue 0xFF0000. clNone and clDefault lie above
// 0xFFFFFF, so they cannot be mistaken for a plain colour.
constexpr Color clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0,
                clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000, clFuchsia = 0xFF00FF,
                clAqua = 0xFFFF00, clWhite = 0xFFFFFF, clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// One bit per style, to be joined with |: bold and underlined is 1 + 4 = 5.
enum FontStyle : uint32_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font description with a text colour. Height is what is stored and Size is worked out from it,
// so the two cannot disagree.
class TFont : public TPersistent {
public:
    TFont();
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    const std::string& Name() const { return fDescription.Family; }
    void SetName(const std::string& name);
    int32_t Height() const { return fDescription.Height; }
    void SetHeight(int32_t height);
    // Points at 96 dots per inch.
    int32_t Size() const;
    void SetSize(int32_t points);
    uint32_t Style() const;
    void SetStyle(uint32_t style);
    Color FontColor() const { return fColor; }
    void SetColor(Color c);
    int32_t Charset() const { return fDescription.Charset; }
    void SetCharset(int32_t charset);

    void Assign(const TFont& other);
    // Compares the values and leaves OnChange out, which lets Assign stay silent when the fonts
    // look the same.
    bool operator==(const TFont& other) const { return fDescription == other.fDescription && fColor == other.fColor; }
    const gfx::FontDescription& Description() const { return fDescription; }
    // Told after every change.
    std::function<void()> OnChange;

private:
    void _Changed();

    // Change it through the setters or Assign; a direct write would leave OnChange untold.
    gfx::FontDescription fDescription;
    // StaticClass names the same default for the Color property, so the two have to be kept in
    // step.
    Color fColor = gfx::clWindowText;
};

// A list of lines, counted from 0, that reports its changes through OnChange.
class TStrings : public TPersistent {
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    int Count() const { return int(fItems.size()); }
    // Checked by at(): a negative index turns into a huge size_t and throws std::out_of_range, as
    // one past the end does. Insert and Delete throw Exception instead.
    const std::string& operator[](int i) const { return fItems.at(size_t(i)); }
    int Add(const std::string& s);
    void Insert(int index, const std::string& s);
    void Delete(int index);
    void Clear();
    void Assign(const std::vector<std::string>& items);
    // Refers to the live list, so references to single lines can go stale when lines are added or
    // removed.
    const std::vector<std::string>& Items() const { return fItems; }
    // The lines joined with CR LF; setting splits at CR LF, LF or CR.
    std::string Text() const;
    void SetText(const std::string& text);
    int IndexOf(const std::string& s) const;

    // Runs inside the changing call, once the list has its new content.
    std::function<void()> OnChange;

private:
    void _Changed();
    std::vector<std::string> fItems;
};

// A picture held by a control: a bitmap read from stored data.
class TPicture : public TPersistent {
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    // Edits made through this reference do not run OnChange; SetBitmap does.
    gfx::Bitmap& Bitmap() { return fBitmap; }
    const gfx::Bitmap& Bitmap() const { return fBitmap; }
    void SetBitmap(gfx::Bitmap bitmap);
    bool Empty() const { return fBitmap.IsEmpty(); }
    // Stored data: a BMP file's bytes.
    void SetData(const std::vector<uint8_t>& bytes);
    std::function<void()> OnChange;

private:
    gfx::Bitmap fBitmap;
};

enum class BrushStyle { Solid, Clear };
enum class PenStyle { Solid, Dot, Clear };

// Draws on a device context with a font, brush and pen of its own.
class TCanvas {
public:
    TCanvas();
    // The context is borrowed: the canvas does not delete it, and it must stay alive for as long
    // as the canvas draws on it.
    explicit TCanvas(gfx::DeviceContext* dc);

    gfx::DeviceContext* Handle() const { return fDC; }
    // Font, brush and pen are kept and reach the new context with the next calls that use them.
    // Null turns drawing off.
    void SetHandle(gfx::DeviceContext* dc) { fDC = dc; }
    bool HandleAllocated() const { return fDC != nullptr; }

    // Changes made here need no OnChange handler to take effect, since the text calls send the
    // font to the context again.
    TFont& Font() { return fFont; }
    Color BrushColor() const { return fBrushColor; }
    // Picking a colour also makes the brush solid, so a clear brush has to be asked for after the
    // colour and not before.
    void SetBrushColor(Color c)
    {
        fBrushColor = c;
        fBrushStyle = BrushStyle::Solid;
    }
    BrushStyle GetBrushStyle() const { return fBrushStyle; }
    void SetBrushStyle(BrushStyle s) { fBrushStyle = s; }
    Color PenColor() const { return fPenColor; }
    void SetPenColor(Color c) { fPenColor = c; }
    void SetPenStyle(PenStyle s) { fPenStyle = s; }
    void SetPenWidth(int32_t w) { fPenWidth = w; }
    void SetPenMode(gfx::Rop2 mode) { fPenMode = mode; }

    void FillRect(const gfx::Rect& r);
    void FrameRect(const gfx::Rect& r);
    void Rectangle(const gfx::Rect& r);
    void RoundRect(const gfx::Rect& r, int32_t w, int32_t h);
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    void Polyline(const std::vector<gfx::Point>& points);
    void TextOut(int32_t x, int32_t y, const std::string& text);
    void TextRect(const gfx::Rect& r, int32_t x, int32_t y, const std::string& text);
    // r is passed on by reference, so a call with DT_CALCRECT gives the measured rectangle back in
    // it.
    int32_t DrawText(const std::string& text, gfx::Rect& r, uint32_t format);
    int32_t TextWidth(const std::string& text);
    int32_t TextHeight(const std::string& text);
    gfx::TextMetrics Metrics();
    void Draw(int32_t x, int32_t y, const gfx::Bitmap& bitmap);
    void StretchDraw(const gfx::Rect& r, const gfx::Bitmap& bitmap);
    Color Pixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, Color c);

private:
    void _ApplyFont();
    void _ApplyBrush();
    void _ApplyPen();
    gfx::DeviceContext* _Measuring();

    // Borrowed, and null while there is nothing to draw on.
    gfx::DeviceContext* fDC = nullptr;
    TFont fFont;
    Color fBrushColor = gfx::clWindow;
    BrushStyle fBrushStyle = BrushStyle::Solid;
    Color fPenColor = gfx::MakeColor(0, 0, 0);
    PenStyle fPenStyle = PenStyle::Solid;
    int32_t fPenWidth = 1;
    gfx::Rop2 fPenMode = gfx::R2_COPYPEN;
    // Owned, and empty until text is measured without fDC. As a unique_ptr it also makes the
    // canvas impossible to copy.
    std::unique_ptr<gfx::DeviceContext> fMeasure;
};

} // namespace vorlin::ui
