/*
 * Builds a popup menu of window commands for the provider's form, topped on request by a submenu
 * of skin names. Clicks on the commands end as WM_SYSCOMMAND messages to the form's window, except
 * that minimising the main form goes through the application. The item states come from
 * FormButtonsOf and are refreshed only when UpdateItems runs, so it has to be called before the
 * menu is shown. A click on a skin name goes to the skin manager, not to the form.
 */
#include "skin/windows/sSystemMenu.h"
#include "platform/i18n/Translate.h"

#include "skin/windows/sSkinProvider.h"

#include <algorithm>

namespace vorlin::skin {

const ui::ClassInfo& TsSystemMenu::StaticClass()
{
    static const ui::ClassInfo info = ui::ClassBuilder<TsSystemMenu>("TsSystemMenu", &ui::TPopupMenu::StaticClass()).Build();
    return info;
}

TsSystemMenu::TsSystemMenu(TsSkinProvider* provider) : ui::TPopupMenu(nullptr), fProvider(provider)
{
    // SendMessage returns only after the window has handled the command, so UpdateItems then reads
    // the state the form has after restoring.
    ItemRestore = _Item(i18n::Tr("Restore"), "ItemRestore", [this] {
        _SysCommand(win::SC_RESTORE);
        UpdateItems();
    });
    ItemMove = _Item(i18n::Tr("Move"), "ItemMove", [this] { _SysCommand(win::SC_MOVE); });
    ItemSize = _Item(i18n::Tr("Size"), "ItemSize", [this] { _SysCommand(win::SC_SIZE); });
    ItemMinimize = _Item(i18n::Tr("Minimize"), "ItemMinimize", [this] { _Minimize(); });
    ItemMaximize = _Item(i18n::Tr("Maximize"), "ItemMaximize", [this] { _Maximize(); });
    _Item("-", "", nullptr);
    ItemClose = _Item(i18n::Tr("Close"), "ItemClose", [this] { _SysCommand(win::SC_CLOSE); });
    ItemClose->SetShortCut("Alt+F4");
}

// The menu owns the new item and also lists it. A null action leaves OnClick unset, as the
// separator needs.
ui::TMenuItem* TsSystemMenu::_Item(const std::string& caption, const std::string& name, std::function<void()> action)
{
    auto* item = new ui::TMenuItem(this);
    item->SetCaption(caption);
    item->SetName(name);
    if (action)
        item->OnClick = [action](ui::TComponent*) { action(); };
    Items()->Add(item);
    return item;
}

void TsSystemMenu::_SysCommand(uint32_t command)
{
    ui::TCustomForm* form = fProvider->Form();
    if (form && form->HandleAllocated())
        win::SendMessage(form->HandleValue(), win::WM_SYSCOMMAND, command, 0);
}

void TsSystemMenu::_Minimize()
{
    ui::TCustomForm* form = fProvider->Form();
    if (form && ui::Application && ui::Application->MainForm() == form)
        ui::Application->Minimize();
    else
        _SysCommand(win::SC_MINIMIZE);
}

void TsSystemMenu::_Maximize()
{
    if (ui::TCustomForm* form = fProvider->Form())
        form->SetWindowState(ui::TWindowState::wsMaximized);
    _SysCommand(win::SC_MAXIMIZE);
}

void TsSystemMenu::UpdateItems()
{
    ui::TCustomForm* form = fProvider->Form();
    if (!form)
        return;
    // The menu is a convenience: a form half made or half gone keeps the
    // items as they were.
    try {
        // Read in full before any item is touched, so an exception here leaves every item
        // unchanged.
        const TsFormButtons b = FormButtonsOf(*form);
        ItemRestore->SetVisible(b.RestoreVisible);
        ItemRestore->SetEnabled(b.RestoreEnabled);
        ItemMove->SetEnabled(b.MoveEnabled);
        ItemSize->SetVisible(b.SizeVisible);
        ItemSize->SetEnabled(b.SizeEnabled);
        ItemMinimize->SetVisible(b.MinVisible);
        ItemMinimize->SetEnabled(b.MinEnabled);
        ItemMaximize->SetVisible(b.MaxVisible);
        ItemMaximize->SetEnabled(b.MaxEnabled);
        ItemClose->SetVisible(b.CloseVisible);
    } catch (const std::exception&) {
    }
}

void TsSystemMenu::MakeSkinItems(const std::vector<std::string>& names, const std::string& current)
{
    // The entries are deleted one by one from the front; the loop ends because a deleted item
    // leaves its parent's list.
    if (SkinSelectItem)
        while (SkinSelectItem->Count())
            delete SkinSelectItem->Item(0);
    delete SkinSelectItem;
    delete fSkinSeparator;
    // Cleared before the early return, so that a later call does not delete the same items twice.
    SkinSelectItem = fSkinSeparator = nullptr;
    if (names.empty())
        return;
    SkinSelectItem = new ui::TMenuItem(this);
    SkinSelectItem->SetCaption(i18n::Tr("Available skins"));
    SkinSelectItem->SetName("SkinSelectItem");
    fSkinSeparator = new ui::TMenuItem(this);
    fSkinSeparator->SetCaption("-");
    // Both go to the top: take the items off and put them back after.
    std::vector<ui::TMenuItem*> rest;
    // Remove only detaches an item, so the pointers in rest stay valid and go back in their old
    // order.
    while (Items()->Count())
        rest.push_back(Items()->Item(0)), Items()->Remove(Items()->Item(0));
    Items()->Add(SkinSelectItem);
    Items()->Add(fSkinSeparator);
    for (ui::TMenuItem* item : rest)
        Items()->Add(item);
    for (size_t i = 0; i < names.size(); ++i) {
        auto* item = new ui::TMenuItem(this);
        item->SetCaption(names[i]);
        item->SetName("SkinSelectItem" + std::to_string(i));
        item->SetRadioItem(true);
        // With 45 names, breaks fall at indexes 20 and 40, giving columns of 20, 20 and 5.
        if (i > 0 && i % kSkinsPerColumn == 0)
            item->SetBreak(ui::TMenuBreak::mbBreak);
        item->OnClick = [this](ui::TComponent* sender) { _SkinChosen(static_cast<ui::TMenuItem*>(sender)); };
        SkinSelectItem->Add(item);
        // If current matches no name, no entry is checked.
        if (names[i] == current)
            item->SetChecked(true);
    }
}

void TsSystemMenu::_SkinChosen(ui::TMenuItem* item)
{
    TsSkinManager* manager = fProvider->SkinData()->EffectiveManager();
    if (!manager)
        return;
    // The caption serves as the skin's name, less any '&' accelerator marks: "R&ed" selects "Red".
    std::string name = item->Caption();
    std::erase(name, '&');
    manager->SetSkinName(name);
}

} // namespace vorlin::skin
