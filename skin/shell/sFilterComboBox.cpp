/*
 * Turns a filter text into list items and a parallel vector of masks, where item i belongs to mask
 * i. SetFilter and CreateWnd both go through _Rebuild, which replaces the two together and resets
 * the choice; Mask then looks up the mask by the chosen index.
 */
#include "skin/shell/sFilterComboBox.h"

namespace vorlin::skin {

const ui::ClassInfo& TsFilterComboBox::StaticClass()
{
    using T = TsFilterComboBox;
    static const ui::ClassInfo info = ui::ClassBuilder<T>("TsFilterComboBox", &TsComboBox::StaticClass())
                                          .Creatable()
                                          .String("Filter", &T::Filter, &T::SetFilter)
                                          .Build();
    return info;
}

TsFilterComboBox::TsFilterComboBox(ui::TComponent* owner) : TsComboBox(owner)
{
    SetStyle(ui::TComboBoxStyle::csDropDownList);
}

void TsFilterComboBox::SetFilter(const std::string& filter)
{
    // File names tell letter case apart here, and so do filters.
    if (filter == fFilter)
        return;
    fFilter = filter;
    _Rebuild();
    if (!HasState(ui::csLoading) && OnChange)
        OnChange(this);
}

void TsFilterComboBox::CreateWnd()
{
    TsComboBox::CreateWnd();
    // The default filter never passes through SetFilter, so its items are first filled in here.
    // The choice goes back to item 0.
    _Rebuild();
}

void TsFilterComboBox::_Rebuild()
{
    Items()->Clear();
    fMasks.clear();
    // Description, mask, description, mask...; a description without its mask goes.
    std::vector<std::string> parts;
    // The "<=" lets a closing "|" yield one last empty part: "A|" gives "A" and "", an item with
    // an empty mask.
    for (size_t start = 0; start <= fFilter.size();) {
        size_t bar = fFilter.find('|', start);
        if (bar == std::string::npos)
            bar = fFilter.size();
        parts.push_back(fFilter.substr(start, bar - start));
        start = bar + 1;
    }
    if (fFilter.empty())
        parts.clear();
    // Steps by pairs: "A|*.a|B" has three parts, so only A is added.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        Items()->Add(parts[i]);
        fMasks.push_back(parts[i + 1]);
    }
    SetItemIndex(Items()->Count() ? 0 : -1);
}

std::string TsFilterComboBox::Mask()
{
    if (ItemIndex() < 0 && Items()->Count())
        SetItemIndex(Items()->Count() - 1);
    if (ItemIndex() < 0 || size_t(ItemIndex()) >= fMasks.size())
        return "*.*";
    return fMasks[size_t(ItemIndex())];
}

} // namespace vorlin::skin
