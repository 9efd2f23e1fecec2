"""The game's files and surroundings as the tests set them up: flat-coloured stand-ins for every
picture and sound, so that pixels tell which file shows where; a font configuration without
fonts; and a machine without a sound device."""

import atexit
import os
import shutil
import subprocess
import tempfile

from quorvane_harness import facts

# The programs that make the stand-in files, and the Debian packages that hold them.
PROGRAMS = {"convert": "imagemagick", "sox": "sox"}

# Chosen apart from the four bubble tints, the yellow text and its black outline.
PLAYER_COLOUR = (255, 0, 255)
BACKGROUND_COLOUR = (16, 16, 16)
BANNER_COLOUR = (0, 160, 160)
# The mood character's faces, by the game's face index; the neutral one is also the character's
# own picture.
FACE_COLOURS = [(200, 200, 200), (60, 60, 160), (96, 96, 96), (255, 128, 0), (128, 0, 255)]
# Smaller than the game's own faces: the mood character then covers only the top left of its
# place.
FACE_SIZE = 32


def images():
    """Every picture of the fixture, {path: (colour, size)}. The bubble is white, so every cell
    shows the pure tint of its colour."""
    pictures = {
        facts.PLAYER_IMAGE: (PLAYER_COLOUR, facts.PLAYER_PICTURE_SIZE),
        facts.BUBBLE_IMAGE: ((255, 255, 255), facts.BUBBLE_PICTURE_SIZE),
        facts.BACKGROUND: (BACKGROUND_COLOUR, facts.WINDOW_SIZE),
        facts.GAME_OVER_BANNER: (BANNER_COLOUR, facts.WINDOW_SIZE),
    }
    pictures.update({path: (colour, FACE_SIZE)
                     for path, colour in zip(facts.FACE_IMAGES, FACE_COLOURS)})
    return pictures


def face_area():
    """Where the mood character shows a fixture face."""
    side = FACE_SIZE * facts.NPC_SCALE
    return facts.Box.sized(facts.NPC.left, facts.NPC.top, side, side)


def program(name):
    """The path of one of PROGRAMS, found on the PATH; a missing one says what to install."""
    found = shutil.which(name)
    if not found:
        raise FileNotFoundError("%s is not on the PATH (%s): install Debian's %s, as "
                                "`bash tools/test.sh install` does"
                                % (name, os.environ.get("PATH", ""), PROGRAMS[name]))
    return found


def hex_colour(rgb):
    return "#%02X%02X%02X" % rgb


def make_image(path, colour, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([program("convert"), "-size", "%dx%d" % (size, size),
                    "xc:" + hex_colour(colour), "PNG32:" + path], check=True)


def make_sound(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([program("sox"), "-n", "-r", "22050", "-c", "1", "-b", "16", path, "synth",
                    "0.05", "sine", "440"], check=True)


_master = None


def _fixture_master():
    """One folder of every file the game reads, made once per run and copied for each test."""
    global _master
    if _master is None:
        folder = tempfile.mkdtemp(prefix="quorvane-fixture-")
        for path, (colour, size) in images().items():
            make_image(os.path.join(folder, path), colour, size)
        for path in facts.SOUNDS:
            make_sound(os.path.join(folder, path))
        _master = folder
        atexit.register(shutil.rmtree, folder, True)
    return _master


def make_assets(folder, without=()):
    """Fills folder/Assets with the fixture, leaving out the paths in without."""
    shutil.copytree(os.path.join(_fixture_master(), "Assets"), os.path.join(folder, "Assets"))
    for path in without:
        os.remove(os.path.join(folder, path))


def no_font(folder):
    """The environment of a machine without fonts: a fontconfig file that names no font folder,
    so no font matches at all."""
    cache = os.path.join(folder, "fontconfig-cache")
    os.makedirs(cache, exist_ok=True)
    path = os.path.join(folder, "fonts.conf")
    with open(path, "w") as config:
        config.write("<fontconfig><cachedir>%s</cachedir></fontconfig>\n" % cache)
    return {"FONTCONFIG_FILE": path}


def no_sound_device(folder, driver="alsa"):
    """The environment of a machine without a sound card: ALSA with a configuration that defines
    no device, and no sound server. driver is OpenAL's: ALSA itself on Linux, WASAPI under Wine,
    whose own driver then finds no device either. SFML 3 tries ALSA by itself."""
    config = os.path.join(folder, "alsa.conf")
    open(config, "w").close()
    return {"ALSOFT_DRIVERS": driver, "ALSA_CONFIG_PATH": config,
            "PULSE_SERVER": "unix:/dev/null"}
