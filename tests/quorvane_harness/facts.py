"""The game's facts as the build wrote them from the C++ layout into quorvane-facts.json: the
window, the grid and the panel's places, the bubble colours, the faces, the row feed's pace, the
files the game reads and the lines it writes. QUORVANE_FACTS names the file (ctest sets it); a script run by hand
names its build folder with use_build_folder. The file is read on first use, and every fact is a
name of this module: facts.WINDOW_SIZE, facts.NPC, facts.texture_failure(path)."""

import collections
import json
import os
import re
import types

FILE_NAME = "quorvane-facts.json"
ENVIRONMENT = "QUORVANE_FACTS"

_path = None
_names = None


class Box(collections.namedtuple("Box", "left top right bottom")):
    """A rectangle of window pixels, its right and bottom edges included."""

    @classmethod
    def sized(cls, left, top, width, height):
        return cls(left, top, left + width - 1, top + height - 1)


def use_build_folder(folder):
    """Reads the facts that the build in this folder wrote from now on."""
    global _path, _names
    _path, _names = os.path.join(folder, FILE_NAME), None


def _file():
    path = _path or os.environ.get(ENVIRONMENT)
    if not path:
        raise RuntimeError("%s names no facts file; the build writes %s into its folder"
                           % (ENVIRONMENT, FILE_NAME))
    return path


def _point(place):
    return place["x"], place["y"]


def _box(place):
    return Box.sized(place["left"], place["top"], place["width"], place["height"])


def _about(message, path):
    return message["before"] + path + message["after"]


def _game_line(messages):
    """A pattern that every line of the game's own matches, whatever file it names."""
    forms = []
    for message in messages.values():
        if isinstance(message, dict):
            forms.append(re.escape(message["before"]) + ".*" + re.escape(message["after"]))
        else:
            forms.append(re.escape(message))
    return re.compile("^(%s)$" % "|".join(forms))


def _named(facts):
    grid, places, files = facts["grid"], facts["places"], facts["files"]
    return {
        "WINDOW_TITLE": facts["window"]["title"],
        "WINDOW_SIZE": facts["window"]["size"],
        "ROWS": grid["rows"],
        "COLUMNS": grid["columns"],
        "CELL": grid["cell_size"],
        "BOTTOM_ROW": grid["rows"] - 1,
        "BOARD_WIDTH": grid["columns"] * grid["cell_size"],
        "BUBBLE_PICTURE_SIZE": facts["pictures"]["bubble_size"],
        "PLAYER_PICTURE_SIZE": facts["pictures"]["player_size"],
        "NPC_SCALE": facts["pictures"]["npc_scale"],
        "PANEL_LEFT": places["panel_left"],
        "SCORE_TEXT": _point(places["score_text"]),
        "HELD_PREVIEW": _box(places["held_preview"]),
        "HELD_COUNT_TEXT": _point(places["held_count_text"]),
        "NPC": _box(places["npc"]),
        # By lower-case name: "red", "green", "blue", "yellow".
        "BUBBLE_COLOURS": {colour["name"].lower(): tuple(colour["tint"])
                           for colour in facts["colours"]},
        # The game's face indices by name, as FACE.neutral.
        "FACE": types.SimpleNamespace(**facts["faces"]),
        # The row feed: a row every ROW_INTERVAL seconds at score 0, each level a second less,
        # and every REFILL_INTERVAL seconds while the board holds fewer than REFILL_BUBBLES.
        "POINTS_PER_LEVEL": facts["pace"]["points_per_level"],
        "ROW_INTERVAL": facts["pace"]["row_interval"],
        "REFILL_INTERVAL": facts["pace"]["refill_interval"],
        "REFILL_ROWS": facts["pace"]["refill_rows"],
        "REFILL_BUBBLES": facts["pace"]["refill_bubbles"],
        "BUBBLE_IMAGE": files["bubble_image"],
        "PLAYER_IMAGE": files["player_image"],
        "BACKGROUND": files["background"],
        "GAME_OVER_BANNER": files["game_over_banner"],
        "FACE_IMAGES": files["face_images"],
        "ROW_SOUND": files["row_sound"],
        "BURST_SOUND": files["burst_sound"],
        "IMAGES": files["images"],
        "SOUNDS": files["sounds"],
        "FONT": files["font"],
        "ICONS": {icon["size"]: icon["path"] for icon in files["icons"]},
        "WINDOW_ICON": files["window_icon"],
        "MESSAGES": facts["messages"],
        "PICTURE_FAILURE": facts["messages"]["picture_failure"],
        "NO_AUDIO_DEVICE": facts["messages"]["no_audio_device"],
        "GAME_SCALE_IGNORED": facts["messages"]["game_scale_ignored"],
        "NO_DISPLAY": facts["messages"]["no_display"],
        # Where no font matches, the game tries the fixed path and names it.
        "FONT_FAILURE": _about(facts["messages"]["font_failure"], files["font"]),
        "GAME_LINE": _game_line(facts["messages"]),
    }


def _facts():
    global _names
    if _names is None:
        with open(_file()) as written:
            _names = _named(json.load(written))
    return _names


def __getattr__(name):
    if not name.startswith("__"):
        names = _facts()
        if name in names:
            return names[name]
    raise AttributeError("the game's facts hold no %s" % name)


def texture_failure(path):
    return _about(_facts()["MESSAGES"]["texture_failure"], path)


def sound_failure(path):
    return _about(_facts()["MESSAGES"]["sound_failure"], path)


def display_problem(kind, name):
    """The line that stops the game before its window: kind is "unreachable", "without_glx",
    "too_few_colours", "not_first_screen" or "without_visual", about the display of that
    name."""
    return _about(_facts()["MESSAGES"]["display_" + kind], name)


def game_lines(stderr):
    """The lines of a standard error stream that the game itself wrote: those of one of its
    messages' forms, as the unit tests pick them too (tests/support/StderrLines.cpp). The
    graphics and sound libraries add lines of their own, which the tests neither ask for nor
    forbid."""
    return [line for line in stderr.splitlines() if _facts()["GAME_LINE"].match(line)]
