"""The window, walking with wrap-around, closing, and the start-up failures."""


from quorvane_harness import facts
from quorvane_harness.fixtures import empty_fontconfig, make_assets
from quorvane_harness.game import FixtureTestCase, GameTestCase
from quorvane_harness.play import walk_and_wrap


class WindowTest(FixtureTestCase):
    def test_window_has_its_title_and_size(self):
        game = self.start_game()
        self.assertEqual(game.title(), facts.WINDOW_TITLE)
        self.assertEqual(game.geometry(), (facts.WINDOW_SIZE, facts.WINDOW_SIZE))

    def test_arrow_keys_walk_one_column_and_wrap_at_the_edges(self):
        walk_and_wrap(self.start_game())

    def test_close_request_ends_the_game_with_status_zero(self):
        game = self.start_game()
        self.assert_closes_cleanly(game)


class StartUpFailureTest(GameTestCase):
    def test_without_any_font_the_game_reports_it_and_exits_with_status_one(self):
        make_assets(self.folder)
        game = self.run_to_exit(env={"FONTCONFIG_FILE": empty_fontconfig(self.folder)})
        self.assertEqual(game.process.returncode, 1, game.stderr())
        self.assertIn(facts.FONT_FAILURE, game.stderr_lines())

    def test_without_the_player_image_the_game_reports_it_once_and_goes_on(self):
        make_assets(self.folder, without=[facts.PLAYER_IMAGE])
        game = self.start_game()
        game.wait_for_frame(lambda f: f.filled_rows() >= 1, 5, "the first row of bubbles")
        game.assert_running()
        self.assert_wrote_once(game, facts.texture_failure(facts.PLAYER_IMAGE))
        self.assert_closes_cleanly(game)
