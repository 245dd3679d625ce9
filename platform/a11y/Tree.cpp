#include "platform/a11y/Tree.h"

#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/win/Window.h"

namespace vorlin::a11y {

const Node* Snapshot::Named(const std::string& name) const
{
    for (const auto& [id, node] : Nodes)
        if (node.Name == name)
            return &node;
    return nullptr;
}

NodeId NodeIds::Of(const ui::TControl* control)
{
    const auto [it, added] = fIds.try_emplace(control, fNext);
    if (added)
        ++fNext;
    return it->second;
}

void NodeIds::KeepOnly(const Snapshot& snapshot)
{
    std::erase_if(fIds, [&](const auto& entry) { return !snapshot.Nodes.contains(entry.second); });
}

namespace {

gfx::Rect ScreenExtents(const ui::TControl& control)
{
    if (const auto* form = dynamic_cast<const ui::TCustomForm*>(&control); form && form->HandleAllocated())
        return win::GetWindowRect(form->HandleValue());
    const gfx::Point origin = control.ClientToScreen({0, 0});
    return gfx::Rect::FromSize(origin.X, origin.Y, control.Width(), control.Height());
}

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
    if (dynamic_cast<const ui::TCustomEdit*>(&control))
        node.Text = control.Text();
    if (const auto* list = dynamic_cast<const ui::TCustomListView*>(&control)) {
        node.Rows = list->ItemCount();
        node.Columns = list->Columns()->Count();
        node.SelectedRow = list->ItemIndex();
        node.RowsStamp = list->ItemsStamp();
    }
    if (const auto* windowed = dynamic_cast<const ui::TWinControl*>(&control))
        for (const ui::TControl* child : windowed->Controls())
            if (child->Visible()) {
                node.Children.push_back(ids.Of(child));
                Add(snapshot, ids, *child, node.Id);
            }
    snapshot.Nodes.emplace(node.Id, std::move(node));
}

} // namespace

Snapshot TakeSnapshot(const std::string& applicationName, NodeIds& ids)
{
    Snapshot snapshot;
    Node root;
    root.Id = kApplicationId;
    root.Role = ui::AccessibleRole::Application;
    root.Name = applicationName;
    for (win::HWND window : win::GetChildren(win::GetDesktopWindow())) {
        const auto* form = dynamic_cast<const ui::TCustomForm*>(ui::FindControl(window));
        if (!form || !win::IsWindowVisible(window))
            continue;
        const NodeId id = ids.Of(form);
        root.Children.push_back(id);
        Add(snapshot, ids, *form, kApplicationId);
        // The desktop shows the main window under the program's title.
        if (const std::string title = win::GetDesktopTitle(window); !title.empty())
            snapshot.Nodes[id].Name = title;
    }
    snapshot.Nodes.emplace(kApplicationId, std::move(root));
    if (const ui::TControl* focused = ui::FindControl(win::GetFocus()))
        if (const NodeId id = ids.Of(focused); snapshot.Nodes.contains(id))
            snapshot.Focused = id;
    ids.KeepOnly(snapshot);
    return snapshot;
}

std::vector<Event> Differences(const Snapshot& before, const Snapshot& after)
{
    std::vector<Event> events;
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
        ui::AccessibleStates oldStates = old->States, newStates = node.States;
        oldStates.Set(ui::AccessibleState::Focused, false);
        newStates.Set(ui::AccessibleState::Focused, false);
        if (!(oldStates == newStates))
            events.push_back({EventKind::StateChanged, id});
        if (old->Text != node.Text)
            events.push_back({EventKind::TextChanged, id});
        if (old->RowsStamp != node.RowsStamp || old->Rows != node.Rows)
            events.push_back({EventKind::RowsChanged, id});
        if (old->SelectedRow != node.SelectedRow)
            events.push_back({EventKind::SelectionChanged, id});
    }
    if (after.Focused && after.Focused != before.Focused)
        events.push_back({EventKind::Focus, after.Focused});
    return events;
}

} // namespace vorlin::a11y
