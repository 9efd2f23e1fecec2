#!/usr/bin/python3
"""Start-up time and peak memory of the game against a minimal SFML program and earlier commits.

The minimal program opens the game's window and loads its font; run as "picture" it also draws
the background picture, the least of what the game shows, and "pic+snd" loads the game's two
sounds as well, which opens the audio device. The game of each commit named by --against (by
default 182d308) is built once in a worktree of its own outside this one and runs beside them.
All of them run in turn under one Xvfb of the benchmark's own. Start-up is the time from just
before the process is started to its first frame reaching the X server, noted by the preloaded
probe (libquorvane_first_frame_probe.so), so no program prints anything for it. Peak memory is
the maximum resident set size that the kernel reports for each process when it ends. Each
program is closed the way a user closes it: a WM_DELETE_WINDOW request to its window.

With --counts it also counts, for the game and each commit, once each: the X connections that
the game opens itself and all of them (the preloaded libquorvane_connection_probe.so notes
each XOpenDisplay), without and with openbox; the X round trips before the first frame, from a
trace of the protocol (Debian's xtrace); the GL driver's loads (strace, the *_dri.so files
opened); and the resizes and moves after the window first shows, under openbox on 1280x720 and
1366x768.

Run with Debian's /usr/bin/python3 (it needs python3-xlib), from the dev build's folder:
    cd build/dev && /usr/bin/python3 ../../bench/startup_bench.py --runs 10 --counts

The X server, the window manager, the close request, the placement watch and the window's
title are the tests' own, from the harness in tests/quorvane_harness.
"""
import argparse
import collections
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(SOURCE, "tests"))
from quorvane_harness import facts  # noqa: E402
from quorvane_harness.build import built_assets  # noqa: E402
from quorvane_harness.displays import (WindowManager, XServer, connect,  # noqa: E402
                                       request_close)
from quorvane_harness.placements import PlacementWatch  # noqa: E402

# The screens on which the resizes after showing are counted, under openbox.
RESIZE_SCREENS = ("1280x720x24", "1366x768x24")
# A connection's line in xtrace's output: its number, the direction (< to the server) and the
# request's sequence number, which the set-up lacks.
TRACE_LINE = re.compile(r"^(\d+):([<>]):([0-9a-f]*)")
# The request that the first-frame probe sends right after the first frame.
FIRST_FRAME_MARK = "QUORVANE_FIRST_FRAME"


def log(text):
    print(text, file=sys.stderr, flush=True)


def find_window(connection, name):
    """The window of that name anywhere in the tree: a manager's frame holds the client."""
    pending = [connection.screen().root]
    while pending:
        window = pending.pop()
        try:
            if window.get_wm_name() == name:
                return window
            pending.extend(window.query_tree().children)
        except Exception:
            # A window that went away between the listing and the question.
            pass
    return None


class Run:
    """One start of a program on the benchmark's server, in the folder that holds Assets.
    wrapper runs it under a tracer; the preloaded probes go to the program alone."""

    def __init__(self, command, folder, server, preload, wrapper=(), env=None):
        self.command = command
        self.folder = folder
        self.server = server
        self.preload = preload
        self.wrapper = list(wrapper)
        self.env = dict(env or {})

    def start(self):
        with tempfile.NamedTemporaryFile(prefix="first-frame-", delete=False) as note:
            self.note_path = note.name
        env = dict(os.environ, DISPLAY=self.server.name, ALSOFT_DRIVERS="null",
                   QUORVANE_FIRST_FRAME_FILE=self.note_path, **self.env)
        preload = "LD_PRELOAD=" + " ".join(self.preload)
        if self.wrapper:
            command = self.wrapper + ["env", preload] + self.command
        else:
            env["LD_PRELOAD"] = " ".join(self.preload)
            command = self.command
        self.started = time.monotonic_ns()
        self.process = subprocess.Popen(command, cwd=self.folder, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self

    def wait_for_first_frame(self, timeout=30):
        """Seconds from the start to the first frame, and the processor seconds that the
        process had used by then."""
        deadline = time.monotonic() + timeout
        note = None
        while note is None and time.monotonic() < deadline:
            with open(self.note_path) as file:
                text = file.read()
            if text.endswith("\n"):
                note = [int(number) for number in text.split()]
            else:
                time.sleep(0.002)
        os.unlink(self.note_path)
        if note is None:
            self.process.kill()
            sys.exit(f"{self.command[0]} showed no frame within {timeout} s")
        shown, used = note
        return (shown - self.started) / 1e9, used / 1e9

    def window(self, connection, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = find_window(connection, facts.WINDOW_TITLE)
            if found is not None:
                return found
            time.sleep(0.01)
        self.process.kill()
        sys.exit(f"{self.command[0]} showed no window named {facts.WINDOW_TITLE}")

    def close(self, connection):
        """Closes the window as a manager would; answers the peak resident memory in KiB."""
        request_close(connection, self.window(connection))
        _, status, usage = os.wait4(self.process.pid, 0)
        if not self.wrapper and os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"{self.command[0]} ended with status {os.waitstatus_to_exitcode(status)}")
        return usage.ru_maxrss


Timed = collections.namedtuple("Timed", "seconds processor_seconds peak_kib")


def timed_run(command, folder, server, preload, hold, connection):
    run = Run(command, folder, server, preload).start()
    seconds, processor_seconds = run.wait_for_first_frame()
    time.sleep(hold)
    return Timed(seconds, processor_seconds, run.close(connection))


def reference_game(commit):
    """The game of an earlier commit: its play build, in a worktree of its own in the temporary
    folder, made and built the first time and kept for later runs. Answers (name, binary)."""
    full = subprocess.run(["git", "-C", SOURCE, "rev-parse", "--verify", commit + "^{commit}"],
                          check=True, stdout=subprocess.PIPE, text=True).stdout.strip()
    short = full[:7]
    tree = os.path.join(tempfile.gettempdir(), "quorvane-startup-" + short)
    binary = os.path.join(tree, "build", "play", "quorvane")
    if not os.path.isdir(tree):
        log(f"Making a worktree of {short} in {tree}")
        subprocess.run(["git", "-C", SOURCE, "worktree", "add", "--detach", tree, full],
                       check=True, stdout=subprocess.DEVNULL)
    if not os.path.exists(binary):
        log(f"Building {short}'s play preset in {tree}")
        for step in (["cmake", "--preset", "play"],
                     ["cmake", "--build", "--preset", "play", "-j", str(os.cpu_count() or 2)]):
            subprocess.run(step, cwd=tree, check=True, stdout=subprocess.DEVNULL)
    return short, binary


def round_trips(trace_path):
    """Per connection of the trace, in the order they were opened: the round trips before the
    first frame. A round trip is an answer that the client waited for: the connection's set-up,
    or the reply to the last request that the client had sent, since it sends nothing more while
    it waits. Replies to requests sent ahead of others come in the same wait, so however many
    replies come in at once (XInternAtoms sends all its names first), they count once."""
    trips = collections.OrderedDict()
    last_sent = {}
    with open(trace_path, errors="replace") as trace:
        for line in trace:
            match = TRACE_LINE.match(line)
            if match is None:
                continue
            connection, direction, sequence = match.groups()
            trips.setdefault(connection, 0)
            if direction == "<":
                if FIRST_FRAME_MARK in line:
                    break
                # The set-up, which has no number, is answered before anything else is sent.
                last_sent[connection] = sequence
            elif ":>: Success" in line or ("Reply to" in line
                                            and sequence == last_sent.get(connection)):
                trips[connection] += 1
    return list(trips.values())


def free_display_number():
    """A display number that no X server, and no other trace, listens on."""
    for number in range(500, 1000):
        if not any(os.path.exists(path % number)
                   for path in ("/tmp/.X11-unix/X%d", "/tmp/.X%d-lock")):
            return number
    sys.exit("no free display number for xtrace between 500 and 999")


def traced_counts(command, folder, server, probes, connection, hold):
    """For one run under xtrace: (own connections, all connections, own round trips, all round
    trips), the round trips before the first frame."""
    scratch = tempfile.mkdtemp(prefix="quorvane-trace-")
    try:
        opened = os.path.join(scratch, "connections.txt")
        trace = os.path.join(scratch, "trace.txt")
        wrapper = ["xtrace", "-n", "-b", "-d", server.name, "-D", ":%d" % free_display_number(),
                   "-o", trace, "--"]
        run = Run(command, folder, server, probes, wrapper,
                  {"QUORVANE_X_CONNECTIONS_FILE": opened}).start()
        run.wait_for_first_frame()
        time.sleep(hold)
        run.close(connection)
        with open(opened) as file:
            callers = file.read().split()
        trips = round_trips(trace)
        own = [index for index, caller in enumerate(callers) if caller == "own"]
        return (len(own), len(callers), sum(trips[index] for index in own if index < len(trips)),
                sum(trips))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def driver_loads(command, folder, server, probes, connection, hold):
    """How many times one run opened a GL driver (a *_dri.so file), under strace."""
    scratch = tempfile.mkdtemp(prefix="quorvane-strace-")
    try:
        log_path = os.path.join(scratch, "strace.txt")
        run = Run(command, folder, server, probes,
                  ["strace", "-f", "-qq", "-e", "trace=open,openat", "-o", log_path, "--"]).start()
        run.wait_for_first_frame()
        time.sleep(hold)
        run.close(connection)
        with open(log_path, errors="replace") as file:
            return len(re.findall(r'_dri\.so", [^)]*\) = \d+', file.read()))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def resizes_under_openbox(command, folder, screen, probes, hold):
    """(resizes, moves) of the game's window after it first showed, under openbox on a screen
    of its own."""
    server = XServer(screen).start()
    manager = WindowManager(server)
    watch = PlacementWatch(server)
    try:
        manager.start()
        watch.start()
        connection = connect(server.name)
        run = Run(command, folder, server, probes).start()
        run.wait_for_first_frame()
        # The game asks the manager for the real frame for up to a quarter of a second after its
        # first frame, and may resize then.
        time.sleep(max(hold, 0.5))
        placements = watch.of(run.window(connection).id)
        run.close(connection)
        connection.close()
        if placements is None:
            sys.exit(f"{command[0]}: the watch never saw its window shown")
        return len(placements.sizes_after_shown()), len(placements.places_after_shown())
    finally:
        watch.stop()
        manager.stop()
        server.stop()


def count(games, folder, probes, hold):
    """The counts' rows: a name and a value for each game. Each desktop gets a server of its
    own, so that no manager's properties stay behind on the root for the next."""
    rows = []
    for managed in (False, True):
        server = XServer().start()
        manager = WindowManager(server)
        try:
            if managed:
                manager.start()
            connection = connect(server.name)
            traced = [traced_counts(command, folder, server, probes, connection, hold)
                      for command in games.values()]
            if not managed:
                loads = [driver_loads(command, folder, server, probes, connection, hold)
                         for command in games.values()]
            connection.close()
        finally:
            manager.stop()
            server.stop()
        where = "under openbox" if managed else "no manager"
        rows.append((f"X connections, own/all, {where}",
                     [f"{own}/{every}" for own, every, _, _ in traced]))
        rows.append((f"round trips before the first frame, own/all, {where}",
                     [f"{own}/{every}" for _, _, own, every in traced]))
    rows.append(("GL driver loads (*_dri.so opened)", [str(found) for found in loads]))
    for screen in RESIZE_SCREENS:
        found = [resizes_under_openbox(command, folder, screen, probes, hold)
                 for command in games.values()]
        rows.append((f"resizes (moves) after showing, openbox {screen.rsplit('x', 1)[0]}",
                     [f"{resizes} ({moves})" for resizes, moves in found]))
    return rows


def load_text():
    one, five, _ = os.getloadavg()
    return f"load average {one:.1f} (1 min), {five:.1f} (5 min) on {os.cpu_count()} cores"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.getcwd(), help="the build folder (default: here)")
    parser.add_argument("--runs", type=int, default=10,
                        help="timed runs of each program (0: none)")
    parser.add_argument("--hold", type=float, default=1.0,
                        help="seconds each program runs after its first frame")
    parser.add_argument("--assets", help="folder holding Assets/ (default: the build folder if "
                        "it has one, else a set freshly painted by the generator)")
    parser.add_argument("--against", action="append",
                        help="an earlier commit whose game runs beside (default: 182d308); "
                        "may be given more than once")
    parser.add_argument("--games-only", action="store_true",
                        help="time only the game and the --against commits' games")
    parser.add_argument("--counts", action="store_true",
                        help="also count connections, round trips, driver loads and resizes")
    args = parser.parse_args()
    missing = [tool for tool in ("xtrace", "strace") if shutil.which(tool) is None]
    if args.counts and missing:
        sys.exit(f"--counts needs {' and '.join(missing)}: apt-get install xtrace strace")

    game = os.path.join(args.build, "quorvane")
    minimal = os.path.join(args.build, "bench", "quorvane_minimal_window")
    with_sound = os.path.join(args.build, "bench", "quorvane_sound_window")
    probe = os.path.join(args.build, "bench", "libquorvane_first_frame_probe.so")
    connection_probe = os.path.join(args.build, "bench", "libquorvane_connection_probe.so")
    generator = os.path.join(args.build, "art", "quorvane-assets")
    facts.use_build_folder(args.build)
    games = {"game": [game]}
    for commit in args.against or ["182d308"]:
        name, binary = reference_game(commit)
        games[name] = [binary]
    programs = dict(games) if args.games_only else {
        "minimal": [minimal], "picture": [minimal, "--picture"],
        "pic+snd": [with_sound, "--picture"], **games}
    painted = None
    log(f"Before: {load_text()}")
    server = XServer().start()
    try:
        connection = connect(server.name)
        folder = args.assets
        if folder is None:
            if built_assets(args.build) is not None:
                folder = args.build
            else:
                folder = painted = tempfile.mkdtemp(prefix="quorvane-assets-")
                subprocess.run([generator, folder], check=True)
                log(f"No Assets in the build folder: using assets painted into {folder}")
        results = {name: [] for name in programs}
        names = list(programs)
        for run in range(args.runs):
            # Rotate which goes first, so none always starts on a warmer machine.
            shift = run % len(names)
            for name in names[shift:] + names[:shift]:
                results[name].append(
                    timed_run(programs[name], folder, server, [probe], args.hold, connection))
        connection.close()
    finally:
        server.stop()
    try:
        counts = count(games, folder, [probe, connection_probe], args.hold) if args.counts else []
    finally:
        if painted is not None:
            shutil.rmtree(painted, ignore_errors=True)
    log(f"After: {load_text()}")

    if args.runs > 0:
        print(f"{args.runs} runs each, in turn, {args.hold:.1f} s after the first frame")
        print(f"{'program':<8} {'start-up median ms':>19} {'min':>8} {'max':>8} "
              f"{'processor ms':>13} {'peak RSS median MiB':>20} {'max':>8}")
        summary = {}
        for name in programs:
            startups = [run.seconds * 1000 for run in results[name]]
            used = [run.processor_seconds * 1000 for run in results[name]]
            peaks = [run.peak_kib / 1024 for run in results[name]]
            summary[name] = (statistics.median(startups), statistics.median(peaks),
                             statistics.median(used))
            print(f"{name:<8} {summary[name][0]:>19.1f} {min(startups):>8.1f} "
                  f"{max(startups):>8.1f} {summary[name][2]:>13.1f} {summary[name][1]:>20.1f} "
                  f"{max(peaks):>8.1f}")
        for reference in [name for name in programs if name != "game"]:
            # Runs of the same round met the same load, so their ratios vary less than the times.
            paired = statistics.median(game.seconds / other.seconds for game, other
                                       in zip(results["game"], results[reference]))
            print(f"start-up game/{reference} {summary['game'][0] / summary[reference][0]:.3f}"
                  f" (paired {paired:.3f}, processor "
                  f"{summary['game'][2] / summary[reference][2]:.3f})   peak RSS game-{reference} "
                  f"{summary['game'][1] - summary[reference][1]:+.1f} MiB")
    if counts:
        width = max(len(name) for name, _ in counts)
        print()
        print(f"{'':<{width}} " + " ".join(f"{name:>9}" for name in games))
        for name, values in counts:
            print(f"{name:<{width}} " + " ".join(f"{value:>9}" for value in values))


if __name__ == "__main__":
    main()
