// The skinned-menu painter, one per skin manager: it makes menus
// owner-drawn and gives their items measure and draw handlers of its own,
// so that popups get the skin's background, border shape, icon column,
// extra line, items, dividers and check marks.
#pragma once

#include "platform/ui/Menus.h"
#include "platform/win/Window.h"
#include "skin/core/sGraphUtils.h"

namespace vorlin::skin {

class TsSkinManager;

enum class TsMenuItemType { smCaption, smDivider, smNormal, smTopLine };

using TsMenuManagerDrawItemEvent = std::function<void(ui::TMenuItem* item, gfx::DeviceContext& canvas,
                                                      const Rect& rect, bool selected, TsMenuItemType type)>;

// What a popup's extra line shows, as the manager's event may change it.
struct TsExtraLine {
    std::string Section = "EXTRALINE";
    std::string Caption;
    Bitmap Glyph;
    bool Visible = true;
};

// The skin manager's private menu messages to the application's main window.
inline constexpr uint32_t kMenuItemMessage = 0xBCB3, kMenuWindowMessage = 0xBCB4;

// The extra line's caption when nobody supplies one.
inline constexpr const char* kDefaultExtraLineCaption = "Don`t forget OnGetExtraLineData event...";

class TsSkinableMenus : public ui::TPersistent {
public:
    explicit TsSkinableMenus(TsSkinManager* manager);
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    ui::TAlignment Alignment() const { return fAlignment; }
    void SetAlignment(ui::TAlignment v) { fAlignment = v; }
    int32_t BevelWidth() const { return fBevelWidth; }
    void SetBevelWidth(int32_t v) { fBevelWidth = v; }
    int32_t BorderWidth() const { return fBorderWidth; }
    void SetBorderWidth(int32_t v) { fBorderWidth = v; }
    int32_t Margin() const { return fMargin; }
    void SetMargin(int32_t v) { fMargin = v; }
    int32_t Spacing() const { return fSpacing; }
    void SetSpacing(int32_t v) { fSpacing = v; }
    // Kept with the settings; captions use the screen's menu font.
    ui::TFont* CaptionFont() const { return fCaptionFont.get(); }
    // The skin's popup border: none without a "MAINMENU" "BORDERSMASK", its
    // border width when positive, else 3. Cached until ResetSkinBorderWidth.
    int32_t SkinBorderWidth();
    void ResetSkinBorderWidth() { fSkinBorderWidth = -1; }
    TsMenuManagerDrawItemEvent OnDrawItem;

    bool Active() const { return fActive; }
    // Hooks (or unhooks) every menu of the application.
    void SetActive(bool v);
    // The same for one form; its main menu's lower items are hooked as measured.
    void HookForm(ui::TComponent& form, bool on);
    void HookMenu(ui::TMenu& menu, bool on, bool mainMenuTopOnly = false);
    // Popup handlers for the item and all below it, where it has none of its own.
    void HookPopupItems(ui::TMenuItem& item, bool on);
    // The item's draw handler is the painter's (not one of its own).
    static bool DrawsItem(const ui::TMenuItem& item);

    static TsMenuItemType ItemType(const ui::TMenuItem& item);
    gfx::Size GlyphSize(const ui::TMenuItem& item) const;
    void MeasurePopupItem(ui::TMenuItem& item, int32_t& width, int32_t& height);
    void MeasureBarItem(ui::TMenuItem& item, int32_t& width, int32_t& height);
    void PaintPopup(ui::TMenuItem* parent, win::HWND window, gfx::DeviceContext& dc);
    void DrawPopupItem(ui::TMenuItem& item, gfx::DeviceContext& dc, const Rect& rect, bool selected);
    // A menu-bar item over the bar's background in the frame (rect in it),
    // captions in the bar section's text colours.
    void DrawBarItem(ui::TMenuItem& item, Bitmap& frame, const Rect& rect, bool hot, const std::string& barSection);
    // The extra line of the popup holding item: asked once per popup.
    const TsExtraLine& ExtraLineOf(ui::TMenuItem& firstItem);
    bool ExtraLineShown(ui::TMenuItem& firstItem);
    // The manager's main-window messages: 0xBCB3 (a popup's item in lParam)
    // and 0xBCB4 (a popup window in lParam) ask for the popup's skinned
    // look; its next paint applies it, since painting knows the window.
    void MenuMessage(uint32_t message, intptr_t lParam);
    // The window of the cached popup is going: its cache and extra line go.
    void PopupClosed(win::HWND window);
    // The popup cache and extra line go (skin change, popup closed).
    void ForgetPopup();
    const Bitmap& PopupBackground() const { return fBackground; }
    // A sample popup drawn as the skin shows it (one item lit, marks, a
    // divider, a disabled item, a shortcut, a sub-menu), for review.
    Bitmap RenderPreview(bool extraLine);

private:
    // The settings are at 96 pixels per inch; drawn at the screen's scale.
    int32_t _Margin() const { return win::Scaled(fMargin); }
    int32_t _Spacing() const { return win::Scaled(fSpacing); }
    gfx::FontDescription _MenuFont(bool bold = false) const;
    int32_t _ExtraWidth(ui::TMenuItem& item);
    void _BuildBackground(ui::TMenuItem* first, gfx::Size size, win::HWND window);
    void _DrawDivider(Bitmap& bitmap, const Rect& r, int32_t extra);

    TsSkinManager* fManager;
    std::unique_ptr<ui::TFont> fCaptionFont = std::make_unique<ui::TFont>();
    ui::TAlignment fAlignment = ui::TAlignment::taLeftJustify;
    int32_t fBevelWidth = 0, fBorderWidth = 3, fMargin = 3, fSpacing = 6;
    int32_t fSkinBorderWidth = -1;
    bool fActive = false;
    Bitmap fBackground;
    const ui::TMenuItem* fBackgroundOf = nullptr;
    win::HWND fBackgroundWindow{};
    const ui::TMenuItem* fExtraOf = nullptr;
    TsExtraLine fExtra;
};

} // namespace vorlin::skin
