#!/usr/bin/python3
"""Takes the README's picture of the game, docs/screenshot.png, from the real game in play.

Starts the game that the build made, with the Assets it painted, under a private Xvfb. Once a
few rows hang from the top it throws a run of bubbles under a column whose lowest run has the
same colour, so that they burst and the face changes, and then grabs again, so that the picture
shows held bubbles too. The board is random, so every run gives another picture.

Run it from the repository after tools/test.sh, which builds the game and installs Xvfb,
xdotool, ImageMagick and python3-xlib:

    /usr/bin/python3 tools/screenshot.py [--build-dir build/dev] [--output docs/screenshot.png]
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from quorvane_harness import facts  # noqa: E402
from quorvane_harness.build import copy_built_assets  # noqa: E402
from quorvane_harness.displays import XServer  # noqa: E402
from quorvane_harness.frames import lower_run  # noqa: E402
from quorvane_harness.game import start_game  # noqa: E402

# The fourth row comes on the full interval, about 6 s in, and turns the face for the first time.
ROWS_BEFORE_PLAY = 4
# Long enough for a glide (a quarter of a second) to end.
SETTLE_SECONDS = 0.4
KEY_GAP_SECONDS = 0.05


def columns_of(frame):
    """Each column's bubble colours from the top, as far as they run unbroken."""
    return [frame.column(column, frame.shown_bubble) for column in range(facts.COLUMNS)]


def plan_burst(columns):
    """A column to grab from and one to throw into where the thrown run and the run there make
    a vertical group of three or more; the largest such group, or None."""
    best = None
    for source, source_colours in enumerate(columns):
        colour, grabbed = lower_run(source_colours)
        for target, target_colours in enumerate(columns):
            target_colour, waiting = lower_run(target_colours)
            # Thrown bubbles may fill rows down to the one above the bottom row.
            fits = len(target_colours) + grabbed <= facts.BOTTOM_ROW
            if (target == source or colour is None or target_colour != colour or not fits or
                    grabbed + waiting < 3):
                continue
            if best is None or grabbed + waiting > best[2]:
                best = (source, target, grabbed + waiting)
    return best


class Player:
    """Walks the character with the arrow keys; it starts in column 0."""

    def __init__(self, game):
        self.game = game
        self.column = 0

    def press(self, key):
        self.game.key(key)
        time.sleep(KEY_GAP_SECONDS)

    def walk_to(self, column):
        while self.column != column:
            step = 1 if column > self.column else -1
            self.press("Right" if step > 0 else "Left")
            self.column += step


def play(game):
    player = Player(game)
    game.wait_for_frame(
        lambda f: all(f.shown_bubble(ROWS_BEFORE_PLAY - 1, c) for c in range(facts.COLUMNS)), 15,
        "%d rows of bubbles" % ROWS_BEFORE_PLAY)
    time.sleep(SETTLE_SECONDS)
    plan = plan_burst(columns_of(game.frame()))
    if plan is None:
        print("screenshot: no throw on this board bursts; the face shows the row feed's change",
              file=sys.stderr)
    else:
        source, target, _ = plan
        player.walk_to(source)
        player.press("Down")
        player.walk_to(target)
        player.press("Up")
        time.sleep(SETTLE_SECONDS)
    # Hold a run from the nearest other column that has one.
    columns = columns_of(game.frame())
    others = [c for c in range(facts.COLUMNS) if columns[c] and c != player.column]
    player.walk_to(min(others, key=lambda c: abs(c - player.column)))
    player.press("Down")
    time.sleep(SETTLE_SECONDS)
    return game.frame()


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build-dir", default=os.path.join(root, "build", "dev"))
    parser.add_argument("--output", default=os.path.join(root, "docs", "screenshot.png"))
    args = parser.parse_args()

    game_binary = os.path.abspath(os.path.join(args.build_dir, "quorvane"))
    folder = tempfile.mkdtemp(prefix="quorvane-screenshot-")
    if not (os.access(game_binary, os.X_OK) and copy_built_assets(folder, args.build_dir)):
        shutil.rmtree(folder, ignore_errors=True)
        sys.exit("screenshot: no game with its Assets in %s: build it first" % args.build_dir)
    os.environ["QUORVANE_BINARY"] = game_binary
    facts.use_build_folder(args.build_dir)

    server = XServer().start()
    game = None
    try:
        game = start_game(folder, server)
        game.focus()
        frame = play(game)
        os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
        frame.save(args.output)
        game.request_close()
        game.wait_for_exit()
    finally:
        if game is not None:
            game.stop()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    print("screenshot: wrote %s" % args.output)


if __name__ == "__main__":
    main()
