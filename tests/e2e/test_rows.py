"""Rows of bubbles pushed in from the top: three quickly at the start, then one per interval."""

import math
import time

from quorvane_harness import facts
from quorvane_harness.game import FixtureTestCase
from quorvane_harness.waits import POLL_SECONDS


def could_be(earliest, latest, low, high):
    """Whether a time known to lie between earliest and latest may lie between low and high."""
    return earliest <= high and latest >= low


class RowFeedTest(FixtureTestCase):
    def test_three_rows_half_a_second_apart_then_none_for_five_seconds(self):
        refill, interval = facts.REFILL_INTERVAL, facts.ROW_INTERVAL
        # The first row on the timer after the refill rows.
        timed = facts.REFILL_ROWS + 1
        game = self.start_game()
        shown = time.monotonic()
        # Each count of rows came after the last frame that showed fewer began to be read and
        # before the first that showed it was read: on a loaded machine reading a frame takes a
        # while, so each rule below holds if some time within those bounds keeps it.
        arrivals = {}
        fewer_since = -math.inf
        while timed not in arrivals and time.monotonic() < shown + 2 * interval:
            game.assert_running()
            started = time.monotonic() - shown
            rows = game.frame().filled_rows()
            read = time.monotonic() - shown
            for count in range(1, rows + 1):
                arrivals.setdefault(count, (fewer_since, read))
            fewer_since = started
            time.sleep(POLL_SECONDS)
        summary = ", ".join("%d rows between %.2f and %.2f s" % (rows, earliest, latest)
                            for rows, (earliest, latest) in sorted(arrivals.items()))

        def gap(later, earlier):
            return arrivals[later][0] - arrivals[earlier][1], \
                arrivals[later][1] - arrivals[earlier][0]

        # The first row is there from the start and the second comes half a second after the
        # row-feed clock starts, which is before the window shows.
        for rows, by in ((1, refill), (2, 2 * refill)):
            self.assertIn(rows, arrivals, summary)
            self.assertTrue(could_be(*arrivals[rows], -math.inf, by),
                            "%d rows by %.1f s: %s" % (rows, by, summary))
        self.assertIn(3, arrivals, summary)
        self.assertTrue(could_be(*gap(3, 2), refill / 2, 3 * refill / 2),
                        "the third row %.1f s after the second: %s" % (refill, summary))
        # The refill rows are full: from then on a row comes only every interval.
        self.assertIn(timed, arrivals, summary)
        self.assertTrue(could_be(*gap(timed, facts.REFILL_ROWS), interval - 0.4, interval + 0.4),
                        "a row on the timer %.1f s after the refill rows: %s"
                        % (interval, summary))
