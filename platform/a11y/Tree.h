// What assistive technology sees of the program, taken on the interface
// thread as a snapshot: the application, its shown windows and their
// controls, each with a role, a name, a description, states and screen
// extents; tables (the list views) carry their rows and columns as counts,
// not as objects, so that a list of 100,000 receivers costs one node.
// Comparing two snapshots gives the events a screen reader needs, each
// once: focus, names, states, a table's rows, text, windows shown and gone.
// The transport (the accessibility bus) only reads snapshots and events.
#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Accessible.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlin::ui {
class TControl;
class TCustomForm;
class TCustomListView;
class TMenuItem;
} // namespace vorlin::ui

namespace vorlin::a11y {

// An object's number, stable for its life; 1 is the application.
using NodeId = uint32_t;
inline constexpr NodeId kApplicationId = 1;

struct Node {
    NodeId Id = 0;
    NodeId Parent = 0; // 0 for the application
    std::vector<NodeId> Children;
    ui::AccessibleRole Role = ui::AccessibleRole::Unknown;
    std::string Name, Description;
    ui::AccessibleStates States;
    gfx::Rect Extents; // on the screen
    std::string Action;     // what it does when asked ("press"), empty for nothing
    std::string KeyBinding; // the key that does it ("<Alt>u"), from the caption's mnemonic
    std::string Text;       // what an edit or memo holds (a password edit's as shown)
    int32_t Caret = 0, SelectionStart = 0, SelectionEnd = 0; // an edit's, in characters
    NodeId LabelFor = 0, LabelledBy = 0;                      // a label and the control it names
    std::vector<std::string> ColumnNames;                     // a table's column headers
    double Value = 0, Minimum = 0, Maximum = 0;               // a scroll bar's position and range
    int32_t Rows = 0, Columns = 0; // a table's
    int32_t SelectedRow = -1;      // a table's first selected row
    uint64_t RowsStamp = 0;        // changes with every refill of a table
};

struct Snapshot {
    std::map<NodeId, Node> Nodes;
    NodeId Focused = 0;
    const Node* Find(NodeId id) const
    {
        const auto it = Nodes.find(id);
        return it == Nodes.end() ? nullptr : &it->second;
    }
    // The first node of that name (a test's and a client's way in).
    const Node* Named(const std::string& name) const;
};

// Numbers for controls, kept while they live: a control that is freed and
// another made at its address get different numbers.
class NodeIds {
public:
    // A control, or an open menu's item. (Typed, so that a control is
    // known by one address whatever class of pointer names it.)
    NodeId Of(const ui::TControl* control) { return OfObject(control); }
    NodeId Of(const ui::TMenuItem* item) { return OfObject(item); }
    // The number a control has, 0 when it has none yet.
    NodeId Find(const ui::TControl* control) const { return FindObject(control); }
    NodeId Find(const ui::TMenuItem* item) const { return FindObject(item); }
    // Numbers for a part of a control that is no control itself (its scroll
    // bars: SB_HORZ, SB_VERT), and for the window of a menu item's items.
    NodeId OfPart(const ui::TControl* control, int32_t part) { return OfObjectPart(control, part); }
    NodeId FindPart(const ui::TControl* control, int32_t part) const { return FindObjectPart(control, part); }
    NodeId OfMenuWindow(const ui::TMenuItem* parent) { return OfObjectPart(parent, -1); }
    // The window layer's own system menu (-1) and its items (their index).
    NodeId OfSystemMenu(int32_t part) { return OfObjectPart(&kSystemMenuKey, part); }
    NodeId FindSystemMenu(int32_t part) const { return FindObjectPart(&kSystemMenuKey, part); }
    // Forgets the controls a snapshot no longer has.
    void KeepOnly(const Snapshot& snapshot);

private:
    static constexpr char kSystemMenuKey = 0;
    NodeId OfObject(const void* object);
    NodeId FindObject(const void* object) const;
    NodeId OfObjectPart(const void* object, int32_t part);
    NodeId FindObjectPart(const void* object, int32_t part) const;

    std::unordered_map<const void*, NodeId> fIds;
    std::map<std::pair<const void*, int32_t>, NodeId> fParts;
    NodeId fNext = kApplicationId + 1;
};

// The snapshot of the program's shown windows, on the interface thread.
// The application is named `applicationName`; a window the desktop shows
// under a title of its own (the main window's) is named by that title.
Snapshot TakeSnapshot(const std::string& applicationName, NodeIds& ids);

// Part numbers of a window's caption buttons (beside its scroll bars,
// SB_HORZ and SB_VERT): this plus the title bar's index of the button
// (2 minimise, 3 maximise or restore, 5 close).
inline constexpr int32_t kCaptionButtonPart = 100;

// The program's shown windows, in the window system's order.
std::vector<ui::TCustomForm*> ShownForms();

// The columns of a list view a reader sees, as the list's column numbers:
// those of some width, or the items' captions when there are no columns.
std::vector<int> ShownColumns(const ui::TCustomListView& list);

enum class EventKind {
    Focus,           // the node has the focus now
    NameChanged,     // the node's name changed (the code display)
    StateChanged,    // a state of the node other than focus changed
    TextChanged,     // an edit's text changed
    CaretMoved,      // an edit's caret moved
    RowsChanged,     // a table was refilled (once, whatever the rows)
    SelectionChanged, // a table's selected row changed
    ValueChanged,    // a scroll bar moved
    ChildAdded,      // the node appeared under its parent (a window shown)
    ChildRemoved,    // the node went (a window closed)
};

struct Event {
    EventKind Kind;
    NodeId Node;
    friend bool operator==(const Event&, const Event&) = default;
};

// What changed from one snapshot to the next, each change once.
std::vector<Event> Differences(const Snapshot& before, const Snapshot& after);

} // namespace vorlin::a11y
