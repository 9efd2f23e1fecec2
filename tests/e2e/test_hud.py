"""The score text right of the board, the held preview with its count, and the mood character."""

import unittest

from quorvane_e2e import (BUBBLE_COLOURS, COLUMNS, SCORE_AREA, YELLOW, GameTestCase, close_to,
                          make_assets)

PREVIEW_AREA = (584, 64, 647, 127)
# The part of the preview that neither the score text nor the count covers.
PREVIEW_PROBE = (586, 74, 606, 125)
# Where the held count stands, over the preview's lower right.
COUNT_AREA = (608, 88, 647, 127)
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


def text_mask(frame, area):
    """Which pixels of the area show text: the yellow fill or its black outline."""
    return [is_yellow(p) or is_dark(p) for p in (frame.pixel(x, y) for x, y in frame.points(*area))]


def walk_to(game, start, column):
    for _ in range((column - start) % COLUMNS):
        game.key("Right")
    game.wait_for_frame(lambda f: f.player_columns() == [column], 5,
                        "the player in column %d" % column)


def play_scoring_throw(game):
    """Grabs twice and throws so that three or more of one colour burst; answers the score
    text's pixels before the throw and the first frame where the mood character cheers."""
    # Three rows come within the first second; a busy machine may reach the game later, when a
    # fourth has come. A row pushed in from the top leaves the columns' lower ends as they were.
    board = game.wait_for_frame(lambda f: f.filled_rows() >= 3, 5, "three rows")
    if board.face() != 0:
        raise AssertionError("the mood character shows face %s, not its own picture" % board.face())
    # Nine columns over four colours: some colour ends at least three of them. Two grabs of it
    # and a throw under the third put three or more in a line, which must burst.
    bottoms = [board.cell_colour(board.filled_rows() - 1, c) for c in range(COLUMNS)]
    colour = max(BUBBLE_COLOURS, key=bottoms.count)
    first, second, third = [c for c in range(COLUMNS) if bottoms[c] == colour][:3]
    walk_to(game, 0, first)
    game.key("Down")
    walk_to(game, first, second)
    held_count = text_mask(game.frame(), COUNT_AREA)
    game.key("Down")
    game.wait_for_frame(lambda f: text_mask(f, COUNT_AREA) != held_count, 5,
                        "the held count to grow")
    walk_to(game, second, third)
    score = text_mask(game.frame(), SCORE_AREA)
    game.key("Up")
    cheered = game.wait_for_frame(lambda f: f.face() in (1, 2), 5, "face 3 or 4")
    return score, cheered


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
        column = next(c for c in range(COLUMNS) if lowest_run(board, c, 3)[1] < 3)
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
        self.assertGreater(held.count(*COUNT_AREA, is_dark), 40, "the count's outline")
        self.assertGreater(held.count(*COUNT_AREA, is_yellow), 20, "the count's digits")
        for row in range(3 - length, 3):
            self.assertIsNone(held.cell_colour(row, column), "grabbed (%d, %d)" % (row, column))

        game.key("Up")
        thrown = game.wait_for_frame(lambda f: f.share(*PREVIEW_PROBE, tint) < 0.05, 5,
                                     "the preview to go")
        self.assertEqual(thrown.count(*COUNT_AREA, is_dark), 0, "the count is gone too")

    def test_a_scoring_throw_rewrites_the_score_and_cheers_the_face_until_a_timed_row(self):
        score, cheered = play_scoring_throw(self.game)
        self.save_frame(cheered, "cheered")
        self.assertNotEqual(text_mask(cheered, SCORE_AREA), score, "the score text")
        # Early rows that refill the board leave the face; the next row on the timer worries it.
        self.game.wait_for_frame(lambda f: f.face() == 0, 8, "face 2 after a row on the timer")


if __name__ == "__main__":
    unittest.main()
