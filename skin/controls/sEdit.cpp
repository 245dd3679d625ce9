/*
 * Paints the frame of a single-line edit from a cached picture of the whole window and leaves the
 * client area to the platform, except when printing. A change of look, size, text or focus marks
 * the cache as outdated, and the next WM_NCPAINT recomposes it and copies its border strips. While
 * the parent is still updating, the frame is held back until AC_CHILDCHANGED arrives. Without a
 * usable skin the messages go to the skin data and the platform's edit.
 */
#include "skin/controls/sEdit.h"

#include "skin/core/sConst.h"
#include "skin/core/sControlPaint.h"
#include "skin/core/sSkinDraw.h"
#include "platform/gfx/Utf8.h"

#include <algorithm>

namespace vorlin::skin {

using ui::ClassBuilder;
using namespace win;

const ui::ClassInfo& TsEdit::StaticClass()
{
    using T = TsEdit;
    static const ui::ClassInfo info =
        ClassBuilder<T>("TsEdit", &ui::TEdit::StaticClass())
            .Creatable()
            .Object("SkinData", &T::SkinData)
            .Set("DisabledKind", &T::DisabledKind, &T::SetDisabledKind, {"dkBlended", "dkGrayed"}, uint32_t(dkBlended))
            .Object("BoundLabel", &T::BoundLabel)
            .Build();
    return info;
}

TsEdit::TsEdit(ui::TComponent* owner)
    : TEdit(owner), fData(std::make_unique<TsCommonData>(this, true)),
      fBoundLabel(std::make_unique<TsBoundLabel>(this, fData.get()))
{
    fData->Kind = ControlKind::Edit;
    fData->AfterLoad();
    fSkin.Hooks.SkinChanged = [this](uint32_t command) {
        if (!HandleAllocated())
            return;
        // Invalidate reaches only the client area, so the frame has to be asked for separately.
        if (command == AC_REFRESH) {
            Invalidate();
            _RepaintFrame();
        } else if (command == AC_REMOVESKIN) {
            // Position, size and order stay as they are; the call only makes the platform work out
            // its frame again.
            SetWindowPos(HandleValue(), kInsertTop, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
    };
    fSkin.Hooks.ComposeDependent = [this] {
        if (_Skinned())
            PrepareCache();
    };
}

TsEdit::~TsEdit()
{
    fBoundLabel.reset();
    fData.reset();
}

void TsEdit::SetDisabledKind(uint32_t v)
{
    if (v == fSkin.DisabledKind)
        return;
    fSkin.DisabledKind = v;
    fData->Invalidate();
}

void TsEdit::Loaded()
{
    TEdit::Loaded();
    fData->AfterLoad();
}

bool TsEdit::_Skinned() const { return fData->ResolveSkinned(); }

// No border gives 0, a three-dimensional one 2 and a flat one 1.
int32_t TsEdit::FrameWidth() const
{
    return BorderStyle() == ui::TEditBorderStyle::bsNone ? 0 : (Ctl3D() ? 2 : 1);
}

LookState TsEdit::_Look() const
{
    LookState look;
    look.Hot = fData->IsHot();
    look.Focused = Focused();
    look.Disabled = !Enabled();
    return look;
}

void TsEdit::PrepareCache()
{
    ComposeSteps steps;
    steps.KeyFromParent = false;
    // The mark is never wider than the frame: a scaled width of 2 on a flat frame becomes 1, and
    // without a border it is 0.
    steps.FocusMark = std::min(win::Scaled(2), FrameWidth());
    fSkin.Compose(_Look(), steps, [this](Bitmap& cache, const TsParentCacheInfo&, const LookState& look) {
        const int32_t b = FrameWidth();
        std::string text = Text();
        // The text is decoded to count characters, not bytes: an accented letter stored as two
        // bytes gives one password character. That character is itself a string, so it may take
        // several bytes.
        if (!PasswordChar().empty()) {
            const size_t characters = gfx::DecodeUtf8(text).size();
            text.clear();
            for (size_t i = 0; i < characters; ++i)
                text += PasswordChar();
        }
        gfx::DeviceContext dc(&cache);
        // The text starts one pixel inside the frame: with a width of 100 and a frame of 2, it
        // runs from x = 3 to 98.
        Rect r{b + 1, b + 1, Width() - b, Height() - b};
        WriteTextEx(dc, text, true, r, gfx::DT_SINGLELINE | gfx::DT_WORDBREAK | gfx::DT_NOPREFIX, ControlTextOf(*fData),
                    look.Hot);
    });
}

void TsEdit::_PaintFrame()
{

    fData->Updating = fData->IsUpdating();
    // The flag stays set when painting is put off; WndProc reads it on AC_CHILDCHANGED to know
    // that a frame is owed.
    if (fData->Updating || !HandleAllocated())
        return;
    if (fSkin.Stale(_Look()))
        PrepareCache();
    RepairCorners(*fData, 0, kAllCorners);
    // The window's context covers the frame as well as the client. Only the strips are copied, so
    // the platform's text and caret are not painted over.
    if (HDC dc = GetWindowDC(HandleValue())) {
        fSkin.PresentFrame(*dc, FrameInsets::Even(FrameWidth()));
        ReleaseDC(HandleValue(), dc);
    }
}

void TsEdit::_RepaintFrame()
{
    // A region parameter of 1 stands for the whole frame. The message is sent, not posted, so the
    // frame is painted before the call returns.
    if (HandleAllocated() && IsWindowVisible(HandleValue()))
        SendMessage(HandleValue(), WM_NCPAINT, 1, 0);
}

void TsEdit::_PrintClient(gfx::DeviceContext& dc)
{
    // A print request cannot wait for the parent, so the flag is cleared and the cache composed
    // afresh.
    fData->Updating = false;
    PrepareCache();
    RepairCorners(*fData, 0, kAllCorners);
    // The context is on the client: the window's cache lies up-left of it by the frame.
    const int32_t f = FrameWidth();
    // A window of 100 by 24 with a frame of 2 copies 96 by 20 pixels, starting at (2, 2) in the
    // cache.
    gfx::DeviceContext source(fData->CacheBitmap.get());
    dc.BitBlt({0, 0, Width() - 2 * f, Height() - 2 * f}, source, {f, f});
}

void TsEdit::WndProc(ui::TMessage& m)
{
    if (fSkin.HandleCommonCommand(m))
        return;
    if (m.Msg == SM_CORVCMD) {
        switch (CommandOf(m.WParam)) {
        case AC_HASRICHBACKGROUND: m.Result = 0; return;
        case AC_CHILDCHANGED:
            // The parent has painted: a frame held back for it comes now.
            TEdit::WndProc(m);
            if (fData->Updating) {
                fData->Updating = false;
                Invalidate();
                _RepaintFrame();
            }
            return;
        default:
            if (fData->HandleMessage(m))
                return;
            break;
        }
        TEdit::WndProc(m);
        return;
    }
    // Here the label hears of the message even if the skin data has handled it; on the skinned
    // path below, a handled message returns before the label.
    if (!_Skinned()) {
        if (!fData->HandleMessage(m))
            TEdit::WndProc(m);
        fBoundLabel->ControlHandled(m.Msg);
        return;
    }
    switch (m.Msg) {
    // Reporting the background as erased keeps the platform from filling it first, which would
    // flicker.
    case WM_ERASEBKGND: m.Result = 1; return;
    case WM_NCPAINT:
        _PaintFrame();
        m.Result = 0;
        return;
    case WM_PRINTCLIENT:
        if (auto* dc = reinterpret_cast<gfx::DeviceContext*>(m.WParam))
            _PrintClient(*dc);
        break;
    case ui::CM_COLORCHANGED:
        if (fData->CustomColor())
            fData->BackgroundChanged = true;
        break;
    default: break;
    }
    if (fData->HandleMessage(m))
        return;
    TEdit::WndProc(m);
    fBoundLabel->ControlHandled(m.Msg);
    // These steps follow the platform's handling, so the new size, text or focus is already in
    // place when the frame is composed.
    switch (m.Msg) {
    case WM_SIZE:
        fData->BackgroundChanged = true;
        _RepaintFrame();
        break;
    case WM_SETFOCUS:
        fData->BackgroundChanged = true;
        _RepaintFrame();
        break;
    case WM_KILLFOCUS:
    case ui::CM_EXIT:
        // Both flags are cleared, so the edit does not stay highlighted after the focus has gone.
        fData->Focused = fData->MouseAbove = false;
        fData->BackgroundChanged = true;
        _RepaintFrame();
        break;
    case ui::CM_VISIBLECHANGED:
    case ui::CM_ENABLEDCHANGED:
    case WM_SETTEXT:
    case WM_SETFONT:
    case ui::CM_TEXTCHANGED:
    case ui::CM_FONTCHANGED:
        // While loading, the properties arrive one after another, and a repaint for each would be
        // wasted.
        if (!HasState(ui::csLoading)) {
            fData->BackgroundChanged = true;
            Invalidate();
            _RepaintFrame();
        }
        break;
    default: break;
    }
}

} // namespace vorlin::skin
