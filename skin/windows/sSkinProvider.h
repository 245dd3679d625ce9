// The form skinning provider: a component on a form that takes over the
// form's whole frame. It paints the frame, caption band, icon, caption text
// and menu bar from the active skin into a frame cache, keeps the window
// region matched to the skin's rounded corners, draws and tracks its own
// caption buttons and shows the skinned system menu.
#pragma once

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "skin/core/sCommonData.h"

#include <memory>

namespace vorlin::skin {

class TsSystemMenu;
class TcvCtrlAdapter;
class TcvScrollWnd;

enum class TsGripMode { gmNone, gmRightBottom };
enum class TsResizeMode { rmStandard, rmBorder };

// Hit codes of the buttons beyond the platform's: the maximised MDI
// child's close, restore and minimise, and 1000 + i for user button i.
inline constexpr int32_t HTCHILDCLOSE = 101, HTCHILDRESTORE = 102, HTCHILDMIN = 103, HTUSERBUTTON = 1000;

// One caption button: 0 normal, 1 hot, 2 pressed; its face in the skin's
// mask list (-1 none); its place in window coordinates, set at every layout.
struct TsSysButton {
    int32_t State = 0;
    int32_t ImageIndex = -1;
    Rect R;
};

class TsTitleIcon : public ui::TPersistent {
public:
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    ui::TPicture* Glyph() const { return fGlyph.get(); }
    int32_t Width() const { return fWidth; }
    void SetWidth(int32_t v) { fWidth = v; }
    int32_t Height() const { return fHeight; }
    void SetHeight(int32_t v) { fHeight = v; }

private:
    std::unique_ptr<ui::TPicture> fGlyph = std::make_unique<ui::TPicture>();
    int32_t fWidth = 0, fHeight = 0;
};

class TsTitleButton : public ui::TPersistent {
public:
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool v) { fEnabled = v; }
    ui::TPicture* Glyph() const { return fGlyph.get(); }
    const std::string& Name() const { return fName; }
    void SetName(const std::string& v) { fName = v; }
    bool UseSkinData() const { return fUseSkinData; }
    void SetUseSkinData(bool v) { fUseSkinData = v; }

    ui::TMouseEvent OnMouseDown;
    ui::TMouseEvent OnMouseUp;
    TsSysButton Button;

private:
    bool fEnabled = true;
    std::unique_ptr<ui::TPicture> fGlyph = std::make_unique<ui::TPicture>();
    std::string fName;
    bool fUseSkinData = true;
};

class TsTitleButtons : public ui::TCollection {
public:
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }
    int Count() const override { return int(fItems.size()); }
    ui::TPersistent* ItemAt(int i) const override { return i >= 0 && i < Count() ? fItems[size_t(i)].get() : nullptr; }
    ui::TPersistent* AddItem() override { return Add(); }
    void ClearItems() override { fItems.clear(); }
    TsTitleButton* Add();
    TsTitleButton* operator[](int i) const { return fItems.at(size_t(i)).get(); }

private:
    std::vector<std::unique_ptr<TsTitleButton>> fItems;
};

// A plain control the adapter found: refuse it, or name the section it is drawn with.
using TAddItemEvent = std::function<void(ui::TComponent* item, bool& canBeAdded, std::string& skinSection)>;

// The frame's measures, in window coordinates (the platform's metrics).
struct TsFrameGeometry {
    int32_t SideBorder = 0;
    int32_t TopBorder = 0; // also the bottom border's height
    int32_t Caption = 0;
    int32_t Menu = 0;  // one line of the menu bar
    int32_t Title = 0; // from the window's top to the client's top
    gfx::Size Icon;
    Rect IconRect;
};

// The title icon's size for a caption height: none under 9, 8 up to 16,
// 16 up to 27, 32 above.
int32_t IconSizeForCaption(int32_t captionHeight);
// A window moved to `place` snaps to the work area's edges within buffer
// pixels: right, bottom, left, top, a later match winning.
gfx::Point SnapToWorkArea(const Rect& place, const Rect& workArea, int32_t buffer);

// What the form's style allows of its caption buttons and window commands.
struct TsFormButtons {
    bool CloseVisible = false, MaxVisible = false, MinVisible = false, RestoreVisible = false, SizeVisible = false;
    bool MaxEnabled = false, MinEnabled = false, RestoreEnabled = false, MoveEnabled = false, SizeEnabled = false;
    bool HelpVisible = false;
};
TsFormButtons FormButtonsOf(const ui::TCustomForm& form);

class TsSkinProvider : public ui::TComponent {
public:
    explicit TsSkinProvider(ui::TComponent* owner);
    ~TsSkinProvider() override;
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    ui::TAlignment CaptionAlignment() const { return fCaptionAlignment; }
    void SetCaptionAlignment(ui::TAlignment v);
    TsCommonData* SkinData() const { return fData.get(); }
    TsGripMode GripMode() const { return fGripMode; }
    void SetGripMode(TsGripMode v);
    bool MakeSkinMenu() const { return fMakeSkinMenu; }
    void SetMakeSkinMenu(bool v) { fMakeSkinMenu = v; }
    const std::string& MenuLineSkin() const { return fMenuLineSkin; }
    void SetMenuLineSkin(const std::string& v);
    TsResizeMode ResizeMode() const { return fResizeMode; }
    void SetResizeMode(TsResizeMode v) { fResizeMode = v; }
    bool ScreenSnap() const { return fScreenSnap; }
    void SetScreenSnap(bool v) { fScreenSnap = v; }
    int32_t SnapBuffer() const { return fSnapBuffer; }
    void SetSnapBuffer(int32_t v) { fSnapBuffer = v; }
    bool ShowAppIcon() const { return fShowAppIcon; }
    void SetShowAppIcon(bool v);
    TsTitleButtons* TitleButtons() const { return fTitleButtons.get(); }
    TsTitleIcon* TitleIcon() const { return fTitleIcon.get(); }
    const std::string& TitleSkin() const { return fTitleSkin; }
    void SetTitleSkin(const std::string& v);
    bool UseGlobalColor() const { return fUseGlobalColor; }
    void SetUseGlobalColor(bool v) { fUseGlobalColor = v; }
    TAddItemEvent OnSkinItem;

    ui::TCustomForm* Form() const { return fForm; }
    TsSystemMenu* SystemMenu() const { return fSystemMenu.get(); }
    // The adapter of the form's plain controls, while the skin is in force.
    TcvCtrlAdapter* Adapter() const { return fAdapter.get(); }
    // The provider of a form's window, if it has one.
    static TsSkinProvider* OfWindow(win::HWND form);
    // The skin is in force for this form.
    bool Skinned() const;
    bool FormActive() const { return fFormActive; }

    // Geometry, from the platform's metrics and the form's style.
    TsFrameGeometry Geometry() const;
    int32_t MenuLineCount();
    const Bitmap* FrameCache() const { return fData->CacheBitmap.get(); }
    // Renders the whole frame into the cache when it is marked.
    void RenderFrame();
    // The frame must be rendered again before the next paint.
    void InvalidateFrame() { fData->BackgroundChanged = true; }
    // Frame, caption cache, region and menu lines again, painted at once.
    void RebuildFrame();
    // The region from the skin's key-colour corners; none without a border.
    std::optional<gfx::Region> BuildRegion() const;
    void PaintFrame(gfx::DeviceContext& dc);

    // Caption buttons.
    TsSysButton& CloseButton() { return fButtons[0]; }
    TsSysButton& MaxButton() { return fButtons[1]; }
    TsSysButton& MinButton() { return fButtons[2]; }
    TsSysButton& HelpButton() { return fButtons[3]; }
    // The record of a hit code, none for others.
    TsSysButton* ButtonOf(int32_t hit);
    int32_t CurrentHT() const { return fCurrentHT; }
    // The sum of the widths of the visible system buttons and all user buttons.
    int32_t ButtonsWidth();
    int32_t HitTest(gfx::Point screen);
    void SetHot(int32_t hit);
    void SetPressed(int32_t hit);
    void RepaintButton(int32_t hit);
    // Caption-button faces, from "GLOBALINFO" or the form's section.
    void ReadFaces();
    // Shows the system menu at a screen point.
    void ShowSystemMenu(gfx::Point screen);
    void ShowSystemMenuUnderIcon();
    void RefreshSystemMenu();

protected:
    void Loaded() override;
    void Notification(ui::TComponent* component, ui::Operation operation) override;

private:
    void _Hook();
    void _Unhook();
    void _PrepareForm();
    void _WndProc(ui::TMessage& m);
    bool _SkinCommand(ui::TMessage& m);
    bool _HandleMouse(ui::TMessage& m);
    void _Release(int32_t hit, gfx::Point screen);
    void _Old(ui::TMessage& m) { fOldWndProc(m); }
    void _MarkFrame(bool region = false);
    void _RepaintFrame();
    void _ApplyRegion();
    void _WithoutTitleStrip(ui::TMessage& m);
    void _PaintClient(ui::TMessage& m);
    void _MinMax(ui::TMessage& m);
    void _Snap(ui::TMessage& m);
    void _UpdateFormScrollBars();
    void _RemoveSkin();
    void _HookMenus(bool on);
    void _EnsureAdapter();
    // rmBorder dragging.
    void _BorderDrag(uint32_t command);
    // Frame rendering parts.
    void _PaintTitle(Bitmap& cache, const TsFrameGeometry& g);
    void _PaintIcon(Bitmap& cache, const TsFrameGeometry& g);
    void _PaintTitleBar(Bitmap& cache, const TsFrameGeometry& g);
    void _PaintMenuBar(Bitmap& cache, const TsFrameGeometry& g);
    void _PaintCaptionText(Bitmap& cache, const TsFrameGeometry& g);
    void _LayoutButtons(const TsFrameGeometry& g);
    void _DrawButtons(Bitmap& cache);
    void _DrawButton(Bitmap& cache, int32_t hit);
    gfx::Size _ButtonSize(int32_t imageIndex) const;
    gfx::Size _UserButtonSize(const TsTitleButton& button) const;
    bool _FaceValid(int32_t index) const;

    std::unique_ptr<TsCommonData> fData;
    ui::TAlignment fCaptionAlignment = ui::TAlignment::taLeftJustify;
    TsGripMode fGripMode = TsGripMode::gmNone;
    bool fMakeSkinMenu = true;
    std::string fMenuLineSkin;
    TsResizeMode fResizeMode = TsResizeMode::rmStandard;
    bool fScreenSnap = false;
    int32_t fSnapBuffer = 10;
    bool fShowAppIcon = true;
    std::unique_ptr<TsTitleButtons> fTitleButtons = std::make_unique<TsTitleButtons>();
    std::unique_ptr<TsTitleIcon> fTitleIcon = std::make_unique<TsTitleIcon>();
    std::string fTitleSkin;
    bool fUseGlobalColor = true;

    ui::TCustomForm* fForm = nullptr;
    std::function<void(ui::TMessage&)> fOldWndProc;
    std::array<TsSysButton, 4> fButtons; // close, maximise, minimise, help
    int32_t fCurrentHT = 0;
    int32_t fUserFace = -1;
    int32_t fRestoreFace = -1;
    int32_t fIconicMaxFace = -1;
    bool fDragging = false;
    bool fFormActive = false;
    bool fRegionChanged = true;
    bool fFirstPaintDone = false;
    bool fChangingWindow = false;
    int32_t fMenuLines = -1;
    int fMenuHot = -1;
    int32_t fDragKind = 0;
    Bitmap fButtonCache; // the caption band behind the buttons
    Bitmap fCaptionCache; // the rendered caption band, for sections that keep it
    bool fCaptionCacheValid = false;
    std::unique_ptr<TsSystemMenu> fSystemMenu;
    std::unique_ptr<TcvScrollWnd> fScrollWnd;
    std::unique_ptr<TcvCtrlAdapter> fAdapter;
};

// Pressing a caption button holds it until the release (one at a time).
bool& CaptionButtonPressed();

void RegisterSkinProvider();

} // namespace vorlin::skin
