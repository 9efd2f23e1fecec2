"""The game on a screen with a panel: the table's rows of monitors, panels and scales, the work
area that the panel leaves, and one row's checks: the whole frame in the work area, a square
client area of 768 times the desktop's scale wherever it fits, the size it showed at kept where
the manager told the frame in advance, the player in the lowest row, Right, a scoring throw where
the window is smaller, and the manager's close. The native e2e tests and the Wine tests share
them."""

import collections
import subprocess

from quorvane_harness import facts
from quorvane_harness.build import sfml_version
from quorvane_harness.displays import Panel, XServer, monitors, supported, work_area
from quorvane_harness.placements import PlacementWatch, frame_estimate
from quorvane_harness.play import play_scoring_throw, score_area, text_mask, walk_to
from quorvane_harness.waits import TimedOut, wait_until

# A row of the table: its name, the monitors' sizes side by side, the first one primary where
# the test declares them, the panel on the primary monitor as (edge, thickness), or None, and
# the scale that the desktop is set to, device pixels for each of the scene's.
Screen = collections.namedtuple("Screen", "name monitors panel scale", defaults=(1,))


def monitor_rectangles(sizes):
    """The monitors' (left, top, width, height), side by side from the screen's left edge."""
    rectangles, left = [], 0
    for width, height in sizes:
        rectangles.append((left, 0, width, height))
        left += width
    return rectangles


def screen_size(screen):
    """The X screen that spans the row's monitors."""
    return sum(w for w, _ in screen.monitors), max(h for _, h in screen.monitors)


def expected_work_area(monitor, panel):
    """The primary monitor less the panel's strip."""
    left, top, width, height = monitor
    if panel is None:
        return monitor
    edge, thickness = panel
    if edge == "top":
        return left, top + thickness, width, height - thickness
    return left, top, width, height - thickness


def cut_to(area, monitor):
    """The part of a published work area on the monitor."""
    left = max(area[0], monitor[0])
    top = max(area[1], monitor[1])
    right = min(area[0] + area[2], monitor[0] + monitor[2])
    bottom = min(area[1] + area[3], monitor[1] + monitor[3])
    return left, top, right - left, bottom - top


def xvfb_for(screen):
    """An Xvfb that spans the monitors, each declared as a RandR monitor, the first primary."""
    rectangles = monitor_rectangles(screen.monitors)
    width, height = screen_size(screen)
    monitors = []
    if len(rectangles) > 1:
        for index, (left, top, w, h) in enumerate(rectangles):
            monitors.append("%smonitor%d %d/%dx%d/%d+%d+%d %s"
                            % ("*" if index == 0 else "", index, w, w * 254 // 960, h,
                               h * 254 // 960, left, top, "screen" if index == 0 else "none"))
    return XServer("%dx%dx24" % (width, height), monitors=monitors)


def primary_monitor(desktop):
    """The monitor that the desktop calls primary, else the first one, as the game takes it."""
    found = monitors(desktop.environment())
    marked = [monitor for monitor in found if monitor[4]]
    return (marked or found)[0][:4]


class ScreensChecks:
    """One row: a panel on the desktop's primary monitor, the game on it, its place, and play.
    A test class adds how its desktop starts, gives a window the keyboard and closes it."""

    # How often the window may move once shown: from SFML's own place for a new window to the
    # game's.
    moves_once_shown = 1

    def start_panel(self, desktop, screen, monitor):
        if screen.panel is None:
            return
        edge, thickness = screen.panel
        panel = Panel(desktop, edge, thickness, monitor, screen_size(screen))
        self.addCleanup(panel.stop)
        panel.start()

    def wait_for_work_area(self, desktop, monitor, expected, panel):
        """Waits for the manager to publish the area that the panel leaves on the monitor. With
        no panel a manager may publish nothing: KWin 6 names _NET_WORKAREA among what it
        supports but sets it only once a strut has come and gone, and the game then takes the
        monitor itself, which is the area expected there. What is published must match."""
        def published():
            area = work_area(desktop.environment())
            if area is None:
                return panel is None
            return cut_to(area, monitor) == expected
        wait_until(published, 5, "the work area %s to be published" % (expected,))

    def frame_extents(self, game):
        """The frame around the game's client area that its place is judged by: the one that
        the manager publishes, as (left, right, top, bottom), or None before there is one."""
        return game.frame_extents()

    def assert_placed(self, game, area, wanted=None):
        """Waits for the frame to settle wholly inside the work area, centred where it fits
        with room to spare, with a square client area of the wanted side (the scene's unless
        given) or the largest that fits; answers its side."""
        wanted = wanted or facts.WINDOW_SIZE
        seen = []

        def placed():
            extents = self.frame_extents(game)
            if extents is None:
                return None
            frame_left, frame_right, frame_top, frame_bottom = extents
            left, top = game.client_position()
            width, height = game.client_size()
            outer = (left - frame_left, top - frame_top, width + frame_left + frame_right,
                     height + frame_top + frame_bottom)
            seen[:] = ["client area %dx%d at (%d, %d), frame %dx%d at (%d, %d)"
                       % (width, height, left, top, outer[2], outer[3], outer[0], outer[1])]
            room = min(area[2] - frame_left - frame_right, area[3] - frame_top - frame_bottom)
            inside = (area[0] <= outer[0] and outer[0] + outer[2] <= area[0] + area[2]
                      and area[1] <= outer[1] and outer[1] + outer[3] <= area[1] + area[3])
            # Half the spare room each side, rounded down, so a pixel either way.
            centred = (abs(2 * (outer[0] - area[0]) + outer[2] - area[2]) <= 2
                       and abs(2 * (outer[1] - area[1]) + outer[3] - area[3]) <= 2)
            size = width == height == min(wanted, room)
            return width if inside and centred and size else None

        try:
            return wait_until(placed, 5, "the frame centred in the work area %s" % (area,))
        except TimedOut as error:
            raise error.add(seen[0] if seen else "no frame") from None

    def assert_never_resized(self, watch, game, screen_size, estimate):
        """Expects the window to have shown at the size it keeps, where the manager's estimate of
        the frame, which the game asks for before its window exists, is the frame it then drew.
        The window may move right after, where SFML's own place for a new window differs from
        the game's. Where the estimate was another, the game learns the real frame only once its
        window shows, and may take its size once more then; its moves are then the manager's and
        the game's in turn (three under mutter 50 with SFML 3).

        SFML 2.5 centres a new window by the screen's width on both axes and waits until it is
        visible: on a screen so wide that this would put it wholly below the bottom, the game
        opens it tall enough to reach onto the screen and gives it its size right after."""
        placements = watch.of(game.window_id)
        self.assertIsNotNone(placements, "the watch never saw the window shown")
        drawn = game.frame_extents()
        seen = "%s; the manager estimated the frame %s and drew %s" % (placements, estimate, drawn)
        sizes = placements.sizes_after_shown()
        if estimate != drawn:
            self.assertLessEqual(len(sizes), 1, seen)
            return
        width, height = screen_size
        taller_first = (sfml_version() < (2, 6) and sizes
                        and (width - sizes[-1][1]) // 2 >= height)
        self.assertEqual(sizes, sizes[-1:] if taller_first else [], seen)
        self.assertLessEqual(len(placements.places_after_shown()), self.moves_once_shown, seen)

    def play_row(self, desktop, screen):
        monitor = primary_monitor(desktop)
        self.start_panel(desktop, screen, monitor)
        # KWin 6.7 names neither strut in _NET_SUPPORTED and publishes no _NET_WORKAREA, not
        # even with the panel up: the whole monitor is all that the game can know of there.
        panel = screen.panel if {"_NET_WM_STRUT", "_NET_WM_STRUT_PARTIAL"} & supported(
            desktop.environment()) else None
        area = expected_work_area(monitor, panel)
        self.wait_for_work_area(desktop, monitor, area, panel)
        watch = PlacementWatch(desktop).start()
        self.addCleanup(watch.stop)
        game = self.start_game(server=desktop)
        size = self.assert_placed(game, area, round(facts.WINDOW_SIZE * screen.scale))
        # A manager that tells the frame before the window exists lets it open at its final size.
        if "_NET_REQUEST_FRAME_EXTENTS" in supported(desktop.environment()):
            self.assert_never_resized(watch, game, screen_size(screen),
                                      frame_estimate(desktop, game.window_id))

        # The player's row, the lowest of the window, shows the player where it starts.
        self.activate(desktop, game)
        game.wait_for_frame(lambda f: f.player_columns() == [0], 5, "the player in column 0")
        walk_to(game, 0, 1)
        if size < facts.WINDOW_SIZE:
            walk_to(game, 1, 0)
            score, cheered = play_scoring_throw(game)
            self.save_frame(cheered, "screen-%s-%s" % (self.desktop_name, screen.name.split()[0]))
            self.assertNotEqual(text_mask(cheered, score_area()), score,
                                "the score text did not change")
        self.close(desktop, game)
        self.assertEqual(game.wait_for_exit(), 0, game.stderr())

    def play_rows(self, screens):
        for screen in screens:
            with self.subTest(screen=screen.name), self.row():
                self.play_row(self.start_desktop(screen), screen)


class OpenboxChecks(ScreensChecks):
    """The rows on an Xvfb that spans the monitors, under openbox."""

    desktop_name = "openbox"

    def start_desktop(self, screen):
        return self.start_server(xvfb_for(screen), window_manager=True)

    def activate(self, desktop, game):
        game.focus()

    def close(self, desktop, game):
        """The manager's close, as its title bar's button asks for it."""
        subprocess.run(["wmctrl", "-i", "-c", str(game.window_id)], env=game.environment(),
                       check=True)
