// The skinned system menu of a form with a skin provider: the window
// commands, and the list of every skin the program knows, from which the
// skin of the whole program is switched.
#pragma once

#include "platform/ui/Menus.h"

namespace vorlin::skin {

class TsSkinProvider;

// A new column of the skin list starts every this many skins.
inline constexpr int32_t kSkinsPerColumn = 20;

class TsSystemMenu : public ui::TPopupMenu {
public:
    explicit TsSystemMenu(TsSkinProvider* provider);
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    ui::TMenuItem* ItemRestore = nullptr;
    ui::TMenuItem* ItemMove = nullptr;
    ui::TMenuItem* ItemSize = nullptr;
    ui::TMenuItem* ItemMinimize = nullptr;
    ui::TMenuItem* ItemMaximize = nullptr;
    ui::TMenuItem* ItemClose = nullptr;
    // "Available skins" and its separator; none while no skin is known.
    ui::TMenuItem* SkinSelectItem = nullptr;

    // Shows and enables the window commands by the form's state.
    void UpdateItems();
    // The skin list again: one radio item per name, the current one checked.
    void MakeSkinItems(const std::vector<std::string>& names, const std::string& current);

private:
    ui::TMenuItem* _Item(const std::string& caption, const std::string& name, std::function<void()> action);
    void _SysCommand(uint32_t command);
    void _Maximize();
    void _Minimize();
    void _SkinChosen(ui::TMenuItem* item);

    TsSkinProvider* fProvider;
    ui::TMenuItem* fSkinSeparator = nullptr;
};

} // namespace vorlin::skin
