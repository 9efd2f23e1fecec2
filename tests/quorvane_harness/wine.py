"""Where the installed Wine keeps its server, which the Wine tests wait for and stop. Debian 12's
and 13's packages put `wineserver` on the PATH; Debian unstable's wine 10.0~repack-12 keeps it
only in Wine's library folder, /usr/lib/x86_64-linux-gnu/wine."""

import glob
import os
import shutil

# Wine's library folders under the file system's root: Debian's multiarch folders first, then
# the older Debian place and the other distributions' ones.
LIBRARY_FOLDERS = ["usr/lib/*-linux-gnu*/wine", "usr/lib/wine", "usr/lib64/wine",
                   "usr/libexec/wine"]


def _program(path):
    return path if os.path.isfile(path) and os.access(path, os.X_OK) else None


def wineserver(environ=None, root="/"):
    """The wineserver program: WINESERVER when set, else the one on the PATH, else the one
    beside the real `wine` (its links followed), else the one in Wine's library folder. Raises
    FileNotFoundError, saying where it looked, when there is none."""
    environ = os.environ if environ is None else environ
    named = environ.get("WINESERVER")
    if named:
        if _program(named):
            return named
        raise FileNotFoundError("WINESERVER names %s, which is no program" % named)
    search_path = environ.get("PATH", os.defpath)
    found = shutil.which("wineserver", path=search_path)
    if found:
        return found
    beside = []
    wine = shutil.which("wine", path=search_path)
    if wine:
        beside.append(os.path.dirname(os.path.realpath(wine)))
    folders = [os.path.join(root, pattern) for pattern in LIBRARY_FOLDERS]
    for place in beside + [found for pattern in folders for found in sorted(glob.glob(pattern))]:
        found = _program(os.path.join(place, "wineserver"))
        if found:
            return found
    raise FileNotFoundError("no wineserver: WINESERVER is not set, and none is on the PATH (%s) "
                            "nor in %s" % (search_path, ", ".join(beside + folders)))
