"""Without an audio device: the game says so once and plays nothing, so its standard error
stream stays as it was after start-up however long it runs and when it closes; its sounds still
load, and a bad sound file still gives its line."""

import time

from quorvane_harness import facts
from quorvane_harness.fixtures import make_assets, no_sound_device
from quorvane_harness.game import GameTestCase
from quorvane_harness.waits import wait_until


class NoSoundDeviceTest(GameTestCase):
    def setUp(self):
        super().setUp()
        self.no_device = no_sound_device(self.folder)

    def lines_at(self, game, seconds):
        """The stderr lines and the filled rows once the game has run for the given seconds."""
        wait_until(lambda: time.monotonic() - self.started >= seconds, seconds + 1,
                   "%d s of play" % seconds)
        game.assert_running()
        return game.stderr_lines(), game.frame().filled_rows()

    def test_stderr_does_not_grow_while_rows_and_their_sounds_come_in_nor_at_close(self):
        make_assets(self.folder)
        self.started = time.monotonic()
        game = self.start_game(env=self.no_device)
        early_lines, early_rows = self.lines_at(game, 8)
        late_lines, late_rows = self.lines_at(game, 22)
        # A row comes every five seconds once three are on the board, each with its sound.
        self.assertGreaterEqual(late_rows - early_rows, 2, "rows at 8 s and 22 s")
        self.assertEqual(len(late_lines), len(early_lines), "stderr grew from 8 s to 22 s")
        self.assertEqual(late_lines.count(facts.NO_AUDIO_DEVICE), 1, "\n".join(late_lines))
        self.assert_closes_cleanly(game)
        # The shared sounds go before the audio library's device, so closing writes nothing.
        self.assertEqual(game.stderr_lines(), late_lines, "stderr grew at close")

    def test_a_missing_sound_still_gives_its_line(self):
        make_assets(self.folder, without=[facts.BURST_SOUND])
        game = self.start_game(env=self.no_device)
        self.assert_plays_on_having_written(
            game, [facts.sound_failure(facts.BURST_SOUND), facts.NO_AUDIO_DEVICE], rows=3)
