"""What became of a window from the moment it was made: its sizes, and the places of the window
that holds it on the screen (the frame that a window manager put around it, or the window
itself). The X server's RECORD extension copies every map and configure event that it delivers
to any client, the game's own among them, from before the program starts, so nothing races the
program and no change is missed, however loaded the machine."""

import collections
import threading
import time

from Xlib import X, protocol
from Xlib.ext import record
from Xlib.protocol import rq

from quorvane_harness.displays import connect
from quorvane_harness.waits import wait_until

# A window's place in its parent and its size.
Geometry = collections.namedtuple("Geometry", "left top width height")

# The range of events recorded: those that make, map, frame and configure windows, from
# CreateNotify to ConfigureNotify.
WATCHED_EVENTS = (X.CreateNotify, X.ConfigureNotify)


class Placements:
    """One window's history: its geometry and its holder's place when it first showed, and
    every size and place that they had afterwards, in order."""

    def __init__(self, shown_size, shown_place, sizes, places):
        self.shown_size = shown_size
        self.shown_place = shown_place
        self.later_sizes = sizes
        self.later_places = places

    def sizes_after_shown(self):
        """The sizes it took after it showed, each differing from the one before."""
        return _changes(self.shown_size, self.later_sizes)

    def places_after_shown(self):
        """The places on the screen it moved to after it showed, each differing from the one
        before."""
        return _changes(self.shown_place, self.later_places)

    def __str__(self):
        sizes = ", ".join("%dx%d" % size for size in self.sizes_after_shown()) or "none"
        places = ", ".join("(%d, %d)" % place for place in self.places_after_shown()) or "none"
        return "shown %dx%d at (%d, %d); later sizes: %s; later places: %s" % (
            self.shown_size + self.shown_place + (sizes, places))


def _changes(first, values):
    changes, last = [], first
    for value in values:
        if value != last:
            changes.append(value)
            last = value
    return changes


class PlacementWatch:
    """Records the server's window events from start() on, until stop()."""

    def __init__(self, server):
        self.server = server
        self.control = None
        self.recording = None
        self.thread = None
        self.context = None
        self.events = []
        self.lock = threading.Lock()
        self.started = threading.Event()

    def start(self):
        self.control = connect(self.server.name)
        if not self.control.has_extension("RECORD"):
            raise AssertionError("the X server on %s has no RECORD extension" % self.server.name)
        self.root = self.control.screen().root
        # Events go only to the clients that select them: without a manager, none would hear of
        # a new window on the root but this connection.
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.context = self.control.record_create_context(0, [record.AllClients], [{
            "core_requests": (0, 0), "core_replies": (0, 0),
            "ext_requests": (0, 0, 0, 0), "ext_replies": (0, 0, 0, 0),
            "delivered_events": WATCHED_EVENTS, "device_events": (0, 0), "errors": (0, 0),
            "client_started": False, "client_died": False}])
        self.control.sync()
        self.recording = connect(self.server.name)
        self.thread = threading.Thread(target=self._record, daemon=True)
        self.thread.start()
        if not self.started.wait(10):
            raise AssertionError("the X server did not start recording")
        return self

    def _record(self):
        # Blocks until the context is disabled from the other connection.
        self.recording.record_enable_context(self.context, self._recorded)

    def _recorded(self, reply):
        if reply.category == record.StartOfData:
            self.started.set()
            return
        if reply.category != record.FromServer or reply.client_swapped:
            return
        data = reply.data
        found = []
        while len(data) >= 32:
            event, data = rq.EventField(None).parse_binary_value(
                data, self.recording.display, None, None)
            found.append(event)
        with self.lock:
            self.events.extend(found)

    def stop(self):
        if self.control is None:
            return
        if self.thread is not None:
            self.control.record_disable_context(self.context)
            self.control.sync()
            self.thread.join(10)
        self.control.record_free_context(self.context)
        self.control.close()
        self.control = None
        if self.recording is not None:
            self.recording.close()
            self.recording = None

    def _recorded_so_far(self):
        """Every event up to now: a window made now is recorded after all of them, so once the
        recording holds it, it holds them too."""
        marker = self.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.control.sync()

        def marked():
            with self.lock:
                if any(event.type == X.CreateNotify and event.window.id == marker.id
                       for event in self.events):
                    return list(self.events)
            return None
        try:
            return wait_until(marked, 5, "the recording to catch up")
        finally:
            marker.destroy()
            self.control.sync()

    def _holder(self, window_id):
        """The child of the root that is the window or holds it: a manager's frame."""
        window = self.control.create_resource_object("window", window_id)
        while True:
            parent = window.query_tree().parent
            if parent.id == self.root.id:
                return window.id
            window = parent

    def of(self, window_id):
        """The window's history, or None where it has not shown yet."""
        events = self._recorded_so_far()
        holder = self._holder(window_id)
        size = place = None
        shown = None
        sizes, places = [], []
        for event in events:
            if event.type == X.MapNotify:
                if shown is None and event.window.id == window_id:
                    shown = (size, place)
                continue
            if event.type not in (X.CreateNotify, X.ConfigureNotify):
                continue
            if event.window.id == window_id:
                size = (event.width, event.height)
                if shown is not None:
                    sizes.append(size)
            if event.window.id == holder:
                place = (event.x, event.y)
                if shown is not None:
                    places.append(place)
        if shown is None or None in shown:
            return None
        return Placements(shown[0], shown[1], sizes, places)


# What a manager reads to decide a window's frame, copied from the real window to the one that
# asks.
FRAME_HINTS = ("WM_NORMAL_HINTS", "WM_CLASS", "_NET_WM_WINDOW_TYPE", "_MOTIF_WM_HINTS")


def frame_estimate(server, like, timeout=1.0):
    """What the window manager says, when asked with _NET_REQUEST_FRAME_EXTENTS, that it would
    frame a new window with the hints of the window like (left, right, top, bottom); None where
    it does not say within the timeout."""
    connection = connect(server.name)
    try:
        model = connection.create_resource_object("window", like)
        size = model.get_geometry()
        root = connection.screen().root
        asking = root.create_window(0, 0, size.width, size.height, 0, X.CopyFromParent,
                                    event_mask=X.PropertyChangeMask)
        for name in FRAME_HINTS:
            atom = connection.intern_atom(name)
            found = model.get_full_property(atom, X.AnyPropertyType)
            if found is not None:
                asking.change_property(atom, found.property_type, found.format, found.value)
        extents = connection.intern_atom("_NET_FRAME_EXTENTS")
        request = protocol.event.ClientMessage(
            window=asking, client_type=connection.intern_atom("_NET_REQUEST_FRAME_EXTENTS"),
            data=(32, [0, 0, 0, 0, 0]))
        root.send_event(request, event_mask=X.SubstructureRedirectMask
                        | X.SubstructureNotifyMask)
        connection.flush()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            while connection.pending_events():
                event = connection.next_event()
                if event.type == X.PropertyNotify and event.atom == extents:
                    answer = asking.get_full_property(extents, X.AnyPropertyType)
                    return tuple(answer.value) if answer is not None else None
            time.sleep(0.01)
        return None
    finally:
        connection.close()
