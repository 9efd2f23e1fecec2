"""The game with the Assets folder that the build paints beside the binary, as a player first
sees it: every file loads, the bubbles show their four colours, Glorp stands bottom left."""

import unittest

from quorvane_harness import facts
from quorvane_harness.build import copy_built_assets
from quorvane_harness.game import GameTestCase


def shown_colours(frame):
    """The bubble colours in the full rows from the top."""
    colours = set()
    for row in range(facts.ROWS):
        shown = [frame.shown_bubble(row, column) for column in range(facts.COLUMNS)]
        if not all(shown):
            break
        colours.update(shown)
    return colours


def violet(rgb):
    """Glorp's body: strong red and blue over weak green, like none of the bubble tints."""
    red, green, blue = rgb
    return red >= 100 and blue >= 150 and green + 40 <= red and green + 60 <= blue


class RealAssetsTest(GameTestCase):
    def test_start_up_shows_the_generated_art(self):
        if not copy_built_assets(self.folder):
            raise unittest.SkipTest("no generated Assets folder beside the game binary")
        run = self.start_game()
        frame = run.wait_for_frame(
            lambda f: all(f.shown_bubble(0, column) for column in range(facts.COLUMNS)), 5,
            "row 0 to show nine bubbles")
        self.save_frame(frame, "real-assets-start")

        cell = facts.CELL
        band_top = facts.BOTTOM_ROW * cell
        glorp = [frame.count(column * cell, band_top, column * cell + cell - 1,
                             band_top + cell - 1, violet, step=2)
                 for column in range(facts.COLUMNS)]
        self.assertGreater(glorp[0], 100, "Glorp is not in the bottom-left cell")
        self.assertEqual(glorp[1:], [0] * (facts.COLUMNS - 1), "Glorp shows outside its cell")

        # Behind the empty part of the board lies the dark background, not the black clear.
        empty = frame.pixel(cell // 2, band_top - cell // 2)
        self.assertNotEqual(empty, (0, 0, 0), "the background is missing")
        self.assertLess(max(empty), 64, "the board is too light for the bubbles to stand out")

        # The library's own lines are not the game's to forbid.
        self.assertEqual(facts.game_lines(run.stderr()), [], "every file loads")

        # Nine random bubbles may lack a colour, so every full row counts; a new row comes
        # every half second at first, then every five seconds.
        colourful = run.wait_for_frame(lambda f: len(shown_colours(f)) == 4, 30,
                                       "all four bubble colours on the board")
        self.save_frame(colourful, "real-assets-colours")
