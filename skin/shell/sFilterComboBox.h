// TsFilterComboBox: the file-type box of the file browser, a skinned combo
// box that always drops a list: one item per description of a filter
// ("DB Update|*.dbu|All files|*.*") and, beside the items, their masks.
#pragma once

#include "skin/controls/sComboBox.h"

namespace vorlin::skin {

inline constexpr const char* kAllFilesFilter = "All files (*.*)|*.*";

class TsFilterComboBox : public TsComboBox {
public:
    explicit TsFilterComboBox(ui::TComponent* owner);
    static const ui::ClassInfo& StaticClass();
    const ui::ClassInfo& Class() const override { return StaticClass(); }

    const std::string& Filter() const { return fFilter; }
    // A different filter rebuilds the items (item 0 chosen) and, outside
    // loading, raises OnChange.
    void SetFilter(const std::string& filter);
    // The chosen item's mask: the last item is chosen when none is; "*.*"
    // when there are no items.
    std::string Mask();
    const std::vector<std::string>& Masks() const { return fMasks; }

protected:
    void CreateWnd() override;

private:
    void _Rebuild();

    std::string fFilter = kAllFilesFilter;
    std::vector<std::string> fMasks;
};

} // namespace vorlin::skin
