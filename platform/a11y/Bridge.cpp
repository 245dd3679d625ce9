/*
 * Makes the program's windows readable and operable over an accessibility bus, through a transport
 * module loaded at run time. StartBridge creates the host and a thread that loads the module, has
 * a first snapshot taken on the interface thread and connects the transport. From then on each
 * idle moment takes a new snapshot and tells the bus the differences. Requests from the bus are
 * carried to the interface thread, where the number they name is looked up among what is shown at
 * that time. StopBridge joins the thread, then drops the transport before the host.
 */
#include "platform/a11y/Bridge.h"

#include "platform/shell/DataFolders.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/win/Window.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace vorlin::a11y {

namespace fs = std::filesystem;

namespace {

// Lives on the interface thread; the bus side calls in through Synchronize
// and Post, which run there.
class ProgramHost final : public Host {
public:
    explicit ProgramHost(std::string applicationName) : fName(std::move(applicationName)) {}

    // Each snapshot is a new constant object behind a shared pointer, so the bus side can go on
    // reading an older one while the next is made. The same fIds table serves every call, and the
    // look-ups below compare against its numbers.
    std::shared_ptr<const Snapshot> Take()
    {
        fLast = std::make_shared<const Snapshot>(TakeSnapshot(fName, fIds));
        return fLast;
    }

    // A snapshot, and what changed since the last, told to the bus.
    void Refresh()
    {
        // A request may arrive before Connect has run. It is still carried out, and the Refresh
        // that follows Connect in Start reports what it changed.
        if (!fBus)
            return;
        // Never null here: Start calls Take before it connects a bus, and without a bus this point
        // is not reached.
        std::shared_ptr<const Snapshot> before = fLast;
        std::shared_ptr<const Snapshot> after = Take();
        fBus->Tell(before, after, Differences(*before, *after));
    }

    void Connect(Transport* bus) { fBus = bus; }

    bool DoAction(NodeId node) override
    {
        bool found = false;
        // Only asks whether there is something to do. The posted call looks the number up again,
        // because the object may have gone or been disabled in between. A true reply therefore
        // means the action was found and queued, not that it has been done.
        win::Synchronize([&] { found = Act(node, false); });
        // Run after the reply: a button may open a dialog with a loop of its own.
        return found && win::Post([this, node] {
            Act(node, true);
            Refresh();
        });
    }

    bool GrabFocus(NodeId node) override
    {
        return OnControl<ui::TWinControl>(node, [](ui::TWinControl& control) {
            if (!control.CanFocus())
                return false;
            control.SetFocus();
            return true;
        });
    }

    bool ReplaceText(NodeId edit, int32_t from, int32_t to, const std::string& text) override
    {
        return OnControl<ui::TCustomEdit>(edit, [&](ui::TCustomEdit& control) {
            if (control.ReadOnly() || !control.Enabled())
                return false;
            // Selecting first makes one operation serve for all edits: from 3 to 3 with a text
            // inserts it at 3, and from 3 to 5 with an empty text deletes two positions.
            control.Select(from, to);
            control.SetSelText(text);
            return true;
        });
    }

    bool SelectText(NodeId edit, int32_t anchor, int32_t caret) override
    {
        return OnControl<ui::TCustomEdit>(edit, [&](ui::TCustomEdit& control) {
            control.Select(anchor, caret);
            return true;
        });
    }

    bool ClipboardText(NodeId edit, Clipboard what, int32_t from, int32_t to) override
    {
        return OnControl<ui::TCustomEdit>(edit, [&](ui::TCustomEdit& control) {
            // Copying is allowed in a read-only or disabled edit, since it leaves the text alone;
            // cutting and pasting are not.
            const bool changes = what != Clipboard::Copy;
            if (changes && (control.ReadOnly() || !control.Enabled()))
                return false;
            // All three commands work on the control's selection, so even a copy moves it. For a
            // paste, the range is what the pasted text replaces.
            control.Select(from, to);
            switch (what) {
            case Clipboard::Copy: control.CopyToClipboard(); break;
            case Clipboard::Cut: control.CutToClipboard(); break;
            case Clipboard::Paste: control.PasteFromClipboard(); break;
            }
            return true;
        });
    }

    bool SelectRow(NodeId table, int32_t row, bool selected) override
    {
        return OnControl<ui::TCustomListView>(table, [&](ui::TCustomListView& list) {
            if (row < 0 || row >= list.ItemCount())
                return false;
            // Deselecting acts only on the row that is selected now. If row 5 is selected and row
            // 3 is to be deselected, row 5 stays and the answer is still true.
            if (selected)
                list.SetItemIndex(row);
            else if (list.ItemIndex() == row)
                list.SetItemIndex(-1);
            return true;
        });
    }

    std::optional<std::string> CellText(NodeId table, int32_t row, int32_t column) override
    {
        // The result leaves through this variable, not through OnControl's answer. It stays empty
        // when there is no such cell; a row with fewer SubItems than columns gives an empty string
        // instead.
        std::optional<std::string> text;
        OnControl<ui::TCustomListView>(table, [&](ui::TCustomListView& list) {
            const std::vector<int> shown = ShownColumns(list);
            if (row < 0 || row >= list.ItemCount() || column < 0 || size_t(column) >= shown.size())
                return false;
            const ui::TListItem* item = list.ItemAt(row);
            if (!item)
                return false;
            // The caller counts only the columns that are shown, so the number is turned into the
            // list's own. If column 0 is hidden and column 1 shown, the caller's 0 becomes 1 and
            // reads SubItems[0].
            column = shown[size_t(column)];
            if (column == 0)
                text = item->Caption;
            else if (size_t(column - 1) < item->SubItems.size())
                text = item->SubItems[size_t(column - 1)];
            else
                text = std::string();
            return false; // nothing changed
        });
        return text;
    }

    bool SetValue(NodeId scrollBar, double value) override
    {
        bool done = false;
        win::Synchronize([&] {
            int32_t bar = 0;
            ui::TWinControl* owner = FindScrollBarOwner(scrollBar, bar);
            if (!owner || !owner->Enabled())
                return;
            const int32_t position = int32_t(std::lround(value));
            // A list view scrolls by a distance, so the present position is taken off: from 25 to
            // 40 is a scroll of 15. Other controls get the message that a dragged thumb would
            // send, with the absolute position in its high word.
            if (auto* list = dynamic_cast<ui::TCustomListView*>(owner))
                list->Scroll(position - win::GetScrollPos(owner->HandleValue(), bar));
            else
                win::SendMessage(owner->HandleValue(), bar == win::SB_VERT ? win::WM_VSCROLL : win::WM_HSCROLL,
                                 win::MAKEWPARAM(int32_t(win::SB_THUMBPOSITION), position), 0);
            done = true;
            Refresh();
        });
        return done;
    }

private:
    // Whether the object of that number does something when asked (a
    // control, an open menu's item, a caption button), and, with `run`, does it.
    bool Act(NodeId node, bool run)
    {
        // A number that belongs to a control is settled here. If that control is disabled or has
        // no action, the answer is false and the menus and captions are not tried.
        if (ui::TControl* control = Find(node)) {
            if (control->AccessibleAction().empty() || !control->Enabled())
                return false;
            if (run)
                control->DoAccessibleAction();
            return true;
        }
        // With run false the item's presence is enough for a yes; with run true the answer is
        // whether the choice succeeded.
        if (const ui::TMenuItem* item = FindMenuItem(node))
            return !run || ui::ChooseOpenMenuItem(item);
        if (const auto [form, command] = CaptionCommand(node); form) {
            if (run)
                win::SendMessage(form->HandleValue(), win::WM_SYSCOMMAND, command, 0);
            return true;
        }
        if (const int32_t index = SystemMenuIndex(node); index >= 0)
            return !run || win::ChooseSystemMenuItem(size_t(index));
        return false;
    }

    // The window whose caption button that is, and the command it gives.
    std::pair<ui::TCustomForm*, uint32_t> CaptionCommand(NodeId node)
    {
        std::pair<ui::TCustomForm*, uint32_t> found{nullptr, 0};
        // The numbers 2, 3 and 5 must match the part indexes under which the caption buttons were
        // entered in fIds. Button 3 restores or maximizes according to the window's state at this
        // moment, which is why the command is worked out anew for each call.
        for (ui::TCustomForm* form : ShownForms())
            for (const auto& [index, command] :
                 {std::pair<int32_t, uint32_t>{2, win::SC_MINIMIZE},
                  {3, win::IsZoomed(form->HandleValue()) ? win::SC_RESTORE : win::SC_MAXIMIZE},
                                                     {5, win::SC_CLOSE}})
                    if (fIds.FindPart(form, kCaptionButtonPart + index) == node)
                        found = {form, command};
        return found;
    }

    // Which item of the window layer's open system menu that is, -1 for none.
    int32_t SystemMenuIndex(NodeId node) const
    {
        win::OpenSystemMenuInfo open;
        if (!win::GetOpenSystemMenu(open))
            return -1;
        for (size_t i = 0; i < open.Items.size(); ++i)
            if (fIds.FindSystemMenu(int32_t(i)) == node)
                return int32_t(i);
        // 0 is a valid index, so "none" has to be negative.
        return -1;
    }

    const ui::TMenuItem* FindMenuItem(NodeId node) const
    {
        for (const ui::OpenMenuLevel& level : ui::OpenMenus())
            for (const ui::TMenuItem* item : level.Items)
                if (fIds.Find(item) == node)
                    return item;
        return nullptr;
    }

    ui::TWinControl* FindScrollBarOwner(NodeId node, int32_t& bar)
    {
        ui::TWinControl* found = nullptr;
        Visit([&](ui::TControl& control) {
            // A scroll bar is not a control of its own: its number is kept under its owner and a
            // part. bar is written only for a match, and the test of found stops the second part
            // from replacing the first.
            for (const int32_t part : {win::SB_VERT, win::SB_HORZ})
                if (fIds.FindPart(&control, part) == node && !found) {
                    found = dynamic_cast<ui::TWinControl*>(&control);
                    bar = part;
                }
            return found != nullptr;
        });
        return found;
    }

    // Visits the shown controls until visit answers true.
    void Visit(const std::function<bool(ui::TControl&)>& visit)
    {
        // One flag is shared by all levels of the recursion, so a yes deep in the tree also ends
        // the loops over siblings and forms above it. A parent is visited before its children.
        bool stop = false;
        std::function<void(ui::TControl&)> walk = [&](ui::TControl& control) {
            if (stop || (stop = visit(control)))
                return;
            // A child that is hidden or whose middle is out of view is left out with everything
            // below it, so a request naming it finds nothing and fails.
            if (auto* windowed = dynamic_cast<ui::TWinControl*>(&control))
                for (ui::TControl* child : windowed->Controls())
                    if (child->Visible() && ui::MiddleInView(*child, windowed))
                        walk(*child);
        };
        for (ui::TCustomForm* form : ShownForms())
            walk(*form);
    }

    // The shown control of that number; the tree is walked rather than the
    // numbers' table trusted, since a control may have gone since.
    ui::TControl* Find(NodeId node)
    {
        ui::TControl* found = nullptr;
        Visit([&](ui::TControl& control) {
            if (fIds.Find(&control) == node)
                found = &control;
            return found != nullptr;
        });
        return found;
    }

    // Runs work on the control of that number, on the interface thread;
    // when work changed something the bus hears of it before the reply.
    template <typename ControlClass, typename Work>
    bool OnControl(NodeId node, Work work)
    {
        bool done = false;
        // The captures by reference rely on Synchronize returning only after the work has run. If
        // the work is not run, done stays false.
        win::Synchronize([&] {
            // The cast gives null both for a number that is not found and for a control of another
            // class, so either one ends in false.
            if (auto* control = dynamic_cast<ControlClass*>(Find(node))) {
                done = work(*control);
                if (done)
                    Refresh();
            }
        });
        return done;
    }

    std::string fName;
    NodeIds fIds;
    std::shared_ptr<const Snapshot> fLast;
    // Not owned: the transport belongs to Bridge::Bus. Null until Connect.
    Transport* fBus = nullptr;
};

// The transport holds a reference to the host, so the host is declared first and would be
// destroyed last. Starter must be joined before this object goes, as destroying a joinable
// std::thread ends the program.
struct Bridge {
    std::unique_ptr<ProgramHost> Host;
    std::unique_ptr<Transport> Bus;
    std::thread Starter;
};

Bridge& State()
{
    static Bridge bridge;
    return bridge;
}

// A bus can only be there when the session has one (or names the
// accessibility bus itself); NO_AT_BRIDGE=1 turns the bridge off, as it
// does for GTK programs.
bool BusMayBeThere()
{
    const char* off = std::getenv("NO_AT_BRIDGE");
    if (off && std::string(off) == "1")
        return false;
    if (std::getenv("AT_SPI_BUS_ADDRESS") || std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // Without either variable, the session bus may still have its usual socket, named bus, in the
    // runtime folder. The error_code form of exists answers false instead of throwing.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && fs::exists(fs::path(runtime) / "bus", error);
}

// Beside the program in a build, under lib/vorlin when installed.
fs::path ModulePath()
{
    const fs::path folder = shell::ProgramFolder();
    // The build folder is tried first. For a program in /usr/bin the second candidate lies in
    // /usr/lib/vorlin. An empty result makes Start give up silently.
    for (const fs::path& candidate :
         {folder / kTransportModule, folder.parent_path() / "lib" / "vorlin" / kTransportModule}) {
        std::error_code error;
        if (fs::exists(candidate, error))
            return candidate;
    }
    return {};
}

void Start(const std::string& applicationName)
{
    const fs::path module = ModulePath();
    if (module.empty())
        return;
    // The handle is not closed on success, because the transport's code, its destructor included,
    // lives in the library. RTLD_NOW makes a missing symbol fail here, where it is reported, and
    // not at some later call.
    void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "vorlin: accessibility: %s\n", dlerror());
        return;
    }
    auto start = reinterpret_cast<StartTransport>(dlsym(library, kTransportEntry));
    if (!start) {
        std::fprintf(stderr, "vorlin: accessibility: %s has no %s\n", module.c_str(), kTransportEntry);
        return;
    }
    Bridge& bridge = State();
    std::shared_ptr<const Snapshot> first;
    // This runs on the starter thread, while controls may be read only on the interface thread. If
    // the call cannot be run there, the start is abandoned.
    if (!win::Synchronize([&] { first = bridge.Host->Take(); }))
        return;
    Transport* bus = start(*bridge.Host, applicationName.c_str(), first);
    if (!bus)
        return;
    bridge.Bus.reset(bus);
    // Connecting, installing the idle handler and the first Refresh form one step on the interface
    // thread. That Refresh reports whatever changed while the transport was starting.
    win::Synchronize([&] {
        bridge.Host->Connect(bus);
        win::SetIdleHandler([host = bridge.Host.get()] { host->Refresh(); });
        bridge.Host->Refresh();
    });
}

} // namespace

void StartBridge(const std::string& applicationName)
{
    if (!BusMayBeThere())
        return;
    Bridge& bridge = State();
    // The host must exist before the thread starts, since Start uses it without a check.
    bridge.Host = std::make_unique<ProgramHost>(applicationName);
    bridge.Starter = std::thread(Start, applicationName);
}

void StopBridge()
{
    Bridge& bridge = State();
    // Once joined, the thread can no longer set Bus or use Host. When no bridge was started it is
    // not joinable, and the resets below do nothing.
    if (bridge.Starter.joinable())
        bridge.Starter.join();
    // The transport goes first because it calls into the host.
    bridge.Bus.reset();
    bridge.Host.reset();
}

} // namespace vorlin::a11y
