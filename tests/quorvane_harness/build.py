"""What the build made: the game binary under test, which QUORVANE_BINARY names, the SFML
version it was built against (QUORVANE_SFML_VERSION), and the files that the build put beside
it, its Assets folder among them."""

import os
import shlex
import shutil
import unittest


def game_binary():
    path = os.environ.get("QUORVANE_BINARY")
    if not path:
        raise unittest.SkipTest("QUORVANE_BINARY names no game binary")
    return os.path.abspath(path)


def sfml_version():
    """The SFML version the game was built against, as the build tells the tests
    (QUORVANE_SFML_VERSION): (2, 5, 1), or () where it does not say."""
    text = os.environ.get("QUORVANE_SFML_VERSION", "")
    return tuple(int(part) for part in text.split(".") if part.isdigit())


def game_command():
    """The game binary, behind the program that runs it (QUORVANE_LAUNCHER, such as wine)."""
    return shlex.split(os.environ.get("QUORVANE_LAUNCHER", "")) + [game_binary()]


def built_file(relative_path, build_folder=None):
    """A file or folder that the build made beside the game binary, or in build_folder."""
    return os.path.join(build_folder or os.path.dirname(game_binary()), relative_path)


def built_assets(build_folder=None):
    """The Assets folder that the build painted beside the game binary, or in build_folder;
    None where there is none."""
    folder = built_file("Assets", build_folder)
    return folder if os.path.isdir(folder) else None


def copy_built_assets(folder, build_folder=None):
    """Copies the build's own Assets into folder; false where the build painted none."""
    assets = built_assets(build_folder)
    if assets is not None:
        shutil.copytree(assets, os.path.join(folder, "Assets"))
    return assets is not None
