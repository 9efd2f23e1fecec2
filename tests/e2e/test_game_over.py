"""Game over: the stack reaches the bottom, the banner slides down, the score stays readable."""

import time

from quorvane_harness import facts
from quorvane_harness.fixtures import BANNER_COLOUR
from quorvane_harness.frames import bubble_colour_name, cell_centre, close_to
from quorvane_harness.game import FixtureTestCase
from quorvane_harness.play import is_text, score_area
from quorvane_harness.waits import POLL_SECONDS


def is_banner(colour):
    return close_to(colour, BANNER_COLOUR)


class GameOverTest(FixtureTestCase):
    def test_banner_slides_down_over_the_board_and_the_score_stays_readable(self):
        game = self.start_game()
        # Nothing is thrown: after the first three rows one comes every five seconds, so the
        # bottom row is reached after about 45 s and the next row ends the game.
        bottom_row, last_column = facts.BOTTOM_ROW, facts.COLUMNS - 1
        bottom = game.wait_for_frame(lambda f: f.cell_colour(bottom_row, last_column) is not None,
                                     80, "a bubble in the bottom row")
        self.save_frame(bottom, "bottom-row")
        self.assertEqual(bottom.filled_rows(), bottom_row,
                         "every row above the bottom one is full")
        self.assertEqual(bottom.player_columns(), [0], "the player stands over the bottom row")
        self.assertFalse(is_banner(bottom.pixel(facts.WINDOW_SIZE // 2, 8)))

        # The banner comes in from above: its lower edge passes the window's middle before it
        # reaches the bottom.
        sliding_seen = False
        deadline = time.monotonic() + 10
        while True:
            game.assert_running()
            frame = game.frame()
            top = is_banner(frame.pixel(facts.BOARD_WIDTH // 2, 8))
            low = is_banner(frame.pixel(facts.BOARD_WIDTH // 2, facts.WINDOW_SIZE - 8))
            if top and not low:
                sliding_seen = True
                # Game over empties the board: below the banner's edge no bubble is left.
                for row in (bottom_row - 1, bottom_row):
                    uncovered = frame.pixel(*cell_centre(row, 4))
                    if not is_banner(uncovered):
                        self.assertIsNone(bubble_colour_name(uncovered), "row %d" % row)
            if low:
                break
            self.assertLess(time.monotonic(), deadline, "the banner never reached the bottom")
            time.sleep(POLL_SECONDS)
        self.assertTrue(sliding_seen, "the banner was never seen on its way down")

        # It rests over the whole window; only the score text is drawn over it.
        rested = game.frame()
        self.save_frame(rested, "game-over")
        for left, top, right, bottom_edge in [(0, 0, facts.BOARD_WIDTH - 1, facts.WINDOW_SIZE - 1),
                                              (facts.PANEL_LEFT, 80, facts.WINDOW_SIZE - 1,
                                               facts.WINDOW_SIZE - 1)]:
            self.assertGreater(rested.share(left, top, right, bottom_edge, BANNER_COLOUR, step=8),
                               0.99)
        self.assertGreater(rested.count(*score_area(), is_text), 150)

        self.assert_closes_cleanly(game)
