"""Waiting for something to happen. Every wait polls about every 20 ms and has a timeout, so a
whole cycle (server, game, keys, screenshot, close) takes about a second."""

import time

POLL_SECONDS = 0.02


def wait_until(condition, timeout, what):
    """Polls condition until it answers something true, and returns that answer."""
    deadline = time.monotonic() + timeout
    while True:
        answer = condition()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(POLL_SECONDS)
