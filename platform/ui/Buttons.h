// Buttons with pictures: the bitmap button and the speed button, and the
// image and image list they and others draw with.
#pragma once

#include "platform/ui/StdCtrls.h"

namespace vorlin::ui {

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Where a glyph and a caption go inside a button face.
struct GlyphLayout {
    gfx::Rect Glyph;
    gfx::Rect Text;
};
GlyphLayout LayoutGlyphAndText(const gfx::Rect& face, gfx::Size glyph, gfx::Size text, TButtonLayout layout,
                               int32_t margin, int32_t spacing);

// The cells of a glyph strip: 1 up, 2 disabled, 3 clicked, 4 down. The
// bottom-left pixel's colour is transparent, as in stored button glyphs.
void DrawGlyphCell(gfx::DeviceContext& dc, const gfx::Bitmap& strip, int numGlyphs, int cell, gfx::Point at);
// A strip of glyph cells at a scale, each cell on its own; the bottom-left
// pixel's colour (the transparent one) stays a hole without a fringe.
gfx::Bitmap ScaleGlyphStrip(const gfx::Bitmap& strip, int numGlyphs, double scale);

class TBitBtn : public TButton {
public:
    explicit TBitBtn(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    TPicture* Glyph() const { return fGlyph.get(); }
    int32_t NumGlyphs() const { return fNumGlyphs; }
    void SetNumGlyphs(int32_t n);
    TButtonLayout Layout() const { return fLayout; }
    void SetLayout(TButtonLayout l);
    int32_t Margin() const { return fMargin; }
    void SetMargin(int32_t m);
    int32_t Spacing() const { return fSpacing; }
    void SetSpacing(int32_t s);
    // The glyph resampled, the margin and spacing at scale.
    void ChangeScale(double scale) override;

protected:
    void Paint() override;

private:
    std::unique_ptr<TPicture> fGlyph;
    int32_t fNumGlyphs = 1;
    TButtonLayout fLayout = TButtonLayout::blGlyphLeft;
    int32_t fMargin = -1;
    int32_t fSpacing = 4;
};

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    AccessibleRole Role() const override;
    AccessibleStates States() const override;
    std::string AccessibleAction() const override { return "press"; }

    int32_t GroupIndex() const { return fGroupIndex; }
    void SetGroupIndex(int32_t g) { fGroupIndex = g; }
    bool Down() const { return fDown; }
    void SetDown(bool v);
    bool AllowAllUp() const { return fAllowAllUp; }
    void SetAllowAllUp(bool v) { fAllowAllUp = v; }
    bool Flat() const { return fFlat; }
    void SetFlat(bool v);
    TPicture* Glyph() const { return fGlyph.get(); }
    int32_t NumGlyphs() const { return fNumGlyphs; }
    void SetNumGlyphs(int32_t n);
    TButtonLayout Layout() const { return fLayout; }
    void SetLayout(TButtonLayout l);
    int32_t Margin() const { return fMargin; }
    void SetMargin(int32_t m);
    int32_t Spacing() const { return fSpacing; }
    void SetSpacing(int32_t s);
    // The glyph resampled, the margin and spacing at scale.
    void ChangeScale(double scale) override;
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void Click() override;
    // Held down by the mouse (not Down).
    bool Pressing() const { return fPressing; }
    void SetPressing(bool v) { fPressing = v; }

private:
    int32_t fGroupIndex = 0;
    bool fDown = false;
    bool fAllowAllUp = false;
    bool fFlat = false;
    bool fPressing = false;
    std::unique_ptr<TPicture> fGlyph;
    int32_t fNumGlyphs = 1;
    TButtonLayout fLayout = TButtonLayout::blGlyphLeft;
    int32_t fMargin = -1;
    int32_t fSpacing = 4;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }
    AccessibleRole Role() const override;

    TPicture* Picture() const { return fPicture.get(); }
    bool Stretch() const { return fStretch; }
    void SetStretch(bool v);
    bool Center() const { return fCenter; }
    void SetCenter(bool v);
    bool Transparent() const { return fTransparent; }
    void SetTransparent(bool v);
    bool AutoSize() const { return fAutoSize; }
    void SetAutoSize(bool v);

protected:
    void Paint() override;

private:
    void _PictureChanged();
    std::unique_ptr<TPicture> fPicture;
    bool fStretch = false;
    bool fCenter = false;
    bool fTransparent = false;
    bool fAutoSize = false;
};

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* owner);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    int32_t Width() const { return fWidth; }
    void SetWidth(int32_t w);
    int32_t Height() const { return fHeight; }
    void SetHeight(int32_t h);
    int Count() const { return int(fImages.size()); }
    // Adds an image (cut or padded to the list's size); answers its index.
    int Add(const gfx::Bitmap& image);
    // A strip of images side by side, cut into cells of the list's width;
    // the strip's bottom-left colour is transparent in every image.
    void AddStrip(const gfx::Bitmap& strip);
    void Clear() { fImages.clear(); }
    const gfx::Bitmap& Image(int index) const { return fImages.at(size_t(index)); }
    // Draws an image; a disabled one in grey. The bottom-left colour is transparent.
    void Draw(gfx::DeviceContext& dc, int32_t x, int32_t y, int index, bool enabled = true) const;
    void SetData(const std::vector<uint8_t>& bmp);

private:
    int32_t fWidth = 16;
    int32_t fHeight = 16;
    std::vector<gfx::Bitmap> fImages;
    gfx::Color fTransparentColor = gfx::kNoColor; // from a stored strip's bottom-left pixel
};

void RegisterPictureControls();

} // namespace vorlin::ui
