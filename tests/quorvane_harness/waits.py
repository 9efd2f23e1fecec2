"""Waiting for something to happen. Every wait polls about every 20 ms and has a timeout, so a
whole cycle (server, game, keys, screenshot, close) takes about a second. A wait that times out
says what the run's processes were doing at that moment: each program that the harness starts
adds itself to `watched` for as long as it runs."""

import time

POLL_SECONDS = 0.02

# Functions that answer a few lines on a running program (processes.report), for the message of
# a wait that timed out, while the program still does whatever kept the wait from ending.
watched = []


class TimedOut(AssertionError):
    """A wait that ran out of time: what it waited for, details that its caller adds, and what
    the watched programs were doing."""

    def __init__(self, message, report):
        super().__init__(message)
        self.message = message
        self.report = report

    def add(self, detail):
        """Adds what the caller saw to the message, before the programs' report."""
        self.message = "%s; %s" % (self.message, detail)
        self.args = (self.message,)
        return self

    def __str__(self):
        return self.message + ("\n" + self.report if self.report else "")


def report_watched():
    return "\n".join(filter(None, (report() for report in list(watched))))


def wait_until(condition, timeout, what, report=True):
    """Polls condition until it answers something true, and returns that answer. report=False
    leaves the programs' report out, for a short wait that its caller repeats."""
    deadline = time.monotonic() + timeout
    while True:
        answer = condition()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise TimedOut("timed out after %.1f s waiting for %s" % (timeout, what),
                           report_watched() if report else "")
        time.sleep(POLL_SECONDS)
