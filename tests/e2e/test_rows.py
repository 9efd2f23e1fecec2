"""Rows of bubbles pushed in from the top: three quickly at the start, then one per interval."""

import time

from quorvane_harness.game import FixtureTestCase
from quorvane_harness.waits import POLL_SECONDS


class RowFeedTest(FixtureTestCase):
    def test_three_rows_half_a_second_apart_then_none_for_five_seconds(self):
        game = self.start_game()
        shown = time.monotonic()
        arrivals = {}
        while 4 not in arrivals and time.monotonic() < shown + 10:
            game.assert_running()
            now = time.monotonic()
            for rows in range(1, game.frame().filled_rows() + 1):
                arrivals.setdefault(rows, now - shown)
            time.sleep(POLL_SECONDS)
        summary = ", ".join("%d rows at %.2f s" % item for item in sorted(arrivals.items()))

        # The first row is there from the start and the second comes half a second after the
        # row-feed clock starts, which is before the window shows.
        self.assertLess(arrivals.get(1, 99), 0.5, summary)
        self.assertLess(arrivals.get(2, 99), 1.0, summary)
        self.assertAlmostEqual(arrivals.get(3, 99) - arrivals[2], 0.5, delta=0.25, msg=summary)
        # Three rows are 27 bubbles: from then on a row comes only every five seconds.
        self.assertIn(4, arrivals, summary)
        self.assertAlmostEqual(arrivals[4] - arrivals[3], 5.0, delta=0.4, msg=summary)
