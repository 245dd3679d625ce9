/*
 * Keeps the skin state of one control or other object: the section of the skin it uses, the
 * indexes found for that section, a cache bitmap, and flags for hot, focused and updating. Names
 * are resolved to indexes through the effective manager, and -1 stands for not found. Controls
 * talk to each other with SM_CORVCMD messages, which HandleMessage answers from this state;
 * questions about background and repainting can climb from parent to parent that way. A skin
 * change runs as AC_SETNEWSKIN or AC_REMOVESKIN, which set Updating, followed by AC_REFRESH, which
 * clears it. A list of live objects lets ForgetManager detach them from a manager that goes away.
 */
#include "skin/core/sCommonData.h"

#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "skin/core/sStrUtils.h"

#include <algorithm>

namespace vorlin::skin {

using win::LPARAM;
using win::WPARAM;

namespace {

// A manager travels in LParam as a plain pointer, and ManagerOf turns it back. Receivers compare
// it with their own manager to see whether a command is meant for them.
LPARAM ManagerParam(const TsSkinManager* m) { return LPARAM(reinterpret_cast<intptr_t>(m)); }
const TsSkinManager* ManagerOf(LPARAM l) { return reinterpret_cast<const TsSkinManager*>(intptr_t(l)); }

} // namespace

// Calls the control's window procedure directly with a local message, so the answer can be read
// back from LParam. A control that does not answer leaves it 0, which callers take as no.
LPARAM AskCommand(ui::TControl* control, uint32_t command)
{
    ui::TMessage ask{SM_CORVCMD, WPARAM(CommandWParam(command)), 0, 0};
    control->WindowProc(ask);
    return ask.LParam;
}

// Kinds outside the table give an empty string, which ResolveSection replaces with the owner's
// class name. The ranges include both ends and do not overlap, so their order does not matter;
// code 83, for example, falls in 83 to 84 and gives EDIT.
std::string DefaultSectionOfKind(ControlKind kind)
{
    const auto code = int32_t(kind);
    struct Range {
        int32_t from, to;
        const char* section;
    } static const table[] = {
        {2, 8, "EDIT"},      {10, 10, "EDIT"},        {41, 41, "EDIT"},       {76, 76, "EDIT"},       {78, 78, "EDIT"},
        {83, 84, "EDIT"},    {96, 97, "EDIT"},        {131, 131, "EDIT"},     {140, 140, "EDIT"},     {227, 227, "EDIT"},
        {11, 18, "COMBOBOX"}, {81, 82, "COMBOBOX"},   {19, 19, "BAR"},        {20, 20, "BARTITLE"},   {32, 32, "CHECKBOX"},
        {152, 152, "CHECKBOX"}, {33, 33, "RADIOBUTTON"}, {51, 51, "PANEL"},   {59, 59, "PANEL"},      {68, 68, "PANEL"},
        {73, 73, "PANEL"},   {52, 52, "PANEL_LOW"},   {58, 58, "PANEL_LOW"},  {53, 54, "TOOLBAR"},    {60, 60, "TOOLBAR"},
        {56, 56, "DRAGBAR"}, {57, 57, "TABSHEET"},    {74, 74, "GROUPBOX"},   {226, 226, "GROUPBOX"}, {75, 75, "SPLITTER"},
        {92, 92, "SPEEDBUTTON"}, {95, 95, "SPEEDBUTTON"}, {93, 94, "BUTTON"}, {98, 98, "TOOLBUTTON"},
        {141, 141, "PAGECONTROL"}, {143, 143, "TABCONTROL"}, {151, 151, "STATUSBAR"}, {161, 161, "GAUGE"},
        {165, 165, "TRACKBAR"},
    };
    for (const Range& r : table)
        if (code >= r.from && code <= r.to)
            return r.section;
    return {};
}

// False for codes 51 to 74, 110 and 141 to 161. IsHot and the mouse enter and leave handling both
// ask this, so such a kind neither records the mouse nor turns hot from it.
bool TakesHotFromMouse(ControlKind kind)
{
    const auto code = int32_t(kind);
    return !((code >= 51 && code <= 74) || code == 110 || (code >= 141 && code <= 161));
}

// The receiver writes through the pointer in LParam, which works because Perform returns only
// after the message is handled. Without an answer the caller gets a default-constructed result.
TsParentCacheInfo AskCache(ui::TControl& control)
{
    TsParentCacheInfo answer;
    control.Perform(SM_CORVCMD, WPARAM(CommandWParam(AC_GETCACHE)), LPARAM(intptr_t(&answer)));
    return answer;
}

// The same question for a bare window handle. The pointer in the message means something only
// inside this process, so the window has to belong to it.
TsParentCacheInfo AskCache(win::HWND window)
{
    TsParentCacheInfo answer;
    win::SendMessage(window, SM_CORVCMD, WPARAM(CommandWParam(AC_GETCACHE)), LPARAM(intptr_t(&answer)));
    return answer;
}

// kKeyColor comes back when the control does not answer, so callers can tell that case apart.
Color AskControlColour(ui::TControl& control)
{
    Color answer = kKeyColor;
    control.Perform(SM_CORVCMD, WPARAM(CommandWParam(AC_GETCONTROLCOLOR)), LPARAM(intptr_t(&answer)));
    return answer;
}

namespace {

// Every skin data object alive, so that a manager that goes can be forgotten.
std::vector<TsCommonData*>& LiveSkinData()
{
    static std::vector<TsCommonData*> all;
    return all;
}

} // namespace

// OwnerControl stays null when the owner is not a control, and the methods that need a control
// check for that. Without withCache the bitmap is made by the first PrepareCache.
TsCommonData::TsCommonData(ui::TPersistent* owner, bool withCache)
    : OwnerControl(dynamic_cast<ui::TControl*>(owner)), OwnerObject(owner)
{
    if (withCache)
        CacheBitmap = std::make_unique<Bitmap>();
    LiveSkinData().push_back(this);
}

TsCommonData::~TsCommonData()
{
    // Has to happen before the object is gone, or ForgetManager would walk into a dead entry.
    std::erase(LiveSkinData(), this);
    BorderMaskIndex = SectionIndex = PatternIndex = HotPatternIndex = -1;
    OwnerControl = nullptr;
    OwnerObject = nullptr;
}

// Compares the effective manager, so objects that reach this manager without naming it are
// detached as well. _Forget neither adds to nor removes from the list, so the loop can run over it
// directly.
void ForgetManager(const TsSkinManager* manager)
{
    for (TsCommonData* data : LiveSkinData())
        if (data->EffectiveManager() == manager)
            data->_Forget();
}

// Drops the manager and what was derived from it without sending the owner a message. The cache is
// emptied rather than freed, so the Bitmap object stays in place for the next PrepareCache.
void TsCommonData::_Forget()
{
    fSkinManager = nullptr;
    BorderMaskIndex = SectionIndex = PatternIndex = HotPatternIndex = -1;
    BackgroundChanged = true;
    if (CacheBitmap)
        *CacheBitmap = Bitmap();
}

const ui::ClassInfo& TsCommonData::StaticClass()
{
    using T = TsCommonData;
    static const ui::ClassInfo info = ui::ClassBuilder<T>("TsCommonData", &ui::TPersistent::StaticClass())
                                          .Bool("CustomColor", &T::CustomColor, &T::SetCustomColor, false)
                                          .Bool("CustomFont", &T::CustomFont, &T::SetCustomFont, false)
                                          .Component("SkinManager", &T::SkinManager, &T::SetSkinManager)
                                          .String("SkinSection", &T::SkinSection, &T::SetSkinSection)
                                          .Build();
    return info;
}

// Null without a manager or with an invalid index. The pointer leads into the manager's own
// section list, so fetch it again after a skin change instead of keeping it.
const TsGeneralData* TsCommonData::Section() const
{
    const TsSkinManager* m = EffectiveManager();
    return m && m->IsSectionIndexValid(SectionIndex) ? &m->Records().Sections[size_t(SectionIndex)] : nullptr;
}

// An owner or manager that is being destroyed counts as unskinned, so painting does not reach into
// data that is going away. With requireLoaded the manager's skin must also be loaded.
bool TsCommonData::IsSkinned(bool requireLoaded) const
{
    if (!OwnerObject || (OwnerControl && OwnerControl->HasState(ui::csDestroying)))
        return false;
    const TsSkinManager* m = EffectiveManager();
    if (!m || m->HasState(ui::csDestroying) || (requireLoaded && !m->SkinData().Loaded))
        return false;
    return m->IsSectionIndexValid(SectionIndex);
}

// Catches up on a section name that was set before the manager had sections: SetSkinSection then
// leaves the index at -1, and the first call after the sections arrive looks the name up.
bool TsCommonData::ResolveSkinned()
{
    if (SectionIndex < 0 && !fSkinSection.empty()) {
        const TsSkinManager* m = EffectiveManager();
        if (m && !m->Records().Sections.empty())
            UpdateIndexes();
    }
    return IsSkinned(true);
}

void TsCommonData::UpdateIndexes()
{
    BackgroundChanged = true;
    const TsSkinManager* m = EffectiveManager();
    SectionIndex = m ? m->FindSection(fSkinSection) : -1;
    if (SectionIndex < 0) {
        PatternIndex = HotPatternIndex = -1;
        return;
    }
    // The manager cannot be null here, since without one SectionIndex is -1 and the method has
    // returned.
    BorderMaskIndex = m->FindMask(SectionIndex, fSkinSection, "BORDERSMASK");
    PatternIndex = m->FindTexture(SectionIndex, fSkinSection, "PATTERN");
    HotPatternIndex = m->FindTexture(SectionIndex, fSkinSection, "HOTPATTERN");
}

void TsCommonData::ResolveSection()
{
    // A name that is already set is looked up directly, because SetSkinSection returns early for
    // an unchanged name and would leave old indexes in place.
    if (!fSkinSection.empty()) {
        UpdateIndexes();
        return;
    }
    std::string section = DefaultSectionOfKind(Kind);
    if (section.empty() && OwnerObject)
        section = OwnerObject->Class().Name;
    SetSkinSection(section);
}

// The owner calls for this once its properties are in place. The section is resolved even for an
// owner that is still loading, but the form and the edit colours are left alone until it has a
// parent and is no longer loading.
void TsCommonData::AfterLoad()
{
    ResolveSection();
    // Our platform draws no themed controls, so there is no parent-background
    // style to clear for an unskinned owner.
    if (!IsSkinned() || !OwnerControl || !OwnerControl->Parent() || OwnerControl->HasState(ui::csLoading))
        return;
    _NotifyParentForm();
    _ApplyEditColours();
}

// Tells the form that a windowed control has changed. Controls without a window are skipped, and
// so is the form itself, which would otherwise send the message to itself.
void TsCommonData::_NotifyParentForm()
{
    if (!dynamic_cast<ui::TWinControl*>(OwnerControl))
        return;
    if (ui::TCustomForm* form = OwnerControl->GetParentForm(); form && form != OwnerControl)
        form->Perform(SM_CORVCMD, WPARAM(CommandWParam(AC_CONTROLCHANGED)), LPARAM(reinterpret_cast<intptr_t>(OwnerControl)));
}

// The command goes through the owner's own message handling, so the owner can react to it too.
// Nothing is sent without a parent or during destruction.
void TsCommonData::_Notify(uint32_t command, TsSkinManager* manager)
{
    if (OwnerControl && OwnerControl->Parent() && !OwnerControl->HasState(ui::csDestroying))
        OwnerControl->Perform(SM_CORVCMD, WPARAM(CommandWParam(command)), ManagerParam(manager));
}

void TsCommonData::SetSkinSection(const std::string& s)
{
    // Names are kept in upper case, so edit and EDIT are the same section and setting one after
    // the other changes nothing.
    std::string value = s.empty() ? "UNKNOWN" : UpperCase(s);
    if (value == fSkinSection)
        return;
    fSkinSection = value;
    TsSkinManager* m = EffectiveManager();
    if (m && !m->Records().Sections.empty())
        UpdateIndexes();
    else
        SectionIndex = -1;
    // The manager goes along because HandleMessage ignores a refresh or removal that names another
    // one.
    _Notify(SectionIndex >= 0 ? AC_REFRESH : AC_REMOVESKIN, m);
}

void TsCommonData::SetSkinManager(TsSkinManager* manager)
{
    // The default manager is stored as null, so naming it and naming none are one and the same
    // state.
    if (manager == DefaultManager())
        manager = nullptr;
    if (manager == fSkinManager)
        return;
    fSkinManager = manager;
    // While the owner loads, its section name may still change; AfterLoad does the lookup later.
    if (OwnerControl && OwnerControl->HasState(ui::csLoading))
        return;
    TsSkinManager* m = EffectiveManager();
    const bool hasSections = m && !m->Records().Sections.empty();
    if (hasSections)
        UpdateIndexes();
    else
        SectionIndex = -1;
    try {
        _Notify(hasSections && SectionIndex >= 0 ? AC_REFRESH : AC_REMOVESKIN, m);
    } catch (...) {
        // A failing refresh of the owner does not undo the change.
    }
}

// Gives an edit the colours of its section, except those the user has marked as custom. Values are
// compared first, so an unchanged colour does not set off another change in the control.
void TsCommonData::_ApplyEditColours()
{
    auto* edit = dynamic_cast<ui::TCustomEdit*>(OwnerControl);
    const TsGeneralData* s = Section();
    if (!edit || !s)
        return;
    if (!fCustomColor && edit->GetColor() != s->Color)
        edit->SetColor(s->Color);
    const Color text = gfx::ColorToRGB(Color(s->FontColor[0]));
    if (!fCustomFont && edit->Font()->FontColor() != text)
        edit->Font()->SetColor(text);
}

void TsCommonData::SetCustomColor(bool v)
{
    fCustomColor = v;
    // Switching the custom colour off brings the skin's colour back at once; switching it on keeps
    // the present colour.
    if (IsSkinned() && OwnerControl && !OwnerControl->HasState(ui::csLoading))
        _ApplyEditColours();
    Invalidate();
}

void TsCommonData::SetCustomFont(bool v)
{
    fCustomFont = v;
    Invalidate();
}

// True while the control should not be painted from the skin yet. Without a loaded skin that is
// the case whatever the flags say.
bool TsCommonData::IsUpdating() const
{
    const TsSkinManager* m = EffectiveManager();
    if (!m || !m->SkinData().Loaded)
        return true;
    if (!OwnerControl || OwnerControl->HasState(ui::csDestroying))
        return Updating;
    if (Updating || !OwnerControl->Parent())
        return true;
    // A parent with skin data answers from its own BackgroundChanged and IsUpdating, so a change
    // pending higher up also holds back the controls below it.
    return AskCommand(OwnerControl->Parent(), AC_MUSTREPAINT) != 0;
}

bool TsCommonData::IsHot() const
{
    if (!OwnerControl || OwnerControl->HasState(ui::csDestroying | ui::csDesigning) || !OwnerControl->Enabled())
        return false;
    auto* windowed = dynamic_cast<ui::TWinControl*>(OwnerControl);
    // Focus makes a control of any kind hot; the mouse does so only for the kinds that
    // TakesHotFromMouse allows.
    if (Focused || (windowed && windowed->Focused()))
        return true;
    return TakesHotFromMouse(Kind) && MouseAbove;
}

bool TsCommonData::IsSectionTransparent() const
{
    const TsGeneralData* s = Section();
    return SectionIndex >= 0 && s && s->Transparency > 0;
}

// Works in two steps: first whether the control itself lets its background through, then whether
// the parent has anything worth showing. A disabled control counts as transparent even if its
// section has a Transparency of 0. A parent answers through its own IsTransparent, so the question
// can climb several levels.
bool TsCommonData::IsTransparent() const
{
    bool result;
    if (DependsOnParent || !IsSkinned()) {
        result = true;
    } else if (!OwnerControl || OwnerControl->HasState(ui::csLoading) || !OwnerControl->Visible()) {
        result = true;
    } else if (!Section()) {
        return false;
    } else {
        result = !OwnerControl->Enabled() || Section()->Transparency > 0;
    }
    // Over a parent window, what shows through is whatever the parent shows:
    // only a parent with more than a plain colour keeps the control transparent.
    if (result && OwnerControl && OwnerControl->Parent() && OwnerControl->Parent()->HandleAllocated())
        result = AskCommand(OwnerControl->Parent(), AC_HASRICHBACKGROUND) != 0;
    return result;
}

void TsCommonData::Invalidate()
{
    if (OwnerControl && OwnerControl->HasState(ui::csDestroying | ui::csLoading))
        return;
    // Set even when no repaint follows, so that the next paint rebuilds the cache.
    BackgroundChanged = true;
    if (!OwnerControl || !OwnerControl->Parent() || OwnerControl->HasState(ui::csReading))
        return;
    if (auto* w = dynamic_cast<ui::TWinControl*>(OwnerControl); w && !w->HandleAllocated())
        return;
    OwnerControl->Invalidate();
}

void TsCommonData::PrepareCache()
{
    PrepareCache(OwnerControl ? Size{OwnerControl->Width(), OwnerControl->Height()} : Size{});
}

// Keeps the bitmap and its contents while size and format fit, else replaces them with a new one.
// Going from 100 by 20 to 100 by 21, for example, loses the old picture, so the caller has to draw
// it again.
void TsCommonData::PrepareCache(Size size)
{
    if (!CacheBitmap)
        CacheBitmap = std::make_unique<Bitmap>();
    // Assigning into the existing object keeps its address, which AC_GETCACHE hands out to other
    // controls.
    if (CacheBitmap->Format() != gfx::PixelFormat::Bpp24 || CacheBitmap->Width() != size.Width
        || CacheBitmap->Height() != size.Height)
        *CacheBitmap = Bitmap(size.Width, size.Height);
}

TsParentCacheInfo TsCommonData::GetParentCache() const
{
    if (!OwnerControl || !OwnerControl->Parent())
        return {};
    return AskCache(*OwnerControl->Parent());
}

// Reacts to a shift of what lies behind the control. A transparent control has to rebuild its
// cache, since it shows another part of the parent now.
void TsCommonData::_ParentMoved(bool redraw)
{
    BackgroundChanged = BackgroundChanged || IsTransparent();
    auto* windowed = dynamic_cast<ui::TWinControl*>(OwnerControl);
    if (!windowed)
        return;
    // This repaints the child windows too, which is why the children below are told with 0,
    // meaning no redraw of their own.
    if (redraw && windowed->HandleAllocated())
        win::RedrawWindow(windowed->HandleValue(), nullptr, nullptr,
                          win::RDW_INVALIDATE | win::RDW_NOERASE | win::RDW_ALLCHILDREN | win::RDW_NOINTERNALPAINT);
    // Runs over a copy of the list, as a child's handler may add or remove controls.
    if (IsTransparent())
        for (ui::TControl* child : std::vector<ui::TControl*>(windowed->Controls()))
            if (!child->HasState(ui::csDestroying))
                child->Perform(SM_CORVCMD, WPARAM(CommandWParam(AC_PARENTMOVED, 0)), 0);
}

// Notes state from ordinary window messages. False lets the owner carry on with the message; true
// means it is finished, which happens only for WM_UPDATEUISTATE on a skinned control.
bool TsCommonData::_HandleWindowMessage(ui::TMessage& m)
{
    auto* windowed = dynamic_cast<ui::TWinControl*>(OwnerControl);
    switch (m.Msg) {
    case win::WM_MOVE:
        // Sent to the control itself, so its own handler and AC_PARENTMOVED take the same path as
        // a move of the parent. The 1 asks for a redraw.
        if (OwnerControl && IsTransparent())
            OwnerControl->Perform(SM_CORVCMD, WPARAM(CommandWParam(AC_PARENTMOVED, 1)), 0);
        break;
    case win::WM_SIZE:
        if (!IsSkinned())
            break;
        BackgroundChanged = true;
        // Children over a gradient see another part of it; those anchored
        // to the right or bottom move with the edge and are told by WM_MOVE.
        if (windowed && Section() && Section()->GradientPercent > 0)
            for (ui::TControl* child : std::vector<ui::TControl*>(windowed->Controls()))
                if (!child->HasState(ui::csDestroying) && !(child->Anchors() & (ui::akRight | ui::akBottom)))
                    child->Perform(SM_CORVCMD, WPARAM(CommandWParam(AC_PARENTMOVED, 1)), 0);
        break;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
        // A control that cannot be reached by focus or is no tab stop does not change its look
        // with the focus messages.
        if (windowed && windowed->CanFocus() && windowed->TabStop()) {
            BackgroundChanged = true;
            Focused = m.Msg == win::WM_SETFOCUS;
        }
        break;
    case win::WM_FONTCHANGE:
    // Cleared because a disabled control may get no leave or focus-loss message and would look hot
    // when enabled again.
    case ui::CM_ENABLEDCHANGED: MouseAbove = Focused = false; break;
    case win::WM_UPDATEUISTATE:
        // Keyboard-cue changes would make the platform repaint over the skin.
        if (IsSkinned()) {
            m.Result = 1;
            return true;
        }
        break;
    case win::WM_PARENTNOTIFY:
        // A new child window was created inside this one, so the form has to hear of the change.
        if (win::LOWORD(m.WParam) == win::WM_CREATE)
            _NotifyParentForm();
        break;
    case ui::CM_MOUSEENTER:
    case ui::CM_MOUSELEAVE:
        if (OwnerControl && !OwnerControl->HasState(ui::csDesigning) && TakesHotFromMouse(Kind))
            MouseAbove = m.Msg == ui::CM_MOUSEENTER;
        break;
    default: break;
    }
    return false;
}

// Only the addresses are compared, so the pointer is not followed.
bool TsCommonData::NamesOwnManager(win::LPARAM lParam) const
{
    return reinterpret_cast<const TsSkinManager*>(lParam) == EffectiveManager();
}

// Used when the skin is removed from an edit. Colours marked as custom were not taken from the
// skin, so they stay.
void TsCommonData::RestorePlatformColours()
{
    if (!OwnerControl || OwnerControl->HasState(ui::csDestroying))
        return;
    if (!fCustomColor)
        OwnerControl->SetColor(gfx::clWindow);
    if (!fCustomFont)
        OwnerControl->Font()->SetColor(gfx::clWindowText);
}

// Answers the skin commands; true means the command was taken, false leaves it to the owner.
// Questions are answered in LParam or through a pointer passed in it, and a command that names a
// manager has an effect only if it is this object's own.
bool TsCommonData::HandleMessage(ui::TMessage& m)
{
    if (m.Msg != SM_CORVCMD)
        return _HandleWindowMessage(m);
    const uint32_t command = CommandOf(m.WParam);
    // The low word carries the on or off argument of commands such as AC_SETUPDATING, with 1 for
    // on.
    const bool low = win::LOWORD(m.WParam) == 1;
    switch (command) {
    case AC_SETNEWSKIN:
        if (ManagerOf(m.LParam) == EffectiveManager()) {
            // Stays set until AC_REFRESH, so that nothing is painted while other controls still
            // hold the old skin.
            Updating = true;
            UpdateIndexes();
        }
        return true;
    case AC_REMOVESKIN:
        if (ManagerOf(m.LParam) == EffectiveManager()) {
            // A manager on its way out must not be kept; with the pointer cleared, the object goes
            // back to the default manager.
            if (fSkinManager && fSkinManager->HasState(ui::csDestroying))
                fSkinManager = nullptr;
            BorderMaskIndex = SectionIndex = PatternIndex = HotPatternIndex = -1;
            Updating = true;
            if (CacheBitmap)
                *CacheBitmap = Bitmap();
            if (dynamic_cast<ui::TCustomEdit*>(OwnerControl))
                RestorePlatformColours();
        }
        return true;
    case AC_REFRESH:
        if (ManagerOf(m.LParam) == EffectiveManager()) {
            BackgroundChanged = true;
            // Cleared before the colours are applied and the form is told, so messages they set
            // off find the control ready to paint.
            Updating = false;
            if (IsSkinned()) {
                _ApplyEditColours();
                _NotifyParentForm();
            }
        }
        return true;
    case AC_GETCACHE:
        // Without a cache the answer stays as the asker prepared it, which AskCache returns as its
        // default.
        if (CacheBitmap && AnswerOf<TsParentCacheInfo>(m))
            *AnswerOf<TsParentCacheInfo>(m) = {CacheBitmap.get(), 0, 0, true};
        return true;
    case AC_CTRLHANDLED:
        m.LParam = 1;
        m.Result = 1;
        return true;
    case AC_SETUPDATING: Updating = low; return true;
    case AC_SETDEPENDSONPARENT: DependsOnParent = low; return true;
    case AC_MUSTREPAINT:
        m.LParam = BackgroundChanged || IsUpdating();
        m.Result = 1;
        return true;
    case AC_ISPARTLYHIDDEN:
        m.LParam = PartlyHidden;
        m.Result = 1;
        return true;
    case AC_TRANSPARENTCHANGED:
        if (IsSectionTransparent() && low)
            BackgroundChanged = true;
        return true;
    case AC_REPAINTSECTION:
        // Sent to many controls at once; only those using the named section repaint.
        if (fSkinSection == SectionToRefresh())
            Invalidate();
        return true;
    case AC_SETOVERLAY: OverlayControl = reinterpret_cast<ui::TControl*>(intptr_t(m.LParam)); return true;
    case AC_BGCHANGED: BackgroundChanged = true; return true;
    case AC_PARENTMOVED: _ParentMoved(low); return true;
    case AC_HASRICHBACKGROUND:
        // Without a section LParam is left alone, so AskCommand reads 0, which means a plain
        // background. A gradient or image share above 0 makes it rich, and so does a transparent
        // control over a rich parent.
        if (const TsGeneralData* s = Section()) {
            m.LParam = (s->GradientPercent + s->ImagePercent > 0) || IsTransparent();
            m.Result = 1;
        }
        return true;
    case AC_GETCONTROLCOLOR: {
        const TsGeneralData* s = Section();
        const Color parent = OwnerControl && OwnerControl->Parent()
                                 ? gfx::ColorToRGB(OwnerControl->Parent()->GetColor())
                                 : gfx::ColorToRGB(gfx::clBtnFace);
        Color* answer = AnswerOf<Color>(m);
        if (!answer)
            return true;
        // A Transparency of 0 or less gives the section's own colour and 100 or more the parent's;
        // 30 mixes the two with a factor of 0.3. An unskinned owner reports its plain colour
        // property, and without an owner control the asker's value stays.
        if (IsSkinned() && s) {
            const Color own = gfx::ColorToRGB(s->Color);
            *answer = s->Transparency <= 0    ? own
                      : s->Transparency >= 100 ? parent
                                               : MixColors(parent, own, s->Transparency / 100.0);
        } else if (OwnerControl) {
            *answer = gfx::ColorToRGB(OwnerControl->GetColor());
        }
        return true;
    }
    case AC_SETPARTLYHIDDEN: PartlyHidden = true; return true;
    default: return false;
    }
}

} // namespace vorlin::skin
