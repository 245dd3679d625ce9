// The module that puts the accessible tree on the accessibility bus: GDBus
// on a thread and main context of its own, the objects answered from the
// latest snapshot, the program asked (through Host) only to act and for
// the cells of a table. Opened by the program only when a bus may be there.
#include "platform/a11y/Bridge.h"
#include "platform/a11y/atspi/Interfaces.h"
#include "platform/a11y/atspi/Objects.h"
#include "platform/a11y/atspi/TextUnits.h"

#include <gio/gio.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace vorlin::a11y::atspi {

namespace {

using ui::AccessibleRole;
using ui::AccessibleState;
using Kind = Target::Kind;

// InterfacesOf gives short names such as "Accessible", and this goes in front of them for the bus.
// Incoming names are cut by its length without a comparison, which works because objects under the
// accessible path are offered with prefixed names.
constexpr const char* kPrefix = "org.a11y.atspi.";
// Bounds two blocking calls made while connecting, one for the address and one to the registry.
// Start waits for both, so an unresponsive bus can hold it for about twice this long in those
// calls alone.
constexpr int kCallTimeoutMs = 3000;

// AT-SPI counts text in characters while nodes hold UTF-8, so offsets are worked out on this form.
// "aé" is three bytes but two characters. The fast conversion does not check its input: the text
// must already be valid UTF-8.
std::u32string Characters(const std::string& text)
{
    glong count = 0;
    gunichar* chars = g_utf8_to_ucs4_fast(text.c_str(), glong(text.size()), &count);
    std::u32string out(reinterpret_cast<const char32_t*>(chars), size_t(count));
    g_free(chars);
    return out;
}

std::string Utf8(const std::u32string& chars, int32_t from, int32_t to)
{
    // Clamping from first and then to against it makes a bad range short or empty instead of
    // reading outside the text. Of five characters, 3 to 9 gives the last two, and 4 to 2 gives
    // none.
    from = std::clamp(from, 0, int32_t(chars.size()));
    to = std::clamp(to, from, int32_t(chars.size()));
    gchar* text = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(chars.data()) + from, to - from, nullptr, nullptr,
                                 nullptr);
    // The conversion returns null when it meets a value that is no character; the result is then
    // an empty string.
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// One Tell call waiting to be sent. It holds both snapshots because an event carries just a kind
// and a number: old text, or the place of a removed child, has to be looked up in Before.
struct Told {
    std::shared_ptr<const Snapshot> Before, After;
    std::vector<Event> Events;
};

// Two threads meet here. The interface thread calls Tell; the thread made by Start connects,
// answers calls and sends signals. What they share is fCurrent, fTold and fClosed, under fLock,
// while the connection and the registry's names are used by the bus thread alone once it runs.
class Bus final : public Transport {
public:
    Bus(Host& host, std::string applicationName, std::shared_ptr<const Snapshot> first)
        : fHost(host), fName(std::move(applicationName)), fCurrent(std::move(first))
    {
        // The context and loop are made before the thread starts, so Tell and the destructor can
        // use them whatever the thread has reached. The first snapshot is kept at once, so calls
        // that arrive before any Tell have something to answer from.
        fContext = g_main_context_new();
        fLoop = g_main_loop_new(fContext, FALSE);
        fInfo = g_dbus_node_info_new_for_xml(kInterfacesXml, nullptr);
    }

    ~Bus() override
    {
        g_main_loop_quit(fLoop);
        // The thread has to end before the loop, context and interface descriptions are released,
        // since Run uses them to its last line. After a failed Start it has been joined already
        // and is no longer joinable.
        if (fThread.joinable())
            fThread.join();
        g_main_loop_unref(fLoop);
        g_main_context_unref(fContext);
        g_dbus_node_info_unref(fInfo);
    }

    // Connects on a thread of its own; true once the application is on the bus.
    bool Start()
    {
        std::promise<bool> ready;
        std::future<bool> started = ready.get_future();
        fThread = std::thread([this, &ready] { Run(ready); });
        // Blocks until Run has set the promise, that is until Connect has succeeded or given up.
        // On failure the thread is already on its way out, so the join is short and the object can
        // be destroyed afterwards.
        if (started.get())
            return true;
        fThread.join();
        return false;
    }

    void Tell(std::shared_ptr<const Snapshot> before, std::shared_ptr<const Snapshot> after,
              std::vector<Event> events) override
    {
        std::lock_guard lock(fLock);
        // Updated even when there are no events or the connection has closed, so that answers come
        // from the newest tree.
        fCurrent = after;
        if (events.empty() || fClosed)
            return;
        fTold.push_back({std::move(before), std::move(after), std::move(events)});
        // One flush is scheduled when the queue goes from empty to one entry; later entries are
        // picked up by that same flush. The context belongs to the bus thread, so from the
        // interface thread the call is queued there instead of run here, where Flush would want
        // the lock being held.
        if (fTold.size() == 1)
            g_main_context_invoke(fContext, &Bus::FlushThunk, this);
    }

private:
    // --- connecting ---

    // The accessibility bus: named by the environment, or asked of the
    // session bus (which starts it when it can).
    static std::string Address()
    {
        // A value from the environment wins and spares the detour through the session bus; an
        // empty one counts as unset.
        if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address && *address)
            return address;
        GError* error = nullptr;
        gchar* session = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        // Having no session bus is an ordinary case, so it gives an empty address without a
        // message. Connect then returns false just as silently.
        if (!session) {
            g_clear_error(&error);
            return {};
        }
        // A private connection: the shared one would end the program when
        // the session bus goes away.
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            session,
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                 | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        g_free(session);
        if (!connection) {
            g_clear_error(&error);
            return {};
        }
        GVariant* reply = g_dbus_connection_call_sync(connection, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                                      "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
                                                      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
        std::string address;
        if (reply) {
            const gchar* text = nullptr;
            // The & form borrows the string from the reply, so it is copied before the reply is
            // released.
            g_variant_get(reply, "(&s)", &text);
            address = text;
            g_variant_unref(reply);
        }
        // Reached with and without a reply: after a failed call the address is still empty and the
        // error has to be freed. The connection was needed for this one question and is closed
        // again.
        g_clear_error(&error);
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
        return address;
    }

    void Run(std::promise<bool>& ready)
    {
        // GDBus delivers calls and signals to the context that is the thread's default when an
        // object is registered or a handler connected. It must therefore be pushed before Connect,
        // or the callbacks would go to another context than the one fLoop runs.
        g_main_context_push_thread_default(fContext);
        const bool connected = Connect();
        // The promise lives on Start's stack, and Start may return as soon as the value is set. It
        // must not be touched after this line.
        ready.set_value(connected);
        if (connected)
            g_main_loop_run(fLoop);
        // Also cleans up after a Connect that failed halfway: the two registration numbers are
        // still 0 for steps that were not reached. Unregistering comes before closing, while the
        // connection can still be used.
        if (fConnection) {
            if (fRegistration)
                g_dbus_connection_unregister_subtree(fConnection, fRegistration);
            if (fCacheRegistration)
                g_dbus_connection_unregister_object(fConnection, fCacheRegistration);
            g_dbus_connection_close_sync(fConnection, nullptr, nullptr);
            g_object_unref(fConnection);
            fConnection = nullptr;
        }
        g_main_context_pop_thread_default(fContext);
    }

    // Goes from address to connection, then registers the objects and last announces the
    // application. On failure it returns without undoing the earlier steps, because Run releases
    // whatever was set up.
    bool Connect()
    {
        const std::string address = Address();
        if (address.empty())
            return false;
        GError* error = nullptr;
        fConnection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                 | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!fConnection) {
            std::fprintf(stderr, "vorlin: accessibility bus: %s\n", error->message);
            g_clear_error(&error);
            return false;
        }
        // The bus's own name for this connection. Ref puts it into the object references it makes,
        // so it has to be known before calls are answered.
        fUnique = g_dbus_connection_get_unique_name(fConnection);
        g_signal_connect(fConnection, "closed", G_CALLBACK(&Bus::ClosedThunk), this);
        // Static because GDBus calls through these functions for as long as the objects are
        // registered, long after Connect has returned.
        static const GDBusSubtreeVTable subtree = {&Bus::EnumerateThunk, &Bus::IntrospectThunk, &Bus::DispatchThunk,
                                                   {}};
        // The flag lets calls reach paths that EnumerateThunk does not list. A table's cells and
        // headers are such paths: they are made up on request and exist nowhere as nodes.
        fRegistration = g_dbus_connection_register_subtree(fConnection, kAccessiblePath, &subtree,
                                                           G_DBUS_SUBTREE_FLAGS_DISPATCH_TO_UNENUMERATED_NODES, this,
                                                           nullptr, &error);
        if (!fRegistration) {
            std::fprintf(stderr, "vorlin: accessibility bus: %s\n", error->message);
            g_clear_error(&error);
            return false;
        }
        // The cache has a single fixed path and one interface, so it is registered as a plain
        // object beside the subtree. Its table has no property functions.
        static const GDBusInterfaceVTable cache = {&Bus::CacheThunk, nullptr, nullptr, {}};
        fCacheRegistration = g_dbus_connection_register_object(
            fConnection, "/org/a11y/atspi/cache", g_dbus_node_info_lookup_interface(fInfo, "org.a11y.atspi.Cache"),
            &cache, this, nullptr, &error);
        if (!fCacheRegistration) {
            std::fprintf(stderr, "vorlin: accessibility bus: %s\n", error->message);
            g_clear_error(&error);
            return false;
        }
        // The registry takes the application as one of the desktop's.
        GVariant* reply = g_dbus_connection_call_sync(
            fConnection, "org.a11y.atspi.Registry", kRootPath, "org.a11y.atspi.Socket", "Embed",
            g_variant_new("((so))", fUnique.c_str(), kRootPath), G_VARIANT_TYPE("((so))"), G_DBUS_CALL_FLAGS_NONE,
            kCallTimeoutMs, nullptr, &error);
        if (!reply) {
            std::fprintf(stderr, "vorlin: accessibility registry: %s\n", error->message);
            g_clear_error(&error);
            return false;
        }
        const gchar *bus = nullptr, *path = nullptr;
        g_variant_get(reply, "((&s&o))", &bus, &path);
        // The registry answers with the object that is now the application's parent. ParentRef
        // hands it out for the root node; until it is known the root has a null parent.
        fRegistryBus = bus;
        fRegistryPath = path;
        g_variant_unref(reply);
        return true;
    }

    // Runs on the bus thread when the connection is lost. From then on Tell queues nothing, what
    // was waiting is thrown away, and a flush already scheduled finds an empty queue. Quitting the
    // loop sends Run on to its cleanup.
    static void ClosedThunk(GDBusConnection*, gboolean, GError*, gpointer self)
    {
        auto* bus = static_cast<Bus*>(self);
        {
            std::lock_guard lock(bus->fLock);
            bus->fClosed = true;
            bus->fTold.clear();
        }
        g_main_loop_quit(bus->fLoop);
    }

    // Copies the pointer under the lock and lets go at once. The caller's copy keeps its snapshot
    // alive while Tell puts in a newer one, and the lock is not held during calls to the Host.
    // That matters: a Host call may itself wait for a new snapshot to be told, and Tell needs this
    // lock.
    std::shared_ptr<const Snapshot> Current()
    {
        std::lock_guard lock(fLock);
        return fCurrent;
    }

    // --- objects ---

    GVariant* Ref(const Target& target) const { return g_variant_new("(so)", fUnique.c_str(), PathOf(target).c_str()); }
    GVariant* Ref(NodeId node) const { return Ref(Target{Kind::Object, node}); }
    // AT-SPI's way of saying there is no such object: an empty bus name with the null path.
    // Clients expect a reference in the answer, so it is used in place of an error.
    static GVariant* NullRef() { return g_variant_new("(so)", "", kNullPath); }

    GVariant* ParentRef(const Snapshot& snapshot, const Target& target) const
    {
        // Cells and headers are addressed through their table's number, so the table itself is
        // their parent.
        if (target.What != Kind::Object)
            return Ref(target.Node);
        if (target.Node == kApplicationId)
            return fRegistryBus.empty() ? NullRef()
                                        : g_variant_new("(so)", fRegistryBus.c_str(), fRegistryPath.c_str());
        const Node* node = snapshot.Find(target.Node);
        return node && node->Parent ? Ref(node->Parent) : NullRef();
    }

    // A table's children are its cells, row by row, then its scroll bars.
    static int32_t Cells(const Node& node)
    {
        if (node.Role != AccessibleRole::Table)
            return 0;
        // Multiplied in 64 bits, because rows times columns can pass the 32-bit range. The cap
        // leaves eight below the limit, so that ChildCount can add the table's scroll bars without
        // overflowing.
        return int32_t(std::min<int64_t>(int64_t(node.Rows) * node.Columns, INT32_MAX - 8));
    }

    // The reverse of ChildRef. In a table of 10 rows and 3 columns the cells take 0 to 29, so its
    // first scroll bar is child 30. The answer is -1 when the parent is not in the snapshot or
    // does not list the node.
    static int32_t IndexInParent(const Snapshot& snapshot, const Node& node)
    {
        const Node* parent = snapshot.Find(node.Parent);
        if (!parent)
            return -1;
        const auto it = std::find(parent->Children.begin(), parent->Children.end(), node.Id);
        return it == parent->Children.end() ? -1 : Cells(*parent) + int32_t(it - parent->Children.begin());
    }

    static int32_t ChildCount(const Node& node) { return Cells(node) + int32_t(node.Children.size()); }

    GVariant* ChildRef(const Node& node, int32_t index) const
    {
        const int32_t cells = Cells(node);
        // With 3 columns, index 7 is row 7 / 3 = 2 and column 7 % 3 = 1. A node that is no table
        // has zero cells, so the division is not reached for it.
        if (index >= 0 && index < cells)
            return Ref(Target{Kind::Cell, node.Id, index / node.Columns, index % node.Columns});
        // What remains counts into the real children. A negative index is still negative here, and
        // one past the end is caught by the size, so both give the null reference.
        index -= cells;
        if (index < 0 || size_t(index) >= node.Children.size())
            return NullRef();
        return Ref(node.Children[size_t(index)]);
    }

    std::string NameOf(const Node& node, const Target& target)
    {
        if (target.What == Kind::Header)
            return size_t(target.Column) < node.ColumnNames.size() ? node.ColumnNames[size_t(target.Column)] : "";
        // Cell texts are not in the snapshot, so the program is asked and the bus thread waits for
        // the answer. A cell that has gone in the meantime reads as empty.
        if (target.What == Kind::Cell)
            return fHost.CellText(node.Id, target.Row, target.Column).value_or("");
        return node.Name;
    }

    // Cells and headers have no node of their own, so their states are derived from the table: the
    // four general ones are copied, and for a cell the selection is added. A header keeps just the
    // general ones.
    static ui::AccessibleStates StatesOf(const Node& table, const Target& target, NodeId focused)
    {
        if (target.What == Kind::Object)
            return table.States;
        ui::AccessibleStates s;
        for (AccessibleState state :
             {AccessibleState::Enabled, AccessibleState::Sensitive, AccessibleState::Visible, AccessibleState::Showing})
            s.Set(state, table.States.Has(state));
        if (target.What == Kind::Cell) {
            s.Set(AccessibleState::Selectable);
            s.Set(AccessibleState::Focusable);
            const bool selected = target.Row == table.SelectedRow;
            s.Set(AccessibleState::Selected, selected);
            // Focus stays on the table as far as the window system knows. A reader is told that
            // the cells of the selected row have it, and only while the table itself is focused.
            s.Set(AccessibleState::Focused, selected && focused == table.Id);
        }
        return s;
    }

    static ui::AccessibleRole RoleOf(const Node& node, const Target& target)
    {
        switch (target.What) {
        case Kind::Cell: return AccessibleRole::TableCell;
        case Kind::Header: return AccessibleRole::TableColumnHeader;
        case Kind::Object: break;
        }
        return node.Role;
    }

    // Screen extents; a table's cells and headers share the table's, which
    // is where a magnifier should look.
    static gfx::Rect ExtentsIn(const Snapshot& snapshot, const Node& node, uint32_t coordType)
    {
        // Starts from screen coordinates, and any type other than 1 or 2 leaves them so. A control
        // at (110, 220) in a window at (100, 200) becomes (10, 20) relative to the window.
        gfx::Rect r = node.Extents;
        const Node* origin = nullptr;
        if (coordType == 1) { // the window's
            origin = &node;
            // Climbs until the parent is the application, which makes origin the top window. A
            // window asked about itself is its own origin and comes out at (0, 0).
            while (origin->Parent && origin->Parent != kApplicationId)
                if (const Node* up = snapshot.Find(origin->Parent))
                    origin = up;
                else
                    break;
        } else if (coordType == 2) { // the parent's
            origin = snapshot.Find(node.Parent);
        }
        // The application has no rectangle of its own, so a window asked for relative to its
        // parent keeps its screen position.
        if (origin && origin->Role != AccessibleRole::Application)
            r = r.Offset(-origin->Extents.Left, -origin->Extents.Top);
        return r;
    }

    // The reverse of ExtentsIn: the difference between the node's screen corner and its corner in
    // the asked system is the shift. With a control at (110, 220) that is (10, 20) within its
    // window, the point (12, 25) becomes (112, 225). For screen coordinates the shift is zero.
    gfx::Point ToScreen(const Snapshot& snapshot, const Node& node, int32_t x, int32_t y, uint32_t coordType)
    {
        const gfx::Rect local = ExtentsIn(snapshot, node, coordType);
        return {x + node.Extents.Left - local.Left, y + node.Extents.Top - local.Top};
    }

    const Node* DeepestAt(const Snapshot& snapshot, const Node& node, gfx::Point p)
    {
        // Later children are tried first, so where children overlap the last one listed wins. A
        // child that does not contain the point is not searched further, even if something below
        // it reaches outside its rectangle.
        for (auto it = node.Children.rbegin(); it != node.Children.rend(); ++it)
            if (const Node* child = snapshot.Find(*it); child && child->Extents.Contains(p)) {
                const Node* deeper = DeepestAt(snapshot, *child, p);
                // Null from the inner search means that nothing below the child is hit, so the
                // child itself is the answer. Null from the outermost call means that the point
                // lies on no child at all.
                return deeper ? deeper : child;
            }
        return nullptr;
    }

    // --- calls ---

    // Every object but a table's cells, in one answer, for clients that
    // read a new application's tree at once.
    static void CacheThunk(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant*, GDBusMethodInvocation* invocation, gpointer self)
    {
        auto* bus = static_cast<Bus*>(self);
        if (std::strcmp(method, "GetItems") != 0) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                       "Not offered by this object");
            return;
        }
        // Held for the whole answer, so the indices, counts and parents in it belong to one tree
        // even if a new snapshot is told meanwhile.
        std::shared_ptr<const Snapshot> snapshot = bus->Current();
        GVariantBuilder items;
        g_variant_builder_init(&items, G_VARIANT_TYPE("a((so)(so)(so)iiassusau)"));
        for (const auto& [id, node] : snapshot->Nodes) {
            const Target target{Kind::Object, id};
            GVariantBuilder interfaces, states;
            g_variant_builder_init(&interfaces, G_VARIANT_TYPE("as"));
            for (const std::string& name : InterfacesOf(node, Kind::Object))
                g_variant_builder_add(&interfaces, "s", (kPrefix + name).c_str());
            g_variant_builder_init(&states, G_VARIANT_TYPE("au"));
            // AT-SPI sends the state set as two 32-bit words, the low one first. State 33 is thus
            // bit 1 of the second word.
            g_variant_builder_add(&states, "u", uint32_t(node.States.Bits()));
            g_variant_builder_add(&states, "u", uint32_t(node.States.Bits() >> 32));
            g_variant_builder_add(&items, "(@(so)@(so)@(so)iiassusau)", bus->Ref(target), bus->Ref(kApplicationId),
                                  bus->ParentRef(*snapshot, target), IndexInParent(*snapshot, node),
                                  ChildCount(node), &interfaces, node.Name.c_str(), uint32_t(node.Role),
                                  node.Description.c_str(), &states);
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a((so)(so)(so)iiassusau))", &items));
    }

    static gboolean FlushThunk(gpointer self)
    {
        static_cast<Bus*>(self)->Flush();
        // Removes the source after one run. Tell schedules another flush when the emptied queue
        // fills again.
        return G_SOURCE_REMOVE;
    }

    static gchar** EnumerateThunk(GDBusConnection*, const gchar*, const gchar*, gpointer self)
    {
        std::shared_ptr<const Snapshot> snapshot = static_cast<Bus*>(self)->Current();
        GPtrArray* names = g_ptr_array_new();
        // The application goes by the element name "root" and other nodes by their number. Cells
        // and headers are not listed, as a large table would swamp the answer; they are still
        // reached through the subtree's dispatch flag.
        for (const auto& [id, node] : snapshot->Nodes)
            g_ptr_array_add(names, g_strdup(id == kApplicationId ? "root" : std::to_string(id).c_str()));
        g_ptr_array_add(names, nullptr);
        // Gives the array up and keeps its strings. GDBus takes ownership of both, which is why
        // the names are duplicated and the list ends in null.
        return reinterpret_cast<gchar**>(g_ptr_array_free(names, FALSE));
    }

    static GDBusInterfaceInfo** IntrospectThunk(GDBusConnection*, const gchar*, const gchar*, const gchar* element,
                                                gpointer self)
    {
        auto* bus = static_cast<Bus*>(self);
        if (!element)
            return nullptr;
        const std::optional<Target> target = ParseElement(element);
        if (!target)
            return nullptr;
        std::shared_ptr<const Snapshot> snapshot = bus->Current();
        const Node* node = snapshot->Find(target->Node);
        // Cells and headers are accepted for a table alone. Null tells GDBus that there is no such
        // object, so a call to a node that has gone gets an error from the bus library.
        if (!node || (target->What != Kind::Object && node->Role != AccessibleRole::Table))
            return nullptr;
        const std::vector<std::string> names = InterfacesOf(*node, target->What);
        // One place more than there are names, zeroed, so the list ends in null even when all
        // names are found. A name without a description in the XML is skipped. The extra reference
        // on an entry is for GDBus, which releases it.
        auto** infos = g_new0(GDBusInterfaceInfo*, names.size() + 1);
        size_t count = 0;
        for (const std::string& name : names)
            if (GDBusInterfaceInfo* info = g_dbus_node_info_lookup_interface(bus->fInfo, (kPrefix + name).c_str()))
                infos[count++] = g_dbus_interface_info_ref(info);
        return infos;
    }

    static const GDBusInterfaceVTable* DispatchThunk(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                                     const gchar*, gpointer* userData, gpointer self)
    {
        // One table serves all objects and interfaces; the functions in it find the object again
        // from the path. They receive the pointer put into userData, so it must be set for them to
        // get at the Bus.
        static const GDBusInterfaceVTable vtable = {&Bus::MethodThunk, &Bus::GetPropertyThunk,
                                                    &Bus::SetPropertyThunk, {}};
        *userData = self;
        return &vtable;
    }

    // The object a call is for, with the snapshot it was found in.
    struct Found {
        // Owns the tree that Object points into. As long as the Found lives, Object stays valid,
        // whatever Tell has replaced in the meantime.
        std::shared_ptr<const a11y::Snapshot> Tree;
        Target Where;
        const Node* Object = nullptr;
    };

    // The single way from a path to an object for calls and properties. It fails for a path
    // outside the subtree, for an element that cannot be parsed and for a node no longer in the
    // snapshot, so the methods behind it can rely on Object not being null.
    std::optional<Found> Resolve(const gchar* path)
    {
        const std::string prefix = std::string(kAccessiblePath) + "/";
        if (std::strncmp(path, prefix.c_str(), prefix.size()) != 0)
            return std::nullopt;
        const std::optional<Target> target = ParseElement(path + prefix.size());
        if (!target)
            return std::nullopt;
        Found found{Current(), *target};
        found.Object = found.Tree->Find(target->Node);
        if (!found.Object)
            return std::nullopt;
        if (target->What != Kind::Object) {
            const Node& table = *found.Object;
            // A cell needs both its row and its column within the table's counts, while a header
            // has a column alone. A client can hold a cell from before a refill: with 5 rows left,
            // a cell of row 7 is no longer found.
            const bool inside = target->Column < table.Columns
                                && (target->What == Kind::Header || target->Row < table.Rows);
            if (table.Role != AccessibleRole::Table || !inside)
                return std::nullopt;
        }
        return found;
    }

    static void MethodThunk(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                            const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                            gpointer self)
    {
        // Runs on the bus thread, and a handler that asks the Host keeps the thread until the
        // program answers. Calls from other clients wait in the meantime.
        auto* bus = static_cast<Bus*>(self);
        const std::optional<Found> found = bus->Resolve(path);
        if (!found) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownObject",
                                                       "The object is gone");
            return;
        }
        // "org.a11y.atspi.Text" becomes "Text". The handlers then compare method names and return
        // null for those they do not know.
        const std::string name = std::string(interface).substr(std::strlen(kPrefix));
        GVariant* reply = nullptr;
        if (name == "Accessible")
            reply = bus->Accessible(*found, method, parameters);
        else if (name == "Application")
            reply = bus->Application(method, parameters);
        else if (name == "Component")
            reply = bus->Component(*found, method, parameters);
        else if (name == "Action")
            reply = bus->Action(*found, method, parameters);
        else if (name == "Text")
            reply = bus->Text(*found, method, parameters);
        else if (name == "EditableText")
            reply = bus->EditableText(*found, method, parameters);
        else if (name == "Selection")
            reply = bus->Selection(*found, method, parameters);
        else if (name == "Table")
            reply = bus->Table(*found, method, parameters);
        // Exactly one answer goes out, either the value or an error; without one the client would
        // wait for its own timeout. The reply is a floating value that the call takes over.
        if (reply)
            g_dbus_method_invocation_return_value(invocation, reply);
        else
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                                       "Not offered by this object");
    }

    static GVariant* GetPropertyThunk(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                                      const gchar* property, GError** error, gpointer self)
    {
        auto* bus = static_cast<Bus*>(self);
        const std::optional<Found> found = bus->Resolve(path);
        // A missing object and an unknown property both end as null, and for null GDBus requires
        // the error to be set. Reading the name of a cell can ask the program, so this too may
        // wait.
        GVariant* value = found ? bus->Property(*found, interface + std::strlen(kPrefix), property) : nullptr;
        if (!value)
            g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", property);
        return value;
    }

    static gboolean SetPropertyThunk(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                                     const gchar* property, GVariant* value, GError** error, gpointer self)
    {
        auto* bus = static_cast<Bus*>(self);
        if (std::strcmp(interface, "org.a11y.atspi.Application") == 0 && std::strcmp(property, "Id") == 0) {
            // The number is stored so that it can be read back through Property; nothing else
            // depends on it.
            bus->fApplicationId = g_variant_get_int32(value);
            return TRUE;
        }
        if (std::strcmp(interface, "org.a11y.atspi.Value") == 0 && std::strcmp(property, "CurrentValue") == 0) {
            const std::optional<Found> found = bus->Resolve(path);
            const double wanted = g_variant_get_double(value);
            // The position is checked against the range in the snapshot before the program is
            // asked. With a range of 0 to 90, a wanted 95 is refused here. A NaN fails both
            // comparisons and is refused as well.
            if (found && found->Where.What == Kind::Object && wanted >= found->Object->Minimum
                && wanted <= found->Object->Maximum && bus->fHost.SetValue(found->Object->Id, wanted))
                return TRUE;
            g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "%g is outside the scroll bar's range", wanted);
            return FALSE;
        }
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_PROPERTY_READ_ONLY, "%s is read-only", property);
        return FALSE;
    }

    // Answers from the snapshot, with the name of a cell as the exception. Null means unknown,
    // which the caller turns into an error, so a new property has to be listed here as well as in
    // the interface description.
    GVariant* Property(const Found& f, const std::string& interface, const std::string& property)
    {
        const Node& node = *f.Object;
        if (interface == "Accessible") {
            if (property == "Name")
                return g_variant_new_string(NameOf(node, f.Where).c_str());
            if (property == "Description")
                return g_variant_new_string(f.Where.What == Kind::Object ? node.Description.c_str() : "");
            if (property == "Parent")
                return ParentRef(*f.Tree, f.Where);
            if (property == "ChildCount")
                return g_variant_new_int32(f.Where.What == Kind::Object ? ChildCount(node) : 0);
            if (property == "Locale")
                return g_variant_new_string(std::setlocale(LC_MESSAGES, nullptr));
            if (property == "AccessibleId")
                return g_variant_new_string("");
        } else if (interface == "Application") {
            if (property == "ToolkitName")
                return g_variant_new_string("Vorlin");
            if (property == "Version" || property == "AtspiVersion")
                return g_variant_new_string(property == "Version" ? "1.0" : "2.1");
            if (property == "Id")
                return g_variant_new_int32(fApplicationId);
        } else if (interface == "Action") {
            if (property == "NActions")
                return g_variant_new_int32(f.Where.What == Kind::Cell || !node.Action.empty() ? 1 : 0);
        } else if (interface == "Text") {
            // Counted in characters, like the caret and the selection. The byte length would be
            // too large as soon as the text holds anything beyond ASCII.
            if (property == "CharacterCount")
                return g_variant_new_int32(int32_t(g_utf8_strlen(node.Text.c_str(), -1)));
            if (property == "CaretOffset")
                return g_variant_new_int32(node.Caret);
        } else if (interface == "Value") {
            if (property == "MinimumValue")
                return g_variant_new_double(node.Minimum);
            if (property == "MaximumValue")
                return g_variant_new_double(node.Maximum);
            if (property == "MinimumIncrement")
                return g_variant_new_double(1.0);
            if (property == "CurrentValue")
                return g_variant_new_double(node.Value);
            if (property == "Text")
                return g_variant_new_string("");
        } else if (interface == "Selection") {
            // Selecting a row selects its cells: with 6 columns there are 6 selected children.
            // GetSelectedChild accepts indices below the same number.
            if (property == "NSelectedChildren")
                return g_variant_new_int32(node.SelectedRow >= 0 ? node.Columns : 0);
        } else if (interface == "Table") {
            if (property == "NRows")
                return g_variant_new_int32(node.Rows);
            if (property == "NColumns")
                return g_variant_new_int32(node.Columns);
            if (property == "Caption" || property == "Summary")
                return NullRef();
            if (property == "NSelectedRows")
                return g_variant_new_int32(node.SelectedRow >= 0 ? 1 : 0);
            if (property == "NSelectedColumns")
                return g_variant_new_int32(0);
        }
        return nullptr;
    }

    GVariant* Accessible(const Found& f, const std::string& method, GVariant* parameters)
    {
        const Node& node = *f.Object;
        const bool object = f.Where.What == Kind::Object;
        if (method == "GetChildAtIndex") {
            int32_t index = 0;
            g_variant_get(parameters, "(i)", &index);
            // Ref returns a finished tuple, so it is put in with @ instead of being built from its
            // parts. Cells and headers have no children and give the null reference.
            return g_variant_new("(@(so))", object ? ChildRef(node, index) : NullRef());
        }
        if (method == "GetChildren") {
            GVariantBuilder children;
            g_variant_builder_init(&children, G_VARIANT_TYPE("a(so)"));
            // A table's cells are had one by one: a list of 100,000 rows is
            // not sent whole (its scroll bars are).
            if (object)
                for (NodeId child : node.Children)
                    g_variant_builder_add_value(&children, Ref(child));
            return g_variant_new("(a(so))", &children);
        }
        if (method == "GetIndexInParent") {
            int32_t index = -1;
            // The same row-by-row count that ChildRef takes apart: row 2, column 1 of 3 columns is
            // 2 * 3 + 1 = 7. A header is not among the table's children and keeps -1.
            if (f.Where.What == Kind::Cell)
                index = f.Where.Row * node.Columns + f.Where.Column;
            else if (object)
                index = IndexInParent(*f.Tree, node);
            return g_variant_new("(i)", index);
        }
        if (method == "GetRelationSet") {
            GVariantBuilder relations;
            g_variant_builder_init(&relations, G_VARIANT_TYPE("a(ua(so))"));
            // AT-SPI's relation numbers: 1 label for, 2 labelled by.
            const std::pair<uint32_t, NodeId> pairs[] = {{1, object ? node.LabelFor : 0},
                                                         {2, object ? node.LabelledBy : 0}};
            // A relation whose other side is 0 is left out, so most objects answer with an empty
            // set. Cells and headers have both set to 0 above, or they would pass on their table's
            // label as their own.
            for (const auto& [type, other] : pairs)
                if (other) {
                    GVariantBuilder targets;
                    g_variant_builder_init(&targets, G_VARIANT_TYPE("a(so)"));
                    g_variant_builder_add_value(&targets, Ref(other));
                    g_variant_builder_add(&relations, "(ua(so))", type, &targets);
                }
            return g_variant_new("(a(ua(so)))", &relations);
        }
        if (method == "GetRole")
            return g_variant_new("(u)", uint32_t(RoleOf(node, f.Where)));
        if (method == "GetRoleName" || method == "GetLocalizedRoleName")
            return g_variant_new("(s)", RoleName(RoleOf(node, f.Where)));
        if (method == "GetState") {
            const uint64_t bits = StatesOf(node, f.Where, f.Tree->Focused).Bits();
            GVariantBuilder states;
            g_variant_builder_init(&states, G_VARIANT_TYPE("au"));
            g_variant_builder_add(&states, "u", uint32_t(bits));
            // The high half of the 64 state bits, after the low half, in the same order as in the
            // cache's answer.
            g_variant_builder_add(&states, "u", uint32_t(bits >> 32));
            return g_variant_new("(au)", &states);
        }
        if (method == "GetAttributes") {
            GVariantBuilder attributes;
            g_variant_builder_init(&attributes, G_VARIANT_TYPE("a{ss}"));
            g_variant_builder_add(&attributes, "{ss}", "toolkit", "Vorlin");
            return g_variant_new("(a{ss})", &attributes);
        }
        if (method == "GetApplication")
            return g_variant_new("(@(so))", Ref(kApplicationId));
        if (method == "GetInterfaces") {
            GVariantBuilder names;
            g_variant_builder_init(&names, G_VARIANT_TYPE("as"));
            for (const std::string& name : InterfacesOf(node, f.Where.What))
                g_variant_builder_add(&names, "s", (kPrefix + name).c_str());
            return g_variant_new("(as)", &names);
        }
        return nullptr;
    }

    GVariant* Application(const std::string& method, GVariant*)
    {
        if (method == "GetLocale")
            return g_variant_new("(s)", std::setlocale(LC_MESSAGES, nullptr));
        return nullptr;
    }

    // Geometry comes from the node, so a cell or header answers with its table's rectangle.
    // Moving, resizing and scrolling are refused with false, not with an error.
    GVariant* Component(const Found& f, const std::string& method, GVariant* parameters)
    {
        const Node& node = *f.Object;
        const Snapshot& snapshot = *f.Tree;
        if (method == "GetExtents") {
            uint32_t coordType = 0;
            g_variant_get(parameters, "(u)", &coordType);
            const gfx::Rect r = ExtentsIn(snapshot, node, coordType);
            return g_variant_new("((iiii))", r.Left, r.Top, r.Width(), r.Height());
        }
        if (method == "GetPosition") {
            uint32_t coordType = 0;
            g_variant_get(parameters, "(u)", &coordType);
            const gfx::Rect r = ExtentsIn(snapshot, node, coordType);
            return g_variant_new("(ii)", r.Left, r.Top);
        }
        if (method == "GetSize")
            return g_variant_new("(ii)", node.Extents.Width(), node.Extents.Height());
        if (method == "Contains" || method == "GetAccessibleAtPoint") {
            int32_t x = 0, y = 0;
            uint32_t coordType = 0;
            g_variant_get(parameters, "(iiu)", &x, &y, &coordType);
            // Both calls are settled in screen coordinates, because node rectangles are kept that
            // way; the asked system only decides how x and y are read.
            const gfx::Point p = ToScreen(snapshot, node, x, y, coordType);
            if (method == "Contains")
                return g_variant_new("(b)", node.Extents.Contains(p));
            // For a cell or header there is nothing deeper to find. For an object, a point that
            // hits none of its children gives the null reference, not the object itself.
            const Node* at = f.Where.What == Kind::Object ? DeepestAt(snapshot, node, p) : nullptr;
            return g_variant_new("(@(so))", at ? Ref(at->Id) : NullRef());
        }
        if (method == "GetLayer") // AT-SPI's layers: 3 widget, 7 window
            return g_variant_new("(u)", node.Parent == kApplicationId ? 7u : 3u);
        if (method == "GetMDIZOrder")
            return g_variant_new("(n)", int16_t(0));
        if (method == "GrabFocus") {
            // A cell takes the focus in two steps: the table is focused, and if that worked its
            // row is selected. StatesOf then reports the cell as focused once a snapshot has both.
            // A header cannot take the focus.
            const bool done = f.Where.What == Kind::Object ? fHost.GrabFocus(node.Id)
                              : f.Where.What == Kind::Cell ? fHost.GrabFocus(node.Id)
                                                                 && fHost.SelectRow(node.Id, f.Where.Row, true)
                                                           : false;
            return g_variant_new("(b)", done);
        }
        if (method == "GetAlpha")
            return g_variant_new("(d)", 1.0);
        if (method == "SetExtents" || method == "SetPosition" || method == "SetSize" || method == "ScrollTo"
            || method == "ScrollToPoint")
            return g_variant_new("(b)", FALSE);
        return nullptr;
    }

    GVariant* Action(const Found& f, const std::string& method, GVariant* parameters)
    {
        const Node& node = *f.Object;
        const bool cell = f.Where.What == Kind::Cell;
        // A cell has one action of its own whatever its table offers; an object has the one from
        // its node, or none if that is empty.
        const std::string name = cell ? "activate" : node.Action;
        if (method == "GetActions") {
            GVariantBuilder actions;
            g_variant_builder_init(&actions, G_VARIANT_TYPE("a(sss)"));
            if (!name.empty())
                g_variant_builder_add(&actions, "(sss)", name.c_str(), "", cell ? "" : node.KeyBinding.c_str());
            return g_variant_new("(a(sss))", &actions);
        }
        int32_t index = 0;
        g_variant_get(parameters, "(i)", &index);
        // There is at most one action, so index 0 is the only one that can be valid. For other
        // indices the text questions answer with an empty string and DoAction with false.
        const bool valid = index == 0 && !name.empty();
        if (method == "GetName" || method == "GetLocalizedName")
            return g_variant_new("(s)", valid ? name.c_str() : "");
        if (method == "GetDescription")
            return g_variant_new("(s)", "");
        if (method == "GetKeyBinding")
            return g_variant_new("(s)", valid && !cell ? node.KeyBinding.c_str() : "");
        if (method == "DoAction") {
            if (!valid)
                return g_variant_new("(b)", FALSE);
            // For a cell the action selects its row. For an object the Host merely queues the
            // action, so true means it was accepted, not that it has finished.
            return g_variant_new("(b)", cell ? fHost.SelectRow(node.Id, f.Where.Row, true) : fHost.DoAction(node.Id));
        }
        return nullptr;
    }

    GVariant* Text(const Found& f, const std::string& method, GVariant* parameters)
    {
        const Node& node = *f.Object;
        // Converted anew for a call, so offsets, size and pieces agree with one another and with
        // the snapshot in use. A password edit's node holds what it shows, so this works on that.
        const std::u32string chars = Characters(node.Text);
        const int32_t size = int32_t(chars.size());
        auto piece = [&](TextRange r) {
            return g_variant_new("(sii)", Utf8(chars, r.Start, r.End).c_str(), r.Start, r.End);
        };
        if (method == "GetText") {
            int32_t from = 0, to = 0;
            g_variant_get(parameters, "(ii)", &from, &to);
            // A negative end means the end of the text, as AT-SPI clients use -1 for it. Other
            // out-of-range values are clamped in Utf8.
            return g_variant_new("(s)", Utf8(chars, from, to < 0 ? size : to).c_str());
        }
        if (method == "GetTextAtOffset" || method == "GetTextBeforeOffset" || method == "GetTextAfterOffset"
            || method == "GetStringAtOffset") {
            int32_t offset = 0;
            uint32_t type = 0;
            g_variant_get(parameters, "(iu)", &offset, &type);
            // AT-SPI numbers its text units in two ways: this call passes a granularity, the three
            // older ones a boundary type. Each is mapped to a TextUnit by its own function, and
            // mixing them up would return the wrong unit.
            if (method == "GetStringAtOffset")
                return piece(UnitAt(chars, offset, UnitOfGranularity(type)));
            const TextUnit unit = UnitOfBoundary(type);
            if (method == "GetTextAtOffset")
                return piece(UnitAt(chars, offset, unit));
            return piece(method == "GetTextBeforeOffset" ? UnitBefore(chars, offset, unit)
                                                         : UnitAfter(chars, offset, unit));
        }
        if (method == "GetCharacterAtOffset") {
            int32_t offset = 0;
            g_variant_get(parameters, "(i)", &offset);
            // An offset at or past the end has no character and gives 0; the caret can stand
            // there, so clients do ask.
            return g_variant_new("(i)", offset >= 0 && offset < size ? int32_t(chars[size_t(offset)]) : 0);
        }
        if (method == "SetCaretOffset") {
            int32_t offset = 0;
            g_variant_get(parameters, "(i)", &offset);
            offset = std::clamp(offset, 0, size);
            // Moving the caret is selecting nothing at the offset: anchor and caret are equal,
            // which also drops an existing selection.
            return g_variant_new("(b)", fHost.SelectText(node.Id, offset, offset));
        }
        if (method == "GetNSelections")
            return g_variant_new("(i)", node.SelectionEnd > node.SelectionStart ? 1 : 0);
        if (method == "GetSelection") {
            int32_t index = 0;
            g_variant_get(parameters, "(i)", &index);
            // An edit has at most one selection, so any other index, or an empty selection,
            // answers with 0 and 0.
            const bool has = index == 0 && node.SelectionEnd > node.SelectionStart;
            return g_variant_new("(ii)", has ? node.SelectionStart : 0, has ? node.SelectionEnd : 0);
        }
        if (method == "AddSelection" || method == "SetSelection") {
            int32_t index = 0, from = 0, to = 0;
            if (method == "AddSelection")
                g_variant_get(parameters, "(ii)", &from, &to);
            else
                g_variant_get(parameters, "(iii)", &index, &from, &to);
            // An edit holds one selection.
            const bool allowed = index == 0 && (method == "SetSelection" || node.SelectionEnd == node.SelectionStart);
            // Adding is refused while something is selected, whereas setting replaces it. The two
            // ends are clamped separately and not sorted, so a selection can be asked for with its
            // caret before its anchor.
            return g_variant_new("(b)", allowed && fHost.SelectText(node.Id, std::clamp(from, 0, size),
                                                                    std::clamp(to, 0, size)));
        }
        if (method == "RemoveSelection") {
            int32_t index = 0;
            g_variant_get(parameters, "(i)", &index);
            // Collapses the selection onto the caret, so the caret does not jump when the
            // selection goes.
            return g_variant_new("(b)", index == 0 && fHost.SelectText(node.Id, node.Caret, node.Caret));
        }
        if (method == "GetCharacterExtents" || method == "GetRangeExtents") {
            // Each character is given the edit's box: enough for a magnifier to follow.
            uint32_t coordType = 0;
            if (method == "GetCharacterExtents") {
                int32_t offset = 0;
                g_variant_get(parameters, "(iu)", &offset, &coordType);
            } else {
                int32_t from = 0, to = 0;
                g_variant_get(parameters, "(iiu)", &from, &to, &coordType);
            }
            const gfx::Rect r = ExtentsIn(*f.Tree, node, coordType);
            return g_variant_new("(iiii)", r.Left, r.Top, r.Width(), r.Height());
        }
        if (method == "GetOffsetAtPoint")
            return g_variant_new("(i)", -1);
        if (method == "GetAttributeValue")
            return g_variant_new("(s)", "");
        if (method == "GetAttributes" || method == "GetAttributeRun") {
            int32_t offset = 0;
            g_variant_get_child(parameters, 0, "i", &offset);
            // No formatting is reported, so one run without attributes covers the text from 0 to
            // its end, whatever offset was asked about.
            return g_variant_new("(@a{ss}ii)", g_variant_new_array(G_VARIANT_TYPE("{ss}"), nullptr, 0), 0, size);
        }
        if (method == "GetDefaultAttributes" || method == "GetDefaultAttributeSet")
            return g_variant_new("(@a{ss})", g_variant_new_array(G_VARIANT_TYPE("{ss}"), nullptr, 0));
        if (method == "GetBoundedRanges")
            return g_variant_new("(@a(iisv))", g_variant_new_array(G_VARIANT_TYPE("(iisv)"), nullptr, 0));
        if (method == "ScrollSubstringTo" || method == "ScrollSubstringToPoint")
            return g_variant_new("(b)", FALSE);
        return nullptr;
    }

    // Edits go through the Host, which changes the control as if the user had typed; the snapshot
    // here is constant. Positions are clamped to the text it holds, counted in characters.
    GVariant* EditableText(const Found& f, const std::string& method, GVariant* parameters)
    {
        const Node& node = *f.Object;
        const int32_t size = int32_t(g_utf8_strlen(node.Text.c_str(), -1));
        if (method == "SetTextContents") {
            const gchar* text = nullptr;
            g_variant_get(parameters, "(&s)", &text);
            // Setting the contents replaces the range from 0 to the full length, so it takes the
            // same way as a partial edit.
            return g_variant_new("(b)", fHost.ReplaceText(node.Id, 0, size, text));
        }
        if (method == "InsertText") {
            int32_t position = 0, length = 0;
            const gchar* text = nullptr;
            g_variant_get(parameters, "(i&si)", &position, &text, &length);
            // The length counts bytes; a cut inside a character keeps the whole ones before it.
            std::string inserted = text;
            // A negative length, or one past the end, takes the whole text. "aé" with length 2
            // ends inside the é, whose two bytes start at 1; validation stops there and "a" is
            // inserted.
            if (length >= 0 && size_t(length) < inserted.size()) {
                const gchar* end = nullptr;
                g_utf8_validate(inserted.c_str(), length, &end);
                inserted.resize(size_t(end - inserted.c_str()));
            }
            position = std::clamp(position, 0, size);
            return g_variant_new("(b)", fHost.ReplaceText(node.Id, position, position, inserted));
        }
        int32_t from = 0, to = 0;
        if (method == "PasteText") {
            g_variant_get(parameters, "(i)", &from);
            from = std::clamp(from, 0, size);
            // An empty range: the text goes in at the position and replaces nothing.
            return g_variant_new("(b)", fHost.ClipboardText(node.Id, Host::Clipboard::Paste, from, from));
        }
        g_variant_get(parameters, "(ii)", &from, &to);
        from = std::clamp(from, 0, size);
        // A negative end means the end of the text, and an end before the start is raised to it,
        // so the range is empty and not reversed. The three calls below share this.
        to = std::clamp(to < 0 ? size : to, from, size);
        if (method == "DeleteText")
            return g_variant_new("(b)", fHost.ReplaceText(node.Id, from, to, ""));
        if (method == "CutText")
            return g_variant_new("(b)", fHost.ClipboardText(node.Id, Host::Clipboard::Cut, from, to));
        if (method == "CopyText") {
            fHost.ClipboardText(node.Id, Host::Clipboard::Copy, from, to);
            // Copying has no result in AT-SPI, so an empty tuple is returned. Null would be taken
            // for an unknown method.
            return g_variant_new("()");
        }
        return nullptr;
    }

    // A table's children are its cells, row by row; selecting one selects its row.
    GVariant* Selection(const Found& f, const std::string& method, GVariant* parameters)
    {
        const Node& table = *f.Object;
        // One row can be selected at a time, so selecting everything works only for a table of
        // exactly one row. With no rows SelectRow refuses.
        if (method == "SelectAll")
            return g_variant_new("(b)", table.Rows <= 1 && SelectRow(table, 0));
        // With nothing selected the wish is already fulfilled, so the answer is true without
        // asking the program.
        if (method == "ClearSelection")
            return g_variant_new("(b)", table.SelectedRow < 0 || fHost.SelectRow(table.Id, table.SelectedRow, false));
        int32_t index = 0;
        g_variant_get(parameters, "(i)", &index);
        // Turns a child index into its row. With 10 rows of 3 columns, index 7 is row 2, while
        // index 30 is a scroll bar and comes out as row 10, which the range check in SelectRow
        // turns down. Negative indices give -1, which is no row.
        const int32_t row = index >= 0 ? index / table.Columns : -1;
        if (method == "GetSelectedChild") {
            // Here the index counts among the selected children, which are the cells of the one
            // selected row, so it is the column.
            const bool has = table.SelectedRow >= 0 && index >= 0 && index < table.Columns;
            return g_variant_new("(@(so))",
                                 has ? Ref(Target{Kind::Cell, table.Id, table.SelectedRow, index}) : NullRef());
        }
        if (method == "SelectChild")
            return g_variant_new("(b)", SelectRow(table, row));
        if (method == "IsChildSelected")
            return g_variant_new("(b)", row >= 0 && row == table.SelectedRow);
        // Deselecting a cell clears its whole row, and is refused if that row is not the selected
        // one. The check for -1 matters, since it is also the value for no selection.
        if (method == "DeselectChild")
            return g_variant_new("(b)", row == table.SelectedRow && row >= 0 && fHost.SelectRow(table.Id, row, false));
        if (method == "DeselectSelectedChild")
            return g_variant_new("(b)", table.SelectedRow >= 0 && index >= 0 && index < table.Columns
                                            && fHost.SelectRow(table.Id, table.SelectedRow, false));
        return nullptr;
    }

    bool SelectRow(const Node& table, int32_t row)
    {
        // Checks the row against the snapshot before the program is troubled. Selection and Table
        // both select through here, so their range rule is the same.
        return row >= 0 && row < table.Rows && fHost.SelectRow(table.Id, row, true);
    }

    GVariant* Table(const Found& f, const std::string& method, GVariant* parameters)
    {
        const Node& table = *f.Object;
        // Guards the calls that name a cell by row and column, so a reference is not given for a
        // cell outside the table.
        auto inside = [&](int32_t row, int32_t column) {
            return row >= 0 && row < table.Rows && column >= 0 && column < table.Columns;
        };
        if (method == "GetSelectedRows" || method == "GetSelectedColumns") {
            GVariantBuilder rows;
            g_variant_builder_init(&rows, G_VARIANT_TYPE("ai"));
            if (method == "GetSelectedRows" && table.SelectedRow >= 0)
                g_variant_builder_add(&rows, "i", table.SelectedRow);
            return g_variant_new("(ai)", &rows);
        }
        if (method == "GetAccessibleAt" || method == "GetIndexAt" || method == "GetRowExtentAt"
            || method == "GetColumnExtentAt" || method == "IsSelected") {
            int32_t row = 0, column = 0;
            g_variant_get(parameters, "(ii)", &row, &column);
            if (method == "GetAccessibleAt")
                return g_variant_new("(@(so))",
                                     inside(row, column) ? Ref(Target{Kind::Cell, table.Id, row, column}) : NullRef());
            if (method == "GetIndexAt")
                return g_variant_new("(i)", inside(row, column) ? row * table.Columns + column : -1);
            if (method == "IsSelected")
                return g_variant_new("(b)", inside(row, column) && row == table.SelectedRow);
            // Reached for the two extent calls: cells are not merged, so one that exists spans one
            // row and one column.
            return g_variant_new("(i)", inside(row, column) ? 1 : 0);
        }
        int32_t index = 0;
        // Reads the first argument alone, so the calls below may differ in what follows it.
        // Depending on the call the number is a child index, a row or a column.
        g_variant_get_child(parameters, 0, "i", &index);
        // The count of cells, not of children: an index that belongs to a scroll bar has no row or
        // column and gets -1.
        const int32_t count = Cells(table);
        if (method == "GetRowAtIndex")
            return g_variant_new("(i)", index >= 0 && index < count ? index / table.Columns : -1);
        if (method == "GetColumnAtIndex")
            return g_variant_new("(i)", index >= 0 && index < count ? index % table.Columns : -1);
        if (method == "GetRowDescription")
            return g_variant_new("(s)", "");
        // A negative index turns into a huge unsigned number and fails the comparison, so it gives
        // the empty string like one past the end.
        if (method == "GetColumnDescription")
            return g_variant_new("(s)", size_t(index) < table.ColumnNames.size()
                                            ? table.ColumnNames[size_t(index)].c_str()
                                            : "");
        if (method == "GetRowHeader")
            return g_variant_new("(@(so))", NullRef());
        if (method == "GetColumnHeader")
            return g_variant_new("(@(so))", index >= 0 && size_t(index) < table.ColumnNames.size()
                                                ? Ref(Target{Kind::Header, table.Id, -1, index})
                                                : NullRef());
        if (method == "IsRowSelected")
            return g_variant_new("(b)", index >= 0 && index == table.SelectedRow);
        if (method == "IsColumnSelected" || method == "AddColumnSelection" || method == "RemoveColumnSelection")
            return g_variant_new("(b)", FALSE);
        if (method == "AddRowSelection")
            return g_variant_new("(b)", SelectRow(table, index));
        if (method == "RemoveRowSelection")
            return g_variant_new("(b)", index >= 0 && index == table.SelectedRow
                                            && fHost.SelectRow(table.Id, index, false));
        if (method == "GetRowColumnExtentsAtIndex") {
            const bool valid = index >= 0 && index < count;
            // Index 7 with 3 columns gives row 2, column 1. An index that is no cell gives -1 for
            // both, extents of 0 and false.
            const int32_t row = valid ? index / table.Columns : -1, column = valid ? index % table.Columns : -1;
            return g_variant_new("(biiiib)", valid, row, column, valid ? 1 : 0, valid ? 1 : 0,
                                 valid && row == table.SelectedRow);
        }
        return nullptr;
    }

    // --- events ---

    void Signal(const std::string& path, const char* interface, const char* member, const char* detail,
                int32_t detail1, int32_t detail2, GVariant* any)
    {
        if (!fConnection)
            return;
        // AT-SPI's event signals share one shape: a detail string, two numbers, a variant and a
        // map of properties, which is sent empty. The null destination further down makes it a
        // broadcast.
        GVariant* properties = g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0);
        g_dbus_connection_emit_signal(fConnection, nullptr, path.c_str(), interface, member,
                                      g_variant_new("(siiv@a{sv})", detail, detail1, detail2, any, properties),
                                      nullptr);
    }

    void ObjectEvent(NodeId node, const char* member, const char* detail, int32_t d1, int32_t d2, GVariant* any)
    {
        Signal(PathOf(node), "org.a11y.atspi.Event.Object", member, detail, d1, d2, any);
    }

    void Flush()
    {
        std::deque<Told> told;
        {
            // The queue is swapped out under the lock and sent after it is released, so the
            // interface thread does not wait in Tell while signals go out. A Tell that comes
            // during the sending finds the queue empty and schedules a new flush.
            std::lock_guard lock(fLock);
            told.swap(fTold);
        }
        for (const Told& t : told)
            for (const Event& e : t.Events)
                Emit(*t.Before, *t.After, e);
    }

    void Emit(const Snapshot& before, const Snapshot& after, const Event& e)
    {
        // Either pointer can be null: an added child has no was and a removed one has no now. The
        // other kinds come from nodes present in both snapshots, as Differences makes them, so
        // those cases use the pointers unchecked.
        const Node* now = after.Find(e.Node);
        const Node* was = before.Find(e.Node);
        switch (e.Kind) {
        case EventKind::Focus:
            // The loss is told before the gain, so a client does not see two focused objects. A
            // node that has gone is skipped, since its path no longer answers.
            if (before.Focused && after.Find(before.Focused))
                ObjectEvent(before.Focused, "StateChanged", "focused", 0, 0, g_variant_new_int32(0));
            ObjectEvent(e.Node, "StateChanged", "focused", 1, 0, g_variant_new_int32(0));
            Signal(PathOf(e.Node), "org.a11y.atspi.Event.Focus", "Focus", "", 0, 0, g_variant_new_int32(0));
            break;
        case EventKind::NameChanged:
            ObjectEvent(e.Node, "PropertyChange", "accessible-name", 0, 0, g_variant_new_string(now->Name.c_str()));
            break;
        case EventKind::StateChanged:
            // The event says only that some state differs, so all 64 bits are compared to find
            // which. Focus is passed over because its own event reports it.
            for (uint32_t bit = 0; bit < 64; ++bit) {
                const auto state = AccessibleState(bit);
                if (state == AccessibleState::Focused || was->States.Has(state) == now->States.Has(state))
                    continue;
                const bool on = now->States.Has(state);
                // States without a name have an empty string and are not sent.
                if (const char* name = StateName(state); *name)
                    ObjectEvent(e.Node, "StateChanged", name, on, 0, g_variant_new_int32(0));
                // For a top window a change of Active is also told as a window event, in addition
                // to the state change; the same state deeper in the tree gives the state change
                // alone.
                if (state == AccessibleState::Active && now->Parent == kApplicationId)
                    Signal(PathOf(e.Node), "org.a11y.atspi.Event.Window", on ? "Activate" : "Deactivate", "", 0, 0,
                           g_variant_new_string(now->Name.c_str()));
            }
            break;
        case EventKind::TextChanged: TextEvents(e.Node, Characters(was->Text), Characters(now->Text)); break;
        case EventKind::CaretMoved:
            ObjectEvent(e.Node, "TextCaretMoved", "", now->Caret, 0, g_variant_new_int32(0));
            break;
        case EventKind::RowsChanged:
            // One event for a refill, whatever the rows: the first cell stands for them.
            if (now->Rows > 0)
                ObjectEvent(e.Node, "ChildrenChanged", "add", 0, 0, Ref(Target{Kind::Cell, e.Node, 0, 0}));
            else
                ObjectEvent(e.Node, "ChildrenChanged", "remove", 0, 0, NullRef());
            break;
        case EventKind::SelectionChanged:
            ObjectEvent(e.Node, "SelectionChanged", "", 0, 0, g_variant_new_int32(0));
            // Points the reader to the first cell of the selected row. The number is that cell's
            // child index: row 4 of 3 columns gives 12.
            if (now->SelectedRow >= 0)
                ObjectEvent(e.Node, "ActiveDescendantChanged", "", now->SelectedRow * now->Columns, 0,
                            Ref(Target{Kind::Cell, e.Node, now->SelectedRow, 0}));
            break;
        case EventKind::ValueChanged:
            ObjectEvent(e.Node, "PropertyChange", "accessible-value", 0, 0, g_variant_new_double(now->Value));
            break;
        case EventKind::ChildAdded:
        case EventKind::ChildRemoved: {
            const bool added = e.Kind == EventKind::ChildAdded;
            // A removed child is looked up where it still existed, for its parent, its place and
            // its name; an added one in the new tree. The two snapshots in Told are kept for this.
            const Snapshot& where = added ? after : before;
            const Node& child = added ? *now : *was;
            ObjectEvent(child.Parent, "ChildrenChanged", added ? "add" : "remove", IndexInParent(where, child), 0,
                        Ref(child.Id));
            // Children of the application are windows and open menus; they get a window event as
            // well.
            if (child.Parent == kApplicationId)
                Signal(PathOf(child.Id), "org.a11y.atspi.Event.Window", added ? "Create" : "Destroy", "", 0, 0,
                       g_variant_new_string(child.Name.c_str()));
            break;
        }
        }
    }

    // What was removed and what was put in, between the common start and end.
    void TextEvents(NodeId node, const std::u32string& was, const std::u32string& now)
    {
        // "cat" becoming "cart" shares two characters at the start and one at the end, so nothing
        // was removed and "r" was inserted at 2. A replacement gives both signals, the deletion
        // first.
        size_t start = 0;
        while (start < was.size() && start < now.size() && was[start] == now[start])
            ++start;
        size_t end = 0;
        // The end may not run into the characters already counted at the start. From "aa" to "aaa"
        // the start takes both, so the end must stay 0; otherwise the counts below would go
        // negative.
        while (end < was.size() - start && end < now.size() - start
               && was[was.size() - 1 - end] == now[now.size() - 1 - end])
            ++end;
        const int32_t removed = int32_t(was.size() - start - end), inserted = int32_t(now.size() - start - end);
        if (removed > 0)
            ObjectEvent(node, "TextChanged", "delete", int32_t(start), removed,
                        g_variant_new_string(Utf8(was, int32_t(start), int32_t(start) + removed).c_str()));
        if (inserted > 0)
            ObjectEvent(node, "TextChanged", "insert", int32_t(start), inserted,
                        g_variant_new_string(Utf8(now, int32_t(start), int32_t(start) + inserted).c_str()));
    }

    // Held by reference, so the program's Host has to outlive the Bus.
    Host& fHost;
    std::string fName;
    GMainContext* fContext = nullptr;
    GMainLoop* fLoop = nullptr;
    // The parsed interface descriptions. Objects are introspected from it, so it is released after
    // the thread has ended.
    GDBusNodeInfo* fInfo = nullptr;
    GDBusConnection* fConnection = nullptr;
    // Zero means not registered, which is how Run knows what to undo.
    guint fRegistration = 0, fCacheRegistration = 0;
    std::string fUnique, fRegistryBus, fRegistryPath;
    int32_t fApplicationId = 0;
    std::thread fThread;

    std::mutex fLock; // guards what the interface thread hands over
    // Replaced as a whole and not altered in place, so readers can go on using an older one they
    // hold.
    std::shared_ptr<const Snapshot> fCurrent;
    std::deque<Told> fTold;
    // Once set it stays set: a lost connection is not opened again by this object.
    bool fClosed = false;
};

} // namespace

} // namespace vorlin::a11y::atspi

extern "C" __attribute__((visibility("default"))) vorlin::a11y::Transport*
vorlin_atspi_start(vorlin::a11y::Host& host, const char* applicationName,
                   std::shared_ptr<const vorlin::a11y::Snapshot> first)
{
    // The caller owns the returned Transport, and deleting it stops the thread. If Start fails,
    // the unique_ptr destroys the Bus here and null is returned.
    auto bus = std::make_unique<vorlin::a11y::atspi::Bus>(host, applicationName, std::move(first));
    return bus->Start() ? bus.release() : nullptr;
}
