"""The score text right of the board, and the preview of the held bubbles with their count."""

import unittest

from quorvane_e2e import (BUBBLE_COLOURS, CELL, YELLOW, GameTestCase, close_to, make_assets)

SCORE_AREA = (584, 8, 760, 70)
PREVIEW_AREA = (584, 64, 647, 127)
# The part of the preview that neither the score text nor the count covers.
PREVIEW_PROBE = (586, 74, 606, 125)
# Below the mood character the strip shows nothing but the background.
EMPTY_STRIP = (584, 300, 760, 700)


def is_dark(colour):
    return close_to(colour, (0, 0, 0), 6)


def is_yellow(colour):
    return close_to(colour, YELLOW)


def lowest_run(frame, column, rows):
    """The colour and the length of the run of one colour at the lower end of a column."""
    colour = frame.cell_colour(rows - 1, column)
    length = 0
    while length < rows and frame.cell_colour(rows - 1 - length, column) == colour:
        length += 1
    return colour, length


class HudTest(GameTestCase):
    def setUp(self):
        super().setUp()
        make_assets(self.folder)
        self.game = self.start_game()
        self.game.focus()

    def test_score_text_stands_in_yellow_right_of_the_board(self):
        frame = self.game.wait_for_frame(lambda f: f.filled_rows() >= 1, 5, "the first row")
        self.save_frame(frame, "score")
        self.assertGreater(frame.count(*SCORE_AREA, is_yellow), 150)
        self.assertGreater(frame.count(*SCORE_AREA, is_dark), 150, "the text's black outline")
        self.assertEqual(frame.count(*EMPTY_STRIP, is_yellow, step=2), 0)

    def test_held_bubbles_show_the_preview_with_their_count_until_thrown(self):
        game = self.game
        board = game.wait_for_frame(lambda f: f.filled_rows() == 3, 5, "three rows")
        for name in BUBBLE_COLOURS:
            self.assertLess(board.share(*PREVIEW_PROBE, BUBBLE_COLOURS[name]), 0.05,
                            "%s before anything is held" % name)
        # A column with bubbles left after the grab, so that the throw has somewhere to go.
        column = next(c for c in range(9) if lowest_run(board, c, 3)[1] < 3)
        colour, length = lowest_run(board, column, 3)
        tint = BUBBLE_COLOURS[colour]
        for _ in range(column):
            game.key("Right")
        game.wait_for_frame(lambda f: f.player_columns() == [column], 5, "the player's walk")

        game.key("Down")
        held = game.wait_for_frame(lambda f: f.share(*PREVIEW_PROBE, tint) > 0.9, 5,
                                   "the %s preview" % colour)
        self.save_frame(held, "held")
        self.assertGreater(held.share(*PREVIEW_AREA, tint, step=1), 0.5)
        count_area = (PREVIEW_AREA[0] + 24, PREVIEW_AREA[1] + 24, PREVIEW_AREA[2], PREVIEW_AREA[3])
        self.assertGreater(held.count(*count_area, is_dark), 40, "the count's outline")
        self.assertGreater(held.count(*count_area, is_yellow), 20, "the count's digits")
        for row in range(3 - length, 3):
            self.assertIsNone(held.cell_colour(row, column), "grabbed cell (%d, %d)" % (row, column))

        game.key("Up")
        thrown = game.wait_for_frame(lambda f: f.share(*PREVIEW_PROBE, tint) < 0.05, 5,
                                     "the preview to go")
        self.assertEqual(thrown.count(*count_area, is_dark), 0, "the count is gone too")


if __name__ == "__main__":
    unittest.main()
