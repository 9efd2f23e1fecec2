"""The game on scaled desktops: a 3840x2160 screen under openbox whose desktop says its scale in
the root's resources (Xft.dpi), through a settings manager (XSETTINGS) or in GDK_SCALE, or whose
player says it in QUORVANE_SCALE. The window is the scene's 768 pixels times the scale, centred
with its frame, or the largest square that fits; its texts are as sharp as at the scene's own
size; and at the larger sizes the game plays."""

import collections

from quorvane_harness import facts
from quorvane_harness.displays import SettingsManager, XServer, merge_resources
from quorvane_harness.fixtures import BACKGROUND_COLOUR
from quorvane_harness.game import FixtureTestCase
from quorvane_harness.play import (blended_share, count_area, play_scoring_throw, score_area,
                                   text_mask, walk_to)
from quorvane_harness.screens import OpenboxChecks

# A row: what the desktop or the player says, on a screen of that size, and the client area's
# side that it must give. resources are lines for xrdb, settings for xsettingsd, env the game's.
Scale = collections.namedtuple("Scale", "name screen resources settings env side")

DPI_192 = "Xft.dpi:\t192\n"
# The unscaled row comes first: the texts of every other row must be as sharp as its.
SCALES = [
    Scale("nothing said", (3840, 2160), None, None, {}, 768),
    Scale("Xft.dpi 96", (3840, 2160), "Xft.dpi:\t96\n", None, {}, 768),
    Scale("Xft.dpi 120", (3840, 2160), "Xft.dpi:\t120\n", None, {}, 960),
    Scale("Xft.dpi 144", (3840, 2160), "Xft.dpi:\t144\n", None, {}, 1152),
    Scale("Xft.dpi 192", (3840, 2160), DPI_192, None, {}, 1536),
    Scale("XSETTINGS Gdk/WindowScalingFactor 2", (3840, 2160), None,
          "Gdk/WindowScalingFactor 2\nXft/DPI 196608\n", {}, 1536),
    Scale("GDK_SCALE=2", (3840, 2160), None, None, {"GDK_SCALE": "2"}, 1536),
    Scale("QUORVANE_SCALE=1.5 over Xft.dpi 192", (3840, 2160), DPI_192, None,
          {"QUORVANE_SCALE": "1.5"}, 1152),
    Scale("QUORVANE_SCALE=150% over Xft.dpi 192", (3840, 2160), DPI_192, None,
          {"QUORVANE_SCALE": "150%"}, 1536),
    # Twice the scene does not fit: the largest square that does, with the frame.
    Scale("1920x1080 at Xft.dpi 192", (1920, 1080), DPI_192, None, {}, 1536),
]


class ScaledDesktopTest(OpenboxChecks, FixtureTestCase):
    def start_scaled_game(self, row):
        width, height = row.screen
        server = self.start_server(XServer("%dx%dx24" % (width, height)), window_manager=True)
        if row.resources:
            merge_resources(server, row.resources)
        if row.settings:
            manager = SettingsManager(server, row.settings)
            self.addCleanup(manager.stop)
            manager.start()
        game = self.start_game(env=row.env, server=server)
        side = self.assert_placed(game, (0, 0, width, height), row.side)
        return server, game, side

    def test_every_scale_gives_its_window_centred_with_sharp_texts(self):
        unscaled_blend = None
        for row in SCALES:
            with self.subTest(scale=row.name):
                server, game, side = self.start_scaled_game(row)
                # The score's first frame shows once a row of bubbles is in.
                frame = game.wait_for_frame(lambda f: f.filled_rows() >= 1, 5, "a row")
                self.save_frame(frame, "scale-%d-%s" % (side, row.name.split()[0]))
                blend = blended_share(frame, score_area(), BACKGROUND_COLOUR)
                if unscaled_blend is None:
                    unscaled_blend = blend
                self.assertLessEqual(blend, unscaled_blend + 0.005,
                                     "the score text at %d is blurred: %.1f%% of its box blended,"
                                     " %.1f%% at 768" % (side, 100 * blend, 100 * unscaled_blend))
                ignored = game.stderr_lines().count(facts.GAME_SCALE_IGNORED)
                self.assertEqual(ignored, 1 if "%" in row.env.get("QUORVANE_SCALE", "") else 0,
                                 game.stderr())
                self.close(server, game)
                self.assertEqual(game.wait_for_exit(), 0, game.stderr())

    def test_at_twice_the_size_the_player_walks_and_a_throw_scores(self):
        server, game, side = self.start_scaled_game(SCALES[4])
        self.assertEqual(side, 1536)
        self.activate(server, game)
        game.wait_for_frame(lambda f: f.player_columns() == [0], 5, "the player in column 0")
        walk_to(game, 0, 1)
        walk_to(game, 1, 0)
        score, cheered = play_scoring_throw(game)
        self.save_frame(cheered, "scale-1536-throw")
        self.assertNotEqual(text_mask(cheered, score_area()), score,
                            "the score text did not change")
        self.close(server, game)
        self.assertEqual(game.wait_for_exit(), 0, game.stderr())

    def test_at_one_and_a_half_the_held_count_shows_over_its_bubble(self):
        server, game, side = self.start_scaled_game(SCALES[3])
        self.assertEqual(side, 1152)
        self.activate(server, game)
        game.wait_for_frame(lambda f: f.filled_rows() >= 3, 5, "three rows")
        empty = text_mask(game.frame(), count_area())
        game.key("Down")
        held = game.wait_for_frame(lambda f: text_mask(f, count_area()) != empty, 5,
                                   "the held count")
        self.save_frame(held, "scale-1152-held")
        self.close(server, game)
        self.assertEqual(game.wait_for_exit(), 0, game.stderr())
