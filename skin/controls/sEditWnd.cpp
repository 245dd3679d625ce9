// The window objects of edit-like windows: the base answers the skin
// broadcast, edits take the section's colours, drop-down lists get a thin
// frame, trees, grids and virtual trees take their colour properties, and
// the MDI client paints the form's "MDIAREA".
#include "skin/controls/sScrollWnd.h"

#include "skin/core/sConst.h"
#include "skin/core/sControlPaint.h"
#include "skin/core/sGraphUtils.h"

namespace vorlin::skin {

using namespace win;

namespace {

// The first highlighted text colour of a section.
Color HighlightText(const TsGeneralData& s) { return gfx::ColorToRGB(Color(s.HotFontColor[0])); }

// Gives null unless the property exists, is an integer and can be both read and written. The
// callers skip a null, so one list of names serves controls that have only some of them.
const ui::PropInfo* ColourProp(ui::TPersistent* holder, const std::string& name)
{
    const ui::PropInfo* p = holder ? holder->Class().FindProp(name) : nullptr;
    return p && p->Kind == ui::PropKind::Integer && p->GetOrd && p->SetOrd ? p : nullptr;
}

// A null holder passes through as null, so lookups can be nested without a test at each step.
ui::TPersistent* ObjectProp(ui::TPersistent* holder, const std::string& name)
{
    return holder ? ui::GetObjectProperty(holder, name) : nullptr;
}

} // namespace

// --- base ---

bool TcvBaseWnd::HandleSkinCommand(uint32_t command, LPARAM lParam, LRESULT& result)
{
    // Returning true ends the command with this result; false lets HandleMessage pass it on to the
    // scroll window's handler.
    result = 0;
    // For the skin broadcasts lParam names the manager, and it is only compared, never followed.
    // AC_GETCACHE uses the same parameter for the structure to fill.
    const auto* manager = reinterpret_cast<const TsSkinManager*>(lParam);
    switch (command) {
    case AC_SETNEWSKIN:
        if (manager == Manager()) {
            Data().UpdateIndexes();
            // Holds painting back between the old skin and the new one; AC_REFRESH clears it.
            Data().Updating = true;
        }
        return false;
    case AC_REMOVESKIN:
        if (manager != Manager())
            return false;
        // The former window procedure gets the command here, because returning true below keeps it
        // from being passed on later.
        CallOld(SM_CORVCMD, WPARAM(CommandWParam(command)), lParam);
        // The colours go back before the flag is cleared, since the edits' ReturnColors does
        // nothing once it is false.
        ReturnColors();
        fColorsApplied = false;
        // The window comes back with the platform's frame and bars.
        if (ui::TWinControl* control = Control(); control && !control->HasState(ui::csDestroying))
            control->RecreateWnd();
        else
            SetWindowPos(Handle(), kInsertTop, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return true;
    case AC_REFRESH:
        if (manager != Manager())
            return false;
        Data().UpdateIndexes();
        Data().Updating = false;
        // The mark has to be set before the frame is recalculated, as that can already lead to
        // painting from the cache.
        Data().BackgroundChanged = true;
        SetWindowPos(Handle(), kInsertTop, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        SendMessage(Handle(), WM_NCPAINT, 1, 0);
        return false;
    case AC_GETCACHE:
        if (!Skinned())
            return false;
        // The cache is brought up to date before it is lent out. The bitmap stays the property of
        // the skin data, and the insets tell the caller where the client area begins in it.
        PrepareBackgroundIfStale();
        if (lParam)
            *reinterpret_cast<TsParentCacheInfo*>(intptr_t(lParam)) = {Data().CacheBitmap.get(), InsetLeft, InsetTop, true};
        return true;
    case AC_PREPARECACHE:
        if (!Skinned())
            return false;
        // Composes without asking whether the cache is stale, unlike AC_GETCACHE.
        PrepareBackground();
        return true;
    default: return false;
    }
}

LRESULT TcvBaseWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (Detached())
        return CallOld(msg, wParam, lParam);
    if (msg == SM_CORVCMD) {
        LRESULT result = 0;
        if (HandleSkinCommand(CommandOf(wParam), lParam, result))
            return result;
    }
    switch (msg) {
    // The cached picture was composed for the old size.
    case WM_SIZE: Data().BackgroundChanged = true; break;
    case WM_ENABLE:
    case ui::CM_ENABLEDCHANGED: {
        const LRESULT r = TcvScrollWnd::HandleMessage(msg, wParam, lParam);
        // The bars are refreshed after the message, when the window has its new enabled state.
        // Handling it may have detached this object, hence the second test.
        if (!Detached())
            RefreshBars();
        return r;
    }
    default: break;
    }
    return TcvScrollWnd::HandleMessage(msg, wParam, lParam);
}

// --- edits ---

void TcvEditWnd::RememberColors()
{
    if (ui::TWinControl* c = Control()) {
        fRememberedColor = c->GetColor();
        fRememberedFontColor = c->Font()->FontColor();
        fRemembered = true;
    }
}

void TcvEditWnd::ReturnColors()
{
    ui::TWinControl* c = Control();
    // Colours are written back only if they were remembered and the skin's were put over them;
    // otherwise a colour set by the program would be lost.
    if (!fRemembered || !fColorsApplied || !c || c->HasState(ui::csDestroying))
        return;
    c->SetColor(fRememberedColor);
    c->Font()->SetColor(fRememberedFontColor);
}

void TcvEditWnd::ApplySkinColors()
{
    fColorsApplied = true;
    const TsGeneralData* s = Data().Section();
    ui::TWinControl* c = Control();
    if (!s || !c)
        return;
    // A colour or font the user has set apart from the skin is left alone. The comparison avoids
    // setting a colour that is already there, and with it a needless change.
    if (!Data().CustomColor() && c->GetColor() != s->Color)
        c->SetColor(s->Color);
    if (!Data().CustomFont() && c->Font()->FontColor() != HighlightText(*s))
        c->Font()->SetColor(HighlightText(*s));
}

LRESULT TcvEditWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (Detached())
        return TcvBaseWnd::HandleMessage(msg, wParam, lParam);
    switch (msg) {
    case WM_ERASEBKGND:
        // During a change of skin the erase is reported as done, so the old picture stays until
        // the refresh.
        if (Data().Updating)
            return 1;
        break;
    case WM_PRINT:
        // The frame and the bars are drawn here into the given context, and then the non-client
        // flag is taken out. A request for frame and client thus goes on as client only, and the
        // platform's frame does not cover the skin's.
        if ((lParam & PRF_NONCLIENT) && Skinned()) {
            auto* dc = reinterpret_cast<gfx::DeviceContext*>(wParam);
            if (dc) {
                RefreshBars();
                PrepareBackgroundIfStale();
                PaintBorder(*dc);
                const TsParentCacheInfo parent = ParentPicture();
                for (int32_t kind : {0, 1})
                    if (Bar(kind).Shown)
                        PaintBar(*dc, Bar(kind), parent);
            }
            return TcvBaseWnd::HandleMessage(msg, wParam, lParam & ~LPARAM(PRF_NONCLIENT));
        }
        break;
    case SM_CORVCMD:
        if (CommandOf(wParam) == AC_REFRESH && reinterpret_cast<const TsSkinManager*>(lParam) == Manager()) {
            // The base must run first: it looks up the section in the new skin, from which the
            // colours are then taken.
            const LRESULT r = TcvBaseWnd::HandleMessage(msg, wParam, lParam);
            if (Skinned())
                ApplySkinColors();
            return r;
        }
        break;
    // These messages can change the length of the content or the scroll position, so the bars are
    // read again afterwards.
    case EM_REPLACESEL:
    case LB_ADDSTRING:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
        const HWND window = Handle();
        const LRESULT r = TcvBaseWnd::HandleMessage(msg, wParam, lParam);
        // The message may have destroyed the window or replaced this object. The handle is
        // therefore kept in a local, and no member is touched until the window is known to belong
        // to this object still.
        if (IsWindow(window) && FromWindow(window) == this)
            RefreshBars();
        return r;
    }
    default: break;
    }
    return TcvBaseWnd::HandleMessage(msg, wParam, lParam);
}

// --- drop-down lists ---

TcvComboListWnd::TcvComboListWnd(HWND window, TsSkinManager* manager, TsCommonData* data, bool simpleStyle)
    : TcvEditWnd(window, manager, data), SimpleStyle(simpleStyle)
{
    if (Data().SkinSection() != "EDIT")
        Data().SetSkinSection("EDIT");
}

void TcvComboListWnd::PaintBorder(gfx::DeviceContext& dc)
{
    const Rect w = WindowBounds();
    const TsGeneralData* s = Data().Section();
    if (!s || w.IsEmpty())
        return;
    // A black outer line and one pixel of the section's colour inside it.
    dc.FrameRect(w, gfx::MakeColor(0, 0, 0));
    // In a window up to 2 pixels wide or high nothing is left for the inner line.
    const Rect inner = w.Inflated(-1, -1);
    if (!inner.IsEmpty())
        dc.FrameRect(inner, s->Color);
}

LRESULT TcvComboListWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (Detached())
        return TcvEditWnd::HandleMessage(msg, wParam, lParam);
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        // The platform's list tracks the mouse while it is open: the frame waits.
        fListTracking = GetCapture() == Handle();
        break;
    case WM_LBUTTONUP: fListTracking = false; break;
    case WM_NCPAINT:
        // Answering here keeps both the skin's frame and the platform's from being drawn while the
        // list has the mouse captured.
        if (fListTracking)
            return 0;
        break;
    default: break;
    }
    return TcvEditWnd::HandleMessage(msg, wParam, lParam);
}

// --- trees ---

void TcvTreeViewWnd::ApplySkinColors()
{
    fColorsApplied = true;
    const TsGeneralData* s = Data().Section();
    ui::TWinControl* c = Control();
    if (!s || !c)
        return;
    if (!Data().CustomFont())
        c->Font()->SetColor(HighlightText(*s));
    // Trees take the section's highlighted colour as their background, where edits take the normal
    // one.
    if (!Data().CustomColor())
        c->SetColor(s->HotColor);
}

LRESULT TcvTreeViewWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Fills with the same highlighted colour that ApplySkinColors gives the control, so the empty
    // part of the tree matches its items.
    if (msg == WM_ERASEBKGND && !Detached() && Skinned()) {
        if (auto* dc = reinterpret_cast<gfx::DeviceContext*>(wParam))
            FillRectColor(*dc, GetClientRect(Handle()), Data().Section()->HotColor);
        return 1;
    }
    return TcvEditWnd::HandleMessage(msg, wParam, lParam);
}

// --- grids ---

void TcvGridWnd::_Set(ui::TPersistent* holder, const std::string& property, Color colour)
{
    const ui::PropInfo* p = ColourProp(holder, property);
    if (!p)
        return;
    // Properties are written only from within ApplySkinColors, which raises this flag around its
    // calls.
    if (!fApplying)
        return;
    // Only the first value of a property is kept. If a grey FixedColor turns blue with one skin
    // and green on the next refresh, the list still holds grey; storing it again would make blue
    // the colour to return to.
    const bool known = std::any_of(fRemembered.begin(), fRemembered.end(),
                                   [&](const Remembered& r) { return r.Holder == holder && r.Prop == p; });
    if (!known)
        fRemembered.push_back({holder, p, p->GetOrd(*holder)});
    p->SetOrd(*holder, int64_t(colour));
}

void TcvGridWnd::RememberColors()
{
    TcvEditWnd::RememberColors();
    // A fresh start: the values are collected one by one in _Set, when a property is first
    // changed.
    fRemembered.clear();
}

void TcvGridWnd::ReturnColors()
{
    TcvEditWnd::ReturnColors();
    ui::TWinControl* c = Control();
    // A control being destroyed is not written to, as its fonts and columns may already be gone.
    if (c && !c->HasState(ui::csDestroying))
        for (auto it = fRemembered.rbegin(); it != fRemembered.rend(); ++it)
            it->Prop->SetOrd(*it->Holder, it->Value);
    // Cleared in either case, so that no pointers to the grid's fonts and columns are kept.
    fRemembered.clear();
}

void TcvGridWnd::ApplySkinColors()
{
    TcvEditWnd::ApplySkinColors();
    ui::TWinControl* c = Control();
    const TsSkinManager* m = Manager();
    const TsGeneralData* s = Data().Section();
    if (!c || !m || !s)
        return;
    fApplying = true;
    const int32_t info = m->ConstData().GlobalInfo;
    // The skin's global section gives the colour if the skin has one; otherwise the manager's
    // general colour stands in.
    const Color global = m->IsSectionIndexValid(info) ? m->Records().Sections[size_t(info)].Color : m->GlobalColor();
    _Set(c, "FixedColor", m->GlobalColor());
    _Set(ObjectProp(c, "TitleFont"), "Color", m->GlobalFontColor());
    for (const char* name : {"FooterColor", "FooterCellColor", "TitleColor"})
        _Set(c, name, global);
    _Set(c, "IndicatorIconColor", gfx::ColorToRGB(Color(s->FontColor[0])));
    // The test is on the exact class name, so a descendant with a name of its own gets no column
    // colours.
    if (c->Class().Name == "TDBAdvGrid") {
        _Set(ObjectProp(c, "FixedFont"), "Color", m->GlobalFontColor());
        if (auto* columns = dynamic_cast<ui::TCollection*>(ObjectProp(c, "Columns")))
            for (int i = 0; i < columns->Count(); ++i) {
                ui::TPersistent* column = columns->ItemAt(i);
                _Set(ObjectProp(column, "HeaderFont"), "Color", m->GlobalFontColor());
                _Set(ObjectProp(column, "Font"), "Color", HighlightText(*s));
                _Set(column, "Color", s->Color);
            }
    }
    fApplying = false;
}

LRESULT TcvGridWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (Detached())
        return TcvEditWnd::HandleMessage(msg, wParam, lParam);
    // Reported as erased without painting, whether the window is skinned or not.
    if (msg == WM_ERASEBKGND)
        return 1;
    if (msg == WM_VSCROLL && Control() && Control()->Class().FindProp("DataSource")) {
        // Data grids read the bar's position rather than the message.
        const uint32_t code = LOWORD(wParam);
        if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
            SCROLLINFO si;
            // Only the track position is asked for. It is a full 32-bit value, while the message
            // itself carries just 16 bits.
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(Handle(), SB_VERT, si);
            // A thumb dragged to 40 sets 40 while it moves and 41 when it is released. The last
            // argument leaves out the platform's redraw of its bar.
            SetScrollPos(Handle(), SB_VERT, si.nTrackPos + (code == SB_THUMBPOSITION ? 1 : 0), false);
        }
    }
    return TcvEditWnd::HandleMessage(msg, wParam, lParam);
}

// --- virtual trees ---

namespace {
constexpr const char* kVirtualTreeColours[] = {"CompressedTextColor", "FileTextColor", "FolderTextColor"};
}

void TcvVirtualTreeViewWnd::RememberColors()
{
    TcvEditWnd::RememberColors();
    ui::TPersistent* colours = ObjectProp(Control(), "VETColors");
    // Cleared first, so that a control without these colours does not return values from an
    // earlier call.
    fHaveColours = false;
    if (!colours)
        return;
    // The values are stored by the position of the name in the array, and ReturnColors reads them
    // in the same order. A property that is missing leaves its slot unwritten, and is skipped
    // there too.
    for (size_t i = 0; i < 3; ++i)
        if (const ui::PropInfo* p = ColourProp(colours, kVirtualTreeColours[i]))
            fTextColours[i] = p->GetOrd(*colours);
    fHaveColours = true;
}

void TcvVirtualTreeViewWnd::ReturnColors()
{
    TcvEditWnd::ReturnColors();
    ui::TWinControl* c = Control();
    ui::TPersistent* colours = c && !c->HasState(ui::csDestroying) ? ObjectProp(c, "VETColors") : nullptr;
    // As with the edit's colours, nothing is written back unless it was remembered and then
    // replaced.
    if (!colours || !fHaveColours || !fColorsApplied)
        return;
    for (size_t i = 0; i < 3; ++i)
        if (const ui::PropInfo* p = ColourProp(colours, kVirtualTreeColours[i]))
            p->SetOrd(*colours, fTextColours[i]);
}

void TcvVirtualTreeViewWnd::ApplySkinColors()
{
    TcvEditWnd::ApplySkinColors();
    ui::TPersistent* colours = ObjectProp(Control(), "VETColors");
    const TsGeneralData* s = Data().Section();
    if (!colours || !s)
        return;
    // All three kinds of text take the same colour, the section's highlighted one.
    for (const char* name : kVirtualTreeColours)
        if (const ui::PropInfo* p = ColourProp(colours, name))
            p->SetOrd(*colours, int64_t(HighlightText(*s)));
}

LRESULT TcvVirtualTreeViewWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCPAINT && !Detached() && Skinned()) {
        // Border, then the client through the window's own printing, then the bars.
        RefreshBars();
        return 0;
    }
    return TcvEditWnd::HandleMessage(msg, wParam, lParam);
}

// --- MDI client ---

TcvMDIWnd::TcvMDIWnd(HWND window, TsSkinManager* manager, TsCommonData* data, ui::TCustomForm* form,
                     TsCommonData* formData)
    : TcvBaseWnd(window, manager, data), fForm(form), fFormData(formData)
{
}

LRESULT TcvMDIWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (Detached())
        return TcvBaseWnd::HandleMessage(msg, wParam, lParam);
    switch (msg) {
    case SM_CORVCMD:
        switch (CommandOf(wParam)) {
        // Turns redrawing off for the length of a scroll. AC_AFTERSCROLLING has to follow, or the
        // window would stay frozen.
        case AC_BEFORESCROLLING: SendMessage(Handle(), WM_SETREDRAW, 0, 0); return 0;
        case AC_AFTERSCROLLING:
            SendMessage(Handle(), WM_SETREDRAW, 1, 0);
            // While the thumb is dragged this comes with each step, so the full redraw is left
            // out. For the other codes the area, its frame and the child windows are drawn again,
            // since nothing was painted while redrawing was off.
            if (LOWORD(lParam) != SB_THUMBTRACK)
                RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            return 0;
        default: break;
        }
        break;
    case WM_ERASEBKGND: {
        const TsSkinManager* m = Manager();
        auto* dc = reinterpret_cast<gfx::DeviceContext*>(wParam);
        const int32_t area = m ? m->FindSection("MDIAREA") : -1;
        // Without the section or the form's data the base handles the erase.
        if (!dc || !m || area < 0 || !fFormData)
            break;
        const Rect client = GetClientRect(Handle());
        // Composed off screen and copied at once, so the area does not flicker behind the child
        // windows.
        Bitmap bmp(client.Width(), client.Height());
        PaintWholeSection(m, area, "MDIAREA", {}, bmp, {0, 0}, 0);
        gfx::DeviceContext source(&bmp);
        dc->BitBlt(client, source, {0, 0});
        return 1;
    }
    default: break;
    }
    return TcvBaseWnd::HandleMessage(msg, wParam, lParam);
}

// --- attaching from skinned controls ---

namespace {

// Brings the object into line with the skin and the window, and can be called again at any time.
// With no active, loaded skin or no valid window the object is freed; one that already serves this
// window is kept.
template <typename T>
void AttachOrFree(std::unique_ptr<TcvScrollWnd>& object, TsCommonData& data, HWND window)
{
    const TsSkinManager* m = data.EffectiveManager();
    const bool active = m && m->Active() && m->SkinData().Loaded && IsWindow(window);
    if (!active) {
        object.reset();
        return;
    }
    // A recreated control has a new handle, so an object tied to the old one is dropped and built
    // anew.
    if (object && (object->Detached() || object->Handle() != window))
        object.reset();
    // The control's own skin data is handed over in place of a manager, so the object works from
    // the same section as the control. The data must outlive it.
    if (!object)
        object = TcvScrollWnd::Create<T>(window, true, nullptr, &data);
}

} // namespace

void AttachEditWnd(std::unique_ptr<TcvScrollWnd>& object, TsCommonData& data, HWND window)
{
    AttachOrFree<TcvEditWnd>(object, data, window);
}

// Differs from the edit's version in the type created, which brings the tree's colours and its own
// erasing.
void AttachTreeWnd(std::unique_ptr<TcvScrollWnd>& object, TsCommonData& data, HWND window)
{
    AttachOrFree<TcvTreeViewWnd>(object, data, window);
}

} // namespace vorlin::skin
