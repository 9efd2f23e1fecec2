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


def game_command(exit_code_file=None):
    """The game binary, behind the program that runs it (QUORVANE_LAUNCHER, such as wine).
    Where QUORVANE_EXIT_CODE_PROGRAM names the Windows program that runs the game in its turn
    and writes the exit code that Windows keeps for it (tests/wine/ExitCode.cpp), and an
    exit_code_file is given, the game runs behind that program too."""
    command = shlex.split(os.environ.get("QUORVANE_LAUNCHER", ""))
    reporter = os.environ.get("QUORVANE_EXIT_CODE_PROGRAM")
    if reporter and exit_code_file:
        return command + [reporter, wine_path(exit_code_file), wine_path(game_binary())]
    return command + [game_binary()]


def wine_path(path):
    """A Linux path as a Windows program under Wine names it: Wine's drive Z: is the root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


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
