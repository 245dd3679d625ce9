// The control adapter of a skinned form: it finds the plain controls among
// the form's components (edits, list views, tree views, combo boxes and a
// few known foreign controls) and hooks a skinned window object to each, so
// that their borders, scroll bars and colours follow the skin. Controls
// that are skinned themselves are left alone.
#pragma once

#include "skin/controls/sScrollWnd.h"
#include "skin/core/sCommonData.h"

#include <memory>
#include <vector>

namespace vorlin::skin {

class TsSkinProvider;
class TcvCtrlAdapter;

class TcvAdapterItem {
public:
    TcvAdapterItem(TcvCtrlAdapter* adapter, ui::TWinControl* control);
    virtual ~TcvAdapterItem();
    // Hooks the window object that fits the control (nothing without its window).
    virtual void Attach(ui::TWinControl* control);

    ui::TWinControl* Control() const { return fControl; }
    TsCommonData& SkinData() const { return *fData; }
    TcvScrollWnd* ScrollWnd() const { return fScrollWnd.get(); }
    void DropScrollWnd() { fScrollWnd.reset(); }

private:
    TcvCtrlAdapter* fAdapter;
    ui::TWinControl* fControl;
    std::unique_ptr<TsCommonData> fData;
    std::unique_ptr<TcvScrollWnd> fScrollWnd;
};

// The window object a control gets, by the first matching rule; none for
// controls the adapter does not know.
enum class TcvAdaptedKind { None, ListView, TreeView, ComboBox, Edit, Grid, VirtualTree, GridEh };
TcvAdaptedKind AdaptedKindOf(const ui::TComponent& control);

class TcvCtrlAdapter : public ui::TPersistent {
public:
    explicit TcvCtrlAdapter(TsSkinProvider* provider);
    ~TcvCtrlAdapter() override;

    virtual bool AcceptsControl(ui::TComponent* control) const;
    virtual TcvAdapterItem* ItemAt(int index) const;
    // Adopts with the default (empty) section; the window object takes "EDIT".
    virtual void AdoptNewControl(ui::TComponent* control);
    virtual void AdoptControl(ui::TComponent* control, const std::string& section);

    // The components owned by owner (the provider's form without one), each
    // offered to the provider's OnSkinItem first.
    void AdoptOwnedControls(ui::TComponent* owner = nullptr);
    void DropItem(int index);
    void DropAllItems();
    // Items without a window object or with a detached one go.
    void PurgeDetachedItems();
    // To every attached item's window; errors are swallowed.
    void BroadcastToItems(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

    int Count() const { return int(fItems.size()); }
    TsSkinProvider* Provider() const { return fProvider; }
    const std::string& DefaultSection() const { return fDefaultSection; }

private:
    int _IndexOf(const ui::TComponent* control) const;

    TsSkinProvider* fProvider;
    std::vector<std::unique_ptr<TcvAdapterItem>> fItems;
    std::string fDefaultSection;
};

// Set while the adapter walks or drops its items (no re-entry).
bool& AdapterBusy();

} // namespace vorlin::skin
