// The per-control skin state every skinned control owns (published as its
// SkinData): the section it is bound to and the indexes painting needs, its
// background cache and the flags that say when the cache must be rebuilt,
// the hot state, and the control's answers to the skin broadcast.
#pragma once

#include "platform/ui/Controls.h"
#include "skin/core/sSkinManager.h"

namespace vorlin::skin {

// What kind of control a skin data belongs to: it picks the section a
// control paints with when none is set and whether it turns hot under the
// mouse. The codes are those the skin's sections were made for; a code
// between the named ones is a kind no control of ours takes yet.
enum class ControlKind : int32_t {
    None = 0, ListControl = 1, Edit = 3, Memo = 7, ListView = 10, CheckBox = 32, Panel = 51, GroupBox = 74,
    SpeedButton = 92, Button = 93, BitBtn = 94, TreeView = 96, StatusBar = 151, Provider = 224, Adapted = 227
};

// Sends a skin command through the control's message entry and answers
// what it wrote into the message's LParam (the answer of commands 10 and 11).
win::LPARAM AskCommand(ui::TControl* control, uint32_t command);

// The questions whose answer is more than a number (AC_GETCACHE,
// AC_GETCONTROLCOLOR) carry the asker's variable in LParam; the control
// that answers writes it there. None when LParam names none.
template <typename T>
T* AnswerOf(const ui::TMessage& m)
{
    return reinterpret_cast<T*>(intptr_t(m.LParam));
}
// What the control offers its children to paint over (its cache and where
// a child's origin lies in it); not Ready when it offers none.
TsParentCacheInfo AskCache(ui::TControl& control);
TsParentCacheInfo AskCache(win::HWND window);
// The control's effective colour for its children; kKeyColor for none.
Color AskControlColour(ui::TControl& control);

// The section a kind paints with when none is set; empty for kinds that use their class name.
std::string DefaultSectionOfKind(ControlKind kind);
// Containers (51 to 74, 110, 141 to 161) never turn hot under the mouse.
bool TakesHotFromMouse(ControlKind kind);


class TsCommonData : public ui::TPersistent {
public:
    // The owner is the control, or another owner such as a form's skin provider.
    TsCommonData(ui::TPersistent* owner, bool withCache);
    ~TsCommonData() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    bool CustomColor() const { return fCustomColor; }
    void SetCustomColor(bool v);
    bool CustomFont() const { return fCustomFont; }
    void SetCustomFont(bool v);
    TsSkinManager* SkinManager() const { return fSkinManager; }
    void SetSkinManager(TsSkinManager* m);
    const std::string& SkinSection() const { return fSkinSection; }
    void SetSkinSection(const std::string& s);

    TsSkinManager* EffectiveManager() const { return fSkinManager ? fSkinManager : DefaultManager(); }
    bool IsSkinned(bool requireLoaded = false) const;
    // IsSkinned(true), the section looked up first when the skin was loaded
    // after the control (controls read before their form's manager).
    bool ResolveSkinned();
    // The record of the bound section, none when unskinned.
    const TsGeneralData* Section() const;
    void UpdateIndexes();
    void ResolveSection();
    // Called by the control once its stored properties are read.
    void AfterLoad();
    bool IsUpdating() const;
    bool IsHot() const;
    bool IsTransparent() const;
    bool IsSectionTransparent() const;
    void Invalidate();
    void PrepareCache();
    void PrepareCache(Size size);
    TsParentCacheInfo GetParentCache() const;
    // Whether a skin command's LParam names the manager this data follows.
    bool NamesOwnManager(win::LPARAM lParam) const;
    // The platform's window and text colours back on the owner, unless custom.
    void RestorePlatformColours();
    // The common message handler: true when the message was handled (its Result set).
    bool HandleMessage(ui::TMessage& m);

    bool Updating = false;
    int32_t BorderMaskIndex = -1, SectionIndex = -1, PatternIndex = -1, HotPatternIndex = -1;
    ui::TControl* OverlayControl = nullptr;
    bool DependsOnParent = false;
    bool BackgroundChanged = true;
    bool PartlyHidden = true;
    ui::TControl* OwnerControl = nullptr;
    ui::TPersistent* OwnerObject = nullptr;
    std::unique_ptr<Bitmap> CacheBitmap;
    ControlKind Kind = ControlKind::None;
    bool Focused = false;
    bool MouseAbove = false;

private:
    friend void ForgetManager(const TsSkinManager* manager);
    // The manager is going: no index or pointer of it stays.
    void _Forget();
    void _Notify(uint32_t command, TsSkinManager* manager);
    void _NotifyParentForm();
    void _ParentMoved(bool redraw);
    bool _HandleWindowMessage(ui::TMessage& m);
    void _ApplyEditColours();

    bool fCustomColor = false;
    bool fCustomFont = false;
    TsSkinManager* fSkinManager = nullptr;
    std::string fSkinSection;
};

} // namespace vorlin::skin
