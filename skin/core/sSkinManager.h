// The skin manager: the one component that owns the active skin. It finds
// the skin (a folder or a stored skin), loads it, recolours it, answers
// lookups for every skinned control, and tells every window when a skin
// is put in force, refreshed or removed.
#pragma once

#include <filesystem>

#include "platform/ui/Controls.h"
#include "skin/core/sConst.h"
#include "skin/core/sSkinMenus.h"
#include "skin/core/sSkinData.h"
#include "skin/core/sStoredSkin.h"

namespace vorlin::skin {

class TcvFormAnimation : public ui::TPersistent {
public:
    TcvFormAnimation(bool active, int32_t time) : Active(active), Time(time) {}
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    bool GetActive() const { return Active; }
    void SetActive(bool v) { Active = v; }
    int32_t GetTime() const { return Time; }
    void SetTime(int32_t v) { Time = uint16_t(v); }
    bool Active;
    uint16_t Time;
};

enum TcvBtnEvent : uint32_t { beMouseEnter = 1, beMouseLeave = 2, beMouseDown = 4, beMouseUp = 8 };

class TcvBtnEffects : public ui::TPersistent {
public:
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    uint32_t GetEvents() const { return Events; }
    void SetEvents(uint32_t v);
    uint32_t Events = beMouseEnter | beMouseLeave | beMouseDown | beMouseUp;
};
// The button effects in force, read by the button controls.
uint32_t& ButtonEffectEvents();

class TcvAnimEffects : public ui::TPersistent {
public:
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    TcvBtnEffects* Buttons() const { return fButtons.get(); }
    TcvFormAnimation* DialogShow() const { return fDialogShow.get(); }
    TcvFormAnimation* FormShow() const { return fFormShow.get(); }
    TcvFormAnimation* PageChange() const { return fPageChange.get(); }
    TcvFormAnimation* SkinChanging() const { return fSkinChanging.get(); }

private:
    std::unique_ptr<TcvBtnEffects> fButtons = std::make_unique<TcvBtnEffects>();
    std::unique_ptr<TcvFormAnimation> fDialogShow = std::make_unique<TcvFormAnimation>(true, 100);
    std::unique_ptr<TcvFormAnimation> fFormShow = std::make_unique<TcvFormAnimation>(true, 0);
    std::unique_ptr<TcvFormAnimation> fPageChange = std::make_unique<TcvFormAnimation>(true, 0);
    std::unique_ptr<TcvFormAnimation> fSkinChanging = std::make_unique<TcvFormAnimation>(true, 100);
};

class TcvMenuSupport : public ui::TPersistent {
public:
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    const std::string& GetIcoLineSkin() const { return IcoLineSkin; }
    void SetIcoLineSkin(const std::string& v) { IcoLineSkin = v; }
    bool GetUseExtraLine() const { return UseExtraLine; }
    void SetUseExtraLine(bool v) { UseExtraLine = v; }
    int32_t GetExtraLineWidth() const { return ExtraLineWidth; }
    void SetExtraLineWidth(int32_t v) { ExtraLineWidth = v; }
    ui::TFont* ExtraLineFont() const { return fFont.get(); }

    std::string IcoLineSkin;
    bool UseExtraLine = false;
    int32_t ExtraLineWidth = 32;

private:
    std::unique_ptr<ui::TFont> fFont = std::make_unique<ui::TFont>();
};

// Indexes of the parts painted most often, kept after every load.
struct TsConstIndexes {
    int32_t GlobalInfo = -1;
    std::array<int32_t, 9> CheckBoxes{-1, -1, -1, -1, -1, -1, -1, -1, -1}; // BOXCHECKED .. SMALLGRAYED
    struct Part {
        int32_t Section = -1, Borders = -1, Glyph = -1, Pattern = -1, HotPattern = -1;
    };
    Part ComboBtn;
    int32_t ComboBoxGlyph = -1;
    std::array<Part, 4> Tabs;       // TABTOP, TABBOTTOM, TABLEFT, TABRIGHT
    std::array<Part, 4> ScrollBtns; // SCROLLBTNTOP, SCROLLBTNBOTTOM, SCROLLBTNLEFT, SCROLLBTNRIGHT
    std::array<Part, 2> Sliders;    // SCROLLSLIDERV, SCROLLSLIDERH
    std::array<Part, 4> ScrollBars; // SCROLLBAR1H, SCROLLBAR1V, SCROLLBAR2H, SCROLLBAR2V
};

class TsSkinManager;
TsSkinManager* DefaultManager();
// Depth first through a container's controls: skinned windows take the
// message themselves (and pass it on to theirs), other windows are looked through.
void DeliverToChildren(ui::TWinControl& container, win::UINT msg, win::WPARAM w, win::LPARAM l);

class TsSkinManager : public ui::TComponent {
public:
    explicit TsSkinManager(ui::TComponent* owner);
    ~TsSkinManager() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    TcvAnimEffects* AnimEffects() const { return fAnimEffects.get(); }
    bool IsDefault() const { return DefaultManager() == this; }
    void SetIsDefault(bool v);
    bool Active() const { return fActive; }
    void SetActive(bool v);
    ui::TStrings* CommonSections() const { return fCommonSections.get(); }
    int32_t Saturation() const { return fSaturation; }
    void SetSaturation(int32_t v);
    int32_t HueOffset() const { return fHueOffset; }
    void SetHueOffset(int32_t v);
    TsStoredSkins* InternalSkins() const { return fInternalSkins.get(); }
    TcvMenuSupport* MenuSupport() const { return fMenuSupport.get(); }
    const std::string& SkinDirectory() const { return fSkinDirectory; }
    void SetSkinDirectory(const std::string& v);
    const std::string& SkinName() const { return fSkinName; }
    void SetSkinName(const std::string& v);
    // The loaded skin's version ("5", "4.6"), or "N/A"; setting does nothing.
    const std::string& SkinInfo() const;
    void SetSkinInfo(const std::string&) {}
    static const std::string& Version();
    bool SkinnedPopups() const { return fSkinnedPopups; }
    // Outside design, the popups are hooked or unhooked at once.
    void SetSkinnedPopups(bool v);
    TsSkinableMenus* SkinableMenus() const { return fSkinableMenus.get(); }
    // The extra line of each popup: its first item; section, caption, glyph
    // and whether the line shows may be changed.
    std::function<void(ui::TMenuItem* firstItem, std::string& section, std::string& caption, Bitmap& glyph,
                       bool& lineVisible)>
        OnGetMenuExtraLineData;

    ui::TNotifyEvent OnAfterChange;
    ui::TNotifyEvent OnBeforeChange;

    // Lookups: exact names, first match, -1 when nothing is found.
    int32_t FindSection(const std::string& name) const;
    int32_t FindMask(int32_t sectionIndex, const std::string& sectionName, const std::string& propertyName) const;
    int32_t FindMaskDirect(const std::string& sectionName, const std::string& propertyName) const;
    int32_t FindTexture(int32_t sectionIndex, const std::string& sectionName, const std::string& propertyName) const;
    int32_t FindPattern(int32_t sectionIndex, const std::string& sectionName, const std::string& propertyName) const;
    bool IsSectionIndexValid(int32_t i) const { return i >= 0 && i < int32_t(fRecords.Sections.size()); }
    bool IsMaskIndexValid(int32_t i) const { return i >= 0 && i < int32_t(fRecords.Masks.size()); }
    Color GlobalColor() const;
    Color GlobalFontColor() const;
    Color ActiveEditColor() const;
    gfx::Size StateImageSize(int32_t maskIndex) const;
    // Stored skins and skin folders (sub-folders holding Options.dat, of
    // every platform skin folder, each name once), sorted.
    std::string ListSkinNames(std::vector<std::string>& names) const;
    // The skin directory as used for loading, with a trailing separator: for
    // the platform's skin folders, the first that holds the skin's name.
    std::string ResolvedSkinDirectory() const;

    const TsSkinRecords& Records() const { return fRecords; }
    const TsSkinData& SkinData() const { return fRecords.Data; }
    const TsConstIndexes& ConstData() const { return fConst; }

    // Sends an SM_CORVCMD to every form of the application and, depth
    // first, to every control on it.
    void Broadcast(uint32_t command, int64_t lParam, uint32_t argument = 0) const;

protected:
    void Loaded() override;

private:
    void _MenusFollowSkin();
    void _SelectionFollowsSkin() const;
    void _LoadSkin();
    // Loads the skin named now and puts it in force; on failure the name
    // goes back to the one given and the skin in force stays.
    void _ChangeSkin(const std::string& previousName);
    void _ActivationBroadcast();
    // drawingOff: the forms' drawing was switched off before (activation).
    void _RefreshBroadcast(bool drawingOff = false);
    // The visible top-level forms a change redraws (none while loading or designing).
    std::vector<ui::TCustomForm*> _FormsToRedraw() const;
    void _RemovalBroadcast();
    void _RebuildConstIndexes();
    void _ApplyTransforms(TsSkinRecords& records) const;
    void _Recolour();
    int32_t _FindIn(int32_t sectionIndex, std::string section, const std::string& property,
                    const std::function<int32_t(const std::string&, const std::string&)>& find) const;

    std::unique_ptr<TcvAnimEffects> fAnimEffects = std::make_unique<TcvAnimEffects>();
    bool fActive = true;
    std::unique_ptr<ui::TStrings> fCommonSections = std::make_unique<ui::TStrings>();
    int32_t fSaturation = 0;
    int32_t fHueOffset = 0;
    std::unique_ptr<TsStoredSkins> fInternalSkins = std::make_unique<TsStoredSkins>();
    std::unique_ptr<TcvMenuSupport> fMenuSupport = std::make_unique<TcvMenuSupport>();
    std::string fSkinDirectory = "c:\\Skins";
    std::string fSkinName;
    bool fSkinnedPopups = true;
    std::unique_ptr<TsSkinableMenus> fSkinableMenus;
    int fMainWindowHook = 0;
    bool fNormalisingCommon = false;
    TsSkinRecords fRecords;
    TsConstIndexes fConst;
};

// The first manager created; controls without a manager of their own use it.
TsSkinManager* DefaultManager();
// Called by a manager that goes: every control's skin data bound to it, or
// using it as the default, forgets it (defined with the skin data).
void ForgetManager(const TsSkinManager* manager);
// Set while a skin is being changed (no fading starts then) and while the
// new-skin broadcast runs.
bool& SkinChanging();
bool& SkinActivating();
// The section whose controls repaint on command 13 (upper case).
std::string& SectionToRefresh();

// Whether a form's skin provider uses the manager; set by the skinned
// windows layer (no form has a provider until it exists).
using ProviderQuery = std::function<bool(win::HWND form, const TsSkinManager* manager)>;
ProviderQuery& FormProviderUsesManager();
// Has a form's provider render its frame and region again (nothing else of a
// refresh); set by the same layer.
using ProviderRebuild = std::function<void(win::HWND form)>;
ProviderRebuild& FormProviderRebuildFrame();

// The skin directory as the rules give it, "\" and "/" both separators:
// relative to the program's folder for "..", ".\" and bare names.
std::string ResolveSkinDirectory(const std::string& skinDirectory, const std::string& appFolder);

// A skin directory written for another platform ("c:\Skins", any path that
// starts with a drive letter) stands for this platform's skin folders.
bool NamesPlatformSkinFolders(const std::string& skinDirectory);
// This platform's skin folders, searched in order: $VORLIN_SKIN_DIR when
// set, the user's data folder's vorlin/skins, each system data folder's
// vorlin/skins, and skins/ beside the program.
std::vector<std::filesystem::path> PlatformSkinFolders();

void RegisterSkinManager();

} // namespace vorlin::skin
