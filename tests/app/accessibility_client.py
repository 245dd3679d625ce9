#!/usr/bin/python3
# A screen reader's view of the running vorlin, through the AT-SPI registry
# on the session's accessibility bus (libatspi, as Orca reads it): the
# window and its named controls, a Cyrillic prefix typed through
# EditableText with the list following, a row selected through Selection
# and its codes read, "Manual Update" pressed through Action with the file
# browser found as a dialog and closed by Escape, Tab from the search box
# telling each control's focus in order, the system menu's items read, and
# the window closed through its caption's Close button.
# Run by Debian's Python (python3-pyatspi), not another on the PATH.
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402,F401  (the package that brings the bindings)


def fail(message):
    print("accessibility: " + message, file=sys.stderr)
    sys.exit(1)


events = []


def on_event(event):
    source = event.source
    try:
        name = source.get_name() if source else ""
        # What came or went, for children-changed: a cell, or a scroll bar.
        child = event.any_data.get_role_name() if event.type.startswith("object:children-changed") else ""
    except (GLib.Error, AttributeError):
        name, child = "?", ""
    events.append((event.type, event.detail1, event.detail2, name, child))


listener = Atspi.EventListener.new(on_event)
for kind in ("object:state-changed:focused", "object:text-changed", "object:children-changed",
             "object:property-change:accessible-name", "window:create", "window:destroy"):
    listener.register(kind)


def pump(seconds):
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait(what, probe, timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        try:
            found = probe()
        except GLib.Error:
            found = None
        if found:
            return found
        pump(0.05)
    fail("timed out waiting for " + what)


def children(accessible):
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None:
            yield child


def walk(accessible):
    yield accessible
    # A table's cells are had on demand, not walked.
    if accessible.get_role() == Atspi.Role.TABLE:
        return
    for child in children(accessible):
        yield from walk(child)


def find(top, role, name):
    for accessible in walk(top):
        if accessible.get_role() == role and accessible.get_name() == name:
            return accessible
    return None


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


# The application and its main window, by name.
desktop = Atspi.get_desktop(0)
app = wait("Vorlin on the desktop",
           lambda: next((a for a in children(desktop) if a.get_name() == "Vorlin"), None))
# Every read asks the program: nothing read before an action stands for after it.
app.set_cache_mask(Atspi.Cache.NONE)
window = wait("the main window", lambda: next((w for w in children(app) if w.get_name() == "VESK Vorlin"), None))
if window.get_role() != Atspi.Role.FRAME:
    fail("the main window is a %s, not a frame" % window.get_role_name())

started = time.time()
tree = [(a.get_role_name(), a.get_name(), a.get_state_set()) for a in walk(window)]
print("accessibility: the main window's %d objects read in %.1f ms" % (len(tree), (time.time() - started) * 1000))
unnamed = [role for role, name, _ in tree if not name]
if unnamed:
    fail("objects without a name: %s" % unnamed)

search = find(window, Atspi.Role.TEXT, "Search")
receivers = find(window, Atspi.Role.TABLE, "Receiver")
codes = find(window, Atspi.Role.LABEL, "Code")
for role, name in ((Atspi.Role.PUSH_BUTTON, "Maker's portal"), (Atspi.Role.PUSH_BUTTON, "Forum"),
                   (Atspi.Role.PUSH_BUTTON, "Satellite TV forum"), (Atspi.Role.PUSH_BUTTON, "Manual Update"),
                   (Atspi.Role.PUSH_BUTTON, "Automatic Update")):
    if find(window, role, name) is None:
        fail("no %s named %s" % (Atspi.role_get_name(role), name))
if None in (search, receivers, codes):
    fail("the search box, the receiver list or the code display is missing from %s"
         % [(role, name) for role, name, _ in tree])
if not search.get_state_set().contains(Atspi.StateType.FOCUSED):
    fail("the search box does not have the focus at start")

# The list's vertical scroll bar, after its cells: its value moves the list.
table = receivers.get_table_iface()
cells = table.get_n_rows() * table.get_n_columns()
bar = receivers.get_child_at_index(cells)
if bar is None or bar.get_role() != Atspi.Role.SCROLL_BAR or bar.get_name() != "Vertical scroll bar":
    fail("the receiver list has no vertical scroll bar after its %d cells" % cells)
value = bar.get_value_iface()
top = value.get_maximum_value()
if top <= 0 or value.get_current_value() != 0:
    fail("the scroll bar reads %g of %g" % (value.get_current_value(), top))
if not value.set_current_value(top):
    fail("the scroll bar refused to move")
wait("the list to scroll to its end", lambda: value.get_current_value() == top)
value.set_current_value(0)

# A Cyrillic prefix typed through EditableText: the list follows.
prefix = "сев"
pump(0.2)
events.clear()
if not search.get_editable_text_iface().insert_text(0, prefix, len(prefix.encode())):
    fail("the search box refused the text")
table = receivers.get_table_iface()
wait("the list to show the prefix's receivers",
     lambda: table.get_n_rows() > 0
     and table.get_accessible_at(0, 0).get_name().lower().startswith(prefix))
text = search.get_text_iface()
if text.get_text(0, -1) != prefix or text.get_character_count() != len(prefix):
    fail("the search box reads %r" % text.get_text(0, -1))
rows = table.get_n_rows()
names = [table.get_accessible_at(r, 0).get_name() for r in range(rows)]
if any(not n.lower().startswith(prefix) for n in names):
    fail("rows that do not start with the prefix: %s" % names)
pump(0.3)
inserted = [e for e in events if e[0] == "object:text-changed:insert"]
refills = [e for e in events if e[0].startswith("object:children-changed") and e[3] == "Receiver"
           and e[4] != "scroll bar"]
if len(inserted) != 1 or inserted[0][1:3] != (0, len(prefix)):
    fail("text events for the typed prefix: %s" % inserted)
if len(refills) != 1:
    fail("the list's refill was told %d times, not once: %s" % (len(refills), refills))

# A row selected through Selection: the code display shows its codes.
if not receivers.get_selection_iface().select_child(0):
    fail("the list refused the selection")
wait("the first row to be selected", lambda: receivers.get_selection_iface().is_child_selected(0))
code_display = wait("the codes of %s" % names[0],
                    lambda: next((a for a in walk(window) if a.get_role() == Atspi.Role.LABEL
                                  and "1234" in a.get_name()), None))
print("accessibility: %s reads %r" % (names[0], code_display.get_name()))

# "Manual Update" pressed through Action: the file browser, a dialog.
manual = find(window, Atspi.Role.PUSH_BUTTON, "Manual Update")
action = manual.get_action_iface()
if action.get_n_actions() != 1 or action.get_action_name(0) != "press":
    fail("Manual Update's actions: %d" % action.get_n_actions())
pressed = time.time()
if not action.do_action(0):
    fail("Manual Update refused to be pressed")
if time.time() - pressed > 1:
    fail("pressing waited for the dialog (%.1f s)" % (time.time() - pressed))
dialog = wait("the file browser", lambda: next((w for w in children(app) if w.get_name() == "Open"), None))
if dialog.get_role() != Atspi.Role.DIALOG:
    fail("the file browser is a %s, not a dialog" % dialog.get_role_name())
for role, name in ((Atspi.Role.TEXT, "File name"), (Atspi.Role.COMBO_BOX, "File type"),
                   (Atspi.Role.PUSH_BUTTON, "Up one level")):
    if find(dialog, role, name) is None:
        fail("the file browser has no %s named %s" % (Atspi.role_get_name(role), name))
unnamed = [a.get_role_name() for a in walk(dialog) if not a.get_name()]
if unnamed:
    fail("the file browser's objects without a name: %s" % unnamed)
key("Escape")
wait("the file browser to close", lambda: all(w.get_name() != "Open" for w in children(app)) or None)

# Tab from the search box: a focus event for each control, in order. Keys
# go to the window with the X focus, which no window manager here gives
# back to the main window once the dialog is gone.
subprocess.run(["xdotool", "windowfocus", "--sync", os.environ["VORLIN_WINDOW"]], check=True)
if not search.get_component_iface().grab_focus():
    fail("the search box did not take the focus")
wait("the search box's focus", lambda: search.get_state_set().contains(Atspi.StateType.FOCUSED))
pump(0.3)
events.clear()
order = ["Receiver", "Maker's portal", "Forum", "Satellite TV forum", "Manual Update", "Automatic Update", "Search"]
for _ in order:
    key("Tab")
    pump(0.15)
pump(0.5)
focused = [e[3] for e in events if e[0] == "object:state-changed:focused" and e[1] == 1]
if focused != order:
    now = [a.get_name() for a in walk(window) if a.get_state_set().contains(Atspi.StateType.FOCUSED)]
    fail("Tab told the focus of %s, not %s (focused now: %s; events: %s)" % (focused, order, now, events[:20]))
# The system menu on Alt+Space, a popup menu of the application whose items
# take the focus as the arrows light them; Escape closes it. (The menu takes
# the X keyboard as it opens, with Alt still down: Alt found held then must
# not close it again.)
def open_menu():
    return next((m for m in children(app) if m.get_role() == Atspi.Role.POPUP_MENU), None)


events.clear()
key("alt+space")
menu = wait("the system menu", open_menu)
items = [i.get_name() for i in children(menu) if i.get_role() == Atspi.Role.MENU_ITEM]
for name in ("Available skins", "Move", "Minimize", "Close"):
    if name not in items:
        fail("the system menu has no item %s: %s" % (name, items))
key("Down")
wait("a menu item's focus", lambda: any(e[0] == "object:state-changed:focused" and e[1] == 1 and e[3] in items
                                        for e in events))
key("Escape")
wait("the system menu to close", lambda: all(m.get_role() != Atspi.Role.POPUP_MENU for m in children(app)) or None)
frame = window.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
# The caption's buttons are push buttons of the window where the frame draws
# them; pressing Close through Action ends the program (the script waits).
close = find(window, Atspi.Role.PUSH_BUTTON, "Close")
minimise = find(window, Atspi.Role.PUSH_BUTTON, "Minimize")
if close is None or minimise is None:
    fail("the caption buttons are missing")
box = close.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
if not (frame.x + frame.width / 2 < box.x and box.x + box.width <= frame.x + frame.width and box.y < frame.y + 40):
    fail("the close button is at %d,%d %dx%d, not at the top right of %d,%d %dx%d"
         % (box.x, box.y, box.width, box.height, frame.x, frame.y, frame.width, frame.height))
if not close.get_action_iface().do_action(0):
    fail("Close refused to be pressed")
print("accessibility: all checks passed")
