"""The window, walking with wrap-around, closing, and the start-up failures."""


from quorvane_harness import facts
from quorvane_harness.fixtures import make_assets, no_font
from quorvane_harness.game import FixtureTestCase, GameTestCase
from quorvane_harness.play import walk_and_wrap


class WindowTest(FixtureTestCase):
    def test_window_has_its_title_and_size(self):
        self.assert_window(self.start_game())

    def test_arrow_keys_walk_one_column_and_wrap_at_the_edges(self):
        walk_and_wrap(self.start_game())

    def test_close_request_ends_the_game_with_status_zero(self):
        self.assert_closes_cleanly(self.start_game())


class StartUpFailureTest(GameTestCase):
    def test_without_any_font_the_game_reports_it_and_exits_with_status_one(self):
        make_assets(self.folder)
        self.assert_fails_without_a_font(self.run_to_exit(env=no_font(self.folder)))

    def test_without_the_player_image_the_game_reports_it_once_and_goes_on(self):
        make_assets(self.folder, without=[facts.PLAYER_IMAGE])
        self.assert_plays_on_having_written(self.start_game(),
                                            [facts.texture_failure(facts.PLAYER_IMAGE)])
