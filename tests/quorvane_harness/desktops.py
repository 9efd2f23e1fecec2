"""Desktops that say what no real one should: root properties set to any value, as a window
manager would publish them, a manager that does nothing but announce that it draws frames and
answer with the frame it is told to claim, whatever that is, and the table of such desktops,
each with where the game's whole client area must stand on it."""

import collections
import select
import threading

from Xlib import X, Xatom

from quorvane_harness.displays import XServer, connect
from quorvane_harness.waits import wait_until


def cardinals(values):
    """32-bit values as X stores them: a negative one as its two's complement."""
    return [value & 0xFFFFFFFF for value in values]


def set_root_property(server, name, values, kind=Xatom.CARDINAL):
    """Sets the root window's property of 32-bit values, as `xprop -root -f NAME 32c -set`."""
    connection = connect(server.name)
    try:
        root = connection.screen().root
        root.change_property(connection.intern_atom(name), kind, 32, cardinals(values))
        connection.sync()
    finally:
        connection.close()


class FrameClaimingManager:
    """Claims to be a window manager that draws frames: _NET_SUPPORTED lists the frame request
    and the frame extents, every request for a window's extents is answered with the claimed
    ones (left, right, top, bottom), and every window mapped gets them too. It places nothing,
    so windows stand where their programs put them."""

    def __init__(self, server, extents):
        self.server = server
        self.extents = cardinals(extents)
        self.stopping = threading.Event()
        self.ready = threading.Event()
        self.thread = None
        self.failure = None

    def start(self):
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()
        wait_until(lambda: self.ready.is_set() or self.failure, 10, "the frame manager to start")
        if self.failure:
            raise AssertionError("the frame manager failed: %s" % self.failure)
        return self

    def stop(self):
        self.stopping.set()
        if self.thread is not None:
            self.thread.join(5)

    def _serve(self):
        try:
            connection = connect(self.server.name)
        except Exception as error:  # reported by start
            self.failure = error
            return
        try:
            atom = connection.intern_atom
            root = connection.screen().root
            request = atom("_NET_REQUEST_FRAME_EXTENTS")
            extents = atom("_NET_FRAME_EXTENTS")
            root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32, [request, extents])
            # Only notification: every client may ask for it, and the manager redirects nothing.
            root.change_attributes(event_mask=X.SubstructureNotifyMask)
            connection.sync()
            self.ready.set()
            while not self.stopping.is_set():
                while connection.pending_events():
                    self._answer(connection, connection.next_event(), request, extents)
                select.select([connection.fileno()], [], [], 0.05)
        except Exception as error:  # a test sees the frame it expected missing
            self.failure = error
        finally:
            connection.close()

    def _answer(self, connection, event, request, extents):
        if event.type == X.ClientMessage and event.client_type == request:
            window = event.window
        elif event.type == X.MapNotify:
            window = event.window
        else:
            return
        window.change_property(extents, Xatom.CARDINAL, 32, self.extents)
        connection.flush()


SCREEN = (0, 0, 1280, 1024)
PANEL_FREE = (0, 28, 1280, 996)

# A name; the screen; the RandR monitors, as the harness's XServer takes them; the root
# properties; the frame a manager claims, or None for no manager; and the rectangle that the
# whole client area must stand in.
Desktop = collections.namedtuple("Desktop", "name screen monitors properties frame area")


def tiny_area_rows():
    """Each work area too small for a window, or a strip along an edge, published both ways."""
    rows = []
    for area in [(1270, 1014, 10, 10), (1180, 0, 100, 1024), (0, 1000, 1280, 24)]:
        text = ",".join(str(value) for value in area)
        rows.append(Desktop("_NET_WORKAREA " + text, "1280x1024x24", [],
                            {"_NET_WORKAREA": area}, None, SCREEN))
        rows.append(Desktop("_GTK_WORKAREAS_D0 " + text, "1280x1024x24", [],
                            {"_GTK_WORKAREAS_D0": area}, None, SCREEN))
    return rows


ODD_DESKTOPS = tiny_area_rows() + [
    Desktop("garbage _GTK_WORKAREAS_D0 over a good _NET_WORKAREA", "1280x1024x24", [],
            {"_GTK_WORKAREAS_D0": (1, 2, 3), "_NET_WORKAREA": PANEL_FREE}, None, PANEL_FREE),
    Desktop("_NET_WORKAREA at the largest left", "1280x1024x24", [],
            {"_NET_WORKAREA": (2147483647, 0, 100, 100)}, None, SCREEN),
    Desktop("a primary monitor wholly off the screen", "1280x1024x24",
            ["*OUT 800/100x600/100+2000+2000 none"], {}, None, SCREEN),
    # Without a manager, whose work area would hide it: the primary monitor's output declared
    # right of the screen, the other monitor on the screen's right half.
    Desktop("a primary monitor off the screen, beside a second one on it", "3840x1080x24",
            ["*left 1920/508x1080/286+3840+0 screen", "right 1920/508x1080/286+1920+0 none"], {},
            None, (1920, 0, 1920, 1080)),
    Desktop("a primary monitor partly off the screen", "1280x1024x24",
            ["*OUT 1000/100x1000/100+600+500 none"], {}, None, (600, 500, 680, 524)),
    Desktop("a frame of minus a thousand on the left", "1280x1024x24", [], {},
            (-1000, 0, 0, 0), SCREEN),
    Desktop("frame extents of 2^31", "1280x1024x24", [], {},
            (0x80000000, 0x80000000, 0x80000000, 0x80000000), SCREEN),
    # (width - 768) / 2 is at least the height: SFML 2.5 centres by the width on both axes.
    Desktop("3840x1080, two monitors' width", "3840x1080x24", [], {}, None, (0, 0, 3840, 1080)),
    Desktop("2304x768", "2304x768x24", [], {}, None, (0, 0, 2304, 768)),
    Desktop("5120x1440", "5120x1440x24", [], {}, None, (0, 0, 5120, 1440)),
]


def server_for(desktop):
    """The X server of the desktop's row, not yet started."""
    return XServer(desktop.screen, monitors=desktop.monitors)


def publish(server, desktop):
    """Says on the started server what the desktop's row says: its root properties, and its
    frame through a manager, which is answered (stop it when done), or None."""
    for name, values in desktop.properties.items():
        set_root_property(server, name, values)
    if desktop.frame is None:
        return None
    return FrameClaimingManager(server, desktop.frame).start()


def within(inner, outer):
    """Whether the rectangle (left, top, width, height) stands wholly in the other."""
    left, top, width, height = inner
    outer_left, outer_top, outer_width, outer_height = outer
    return (left >= outer_left and top >= outer_top and left + width <= outer_left + outer_width
            and top + height <= outer_top + outer_height)
