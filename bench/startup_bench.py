#!/usr/bin/python3
"""Start-up time and peak memory of the game against a minimal SFML program.

The minimal program opens the game's window and loads its font; run as "picture" it also draws
the background picture, the least of what the game shows, and "pic+snd" loads the game's two
sounds as well, which opens the audio device. Runs all four in turn under an Xvfb of its own.
Start-up is the time from just before the process is started to its first frame reaching the X
server, noted by the preloaded probe (libquorvane_first_frame_probe.so), so no program prints
anything for it. Peak memory is the maximum resident set size that the kernel
reports for each process when it ends. Each program is closed the way a user closes it: a
WM_DELETE_WINDOW request to its window.

Run with Debian's /usr/bin/python3 (it needs python3-xlib), from the dev build's folder:
    cd build/dev && /usr/bin/python3 ../../bench/startup_bench.py

The X server, the close request and the window's title are the tests' own, from the harness in
tests/quorvane_harness.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import display

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from quorvane_harness import facts  # noqa: E402
from quorvane_harness.build import built_assets  # noqa: E402
from quorvane_harness.displays import XServer, request_close  # noqa: E402


def windows_named(connection, name):
    found = []
    for window in connection.screen().root.query_tree().children:
        try:
            if window.get_wm_name() == name:
                found.append(window)
        except Exception:
            pass
    return found


def run_once(command, folder, environment, hold_seconds, connection):
    """Answers (start-up seconds, peak resident memory in KiB)."""
    with tempfile.NamedTemporaryFile(prefix="first-frame-", delete=False) as note:
        note_path = note.name
    env = dict(environment, QUORVANE_FIRST_FRAME_FILE=note_path)
    started = time.monotonic_ns()
    child = subprocess.Popen(command, cwd=folder, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = None
    deadline = time.monotonic() + 30
    while shown is None and time.monotonic() < deadline:
        with open(note_path) as file:
            text = file.read().strip()
        if text:
            shown = int(text)
        else:
            time.sleep(0.002)
    os.unlink(note_path)
    if shown is None:
        child.kill()
        sys.exit(f"{command[0]} showed no frame within 30 s")
    time.sleep(hold_seconds)
    windows = []
    while not windows and time.monotonic() < deadline:
        windows = windows_named(connection, facts.WINDOW_TITLE)
        time.sleep(0.01)
    for window in windows:
        request_close(connection, window)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{command[0]} ended with status {child.returncode}")
    return (shown - started) / 1e9, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.getcwd(), help="the build folder (default: here)")
    parser.add_argument("--runs", type=int, default=10, help="runs of each program")
    parser.add_argument("--hold", type=float, default=1.0,
                        help="seconds each program runs after its first frame")
    parser.add_argument("--assets", help="folder holding Assets/ (default: the build folder if "
                        "it has one, else a set freshly painted by the generator)")
    args = parser.parse_args()

    game = os.path.join(args.build, "quorvane")
    minimal = os.path.join(args.build, "bench", "quorvane_minimal_window")
    with_sound = os.path.join(args.build, "bench", "quorvane_sound_window")
    probe = os.path.join(args.build, "bench", "libquorvane_first_frame_probe.so")
    generator = os.path.join(args.build, "art", "quorvane-assets")
    facts.use_build_folder(args.build)
    painted = None
    server = XServer().start()
    try:
        connection = display.Display(server.name)
        environment = dict(os.environ, DISPLAY=server.name, ALSOFT_DRIVERS="null",
                           LD_PRELOAD=probe)
        folder = args.assets
        if folder is None:
            if built_assets(args.build) is not None:
                folder = args.build
            else:
                folder = painted = tempfile.mkdtemp(prefix="quorvane-assets-")
                subprocess.run([generator, folder], check=True)
                print(f"No Assets in the build folder: using assets painted into {folder}")
        programs = {"minimal": [minimal], "picture": [minimal, "--picture"],
                    "pic+snd": [with_sound, "--picture"], "game": [game]}
        results = {name: [] for name in programs}
        names = list(programs)
        for run in range(args.runs):
            # Rotate which goes first, so none always starts on a warmer machine.
            shift = run % len(names)
            for name in names[shift:] + names[:shift]:
                results[name].append(
                    run_once(programs[name], folder, environment, args.hold, connection))
    finally:
        server.stop()
        if painted is not None:
            shutil.rmtree(painted, ignore_errors=True)

    print(f"{args.runs} runs each, in turn, {args.hold:.1f} s after the first frame")
    print(f"{'program':<8} {'start-up median ms':>19} {'min':>8} {'max':>8} "
          f"{'peak RSS median MiB':>20} {'max':>8}")
    summary = {}
    for name in programs:
        startups = [seconds * 1000 for seconds, _ in results[name]]
        peaks = [kib / 1024 for _, kib in results[name]]
        summary[name] = (statistics.median(startups), statistics.median(peaks))
        print(f"{name:<8} {summary[name][0]:>19.1f} {min(startups):>8.1f} {max(startups):>8.1f} "
              f"{summary[name][1]:>20.1f} {max(peaks):>8.1f}")
    for reference in ("minimal", "picture", "pic+snd"):
        print(f"start-up game/{reference} {summary['game'][0] / summary[reference][0]:.3f}   "
              f"peak RSS game-{reference} {summary['game'][1] - summary[reference][1]:+.1f} MiB")


if __name__ == "__main__":
    main()
