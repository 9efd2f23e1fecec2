"""The game on the screens of small laptops and of a handheld's desktop, with the panels that keep
part of them, under openbox, mutter and KWin: the whole frame must stand in the work area that
the panels leave, the client area is square and 768 pixels wherever that fits, smaller only
where it cannot, and the game plays there all the same."""

from quorvane_harness.compositors import KWin, Mutter, Unavailable
from quorvane_harness.game import FixtureTestCase
from quorvane_harness.screens import OpenboxChecks, Screen, ScreensChecks

SCREENS = [
    Screen("1280x720", [(1280, 720)], None),
    Screen("1366x768 with a 28 px panel on top", [(1366, 768)], ("top", 28)),
    Screen("1280x800 with a 44 px panel at the bottom", [(1280, 800)], ("bottom", 44)),
    Screen("1920x1080 with a 28 px panel on top", [(1920, 1080)], ("top", 28)),
    Screen("two 1920x1080 with a 32 px panel on the primary one", [(1920, 1080), (1920, 1080)],
           ("top", 32)),
]


class OpenboxScreensTest(OpenboxChecks, FixtureTestCase):
    def test_every_screen_holds_the_whole_frame_and_plays(self):
        self.play_rows(SCREENS)


class WaylandScreens(ScreensChecks):
    """Under a compositor, through its Xwayland, whose virtual monitors stand side by side."""

    compositor = None

    def start_desktop(self, screen):
        desktop = self.compositor(screen.monitors)
        self.addCleanup(desktop.stop)
        try:
            return desktop.start()
        except Unavailable as unavailable:
            self.skipTest(str(unavailable))

    def activate(self, desktop, game):
        desktop.activate(game)

    def close(self, desktop, game):
        desktop.close(game)

    def test_every_screen_holds_the_whole_frame_and_plays(self):
        self.play_rows(SCREENS)


class MutterScreensTest(WaylandScreens, FixtureTestCase):
    desktop_name = "mutter"
    compositor = Mutter


class KWinScreensTest(WaylandScreens, FixtureTestCase):
    desktop_name = "kwin"
    compositor = KWin
