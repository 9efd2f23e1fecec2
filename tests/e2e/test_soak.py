"""A minute of random arrow keys at about fifty presses a second, holds included, against the
real game window: the game must keep answering, keep its memory and close cleanly.

Slow by design (a little over a minute); ctest labels it "soak" and starts it first, so it runs
beside the other tests. QUORVANE_SOAK_SEED replays one run's keys.
"""

import os
import random
import sys
import time

from quorvane_harness import facts
from quorvane_harness.game import FixtureTestCase
from quorvane_harness.play import is_text, score_area

SOAK_SECONDS = 65
SETTLE_SECONDS = 10
CHECK_EVERY_SECONDS = 3
KEYS = ["Left", "Right", "Up", "Down"]
# One burst of taps lasts about a second; xdotool's own time per key makes up the rest of
# the 20 ms between presses.
TAPS_PER_BURST = 50
TAP_GAP_SECONDS = 0.014
# A hold lasts past the server's auto-repeat delay (660 ms), so the game sees repeated presses.
HOLD_CHANCE = 0.1
HOLD_SECONDS = (0.8, 1.2)
# The heap follows the number of bubbles on the board (each has its own texture, a few kB), and
# the allocator grows in steps of about a megabyte: a sound game stays within 2 MB of its level
# at ten seconds. Keys this fast keep the board near 27 bubbles, with rows coming in every half
# second and thousands of bubbles made and destroyed, so what is not given back adds up.
MEMORY_GROWTH_LIMIT_KB = 4 * 1024


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS for process %d" % pid)


def key_burst(random_keys):
    """The xdotool commands for about a second of play: a run of taps, or one long hold."""
    if random_keys.random() < HOLD_CHANCE:
        key = random_keys.choice(KEYS)
        return ["keydown", key, "sleep", "%.2f" % random_keys.uniform(*HOLD_SECONDS),
                "keyup", key], 0, 1
    commands = []
    for _ in range(TAPS_PER_BURST):
        commands += ["key", "--delay", "0", random_keys.choice(KEYS),
                     "sleep", str(TAP_GAP_SECONDS)]
    return commands, TAPS_PER_BURST, 0


class SoakTest(FixtureTestCase):
    def test_a_minute_of_random_keys_leaves_the_game_answering_and_its_memory_flat(self):
        seed = int(os.environ.get("QUORVANE_SOAK_SEED") or random.SystemRandom().getrandbits(32))
        random_keys = random.Random(seed)
        trace = "replay with QUORVANE_SOAK_SEED=%d" % seed
        game = self.start_game()
        game.focus()

        started = time.monotonic()
        next_check = started + CHECK_EVERY_SECONDS
        memory_after_settling = None
        taps = holds = checks = 0
        while time.monotonic() - started < SOAK_SECONDS:
            commands, burst_taps, burst_holds = key_burst(random_keys)
            game.xdotool(*commands)
            taps += burst_taps
            holds += burst_holds
            now = time.monotonic()
            if memory_after_settling is None and now - started >= SETTLE_SECONDS:
                memory_after_settling = resident_kb(game.process.pid)
            if now >= next_check:
                game.assert_running()
                self.assertEqual(game.title(), facts.WINDOW_TITLE, trace)
                # The score text is drawn over everything, the game-over banner too.
                self.assertGreater(game.frame().count(*score_area(), is_text), 150, trace)
                checks += 1
                next_check = now + CHECK_EVERY_SECONDS
        soaked = time.monotonic() - started
        game.assert_running()
        memory_at_end = resident_kb(game.process.pid)
        game.request_close()
        status = game.wait_for_exit()

        print("soak: %.1f s, %d taps and %d holds (%.0f presses/s), %d window checks, "
              "VmRSS %d kB at %d s and %d kB at the end; %s"
              % (soaked, taps, holds, (taps + holds) / soaked, checks, memory_after_settling,
                 SETTLE_SECONDS, memory_at_end, trace), file=sys.stderr)
        self.assertEqual(status, 0, trace + "\n" + game.stderr())
        self.assertLessEqual(memory_at_end - memory_after_settling, MEMORY_GROWTH_LIMIT_KB,
                             "resident memory grew from %d kB to %d kB; %s"
                             % (memory_after_settling, memory_at_end, trace))
