"""Reads what the tests' silent sound card is given and throws it away, no faster than a sound
card would play it, so that the pipe it reads from holds the game's sound thread back."""

import sys
import time

# The most that SFML 3 sends in a second: 48000 frames of two 32-bit float channels. A stream
# of 16-bit samples at 44100 is then read 2.2 times faster than it plays, which still leaves the
# sound thread waiting most of the time.
BYTES_PER_SECOND = 48000 * 2 * 4


def main():
    stream = sys.stdin.buffer
    started = time.monotonic()
    taken = 0
    while True:
        data = stream.read1(16384)
        if not data:
            return
        taken += len(data)
        ahead = taken / BYTES_PER_SECOND - (time.monotonic() - started)
        if ahead > 0:
            time.sleep(ahead)


if __name__ == "__main__":
    main()
