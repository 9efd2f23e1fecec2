"""The score text right of the board, the held preview with its count, and the mood character."""


from quorvane_harness import facts
from quorvane_harness.frames import lower_run
from quorvane_harness.game import FixtureTestCase
from quorvane_harness.play import (count_area, is_dark, is_text, play_scoring_throw, score_area,
                                   text_mask, walk_to)

PREVIEW_AREA = facts.HELD_PREVIEW
# The part of the preview that neither the score text nor the count covers.
PREVIEW_PROBE = (PREVIEW_AREA.left + 2, PREVIEW_AREA.top + 10, PREVIEW_AREA.left + 22,
                 PREVIEW_AREA.bottom - 2)
COUNT_AREA = count_area()
SCORE_AREA = score_area()
# Below the mood character the strip shows nothing but the background.
EMPTY_STRIP = (facts.PANEL_LEFT + 8, 300, facts.WINDOW_SIZE - 8, 700)


class HudTest(FixtureTestCase):
    def setUp(self):
        super().setUp()
        self.game = self.start_game()
        self.game.focus()

    def test_score_text_stands_in_yellow_right_of_the_board(self):
        frame = self.game.wait_for_frame(lambda f: f.filled_rows() >= 1, 5, "the first row")
        self.save_frame(frame, "score")
        self.assertGreater(frame.count(*SCORE_AREA, is_text), 150)
        self.assertGreater(frame.count(*SCORE_AREA, is_dark), 150, "the text's black outline")
        self.assertEqual(frame.count(*EMPTY_STRIP, is_text, step=2), 0)

    def test_held_bubbles_show_the_preview_with_their_count_until_thrown(self):
        game = self.game
        board = game.wait_for_frame(lambda f: f.filled_rows() == 3, 5, "three rows")
        for name in facts.BUBBLE_COLOURS:
            self.assertLess(board.share(*PREVIEW_PROBE, facts.BUBBLE_COLOURS[name]), 0.05,
                            "%s before anything is held" % name)
        # A column with bubbles left after the grab, so that the throw has somewhere to go.
        column = next(c for c in range(facts.COLUMNS) if lower_run(board.column(c))[1] < 3)
        colour, length = lower_run(board.column(column))
        tint = facts.BUBBLE_COLOURS[colour]
        walk_to(game, 0, column)

        game.key("Down")
        held = game.wait_for_frame(lambda f: f.share(*PREVIEW_PROBE, tint) > 0.9, 5,
                                   "the %s preview" % colour)
        self.save_frame(held, "held")
        self.assertGreater(held.share(*PREVIEW_AREA, tint, step=1), 0.5)
        self.assertGreater(held.count(*COUNT_AREA, is_dark), 40, "the count's outline")
        self.assertGreater(held.count(*COUNT_AREA, is_text), 20, "the count's digits")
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
        # Early rows that refill the board leave the face; the next row on the timer calms it to
        # the neutral face.
        self.game.wait_for_frame(lambda f: f.face() == facts.FACE.neutral, 8,
                                 "the neutral face after a row on the timer")
