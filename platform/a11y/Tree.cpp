/*
 * Turns the live windows, controls and open menus into a Snapshot of plain nodes, and two such
 * snapshots into a list of events. TakeSnapshot walks the shown forms through Add, which calls
 * itself for child controls and appends scroll bars and caption buttons, then adds the open menus,
 * links labels to their controls and prunes the numbering. NodeIds is the state that lasts between
 * snapshots: it gives a control the same number each time, which is what lets Differences match
 * nodes by number alone. The steps in TakeSnapshot depend on their order, since later ones
 * override the focus or need all nodes to be present.
 */
#include "platform/a11y/Tree.h"

#include <algorithm>
#include <cwctype>

#include "platform/gfx/Utf8.h"
#include "platform/i18n/Translate.h"
#include "platform/ui/Edit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/win/Window.h"

namespace vorlin::a11y {

// Walks the map in number order, so of several nodes with one name the lowest number wins, which
// is the one numbered first. The result points into this snapshot and lasts as long as it does;
// null means that no node has the name.
const Node* Snapshot::Named(const std::string& name) const
{
    for (const auto& [id, node] : Nodes)
        if (node.Name == name)
            return &node;
    return nullptr;
}

NodeId NodeIds::OfObject(const void* object)
{
    // try_emplace stores fNext only when the address is new, and the counter moves on only then.
    // As fNext never goes back, a number is not handed out twice, even after KeepOnly has dropped
    // its owner. The first object gets 2, because 1 is the application.
    const auto [it, added] = fIds.try_emplace(object, fNext);
    if (added)
        ++fNext;
    return it->second;
}

// Looks up without giving a number, so asking about an unknown object leaves the map as it was.
// The answer 0 can stand for none because numbering starts above it.
NodeId NodeIds::FindObject(const void* object) const
{
    const auto it = fIds.find(object);
    return it == fIds.end() ? 0 : it->second;
}

NodeId NodeIds::OfObjectPart(const void* object, int32_t part)
{
    // Parts draw from the same counter as whole objects, so a scroll bar and a control cannot
    // share a number although they are kept in two maps. The key is the pair, so one control can
    // have several parts.
    const auto [it, added] = fParts.try_emplace({object, part}, fNext);
    if (added)
        ++fNext;
    return it->second;
}

NodeId NodeIds::FindObjectPart(const void* object, int32_t part) const
{
    const auto it = fParts.find({object, part});
    return it == fParts.end() ? 0 : it->second;
}

void NodeIds::KeepOnly(const Snapshot& snapshot)
{
    // An address can be used again once its control is freed, so its entry must go before another
    // control appears there. Whatever the snapshot lacks is dropped, which includes controls that
    // are merely hidden: shown again, they come back under a new number and count as added.
    std::erase_if(fIds, [&](const auto& entry) { return !snapshot.Nodes.contains(entry.second); });
    std::erase_if(fParts, [&](const auto& entry) { return !snapshot.Nodes.contains(entry.second); });
}

namespace {

// "<Alt>u" for a caption "&Update": the key a mnemonic gives.
std::string KeyBinding(const std::string& caption)
{
    const char32_t mnemonic = ui::MnemonicOf(caption);
    if (!mnemonic)
        return {};
    std::string key = "<Alt>";
    gfx::AppendUtf8(key, char32_t(std::towlower(wint_t(mnemonic))));
    return key;
}

gfx::Rect ScreenExtents(const ui::TControl& control)
{
    // A form with a window is measured by its window rectangle. Any other control, and a form that
    // has no window yet, is placed by turning its own origin into screen coordinates and adding
    // its width and height.
    if (const auto* form = dynamic_cast<const ui::TCustomForm*>(&control); form && form->HandleAllocated())
        return win::GetWindowRect(form->HandleValue());
    const gfx::Point origin = control.ClientToScreen({0, 0});
    return gfx::Rect::FromSize(origin.X, origin.Y, control.Width(), control.Height());
}

// The caption buttons of a window as push buttons of its own, where its
// frame (plain or skinned) says they are.
void AddCaptionButtons(Snapshot& snapshot, NodeIds& ids, const ui::TCustomForm& form, Node& owner)
{
    win::TITLEBARINFOEX info;
    if (!win::SendMessage(form.HandleValue(), win::WM_GETTITLEBARINFOEX, 0, win::LPARAM(&info)))
        return;
    const bool zoomed = win::IsZoomed(form.HandleValue());
    // A button that is invisible or has an empty rectangle gets no node. The numbers index both
    // rgstate and rgrect, and added to kCaptionButtonPart they give the part number: close is 100
    // + 5 = 105, well apart from the scroll bar parts of the same form.
    for (const int32_t index : {2, 3, 5}) {
        if ((info.rgstate[index] & win::STATE_SYSTEM_INVISIBLE) || info.rgrect[index].IsEmpty())
            continue;
        Node node;
        node.Id = ids.OfPart(&form, kCaptionButtonPart + index);
        node.Parent = owner.Id;
        node.Role = ui::AccessibleRole::PushButton;
        node.Name = index == 2 ? i18n::Tr("Minimize") : index == 5 ? i18n::Tr("Close")
                    : zoomed   ? i18n::Tr("Restore")
                               : i18n::Tr("Maximize");
        node.Extents = info.rgrect[index];
        // The buttons follow their window: if the owner lacks Enabled, so do they. The owner's
        // States must therefore be filled in before this is called.
        for (const auto state : {ui::AccessibleState::Enabled, ui::AccessibleState::Sensitive,
                                 ui::AccessibleState::Visible, ui::AccessibleState::Showing})
            node.States.Set(state, owner.States.Has(state));
        node.Action = "press";
        owner.Children.push_back(node.Id);
        snapshot.Nodes.emplace(node.Id, std::move(node));
    }
}

// A shown scroll bar of a window, as a child of the window's object with
// its position and range (the furthest position shows the last page).
void AddScrollBar(Snapshot& snapshot, NodeIds& ids, const ui::TWinControl& control, int32_t bar, Node& owner)
{
    win::SCROLLBARINFO where;
    if (!win::GetScrollBarInfo(control.HandleValue(), bar == win::SB_VERT ? win::OBJID_VSCROLL : win::OBJID_HSCROLL, where)
        || (where.rgstate[0] & win::STATE_SYSTEM_INVISIBLE) || where.rcScrollBar.IsEmpty())
        return;
    win::SCROLLINFO info;
    info.fMask = win::SIF_ALL;
    if (!win::GetScrollInfo(control.HandleValue(), bar, info))
        return;
    Node node;
    node.Id = ids.OfPart(&control, bar);
    node.Parent = owner.Id;
    node.Role = ui::AccessibleRole::ScrollBar;
    node.Name = bar == win::SB_VERT ? i18n::Tr("Vertical scroll bar") : i18n::Tr("Horizontal scroll bar");
    // The bar starts from its owner's states and then loses those that describe the owner's
    // content or focus, so that a focused memo does not seem to have focused scroll bars as well.
    node.States = owner.States;
    for (const auto state : {ui::AccessibleState::Focused, ui::AccessibleState::Focusable, ui::AccessibleState::Editable,
                             ui::AccessibleState::SingleLine, ui::AccessibleState::MultiLine})
        node.States.Set(state, false);
    node.States.Set(bar == win::SB_VERT ? ui::AccessibleState::Vertical : ui::AccessibleState::Horizontal);
    node.Extents = where.rcScrollBar;
    node.Minimum = info.nMin;
    // The last reachable position is the one that shows the last page. With nMin 0, nMax 99 and
    // nPage 10 it is 99 - 9 = 90; with nPage 0 nothing is taken off and it stays 99. A page larger
    // than the range would give less than nMin, so the outer max holds it there.
    node.Maximum = std::max<double>(info.nMin, double(info.nMax) - std::max<double>(double(info.nPage) - 1, 0));
    node.Value = info.nPos;
    owner.Children.push_back(node.Id);
    snapshot.Nodes.emplace(node.Id, std::move(node));
}

// Builds the node in a local and stores it at the very end, after its children have stored theirs.
// Parents and children refer to each other by number, so the order of storing does not matter, but
// the node must be complete before it is moved into the map.
void Add(Snapshot& snapshot, NodeIds& ids, const ui::TControl& control, NodeId parent)
{
    Node node;
    node.Id = ids.Of(&control);
    node.Parent = parent;
    node.Role = control.Role();
    node.Name = control.AccessibleName();
    node.Description = control.AccessibleDescription();
    node.States = control.States();
    node.Extents = ScreenExtents(control);
    // A disabled control offers no action, and without an action the key binding stays empty too,
    // so a client is not told of a key that would do nothing.
    node.Action = control.Enabled() ? control.AccessibleAction() : std::string();
    if (!node.Action.empty())
        node.KeyBinding = KeyBinding(control.Caption());
    if (const auto* edit = dynamic_cast<const ui::TCustomEdit*>(&control)) {
        // A password is read as the dots it shows, never in the clear.
        node.Text = edit->PasswordChar().empty() ? edit->Text() : gfx::EncodeUtf8(edit->DisplayText());
        node.Caret = edit->CaretPosition();
        node.SelectionStart = edit->SelStart();
        node.SelectionEnd = edit->SelStart() + edit->SelLength();
    }
    if (const auto* list = dynamic_cast<const ui::TCustomListView*>(&control)) {
        node.Rows = list->ItemCount();
        node.SelectedRow = list->ItemIndex();
        // The stamp lets Differences see a refill that leaves the number of rows as it was.
        node.RowsStamp = list->ItemsStamp();
        // A column of no width (the receiver list's ids) is not there to read.
        for (const int column : ShownColumns(*list))
            node.ColumnNames.push_back(column < list->Columns()->Count() ? (*list->Columns())[column]->Caption()
                                                                         : std::string());
        // ShownColumns returns at least one entry, so Columns is 1 or more for a list view, and
        // the bus side can divide a cell's index by it. In a view without columns the one entry is
        // column 0, which has no header and gets an empty name.
        node.Columns = int32_t(node.ColumnNames.size());
    }
    // The labelled control may not have been visited yet. Of gives it a number now, and its own
    // Add call later finds the same one; Relate clears the link if the control turns out not to be
    // in the snapshot.
    if (const auto* label = dynamic_cast<const ui::TLabel*>(&control); label && label->FocusControl())
        node.LabelFor = ids.Of(label->FocusControl());
    // A child that fails either test is left out together with everything below it, since the
    // recursion does not enter it.
    if (const auto* windowed = dynamic_cast<const ui::TWinControl*>(&control))
        for (const ui::TControl* child : windowed->Controls())
            if (child->Visible() && ui::MiddleInView(*child, windowed)) {
                node.Children.push_back(ids.Of(child));
                Add(snapshot, ids, *child, node.Id);
            }
    // Scroll bars and caption buttons go after the child controls in Children, and a search from
    // the end of that list meets them first.
    if (const auto* windowed = dynamic_cast<const ui::TWinControl*>(&control); windowed && windowed->HandleAllocated())
        for (const int32_t bar : {win::SB_VERT, win::SB_HORZ})
            AddScrollBar(snapshot, ids, *windowed, bar, node);
    if (const auto* form = dynamic_cast<const ui::TCustomForm*>(&control); form && form->HandleAllocated())
        AddCaptionButtons(snapshot, ids, *form, node);
    snapshot.Nodes.emplace(node.Id, std::move(node));
}

// One item of an open menu as the menus tell it.
struct MenuEntry {
    NodeId Id = 0;
    std::string Caption; // with its & mnemonic
    std::string Shortcut;
    bool Separator = false, Enabled = false, Checked = false;
    bool Chooses = false; // a click on it chooses (no sub-menu)
    gfx::Rect Extents;
};

// An open menu as a popup menu of the application with its items; the lit
// item has the focus while the menu is open.
void AddMenu(Snapshot& snapshot, Node& root, NodeId id, const std::string& name, const gfx::Rect& extents,
             const std::vector<MenuEntry>& entries, int lit)
{
    Node menu;
    menu.Id = id;
    menu.Parent = kApplicationId;
    menu.Role = ui::AccessibleRole::PopupMenu;
    menu.Name = name.empty() ? i18n::Tr("Menu") : name;
    menu.Extents = extents;
    for (const auto state : {ui::AccessibleState::Enabled, ui::AccessibleState::Sensitive,
                             ui::AccessibleState::Visible, ui::AccessibleState::Showing})
        menu.States.Set(state);
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& entry = entries[i];
        Node node;
        node.Id = entry.Id;
        node.Parent = menu.Id;
        node.Role = entry.Separator ? ui::AccessibleRole::Separator : ui::AccessibleRole::MenuItem;
        node.Extents = entry.Extents;
        // An index outside the entries, such as -1, matches none of them, so no item is lit and
        // the focus already recorded in the snapshot stands.
        const bool hot = int(i) == lit;
        for (const auto state : {ui::AccessibleState::Visible, ui::AccessibleState::Showing})
            node.States.Set(state);
        if (!entry.Separator) {
            node.Name = ui::WithoutMnemonic(entry.Caption);
            for (const auto state : {ui::AccessibleState::Enabled, ui::AccessibleState::Sensitive,
                                     ui::AccessibleState::Selectable})
                node.States.Set(state, entry.Enabled);
            node.States.Set(ui::AccessibleState::Selected, hot);
            node.States.Set(ui::AccessibleState::Focused, hot);
            // An unchecked item is not reported as checkable, because the entry tells only whether
            // it is checked now.
            node.States.Set(ui::AccessibleState::Checkable, entry.Checked);
            node.States.Set(ui::AccessibleState::Checked, entry.Checked);
            node.Action = entry.Enabled && entry.Chooses ? "click" : "";
            node.KeyBinding = entry.Shortcut;
        }
        // Replaces the focus taken from the window system. While a menu is open the focused
        // control is still the one beneath it, but the reader has to follow the lit item.
        if (hot)
            snapshot.Focused = node.Id;
        menu.Children.push_back(node.Id);
        snapshot.Nodes.emplace(node.Id, std::move(node));
    }
    root.Children.push_back(menu.Id);
    snapshot.Nodes.emplace(menu.Id, std::move(menu));
}

// The open menus: the program's popup menus (the skinned system menu among
// them) and the window layer's own system menu, shown where no skin draws one.
void AddMenus(Snapshot& snapshot, NodeIds& ids, Node& root)
{
    for (const ui::OpenMenuLevel& level : ui::OpenMenus()) {
        std::vector<MenuEntry> entries;
        for (size_t i = 0; i < level.Items.size(); ++i) {
            const ui::TMenuItem* item = level.Items[i];
            entries.push_back({ids.Of(item), item->Caption(), item->ShortCut(), item->IsLine(), item->Enabled(),
                               item->Checked(), item->Count() == 0,
                               i < level.Rects.size() ? level.Rects[i] : gfx::Rect{}});
        }
        // The menu window is numbered by the item that opened it, as part -1, so it is distinct
        // from that item's own number. A menu without a parent item uses the null address as its
        // key and is left with the general name that AddMenu supplies.
        AddMenu(snapshot, root, ids.OfMenuWindow(level.Parent),
                level.Parent ? ui::WithoutMnemonic(level.Parent->Caption()) : std::string(),
                win::GetWindowRect(level.Window), entries, level.Hot);
    }
    win::OpenSystemMenuInfo open;
    if (win::GetOpenSystemMenu(open)) {
        std::vector<MenuEntry> entries;
        for (size_t i = 0; i < open.Items.size(); ++i) {
            const win::SystemMenuEntry& item = open.Items[i];
            // An entry of this menu is told as unchecked and as choosing when clicked. Its number
            // comes from its position, not from an address.
            entries.push_back({ids.OfSystemMenu(int32_t(i)), item.Caption, item.Shortcut, item.Separator, item.Enabled,
                               false, true, item.Screen});
        }
        AddMenu(snapshot, root, ids.OfSystemMenu(-1), std::string(), win::GetWindowRect(open.Window), entries,
                open.Hot);
    }
}

// The labels' other side: the control a label names is labelled by it.
void Relate(Snapshot& snapshot)
{
    // Needs all nodes in place, as a label can come before or after its control. Only fields are
    // changed, so the iteration stays valid. If two labels name the same control, the one with the
    // higher number is visited last and is the one kept in LabelledBy.
    for (auto& [id, node] : snapshot.Nodes)
        if (node.LabelFor) {
            const auto it = snapshot.Nodes.find(node.LabelFor);
            if (it == snapshot.Nodes.end())
                node.LabelFor = 0;
            else
                it->second.LabelledBy = id;
        }
}

} // namespace

std::vector<ui::TCustomForm*> ShownForms()
{
    std::vector<ui::TCustomForm*> forms;
    // Goes through the desktop's child windows and keeps those that belong to a form and are
    // visible; windows of other kinds are passed over.
    for (win::HWND window : win::GetChildren(win::GetDesktopWindow()))
        if (auto* form = dynamic_cast<ui::TCustomForm*>(ui::FindControl(window)); form && win::IsWindowVisible(window))
            forms.push_back(form);
    return forms;
}

std::vector<int> ShownColumns(const ui::TCustomListView& list)
{
    std::vector<int> shown;
    for (int i = 0; i < list.Columns()->Count(); ++i)
        if ((*list.Columns())[i]->Width() > 0)
            shown.push_back(i);
    // Without columns (the icon and list views) each item is one cell.
    if (shown.empty())
        shown.push_back(0);
    return shown;
}

Snapshot TakeSnapshot(const std::string& applicationName, NodeIds& ids)
{
    Snapshot snapshot;
    Node root;
    root.Id = kApplicationId;
    root.Role = ui::AccessibleRole::Application;
    root.Name = applicationName;
    for (ui::TCustomForm* form : ShownForms()) {
        const win::HWND window = form->HandleValue();
        const NodeId id = ids.Of(form);
        root.Children.push_back(id);
        Add(snapshot, ids, *form, kApplicationId);
        // The desktop shows the main window under the program's title.
        if (const std::string title = win::GetDesktopTitle(window); !title.empty())
            snapshot.Nodes[id].Name = title;
    }
    // Of may give a number to a focused control that is not in the snapshot. It is then not
    // recorded as the focus, and KeepOnly drops the number again.
    if (const ui::TControl* focused = ui::FindControl(win::GetFocus()))
        if (const NodeId id = ids.Of(focused); snapshot.Nodes.contains(id))
            snapshot.Focused = id;
    // Comes after the focused control is looked up, so that a lit menu item overrides it, and
    // before root is stored, because the menus are appended to root's children.
    AddMenus(snapshot, ids, root);
    snapshot.Nodes.emplace(kApplicationId, std::move(root));
    Relate(snapshot);
    // Runs last, when the snapshot is complete; any earlier it would drop the numbers of nodes
    // still to be added.
    ids.KeepOnly(snapshot);
    return snapshot;
}

std::vector<Event> Differences(const Snapshot& before, const Snapshot& after)
{
    std::vector<Event> events;
    // A removal is told at the top of what went. When a window with twelve controls closes, the
    // window's parent, the application, is still there and gives one event; the controls' parent
    // is gone, so they give none.
    for (const auto& [id, node] : before.Nodes)
        if (!after.Nodes.contains(id) && after.Nodes.contains(node.Parent))
            events.push_back({EventKind::ChildRemoved, id});
    for (const auto& [id, node] : after.Nodes) {
        const Node* old = before.Find(id);
        if (!old) {
            // A new subtree is announced at its top only.
            if (before.Nodes.contains(node.Parent))
                events.push_back({EventKind::ChildAdded, id});
            continue;
        }
        if (old->Name != node.Name)
            events.push_back({EventKind::NameChanged, id});
        // Focus is masked out on both copies because the Focus event at the end reports it;
        // otherwise a move of the focus would also count as a state change on two nodes.
        ui::AccessibleStates oldStates = old->States, newStates = node.States;
        oldStates.Set(ui::AccessibleState::Focused, false);
        newStates.Set(ui::AccessibleState::Focused, false);
        if (!(oldStates == newStates))
            events.push_back({EventKind::StateChanged, id});
        if (old->Text != node.Text)
            events.push_back({EventKind::TextChanged, id});
        if (old->Caret != node.Caret)
            events.push_back({EventKind::CaretMoved, id});
        if (old->RowsStamp != node.RowsStamp || old->Rows != node.Rows)
            events.push_back({EventKind::RowsChanged, id});
        if (old->SelectedRow != node.SelectedRow)
            events.push_back({EventKind::SelectionChanged, id});
        if (old->Value != node.Value || old->Maximum != node.Maximum)
            events.push_back({EventKind::ValueChanged, id});
    }
    // Comes last, so a newly shown node is announced as added before it is said to have the focus.
    // Focus going to nothing gives no event.
    if (after.Focused && after.Focused != before.Focused)
        events.push_back({EventKind::Focus, after.Focused});
    return events;
}

} // namespace vorlin::a11y
