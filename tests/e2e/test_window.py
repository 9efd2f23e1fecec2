"""The window, walking with wrap-around, closing, and the start-up failures."""

import unittest

from quorvane_e2e import (FONT_FAILURE, GameTestCase, make_assets, empty_fontconfig,
                          texture_failure, WINDOW_SIZE, WINDOW_TITLE)

GLORP_FAILURE = texture_failure("Assets/Glorp.png")
# Each key and the column the player stands in after it, from column 0: both edges wrap.
WALK_STEPS = [
    ("Right", 1),
    ("Left", 0),
    ("Left", 8),
    ("Left", 7),
    ("Right", 8),
    ("Right", 0),
]


class WindowTest(GameTestCase):
    def setUp(self):
        super().setUp()
        make_assets(self.folder)

    def test_window_has_its_title_and_size(self):
        game = self.start_game()
        self.assertEqual(game.title(), WINDOW_TITLE)
        self.assertEqual(game.geometry(), (WINDOW_SIZE, WINDOW_SIZE))

    def test_arrow_keys_walk_one_column_and_wrap_at_the_edges(self):
        game = self.start_game()
        game.focus()
        game.wait_for_frame(lambda f: f.player_columns() == [0], 5, "the player in column 0")
        for key, column in WALK_STEPS:
            with self.subTest(key=key, column=column):
                game.key(key)
                game.wait_for_frame(lambda f: f.player_columns() == [column], 5,
                                    "the player in column %d after %s" % (column, key))

    def test_close_request_ends_the_game_with_status_zero(self):
        game = self.start_game()
        self.assert_closes_cleanly(game)


class StartUpFailureTest(GameTestCase):
    def test_without_any_font_the_game_reports_it_and_exits_with_status_one(self):
        make_assets(self.folder)
        game = self.run_to_exit(env={"FONTCONFIG_FILE": empty_fontconfig(self.folder)})
        self.assertEqual(game.process.returncode, 1, game.stderr())
        self.assertIn(FONT_FAILURE, game.stderr_lines())

    def test_without_the_player_image_the_game_reports_it_once_and_goes_on(self):
        make_assets(self.folder, without=["Assets/Glorp.png"])
        game = self.start_game()
        game.wait_for_frame(lambda f: f.filled_rows() >= 1, 5, "the first row of bubbles")
        game.assert_running()
        self.assertEqual(game.stderr_lines().count(GLORP_FAILURE), 1, game.stderr())
        self.assert_closes_cleanly(game)


if __name__ == "__main__":
    unittest.main()
