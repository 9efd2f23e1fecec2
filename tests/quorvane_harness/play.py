"""What the tests do in a game on the fixture's art: walk the player, grab and throw so that
bubbles burst, and read the texts' pixels."""

import time

from quorvane_harness import facts
from quorvane_harness.frames import close_to, points
from quorvane_harness.waits import TimedOut, wait_until

# Each key and the column the player stands in after it, from column 0: both edges wrap.
WALK_STEPS = [
    ("Right", 1),
    ("Left", 0),
    ("Left", 8),
    ("Left", 7),
    ("Right", 8),
    ("Right", 0),
]
# A little longer than a glide, so two frames this far apart show whether anything moves.
SETTLE_SECONDS = 0.3
# The happy face that a throw brings lasts until the next timed row calms it. A throw later than
# this share of the row interval leaves too little of the face for a loaded machine to read, so
# it waits for the next timed row and goes at once after it.
LATEST_THROW = 0.5
# The score and the held count are yellow with a black outline.
TEXT_COLOUR = (255, 255, 0)


def is_text(colour):
    return close_to(colour, TEXT_COLOUR)


def is_dark(colour):
    return close_to(colour, (0, 0, 0), 6)


def score_area():
    """Where the score text's two lines stand, from the place the layout gives them."""
    left, top = facts.SCORE_TEXT
    return facts.Box(left, top, facts.WINDOW_SIZE - 8, 70)


def count_area():
    """Where the held count stands: from a little before its place to the preview's corner."""
    left, top = facts.HELD_COUNT_TEXT
    preview = facts.HELD_PREVIEW
    return facts.Box(left - 8, top - 8, preview.right, preview.bottom)


def blended_share(frame, area, background):
    """The part of the window's pixels over the area that show none of the text's two colours
    and not the background: the blend along the glyphs' edges, which grows as text blurs."""
    pure = (TEXT_COLOUR, (0, 0, 0), background)
    pixels = frame.window_pixels(area)
    blended = [p for p in pixels if not any(close_to(p, colour, 8) for colour in pure)]
    return len(blended) / len(pixels)


def text_mask(frame, area):
    """Which pixels of the area show text: the yellow fill or its black outline."""
    return [is_text(p) or is_dark(p) for p in (frame.pixel(x, y) for x, y in points(*area))]


def walk_and_wrap(game, first_timeout=5):
    """Walks the player through WALK_STEPS from column 0, waiting after each key for the player
    to stand in its column."""
    game.focus()
    game.wait_for_frame(lambda f: f.player_columns() == [0], first_timeout,
                        "the player in column 0")
    for key, column in WALK_STEPS:
        game.key(key)
        game.wait_for_frame(lambda f: f.player_columns() == [column], 5,
                            "the player in column %d after %s" % (column, key))


def walk_to(game, start, column):
    for _ in range((column - start) % facts.COLUMNS):
        game.key("Right")
    game.wait_for_frame(lambda f: f.player_columns() == [column], 5,
                        "the player in column %d" % column)


def settled_board(game):
    """A frame of the board once no bubble glides: two frames a glide's length apart agree."""
    last = game.frame()

    def unchanged():
        nonlocal last
        time.sleep(SETTLE_SECONDS)
        frame = game.frame()
        same = frame.cells() == last.cells()
        last = frame
        return frame if same else None

    return wait_until(unchanged, 5, "the board at rest")


def play_scoring_throw(game):
    """Grabs twice and throws so that three or more of one colour burst; answers the score
    text's pixels before the throw and the first frame where the mood character is happy."""
    # Three rows come within the first second, then one on the timer every five seconds, and
    # each of those calms the mood character again. Play starts just after a timed row, so that
    # the happy face stands for seconds; a row pushed in from the top leaves the columns' lower
    # ends as they were.
    game.wait_for_frame(lambda f: f.filled_rows() >= 3, 5, "three rows")
    rows = settled_board(game).filled_rows()
    game.wait_for_frame(lambda f: f.filled_rows() > rows, 8, "a row on the timer")
    timed_row = time.monotonic()
    board = settled_board(game)
    if board.face() != facts.FACE.neutral:
        raise AssertionError("the mood character shows face %s, not its own picture"
                             % board.face())
    # Nine columns over four colours: some colour ends at least three of them. Two grabs of it
    # and a throw under the third put three or more in a line, which must burst.
    bottoms = [board.cell_colour(board.filled_rows() - 1, c) for c in range(facts.COLUMNS)]
    colour = max(facts.BUBBLE_COLOURS, key=bottoms.count)
    first, second, third = [c for c in range(facts.COLUMNS) if bottoms[c] == colour][:3]
    walk_to(game, 0, first)
    game.key("Down")
    walk_to(game, first, second)
    held_count = text_mask(game.frame(), count_area())
    game.key("Down")
    grown = game.wait_for_frame(lambda f: text_mask(f, count_area()) != held_count, 5,
                                "the held count to grow")
    held = text_mask(grown, count_area())
    walk_to(game, second, third)
    if time.monotonic() - timed_row > LATEST_THROW * facts.ROW_INTERVAL:
        rows = game.frame().filled_rows()
        game.wait_for_frame(lambda f: f.filled_rows() > rows, facts.ROW_INTERVAL + 3,
                            "the next row on the timer")
        timed_row = time.monotonic()
    score = text_mask(game.frame(), score_area())
    game.key("Up")
    thrown = time.monotonic()
    happy = (facts.FACE.happy, facts.FACE.very_happy)
    last = []

    def cheering(frame):
        last[:] = [frame]
        return frame.face() in happy
    try:
        cheered = game.wait_for_frame(cheering, 5, "a happy face")
    except TimedOut as error:
        # Whether the throw was lost, scored unseen before the next timed row calmed the face,
        # or the face was misread: what the last frame showed tells them apart.
        frame = last[0] if last else game.frame()
        raise error.add(
            "thrown %.1f s after the timed row, the last frame shows face %s, the score text %s,"
            " the held count %s" % (thrown - timed_row, frame.face(),
                                    "changed" if text_mask(frame, score_area()) != score
                                    else "unchanged",
                                    "still held" if text_mask(frame, count_area()) == held
                                    else "gone")) from None
    return score, cheered
