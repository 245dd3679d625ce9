// The control adapter: which plain controls a skinned form takes over, and
// the window object each one gets.
#include "skin/windows/sCtrlAdapter.h"

#include "skin/core/sSkinManager.h"
#include "skin/windows/sSkinProvider.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace vorlin::skin {

namespace {

// Compares whole names, case included. A descendant with a name of its own is not found, unlike
// with InheritsFrom.
bool NameIn(const std::string& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// Recognizes these grids by a property they publish, so descendants under other names are found as
// well.
bool GridEh(const ui::TComponent& c)
{
    return c.InheritsFrom("TCustomControl") && c.Class().FindProp("OptionsEh");
}

// Skinned controls say so to command 7: first their own handler, then their window.
bool SkinnedItself(ui::TWinControl& control)
{
    if (!control.Parent())
        return false;
    const auto ask = win::WPARAM(CommandWParam(AC_CTRLHANDLED));
    if (control.Perform(SM_CORVCMD, ask, 0) == 1)
        return true;
    return control.HandleAllocated() && win::SendMessage(control.HandleValue(), SM_CORVCMD, ask, 0) == 1;
}

} // namespace

// One flag for all adapters in the program: while one form's controls are being walked,
// AdoptOwnedControls and DropAllItems of any other adapter return without doing anything.
bool& AdapterBusy()
{
    static bool busy = false;
    return busy;
}

namespace {

// The first match wins, so the order of the tests is part of the rule. The property search of
// GridEh comes last, after the plain class and name tests.
TcvAdaptedKind KindOfClass(const ui::TComponent& c)
{
    const std::string name = c.ClassName();
    if (c.InheritsFrom("TCustomListView"))
        return TcvAdaptedKind::ListView;
    if (c.InheritsFrom("TCustomTreeView"))
        return TcvAdaptedKind::TreeView;
    if (c.InheritsFrom("TCustomComboBox"))
        return TcvAdaptedKind::ComboBox;
    if (c.InheritsFrom("TCustomEdit") || NameIn(name, {"TSynEdit", "TSynMemo", "TDBSynEdit"}))
        return TcvAdaptedKind::Edit;
    if (NameIn(name, {"TRichView", "TDBRichViewEdit", "TRichViewEdit", "TDBRichView"}))
        return TcvAdaptedKind::Grid;
    if (NameIn(name, {"TVirtualStringTree", "TVirtualDrawTree", "TVirtualExplorerListview", "TVirtualExplorerTreeview"}))
        return TcvAdaptedKind::VirtualTree;
    if (GridEh(c))
        return TcvAdaptedKind::GridEh;
    return TcvAdaptedKind::None;
}

} // namespace

TcvAdaptedKind AdaptedKindOf(const ui::TComponent& c)
{
    // The answer follows from the class alone, and a form asks it for every
    // component each time a child window is made: kept per class.
    static std::unordered_map<const ui::ClassInfo*, TcvAdaptedKind> known;
    const ui::ClassInfo* cls = &c.Class();
    // None is kept as well, so unknown classes are not tested again either.
    if (auto it = known.find(cls); it != known.end())
        return it->second;
    return known[cls] = KindOfClass(c);
}

// Only prepares the skin data. Nothing is hooked until Attach is called.
TcvAdapterItem::TcvAdapterItem(TcvCtrlAdapter* adapter, ui::TWinControl* control)
    : fAdapter(adapter), fControl(control), fData(std::make_unique<TsCommonData>(nullptr, false))
{
    fData->Kind = ControlKind::Adapted;
    fData->OwnerControl = control;
}

TcvAdapterItem::~TcvAdapterItem()
{
    // The window object was given a bare pointer to fData, so it has to go first.
    fScrollWnd.reset();
    fData.reset();
}

// Also serves to hook a control again after its window was re-created. If the control has no
// window or skins itself, the item is left just as it was.
void TcvAdapterItem::Attach(ui::TWinControl* control)
{
    if (!control || !control->HandleAllocated() || SkinnedItself(*control))
        return;
    fControl = control;
    fData->OwnerControl = control;
    if (!fData->SkinManager())
        fData->SetSkinManager(DefaultManager());
    // The indexes are brought up to date before the window object is made, as that object receives
    // this data.
    fData->UpdateIndexes();
    const win::HWND h = control->HandleValue();
    TsSkinManager* m = fData->EffectiveManager();
    TsCommonData* d = fData.get();
    // The old window object lets go before a new one takes the same window. For kind None the item
    // ends up without one.
    fScrollWnd.reset();
    switch (AdaptedKindOf(*control)) {
    case TcvAdaptedKind::ListView: fScrollWnd = TcvScrollWnd::Create<TcvListViewWnd>(h, true, m, d); break;
    case TcvAdaptedKind::TreeView: fScrollWnd = TcvScrollWnd::Create<TcvTreeViewWnd>(h, true, m, d); break;
    case TcvAdaptedKind::ComboBox: fScrollWnd = TcvScrollWnd::Create<TcvComboBoxWnd>(h, true, m, d); break;
    case TcvAdaptedKind::Edit: fScrollWnd = TcvScrollWnd::Create<TcvEditWnd>(h, true, m, d); break;
    case TcvAdaptedKind::Grid: fScrollWnd = TcvScrollWnd::Create<TcvGridWnd>(h, true, m, d); break;
    case TcvAdaptedKind::VirtualTree: fScrollWnd = TcvScrollWnd::Create<TcvVirtualTreeViewWnd>(h, true, m, d); break;
    case TcvAdaptedKind::GridEh: fScrollWnd = TcvScrollWnd::Create<TcvGridEhWnd>(h, true, m, d); break;
    case TcvAdaptedKind::None: break;
    }
}

TcvCtrlAdapter::TcvCtrlAdapter(TsSkinProvider* provider) : fProvider(provider) {}

TcvCtrlAdapter::~TcvCtrlAdapter()
{
    PurgeDetachedItems();
    const bool busy = AdapterBusy();
    // DropAllItems does nothing while the flag is set, so it is lowered for the call. The old
    // value is put back afterwards, in case a walk is still under way.
    AdapterBusy() = false;
    DropAllItems();
    AdapterBusy() = busy;
}

bool TcvCtrlAdapter::AcceptsControl(ui::TComponent* component) const
{
    auto* control = dynamic_cast<ui::TWinControl*>(component);
    return control && control->Parent() && AdaptedKindOf(*control) != TcvAdaptedKind::None;
}

TcvAdapterItem* TcvCtrlAdapter::ItemAt(int index) const
{
    return index >= 0 && index < Count() ? fItems[size_t(index)].get() : nullptr;
}

int TcvCtrlAdapter::_IndexOf(const ui::TComponent* control) const
{
    for (int i = 0; i < Count(); ++i)
        if (fItems[size_t(i)]->Control() == control)
            return i;
    return -1;
}

void TcvCtrlAdapter::AdoptNewControl(ui::TComponent* control)
{
    AdoptControl(control, fDefaultSection);
}

// Adopts a control or renews the item it already has, so a control never gets two items.
void TcvCtrlAdapter::AdoptControl(ui::TComponent* component, const std::string& section)
{
    auto* control = dynamic_cast<ui::TWinControl*>(component);
    if (!control || SkinnedItself(*control))
        return;
    int index = _IndexOf(control);
    const bool existing = index >= 0;
    if (!existing) {
        fItems.push_back(std::make_unique<TcvAdapterItem>(this, control));
        index = Count() - 1;
    }
    // The reference is to the item itself, not to its slot, so it stays good if the vector grows.
    TcvAdapterItem& item = *fItems[size_t(index)];
    // Set before Attach, which updates the indexes from this data.
    item.SkinData().SetSkinSection(section);
    if (existing) {
        // A window re-created since: the same item takes it again.
        if (item.ScrollWnd() && item.ScrollWnd()->Detached() && control->Parent())
            item.Attach(control);
        else if (!item.ScrollWnd() && control->Parent())
            item.Attach(control);
        return;
    }
    if (control->Parent())
        item.Attach(control);
    // A new item that got no window object is dropped again, whereas an existing item is kept and
    // can be attached at a later call.
    if (!item.ScrollWnd())
        DropItem(index);
}

void TcvCtrlAdapter::AdoptOwnedControls(ui::TComponent* owner)
{
    if (AdapterBusy())
        return;
    AdapterBusy() = true;
    // Lowers the flag on each way out, including an exception thrown by OnSkinItem.
    struct Clear {
        ~Clear() { AdapterBusy() = false; }
    } clear;
    if (!owner)
        owner = fProvider->Form();
    if (!owner)
        return;
    // Walks a copy of the list, so a handler that adds or removes components does not upset the
    // loop.
    for (ui::TComponent* c : std::vector<ui::TComponent*>(owner->Components())) {
        if (!AcceptsControl(c))
            continue;
        bool canBeAdded = true;
        // The handler may refuse the control or name another section; without a handler each
        // accepted control is adopted with "EDIT".
        std::string section = "EDIT";
        if (fProvider->OnSkinItem)
            fProvider->OnSkinItem(c, canBeAdded, section);
        if (canBeAdded)
            AdoptControl(c, section);
    }
}

void TcvCtrlAdapter::DropItem(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Destroys the item and so unhooks its window object. The items behind it move down by one, so
    // indexes held elsewhere no longer fit.
    fItems.erase(fItems.begin() + index);
}

void TcvCtrlAdapter::DropAllItems()
{
    if (AdapterBusy())
        return;
    while (!fItems.empty())
        fItems.pop_back();
}

void TcvCtrlAdapter::PurgeDetachedItems()
{
    // Does not look at AdapterBusy, unlike DropAllItems.
    std::erase_if(fItems, [](const std::unique_ptr<TcvAdapterItem>& item) {
        return !item->ScrollWnd() || item->ScrollWnd()->Detached();
    });
}

void TcvCtrlAdapter::BroadcastToItems(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    // The loop runs over fItems itself and SendMessage waits for the answer, so handling the
    // message must not add or drop items.
    for (const auto& item : fItems) {
        // One broken control must not stop the rest.
        try {
            if (item->ScrollWnd() && !item->ScrollWnd()->Detached() && item->Control() && item->Control()->Parent())
                win::SendMessage(item->ScrollWnd()->Handle(), msg, wParam, lParam);
        } catch (const std::exception&) {
        }
    }
}

} // namespace vorlin::skin
