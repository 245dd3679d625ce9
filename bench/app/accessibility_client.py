#!/usr/bin/python3
# The client side of accessibility.sh: times, as a screen reader sees them.
import statistics
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

runs = int(sys.argv[1])
refills = []
listener = Atspi.EventListener.new(lambda e: refills.append(time.perf_counter())
                                   if e.type.startswith("object:children-changed") else None)
listener.register("object:children-changed")


def pump_until(done, timeout=20):
    end = time.time() + timeout
    context = GLib.MainContext.default()
    while not done():
        if time.time() > end:
            sys.exit("accessibility bench: timed out")
        if not context.iteration(False):
            time.sleep(0.0005)


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def walk(accessible):
    yield accessible
    if accessible.get_role() != Atspi.Role.TABLE:
        for child in children(accessible):
            yield from walk(child)


desktop = Atspi.get_desktop(0)
app = None
pump_until(lambda: any(a.get_name() == "Vorlin" for a in children(desktop)))
app = next(a for a in children(desktop) if a.get_name() == "Vorlin")
app.set_cache_mask(Atspi.Cache.NONE)
window = next(w for w in children(app) if w.get_name() == "VESK Vorlin")

reads = []
for _ in range(runs):
    start = time.perf_counter()
    objects = [(a.get_role(), a.get_name(), a.get_state_set()) for a in walk(window)]
    reads.append((time.perf_counter() - start) * 1000)
print("the main window's tree (%d objects) read whole: median %.1f ms" % (len(objects), statistics.median(reads)))

search = next(a for a in walk(window) if a.get_role() == Atspi.Role.TEXT and a.get_name() == "Search")
editable = search.get_editable_text_iface()
keystrokes = []
# As the in-process keystroke benchmark: one letter typed after "or" and taken back.
refills.clear()
editable.set_text_contents("or")
pump_until(lambda: refills)
for i in range(runs):
    time.sleep(0.05)
    pump_until(lambda: True)
    refills.clear()
    start = time.perf_counter()
    editable.insert_text(2, "b", 1)
    pump_until(lambda: refills)
    keystrokes.append((refills[0] - start) * 1000)
    refills.clear()
    editable.delete_text(2, 3)
    pump_until(lambda: refills)
print("a letter typed through EditableText after \"or\" on 100,000 receivers until the client hears the refill: "
      "median %.2f ms" % statistics.median(keystrokes))
