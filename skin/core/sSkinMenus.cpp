// The skinned-menu painter: hooking menus, measuring items, the popup
// background with its extra line, icon column and border shape, and the
// items drawn over it.
#include "skin/core/sSkinMenus.h"

#include "platform/gfx/Glyphs.h"
#include "platform/ui/Forms.h"
#include "skin/core/sSkinDraw.h"
#include "skin/core/sSkinManager.h"
#include "skin/core/sSkinPaint.h"

#include <cmath>

namespace vorlin::skin {

using ui::TMenuItem;

namespace {

// The painter's own handlers: their types tell them from an item's own.
struct PopupMeasure {
    // The struct holds a bare pointer to the painter, so every handler has to be taken off its
    // item before the painter goes.
    TsSkinableMenus* Menus;
    void operator()(ui::TComponent* sender, ui::TCanvas&, int32_t& width, int32_t& height) const
    {
        // For an item being destroyed nothing is measured, and width and height keep the values
        // the caller passed in.
        if (auto* item = dynamic_cast<TMenuItem*>(sender); item && !item->HasState(ui::csDestroying))
            Menus->MeasurePopupItem(*item, width, height);
    }
};
struct PopupDraw {
    TsSkinableMenus* Menus;
    void operator()(ui::TComponent* sender, ui::TCanvas& canvas, const Rect& rect, bool selected) const
    {
        if (auto* item = dynamic_cast<TMenuItem*>(sender); item && canvas.Handle())
            Menus->DrawPopupItem(*item, *canvas.Handle(), rect, selected);
    }
};
// Top items of a menu bar get only this measuring handler from HookMenu; their drawing goes
// through DrawBarItem instead.
struct BarMeasure {
    TsSkinableMenus* Menus;
    void operator()(ui::TComponent* sender, ui::TCanvas&, int32_t& width, int32_t& height) const
    {
        if (auto* item = dynamic_cast<TMenuItem*>(sender); item && !item->HasState(ui::csDestroying))
            Menus->MeasureBarItem(*item, width, height);
    }
};
struct PopupClose {
    TsSkinableMenus* Menus;
    void operator()(win::HWND window) const { Menus->PopupClosed(window); }
};
struct PopupPaint {
    TsSkinableMenus* Menus;
    void operator()(TMenuItem* parent, win::HWND window, gfx::DeviceContext& dc) const
    {
        Menus->PaintPopup(parent, window, dc);
    }
};

// The first visible item of the popup that holds item.
TMenuItem* FirstOf(TMenuItem& item)
{
    // The result serves as the key of the extra-line and background caches, so measuring, painting
    // and drawing must all find the popup's first item through here. With every sibling hidden,
    // the item itself is the answer.
    TMenuItem* parent = item.Parent();
    if (!parent)
        return &item;
    for (int i = 0; i < parent->Count(); ++i)
        if (parent->Item(i)->Visible())
            return parent->Item(i);
    return &item;
}

// No item up to and including this one starts a column.
bool InFirstColumn(TMenuItem& item)
{
    TMenuItem* parent = item.Parent();
    if (!parent)
        return true;
    for (int i = 0; i < parent->Count(); ++i) {
        // The break test comes before the identity test, so an item that itself starts a column is
        // already outside the first. With A, B, C (break) and D, the answer is true for A and B,
        // false for C and D.
        if (parent->Item(i)->Break() != ui::TMenuBreak::mbNone)
            return false;
        if (parent->Item(i) == &item)
            return true;
    }
    return true;
}

ui::TMenu* MenuOf(const TMenuItem& item)
{
    return item.Menu();
}

} // namespace

const ui::ClassInfo& TsSkinableMenus::StaticClass()
{
    using T = TsSkinableMenus;
    static const ui::ClassInfo info =
        ui::ClassBuilder<T>("TsSkinableMenus", &ui::TPersistent::StaticClass())
            .Enum("Alignment", &T::Alignment, &T::SetAlignment, {"taLeftJustify", "taRightJustify", "taCenter"},
                  ui::TAlignment::taLeftJustify)
            .Int("BevelWidth", &T::BevelWidth, &T::SetBevelWidth, 0)
            .Int("BorderWidth", &T::BorderWidth, &T::SetBorderWidth, 3)
            .Object("CaptionFont", &T::CaptionFont)
            .Int("Margin", &T::Margin, &T::SetMargin, 3)
            .Int("Spacing", &T::Spacing, &T::SetSpacing, 6)
            .Build();
    return info;
}

// The manager is kept as a bare pointer and used without a null check, so it must be there and
// must outlive this object.
TsSkinableMenus::TsSkinableMenus(TsSkinManager* manager) : fManager(manager) {}

int32_t TsSkinableMenus::SkinBorderWidth()
{
    // A negative value means the width is not yet known. The figure is worked out once and kept,
    // so it has to be made negative again when another skin is loaded, or popups keep the old
    // border.
    if (fSkinBorderWidth >= 0)
        return fSkinBorderWidth;
    const int32_t section = fManager->FindSection("MAINMENU");
    const int32_t mask = section >= 0 ? fManager->FindMask(section, "MAINMENU", "BORDERSMASK") : -1;
    if (!fManager->IsMaskIndexValid(mask))
        fSkinBorderWidth = 0;
    else {
        // A mask that states no width counts as 3, while a skin with no border mask at all gives 0
        // above.
        const int32_t width = fManager->Records().Masks[size_t(mask)].BorderWidth;
        fSkinBorderWidth = width > 0 ? width : 3;
    }
    return fSkinBorderWidth;
}

void TsSkinableMenus::SetActive(bool v)
{
    // Asking for the state already in force does nothing, and in the designer menus are left as
    // they are.
    if (fActive == v || fManager->HasState(ui::csDesigning))
        return;
    fActive = v;
    ForgetPopup();
    // The handler catches menus as they show, including those made or filled after the walk below.
    // Hooking the same menu again is harmless, since only empty handlers are filled. The lambda
    // holds a bare this, so the handler has to be cleared before this object goes.
    if (v)
        ui::SetMenuShowingHandler([this](ui::TMenu& menu) { HookMenu(menu, true); });
    else
        ui::SetMenuShowingHandler(nullptr);
    if (!ui::Application)
        return;
    // A convenience: a component half made or half gone is passed over.
    try {
        for (ui::TComponent* c : ui::Application->Components())
            HookForm(*c, v);
    } catch (const std::exception&) {
    }
}

void TsSkinableMenus::HookForm(ui::TComponent& form, bool on)
{
    // Despite the name, any component may come in: it is hooked if it is a menu, and then
    // everything it owns is searched in the same way, to any depth.
    if (auto* menu = dynamic_cast<ui::TMenu*>(&form))
        HookMenu(*menu, on);
    for (ui::TComponent* c : form.Components())
        HookForm(*c, on);
}

void TsSkinableMenus::HookMenu(ui::TMenu& menu, bool on, bool mainMenuTopOnly)
{
    const bool bar = dynamic_cast<ui::TMainMenu*>(&menu) != nullptr;
    // Only hooking is refused here. A popup menu can still be unhooked after SkinnedPopups has
    // been switched off.
    if (!bar && on && !fManager->SkinnedPopups())
        return;
    TMenuItem& root = *menu.Items();
    if (bar) {
        for (int i = 0; i < root.Count(); ++i) {
            TMenuItem& top = *root.Item(i);
            // A handler the program set itself is not replaced. When unhooking, target gives null
            // for any other type, so only the painter's own handler is removed.
            if (on && !top.OnMeasureItem)
                top.OnMeasureItem = BarMeasure{this};
            else if (!on && top.OnMeasureItem.target<BarMeasure>())
                top.OnMeasureItem = nullptr;
            // With mainMenuTopOnly the popups below the bar are not touched; otherwise each top
            // item's children are hooked along with their sub-menus.
            if (!mainMenuTopOnly && fManager->SkinnedPopups())
                for (int k = 0; k < top.Count(); ++k)
                    HookPopupItems(*top.Item(k), on);
        }
    } else {
        for (int i = 0; i < root.Count(); ++i)
            HookPopupItems(*root.Item(i), on);
    }
    if (on) {
        menu.SetOwnerDraw(true);
        if (!menu.OnPaintPopup)
            menu.OnPaintPopup = PopupPaint{this};
        if (!menu.OnClosePopup)
            menu.OnClosePopup = PopupClose{this};
    } else if (!menu.HasState(ui::csDestroying)) {
        menu.SetOwnerDraw(false);
        if (menu.OnPaintPopup.target<PopupPaint>())
            menu.OnPaintPopup = nullptr;
        if (menu.OnClosePopup.target<PopupClose>())
            menu.OnClosePopup = nullptr;
    }
}

void TsSkinableMenus::HookPopupItems(TMenuItem& item, bool on)
{
    // Drawing and measuring are hooked separately, so an item with its own OnDrawItem can still be
    // measured by the painter, and the other way round.
    if (on) {
        if (!item.OnDrawItem)
            item.OnDrawItem = PopupDraw{this};
        if (!item.OnMeasureItem)
            item.OnMeasureItem = PopupMeasure{this};
    } else {
        if (item.OnDrawItem.target<PopupDraw>())
            item.OnDrawItem = nullptr;
        if (item.OnMeasureItem.target<PopupMeasure>())
            item.OnMeasureItem = nullptr;
    }
    for (int i = 0; i < item.Count(); ++i)
        HookPopupItems(*item.Item(i), on);
}

bool TsSkinableMenus::DrawsItem(const TMenuItem& item)
{
    // The answer rests on the handler's type, so an item whose program draws it itself gives false
    // even in a hooked menu.
    return item.OnDrawItem.target<PopupDraw>() != nullptr;
}

TsMenuItemType TsSkinableMenus::ItemType(const TMenuItem& item)
{
    const std::string& c = item.Caption();
    if (c == "-")
        return TsMenuItemType::smDivider;
    // The length test keeps a single dash out of this case. "-Skins-" and "--" are captions, while
    // "-1" is a normal item.
    if (c.size() >= 2 && c.front() == '-' && c.back() == '-')
        return TsMenuItemType::smCaption;
    const TMenuItem* parent = item.Parent();
    // A top item is a direct child of the root, which has no parent of its own. The menu's type
    // must be checked too, because the first level of a popup menu has the same shape.
    if (parent && !parent->Parent() && dynamic_cast<ui::TMainMenu*>(item.Menu()))
        return TsMenuItemType::smTopLine;
    return TsMenuItemType::smNormal;
}

gfx::Size TsSkinableMenus::GlyphSize(const TMenuItem& item) const
{
    if (!item.Bitmap()->Empty())
        return {item.Bitmap()->Bitmap().Width(), item.Bitmap()->Bitmap().Height()};
    // The image list's size counts even for an item without an image, so that captions in one menu
    // line up.
    if (const ui::TMenu* menu = MenuOf(item); menu && menu->Images())
        return {menu->Images()->Width(), menu->Images()->Height()};
    return {16, 16};
}

gfx::FontDescription TsSkinableMenus::_MenuFont(bool bold) const
{
    gfx::FontDescription font = win::GetNonClientMetrics().lfMenuFont;
    if (bold)
        font.Weight = gfx::FW_BOLD;
    return font;
}

const TsExtraLine& TsSkinableMenus::ExtraLineOf(TMenuItem& firstItem)
{
    // This is a cache of one entry: the event below runs once for a popup, not once for each item
    // measured. The returned reference is to that entry, so a call for another first item
    // overwrites it.
    if (fExtraOf == &firstItem)
        return fExtra;
    // The key is set before the event runs, so a handler that leads back here for the same item
    // gets the entry as it stands instead of raising the event again.
    fExtraOf = &firstItem;
    fExtra = TsExtraLine{};
    fExtra.Caption = kDefaultExtraLineCaption;
    // The skin list never has one.
    if (firstItem.Name() == "SkinSelectItem") {
        fExtra.Visible = false;
        return fExtra;
    }
    if (fManager->OnGetMenuExtraLineData)
        fManager->OnGetMenuExtraLineData(&firstItem, fExtra.Section, fExtra.Caption, fExtra.Glyph, fExtra.Visible);
    // Every ampersand goes, so "&File" becomes "File" and a doubled one disappears as well.
    std::erase(fExtra.Caption, '&');
    if (!fExtra.Visible)
        fExtra.Glyph = Bitmap();
    return fExtra;
}

bool TsSkinableMenus::ExtraLineShown(TMenuItem& firstItem)
{
    // The setting is tested first, so the event behind ExtraLineOf is not raised while extra lines
    // are off.
    return fManager->MenuSupport()->UseExtraLine && ExtraLineOf(firstItem).Visible;
}

int32_t TsSkinableMenus::_ExtraWidth(TMenuItem& item)
{
    // The strip stands only at the popup's left edge, so items of later columns reserve nothing
    // for it.
    return InFirstColumn(item) && ExtraLineShown(*FirstOf(item)) ? fManager->MenuSupport()->ExtraLineWidth : 0;
}

void TsSkinableMenus::MeasurePopupItem(TMenuItem& item, int32_t& width, int32_t& height)
{
    const gfx::Size glyph = GlyphSize(item);
    const gfx::FontDescription font = _MenuFont(item.Default());
    // Although called w, this is the height of the letter. A height of 13 gives 16.25, rounded to
    // a text height of 16.
    const int32_t w = GetTextSize(font, "W").Height;
    const int32_t textHeight = int32_t(std::lround(1.25 * w));
    // With a 16 pixel glyph, margin 3 and spacing 6 this is 32 + 9 + 6 = 47. DrawPopupItem starts
    // the caption at 16 + 6 + 6 = 28, which leaves 19 to the right of the text for the sub-menu
    // arrow. The two sums must be changed together.
    const int32_t frame = 2 * glyph.Width + 3 * _Margin() + _Spacing();
    switch (ItemType(item)) {
    case TsMenuItemType::smDivider:
        height = win::Scaled(2);
        width = frame;
        break;
    case TsMenuItemType::smCaption:
        height = textHeight + 2 * _Margin();
        // The caption already holds its own dashes and is measured with one more at each end.
        width = frame + GetTextSize(font, "-" + item.Caption() + "-").Width;
        break;
    default: {
        // The taller of text and glyph decides: with both at 16 and a margin of 3 the row is 22
        // high.
        height = std::max(textHeight, glyph.Height) + 2 * _Margin();
        int32_t text = GetTextSize(font, item.Caption()).Width;
        // The shortcut stands a tab stop beyond the caption.
        if (!item.ShortCut().empty())
            text += GetTextSize(font, "        " + item.ShortCut()).Width;
        width = frame + text;
        break;
    }
    }
    width += _ExtraWidth(item);
}

void TsSkinableMenus::MeasureBarItem(TMenuItem& item, int32_t& width, int32_t& height)
{
    height = win::GetSystemMetrics(win::SM_CYMENU) - 1;
    std::string text = item.Caption();
    if (!item.ShortCut().empty())
        text += " " + item.ShortCut();
    // The width is only ever raised, so a wider value passed in by the caller stands.
    width = std::max(width, GetTextSize(_MenuFont(), text).Width);
}

void TsSkinableMenus::MenuMessage(uint32_t message, intptr_t lParam)
{
    std::vector<win::HWND> windows;
    // An item message repaints every open menu window, a window message only the one whose handle
    // is in lParam. Any other message leaves the list empty and does nothing.
    if (message == kMenuItemMessage)
        windows = ui::TPopupMenu::OpenMenuWindows();
    else if (message == kMenuWindowMessage && lParam)
        windows.push_back(win::HWND{uint32_t(lParam)});
    for (win::HWND w : windows)
        if (win::IsWindow(w))
            win::InvalidateRect(w, nullptr, false);
}

void TsSkinableMenus::PopupClosed(win::HWND window)
{
    // Only the window the background was built for clears the cache, so closing another popup does
    // not throw away the picture of the one in use.
    if (window == fBackgroundWindow)
        ForgetPopup();
}

void TsSkinableMenus::ForgetPopup()
{
    // The cache keys are plain addresses. Left in place after their items are gone, they could
    // match a new item that happens to get the same address.
    fBackground = Bitmap();
    fBackgroundOf = nullptr;
    fBackgroundWindow = {};
    fExtraOf = nullptr;
    fExtra = TsExtraLine{};
}

void TsSkinableMenus::_BuildBackground(TMenuItem* first, gfx::Size size, win::HWND window)
{
    fBackground = Bitmap();
    fBackgroundOf = first;
    fBackgroundWindow = window;
    const int32_t section = fManager->FindSection("MAINMENU");
    // The bitmap stays empty in these cases. PaintPopup and DrawPopupItem take an empty background
    // as the sign to fill with the plain menu colour.
    if (section < 0 || size.Width <= 0 || size.Height <= 0)
        return;
    fBackground = CreateBmp24(size.Width, size.Height);
    const Rect all{0, 0, size.Width, size.Height};
    const TsParentCacheInfo none{};
    PaintSectionItem(section, "MAINMENU", none, fManager->FindTexture(section, "MAINMENU", "HOTPATTERN"),
                     fManager->FindTexture(section, "MAINMENU", "PATTERN"), fManager, fBackground, {0, 0}, all, false,
                     true);
    const int32_t border = SkinBorderWidth();
    // This is the running left edge: the icon column below starts after the border, and after the
    // extra line too when there is one.
    int32_t left = border;
    // Besides testing, this call fills fExtra for the popup's first item. The lines below read
    // fExtra directly and depend on it having run.
    if (first && ExtraLineShown(*first)) {
        const int32_t width = fManager->MenuSupport()->ExtraLineWidth;
        // With a border of 3, a width of 32 and a popup 200 high, the strip runs from (3, 3) to
        // (35, 197).
        const Rect strip = Rect::FromSize(border, border, width, size.Height - 2 * border);
        const int32_t extra = fManager->FindSection(fExtra.Section);
        if (extra >= 0)
            PaintSectionOver(fBackground, strip, extra, fExtra.Section, -1,
                             fManager->FindTexture(extra, fExtra.Section, "PATTERN"), fManager, false, true);
        int32_t textBottom = strip.Bottom - 12;
        if (!fExtra.Glyph.IsEmpty()) {
            const Point at{strip.Left + (strip.Width() - fExtra.Glyph.Width()) / 2,
                           strip.Bottom - 12 - fExtra.Glyph.Height()};
            CopyTransparent(fBackground, fExtra.Glyph, at.X, at.Y, kKeyColor);
            // The glyph ends 12 above the strip's bottom and the caption starts 8 above the glyph.
            // For a strip bottom of 197 and a glyph 24 high, the glyph's top is at 161 and the
            // caption starts at 153.
            textBottom = strip.Bottom - fExtra.Glyph.Height() - 20;
        }
        // The caption reads upwards from near the bottom.
        gfx::DeviceContext dc(&fBackground);
        gfx::FontDescription font = fManager->MenuSupport()->ExtraLineFont()->Description();
        // Weight and angle are forced whatever the chosen font says. Escapement counts tenths of a
        // degree, so 900 is a quarter turn.
        font.Weight = 400;
        font.Escapement = 900;
        dc.SetFont(font);
        dc.SetBackgroundMode(gfx::BackgroundMode::Transparent);
        dc.SetTextColor(extra >= 0 ? fManager->Records().Sections[size_t(extra)].FontColor[0] : gfx::clMenuText);
        const int32_t textHeight = GetTextSize(font, fExtra.Caption).Height;
        // The text is turned, so its height now runs across the strip and is what gets centred:
        // height 14 in a strip of 32 leaves 9 on each side.
        dc.TextOut({strip.Left + (strip.Width() - textHeight) / 2, textBottom}, fExtra.Caption);
        left += width;
    }
    const std::string& icoLine = fManager->MenuSupport()->IcoLineSkin;
    const int32_t ico = icoLine.empty() ? -1 : fManager->FindSection(icoLine);
    if (ico >= 0 && first) {
        // The first item's glyph alone sets the column's width: margin 3, glyph 16 and spacing 6
        // give 25.
        const Rect strip = Rect::FromSize(left, border, _Margin() + GlyphSize(*first).Width + _Spacing(), size.Height - 2 * border);
        PaintSectionOver(fBackground, strip, ico, icoLine, -1, fManager->FindTexture(ico, icoLine, "PATTERN"), fManager,
                         false, true);
    }
    // The border's key-colour corners are cut out of the window.
    const int32_t mask = fManager->FindMask(section, "MAINMENU", "BORDERSMASK");
    // RenderPreview passes no window, so nothing is cut there. Corners are collected at the top,
    // then at the bottom from the mask's lower border height, and the region is set only if some
    // were found.
    if (window && fManager->IsMaskIndexValid(mask)) {
        std::vector<Rect> cut;
        const TsMaskData& image = fManager->Records().Masks[size_t(mask)];
        CollectCornerKeyRects(cut, size.Width, image, false, 0);
        CollectCornerKeyRects(cut, size.Width, image, true, size.Height - image.WB);
        if (!cut.empty()) {
            gfx::Region region(all);
            region.Subtract(gfx::Region::FromRects(cut));
            win::SetWindowRgn(window, std::move(region), false);
        }
    }
}

void TsSkinableMenus::PaintPopup(TMenuItem* parent, win::HWND window, gfx::DeviceContext& dc)
{
    const Rect client = win::GetClientRect(window);
    // A popup without items gives a null first item, and then neither extra line nor icon column
    // is painted.
    TMenuItem* first = parent && parent->Count() ? FirstOf(*parent->Item(0)) : nullptr;
    // The kept picture is used only while first item, window and client size all agree. Windows
    // painted in turn therefore rebuild it each time.
    if (fBackgroundOf != first || fBackgroundWindow != window || fBackground.Width() != client.Width()
        || fBackground.Height() != client.Height()) {
        _BuildBackground(first, {client.Width(), client.Height()}, window);
    }
    if (fBackground.IsEmpty()) {
        dc.FillRect(client, gfx::clMenu);
        return;
    }
    gfx::DeviceContext from(&fBackground);
    dc.BitBlt(client, from, {0, 0});
}

void TsSkinableMenus::_DrawDivider(Bitmap& bitmap, const Rect& r, int32_t extra)
{
    int32_t section = fManager->FindSection("DIVIDERV");
    std::string name = "DIVIDERV", property = "BORDERSMASK";
    int32_t mask = section >= 0 ? fManager->FindMask(section, name, property) : -1;
    // The divider falls back in steps: the skin's own divider, then its track bar channel, and at
    // the end two plain lines.
    if (!fManager->IsMaskIndexValid(mask)) {
        name = "TRACKBAR";
        property = "SLIDERCHANNEL";
        section = fManager->FindSection(name);
        mask = section >= 0 ? fManager->FindMask(section, name, property) : -1;
    }
    // With no extra line, margin 3 and spacing 6, a cell 100 wide gets its line from 9 to 88. A
    // cell too narrow for that gets none.
    const int32_t left = extra + _Margin() + _Spacing(), right = r.Width() - (extra + 2 * _Margin() + _Spacing());
    if (right <= left)
        return;
    if (fManager->IsMaskIndexValid(mask)) {
        // The mask needs the ground it is laid over, held apart from the bitmap being painted. The
        // parent info keeps only the address, so copy must live until the call returns.
        const Bitmap copy = bitmap;
        const TsParentCacheInfo under{&copy, 0, 0, true};
        PaintBorderMask(bitmap, {left, 0, right, r.Height()}, true, true, 0, fManager->Records().Masks[size_t(mask)],
                        under);
        return;
    }
    gfx::DeviceContext dc(&bitmap);
    dc.FillRect({left, 0, right, 1}, 0x808080);
    dc.FillRect({left, 1, right, 2}, 0xFFFFFF);
}

void TsSkinableMenus::DrawPopupItem(TMenuItem& item, gfx::DeviceContext& dc, const Rect& rect, bool selected)
{
    const TsMenuItemType type = ItemType(item);
    // Caption items end here before anything is drawn, so OnDrawItem is not called for them
    // either.
    if (type == TsMenuItemType::smCaption || rect.IsEmpty())
        return;
    const int32_t extra = _ExtraWidth(item);
    // The cell starts to the right of the extra line, which PaintPopup has already drawn and which
    // must not be covered.
    const Rect place{rect.Left + extra, rect.Top, rect.Right, rect.Bottom};
    if (place.IsEmpty())
        return;
    // The whole cell is put together off screen and copied over in one go, which avoids flicker.
    // From here on positions count from the cell's own corner, not the window's.
    Bitmap b = CreateBmp24(place.Width(), place.Height());
    {
        gfx::DeviceContext to(&b);
        if (fBackground.IsEmpty()) {
            to.FillRect({0, 0, b.Width(), b.Height()}, gfx::clMenu);
        } else {
            gfx::DeviceContext from(&fBackground);
            // The cell starts as the matching piece of the popup background. This works because
            // item rectangles and the background share the window's client coordinates.
            to.BitBlt({0, 0, b.Width(), b.Height()}, from, place.TopLeft());
        }
    }
    if (type == TsMenuItemType::smDivider) {
        // The extra width is 0 because the cell already begins beyond the extra line.
        _DrawDivider(b, {0, 0, b.Width(), b.Height()}, 0);
        dc.DrawBitmap(place.TopLeft(), b);
        return;
    }
    // A disabled item under the pointer is drawn at rest, though OnDrawItem is still told that it
    // is selected.
    const bool lit = selected && item.Enabled();
    const int32_t section = fManager->FindSection("MENUITEM");
    // Items at rest show the popup's own background (its icon column too).
    if (lit && section >= 0 && !fBackground.IsEmpty()) {
        const TsParentCacheInfo under{&fBackground, place.Left, place.Top, true};
        PaintSectionItem(section, "MENUITEM", under, fManager->FindTexture(section, "MENUITEM", "HOTPATTERN"),
                         fManager->FindTexture(section, "MENUITEM", "PATTERN"), fManager, b, {0, 0},
                         {0, 0, b.Width(), b.Height()}, lit, true);
    }
    const gfx::Size glyph = GlyphSize(item);
    if (item.Checked()) {
        const int32_t global = fManager->ConstData().GlobalInfo;
        int32_t mark = fManager->FindMask(global, "GLOBALINFO", item.RadioItem() ? "RADIOCHECKED" : "CHECK");
        if (!fManager->IsMaskIndexValid(mark))
            mark = fManager->FindMask(global, "GLOBALINFO", "BOXCHECKED");
        if (fManager->IsMaskIndexValid(mark)) {
            const gfx::Size size = fManager->StateImageSize(mark);
            DrawSkinImage(b, {_Margin(), (b.Height() - size.Height) / 2}, lit ? 1 : 0, fManager->Records().Masks[size_t(mark)], 1);
        }
    }
    gfx::DeviceContext to(&b);
    // The one value serves as both left and top inset: a row of 22 with a glyph of 16 puts it at
    // (3, 3). It is drawn after the check mark and so lies over it.
    const int32_t glyphAt = (b.Height() - glyph.Height) / 2;
    if (!item.Bitmap()->Empty())
        ui::DrawGlyphCell(to, item.Bitmap()->Bitmap(), 1, 0, {glyphAt, glyphAt});
    else if (const ui::TMenu* menu = MenuOf(item); menu && menu->Images() && item.ImageIndex() >= 0)
        menu->Images()->Draw(to, glyphAt, glyphAt, item.ImageIndex(), item.Enabled());
    // Left empty when the skin has no MENUITEM section; the system menu colours are used then.
    std::optional<TsFontColors> colours;
    if (section >= 0) {
        const TsGeneralData& s = fManager->Records().Sections[size_t(section)];
        colours = FontColorsOf(lit ? s.HotFontColor : s.FontColor);
    }
    to.SetFont(_MenuFont(item.Default()));
    to.SetBackgroundMode(gfx::BackgroundMode::Transparent);
    if (!colours)
        to.SetTextColor(lit ? gfx::clHighlightText : gfx::clMenuText);
    std::string caption = item.Caption();
    uint32_t flags = gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_EXPANDTABS | gfx::DT_HIDEPREFIX;
    // A leading backspace asks for right alignment whatever the Alignment setting. It is cut off
    // and six spaces are added to hold the text off the edge.
    if (!caption.empty() && caption.front() == '\b') {
        caption = caption.substr(1) + "      ";
        flags |= gfx::DT_RIGHT;
    } else {
        flags |= fAlignment == ui::TAlignment::taCenter         ? gfx::DT_CENTER
                 : fAlignment == ui::TAlignment::taRightJustify ? gfx::DT_RIGHT
                                                                 : gfx::DT_LEFT;
    }
    Rect text{glyph.Width + 2 * _Margin() + _Spacing(), 0, b.Width(), b.Height()};
    // The text is written as enabled even for a disabled item, since PaintDisabled below dims the
    // finished cell, text and glyph together.
    WriteTextEx(to, caption, true, text, flags, colours);
    if (!item.ShortCut().empty()) {
        Rect shortcut{0, 0, b.Width() - 8, b.Height()};
        WriteTextEx(to, item.ShortCut(), true, shortcut, gfx::DT_SINGLELINE | gfx::DT_VCENTER | gfx::DT_RIGHT, colours);
    }
    if (item.Count() > 0) {
        // The sub-menu arrow, in the caption's colour.
        const Color arrow = colours ? Color(colours->Main) : (lit ? gfx::clHighlightText : gfx::clMenuText);
        // Without scaling, a cell 200 by 22 gets an arrow 4 wide and 7 high at (190, 8).
        const int32_t cx = b.Width() - win::Scaled(10), cy = b.Height() / 2, h = win::Scaled(7);
        gfx::DrawGlyph(to, gfx::GlyphShape::ArrowRight, Rect::FromSize(cx, cy - h / 2, win::Scaled(4), h), arrow);
    }
    // The handler paints in cell coordinates, on top of the finished item but before any dimming,
    // so its work is dimmed too.
    if (OnDrawItem)
        OnDrawItem(&item, to, {0, 0, b.Width(), b.Height()}, selected, type);
    if (!item.Enabled() && !fBackground.IsEmpty())
        PaintDisabled(b, dkBlended, gfx::clMenu, place.TopLeft(), TsParentCacheInfo{&fBackground, 0, 0, true});
    dc.DrawBitmap(place.TopLeft(), b);
}

Bitmap TsSkinableMenus::RenderPreview(bool extraLine)
{
    ui::TPopupMenu menu(nullptr);
    auto add = [&](const std::string& caption) {
        auto* item = new TMenuItem(&menu);
        item->SetCaption(caption);
        menu.Items()->Add(item);
        return item;
    };
    add("&Open receiver")->SetDefault(true);
    add("Search as you type")->SetChecked(true);
    TMenuItem* radio = add("Umbra (internal)");
    radio->SetRadioItem(true);
    radio->SetChecked(true);
    add("-");
    add("Delete")->SetEnabled(false);
    add("Close")->SetShortCut("Alt+F4");
    TMenuItem* sub = add("Available skins");
    auto* child = new TMenuItem(&menu);
    child->SetCaption("Daylight");
    sub->Add(child);

    // The setting is the manager's; the preview borrows it for a moment.
    bool& use = fManager->MenuSupport()->UseExtraLine;
    const bool saved = use;
    use = extraLine;
    // Anything kept from a live popup was built under the other setting, so it is dropped before
    // measuring starts.
    ForgetPopup();
    std::vector<Rect> places;
    int32_t width = 0, y = ui::kOwnerInset;
    for (int i = 0; i < menu.Items()->Count(); ++i) {
        int32_t w = 0, h = 0;
        MeasurePopupItem(*menu.Items()->Item(i), w, h);
        places.push_back(Rect::FromSize(ui::kOwnerInset, y, w, h));
        width = std::max(width, w);
        y += h;
    }
    // Rows are as wide as the widest item, which is known only after all have been measured.
    for (Rect& r : places)
        r.Right = r.Left + width;
    const gfx::Size size{width + 2 * ui::kOwnerInset, y + ui::kOwnerInset};
    _BuildBackground(menu.Items()->Item(0), size, {});
    Bitmap page = fBackground.IsEmpty() ? CreateBmp24(size.Width, size.Height) : fBackground;
    gfx::DeviceContext dc(&page);
    if (fBackground.IsEmpty())
        dc.FillRect(page.Bounds(), gfx::clMenu);
    // The second item is shown selected, so the preview has a highlighted row with a lit check
    // mark.
    for (int i = 0; i < menu.Items()->Count(); ++i)
        DrawPopupItem(*menu.Items()->Item(i), dc, places[size_t(i)], i == 1);
    use = saved;
    // The local menu ends with this call, so cached pointers to its items must not stay behind.
    ForgetPopup();
    return page;
}

void TsSkinableMenus::DrawBarItem(TMenuItem& item, Bitmap& frame, const Rect& rect, bool hot,
                                  const std::string& barSection)
{
    if (rect.IsEmpty() || !rect.Intersects(frame.Bounds()))
        return;
    const bool lit = hot && item.Enabled();
    const int32_t section = fManager->FindSection("MENUITEM");
    if (lit && section >= 0)
        PaintSectionOver(frame, rect, section, "MENUITEM", fManager->FindTexture(section, "MENUITEM", "HOTPATTERN"),
                         fManager->FindTexture(section, "MENUITEM", "PATTERN"), fManager, true, true);
    // The highlight comes from MENUITEM, but the text colours come from the section of the bar the
    // item stands on.
    const int32_t bar = fManager->FindSection(barSection);
    std::optional<TsFontColors> colours;
    if (bar >= 0) {
        const TsGeneralData& s = fManager->Records().Sections[size_t(bar)];
        colours = FontColorsOf(lit ? s.HotFontColor : s.FontColor);
    }
    gfx::DeviceContext dc(&frame);
    dc.SetFont(_MenuFont());
    dc.SetBackgroundMode(gfx::BackgroundMode::Transparent);
    if (!colours)
        dc.SetTextColor(gfx::clMenuText);
    Rect text{rect.Left + _Margin(), rect.Top, rect.Right - _Margin(), rect.Bottom};
    // Unlike in a popup, the enabled state goes straight to the text writer, as no dimming pass
    // follows here.
    WriteTextEx(dc, item.Caption(), item.Enabled(), text,
                gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_EXPANDTABS, colours);
    if (!item.ShortCut().empty()) {
        Rect shortcut{rect.Left, rect.Top, rect.Right - 8, rect.Bottom};
        WriteTextEx(dc, item.ShortCut(), item.Enabled(), shortcut, gfx::DT_RIGHT | gfx::DT_VCENTER | gfx::DT_SINGLELINE,
                    colours);
    }
    if (OnDrawItem)
        OnDrawItem(&item, dc, rect, hot, TsMenuItemType::smTopLine);
}

} // namespace vorlin::skin
