// System metrics, parameters and the clipboard.
#include "platform/win/WindowManager.h"

#include <cmath>

namespace vorlin::win {

using namespace detail;

// Answers questions about measures, fonts, the work area and the clipboard, partly from fixed
// classic sizes and partly from the display behind the current Manager. The fixed sizes are
// written for scale 1 and pass through Scaled, which reads the scale afresh on each call, so
// results follow a scale change and should not be kept across one. Without a Manager the scale is
// 1.0 and the calls fall back to defaults, empty results or false.
double GetScale()
{
    Manager* m = Current();
    return m ? m->Screen().Scale() : 1.0;
}

// Rounds to the nearest integer with halves away from zero: 17 at 1.5 is 25.5 and gives 26, while
// -11 gives -17, so negative font heights grow like positive lengths.
int32_t ScaleLength(int32_t length, double scale)
{
    return int32_t(std::lround(length * scale));
}

int32_t Scaled(int32_t length)
{
    return ScaleLength(length, GetScale());
}

int32_t GetSystemMetrics(int32_t index)
{
    // The screen's measures cost the display a round trip: asked only by the
    // metrics made of them.
    Manager* m = Current();
    // Without a manager a 1280 x 1024 screen stands in, and the work area then equals it.
    auto screen = [m] { return m ? m->Screen().ScreenBounds() : Rect{0, 0, 1280, 1024}; };
    auto work = [m, &screen] { return m ? m->Screen().WorkArea() : screen(); };
    switch (index) {
    case SM_CXSCREEN: return screen().Width();
    case SM_CYSCREEN: return screen().Height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return Scaled(17);
    case SM_CYCAPTION: return Scaled(19);
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: return Scaled(1);
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return Scaled(3);
    case SM_CXFRAME:
    case SM_CYFRAME: return Scaled(4);
    case SM_CXEDGE:
    case SM_CYEDGE: return Scaled(2);
    case SM_CXICON:
    case SM_CYICON: return Scaled(32);
    case SM_CXSMICON:
    case SM_CYSMICON: return Scaled(16);
    case SM_CYMENU: return Scaled(19);
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE: return Scaled(18);
    case SM_CYSMCAPTION: return Scaled(15);
    case SM_CXSMSIZE: return Scaled(12);
    case SM_CYSMSIZE: return Scaled(14);
    case SM_CXMIN:
    case SM_CXMINTRACK: return Scaled(112);
    case SM_CYMIN:
    case SM_CYMINTRACK: return Scaled(27);
    case SM_CXMAXTRACK: return screen().Width() + Scaled(12);
    case SM_CYMAXTRACK: return screen().Height() + Scaled(12);
    // A maximized window hangs over the work area by one frame of 4 on both sides, hence 8.
    case SM_CXMAXIMIZED: return work().Width() + Scaled(8);
    case SM_CYMAXIMIZED: return work().Height() + Scaled(8);
    case SM_CXFULLSCREEN: return work().Width();
    // The height left for a client area below a caption, so this 19 has to match SM_CYCAPTION.
    case SM_CYFULLSCREEN: return work().Height() - Scaled(19);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return Scaled(4);
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return Scaled(13);
    default: return 0;
    }
}

Rect GetWorkArea()
{
    return Current() ? Current()->Screen().WorkArea() : Rect{};
}

NONCLIENTMETRICS GetNonClientMetrics()
{
    NONCLIENTMETRICS ncm;
    gfx::FontDescription ui;
    ui.Family = "Tahoma";
    // A negative height asks for the character height without internal leading, as in LOGFONT.
    ui.Height = Scaled(-11);
    ncm.lfCaptionFont = ui;
    ncm.lfCaptionFont.Weight = gfx::FW_BOLD;
    ncm.lfSmCaptionFont = ncm.lfCaptionFont;
    ncm.lfMenuFont = ui;
    ncm.lfStatusFont = ui;
    ncm.lfMessageFont = ui;
    // The metric counts the separating row under the caption, and this field does not: 19 gives 18
    // at scale 1.
    ncm.iCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - 1;
    ncm.iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION) - 1;
    return ncm;
}

// The caller must pass data that points to the type belonging to the action, since the cast is
// unchecked. Null data and other actions give false.
bool SystemParametersInfo(uint32_t action, uint32_t, void* data, uint32_t)
{
    if (!data)
        return false;
    if (action == SPI_GETWORKAREA) {
        *static_cast<Rect*>(data) = GetWorkArea();
        // Without a manager the caller's rectangle has already been overwritten with an empty one
        // when false is returned.
        return Current() != nullptr;
    }
    if (action == SPI_GETNONCLIENTMETRICS) {
        *static_cast<NONCLIENTMETRICS*>(data) = GetNonClientMetrics();
        return true;
    }
    return false;
}

bool SetClipboardText(const std::string& text)
{
    if (!Current())
        return false;
    Current()->Screen().SetClipboardText(text);
    return true;
}

std::string GetClipboardText()
{
    return Current() ? Current()->Screen().ClipboardText() : std::string();
}

} // namespace vorlin::win
