"""Rows of bubbles pushed in from the top: three quickly at the start, then one per interval."""

import time

from quorvane_harness import facts
from quorvane_harness.game import FixtureTestCase
from quorvane_harness.waits import POLL_SECONDS


class RowFeedTest(FixtureTestCase):
    def test_three_rows_half_a_second_apart_then_none_for_five_seconds(self):
        refill, interval = facts.REFILL_INTERVAL, facts.ROW_INTERVAL
        # The first row on the timer after the refill rows.
        timed = facts.REFILL_ROWS + 1
        game = self.start_game()
        shown = time.monotonic()
        arrivals = {}
        while timed not in arrivals and time.monotonic() < shown + 2 * interval:
            game.assert_running()
            now = time.monotonic()
            for rows in range(1, game.frame().filled_rows() + 1):
                arrivals.setdefault(rows, now - shown)
            time.sleep(POLL_SECONDS)
        summary = ", ".join("%d rows at %.2f s" % item for item in sorted(arrivals.items()))

        # The first row is there from the start and the second comes half a second after the
        # row-feed clock starts, which is before the window shows.
        self.assertLess(arrivals.get(1, 99), refill, summary)
        self.assertLess(arrivals.get(2, 99), 2 * refill, summary)
        self.assertAlmostEqual(arrivals.get(3, 99) - arrivals[2], refill, delta=refill / 2,
                               msg=summary)
        # The refill rows are full: from then on a row comes only every interval.
        self.assertIn(timed, arrivals, summary)
        self.assertAlmostEqual(arrivals[timed] - arrivals[facts.REFILL_ROWS], interval,
                               delta=0.4, msg=summary)
