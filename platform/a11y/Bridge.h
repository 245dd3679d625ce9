// The bridge between the accessible tree and the desktop's accessibility
// bus. The program keeps the tree (snapshots taken on the interface thread
// whenever its loops fall idle) and does what clients ask of its controls;
// the bus side is a module, opened only when an accessibility bus may be
// there, that answers clients from the latest snapshot on a thread of its
// own and sends the events. The interface thread never waits for the bus.
#pragma once

#include "platform/a11y/Tree.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlin::a11y {

// What the bus side may ask of the program, from its own thread. Calls
// that change something return once it is done and a fresh snapshot has
// been told; an action is only queued, since what it starts (a dialog with
// its own loop) must not hold the client that asked.
class Host {
public:
    virtual bool DoAction(NodeId node) = 0;
    virtual bool GrabFocus(NodeId node) = 0;
    // An edit's characters [from, to) replaced by text, as if typed.
    virtual bool ReplaceText(NodeId edit, int32_t from, int32_t to, const std::string& text) = 0;
    virtual bool SelectText(NodeId edit, int32_t anchor, int32_t caret) = 0;
    enum class Clipboard { Copy, Cut, Paste };
    virtual bool ClipboardText(NodeId edit, Clipboard what, int32_t from, int32_t to) = 0;
    // A table's row selected (or the selection cleared when it held row).
    virtual bool SelectRow(NodeId table, int32_t row, bool selected) = 0;
    virtual std::optional<std::string> CellText(NodeId table, int32_t row, int32_t column) = 0;
    // A scroll bar moved to a position, as if its thumb were dragged there.
    virtual bool SetValue(NodeId scrollBar, double value) = 0;

protected:
    ~Host() = default;
};

// The bus side, as the module makes it.
class Transport {
public:
    virtual ~Transport() = default;
    // From the interface thread, returning at once: the latest snapshot and
    // the events by which it differs from the one before.
    virtual void Tell(std::shared_ptr<const Snapshot> before, std::shared_ptr<const Snapshot> after,
                      std::vector<Event> events) = 0;
};

// The module's entry: connects to the accessibility bus and puts the
// application there; null (with a line on stderr when something is wrong
// rather than simply absent) when there is no bus.
using StartTransport = Transport* (*)(Host& host, const char* applicationName, std::shared_ptr<const Snapshot> first);
inline constexpr const char* kTransportEntry = "vorlin_atspi_start";
inline constexpr const char* kTransportModule = "vorlin-atspi.so";

// The program's side. StartBridge returns at once: finding the bus and
// opening the module happen on a thread of their own. StopBridge, after
// the window system is shut down, ends the bus side.
void StartBridge(const std::string& applicationName);
void StopBridge();

} // namespace vorlin::a11y
