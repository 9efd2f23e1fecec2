#!/usr/bin/python3
"""What hostile files and odd desktops cost the game: for each case, the exit status, the
seconds to the first frame, the peak memory and the lines on the standard error stream, for one
build of the game or several side by side (to compare a commit with an older one).

The cases are the end-to-end tests' own, from the harness: pictures that claim thousands of
pixels a side, pictures honest in size whose data makes the image library repeat its work
(empty deflate blocks, repeated JPEG scan headers, millions of empty PNG chunks), the bubble
picture swapped while the game starts, a sound claiming 4 GiB in a sparse file, WAVs that the
sound library's reader divides by zero on or that OpenAL refuses (2^31 Hz, nine channels),
honest OGG and FLAC sounds under the WAV names, the game started without its
standard streams, screens so wide that SFML 2.5 would create the window below them, desktops
whose work areas, monitors and frames lie, the second screen of a two-screen server and a
15-bit screen. Each runs alone on an X server of its own, one after another, so that no case's
memory crowds another's.

The first frame is the first buffer swap that reached the X server, noted by the preloaded
probe (libquorvane_first_frame_probe.so) as in startup_bench.py; the peak memory is the most
resident memory the kernel saw (VmHWM), and a game above the memory limit is killed, as is one
that shows no frame in time. A game that shows its frame is closed a second later with the close
request. Run with Debian's /usr/bin/python3 (it needs python3-xlib), from the dev build's folder:

    cd build/dev && /usr/bin/python3 ../../bench/hostile_bench.py
    /usr/bin/python3 ../../bench/hostile_bench.py --game before=OLD/quorvane --game after=./quorvane

With --loads it measures instead one load of each hostile picture, and of the largest honest
pictures and the worst files that the checks let through, in its role: the checks and SFML's
decoding together, as the build's bench/quorvane_load_bench makes them, in milliseconds.
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from quorvane_harness import facts, hostile  # noqa: E402
from quorvane_harness.build import copy_built_assets  # noqa: E402
from quorvane_harness.desktops import ODD_DESKTOPS, publish, server_for  # noqa: E402
from quorvane_harness.displays import XServer, connect, request_close  # noqa: E402
from Xlib import X  # noqa: E402

HOLD_SECONDS = 1.0
MIB = 1024 * 1024


class Case:
    """A damage to a copy of the Assets, the X server and what it says, and how the game is
    started: the display's screen and a command around the game."""

    def __init__(self, name, damage=None, server=None, desktop=None, screen=None,
                 closed_streams=False, meanwhile=None):
        self.name = name
        self.damage = damage
        # Makes, from the folder, what goes on while the game runs (a hostile.Swapper).
        self.meanwhile = meanwhile
        self.server = server or (lambda: server_for(desktop) if desktop else XServer())
        self.desktop = desktop
        self.screen = screen
        self.closed_streams = closed_streams


def picture(path, size):
    return lambda folder: hostile.write_png(os.path.join(folder, path), *size)


def wav(path, data):
    return lambda folder: hostile.write_bytes(os.path.join(folder, path), data)


def cases():
    found = [Case("a normal start")]
    found += [Case("%s, %s" % (path, shape), picture(path, size))
              for path, shape, size in hostile.huge_pictures()]
    found += [Case("%s, %s" % (path, shape),
                   lambda folder, path=path, write=write: write(os.path.join(folder, path)))
              for path, shape, write in hostile.work_bombs()]
    found.append(Case("%s swapped while the game starts" % facts.BUBBLE_IMAGE,
                      meanwhile=hostile.swapped_bubble))
    found.append(Case("%s claiming 4 GiB, sparse" % facts.BURST_SOUND,
                      lambda folder: hostile.write_sparse_wav(
                          os.path.join(folder, facts.BURST_SOUND), hostile.HUGE_SOUND_BYTES)))
    for path in facts.SOUNDS:
        found += [Case("%s with %s" % (path, shape), wav(path, data))
                  for shape, data in hostile.unreadable_wavs().items()]
        found += [Case("%s claiming %s" % (path, shape), wav(path, data))
                  for shape, data in hostile.unplayable_wavs().items()]
        found += [Case("%s in %s" % (path, kind),
                       lambda folder, path=path, extension=extension:
                       hostile.write_sound_as(os.path.join(folder, path), extension))
                  for kind, extension in hostile.OTHER_FORMATS.items()]
    found.append(Case("started with >&- 2>&-", closed_streams=True))
    found += [Case(desktop.name, desktop=desktop) for desktop in ODD_DESKTOPS]
    found.append(Case("DISPLAY=:N.1 of two screens",
                      server=lambda: XServer(arguments=["-screen", "1", "1280x1024x24"]),
                      screen=1))
    found.append(Case("a 15-bit screen", server=lambda: XServer("1280x1024x15")))
    return found


class Outcome:
    def __init__(self):
        self.status = None
        self.first_frame = None
        self.peak = 0
        self.lines = 0
        self.killed = None


def started_game(case, limits):
    """In the child, just before the game starts: its address space limited where asked, and
    its standard streams closed where the case says."""
    if limits.address_space:
        resource.setrlimit(resource.RLIMIT_AS, (limits.address_space, limits.address_space))
    if case.closed_streams:
        os.close(1)
        os.close(2)


def peak_memory(pid):
    """The process's VmHWM and VmRSS in bytes, or None once it has gone."""
    try:
        with open("/proc/%d/status" % pid) as status:
            fields = dict(line.split(":", 1) for line in status if ":" in line)
        return (int(fields["VmHWM"].split()[0]) * 1024, int(fields["VmRSS"].split()[0]) * 1024)
    except (OSError, KeyError):
        return None


def shown_windows(server, screens):
    """Whether a window of the game's title is viewable on any of the screens."""
    connection = connect(server.name)
    try:
        for number in range(screens):
            for window in connection.screen(number).root.query_tree().children:
                try:
                    if (window.get_wm_name() == facts.WINDOW_TITLE
                            and window.get_attributes().map_state == X.IsViewable):
                        return True
                except Exception:
                    pass
        return False
    finally:
        connection.close()


def close_windows(server, screens):
    connection = connect(server.name)
    try:
        for number in range(screens):
            for window in connection.screen(number).root.query_tree().children:
                try:
                    if window.get_wm_name() == facts.WINDOW_TITLE:
                        request_close(connection, window)
                except Exception:
                    pass
    finally:
        connection.close()


def run(case, game, probe, build, limits):
    outcome = Outcome()
    folder = tempfile.mkdtemp(prefix="quorvane-hostile-")
    server = manager = meanwhile = None
    try:
        copy_built_assets(folder, build)
        if case.damage is not None:
            case.damage(folder)
        server = case.server().start()
        if case.meanwhile is not None:
            meanwhile = case.meanwhile(folder).start()
        if case.desktop is not None:
            manager = publish(server, case.desktop)
        note = os.path.join(folder, "first-frame")
        open(note, "w").close()
        display = server.name + ("" if case.screen is None else ".%d" % case.screen)
        env = dict(os.environ, DISPLAY=display, ALSOFT_DRIVERS="null",
                   QUORVANE_FIRST_FRAME_FILE=note)
        if probe is not None:
            env["LD_PRELOAD"] = probe
        screens = 1 if case.screen is None else case.screen + 1
        with open(os.path.join(folder, "stderr"), "wb") as stderr:
            started = time.monotonic_ns()
            # The probe needs the game's Xlib, so no shell may stand between them: the streams
            # are closed in the child itself, just before the game starts.
            process = subprocess.Popen([game], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=stderr,
                                       preexec_fn=lambda: started_game(case, limits))
        deadline = time.monotonic() + limits.frame_seconds
        closed = False
        ended = None
        while ended is None:
            # wait4 reaps the game with its resource usage, which Popen's poll would lose.
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid != 0:
                ended = status, usage
                break
            memory = peak_memory(process.pid)
            if memory is not None:
                outcome.peak = max(outcome.peak, memory[0])
                if memory[1] > limits.memory:
                    outcome.killed = "killed at %d MiB" % (limits.memory // MIB)
                    process.kill()
                    break
            if outcome.first_frame is None:
                with open(note) as written:
                    text = written.read().strip()
                if text:
                    # The probe notes the clock, then the processor time used.
                    outcome.first_frame = (int(text.split()[0]) - started) / 1e9
                elif probe is None and shown_windows(server, screens):
                    outcome.first_frame = (time.monotonic_ns() - started) / 1e9
                if outcome.first_frame is not None:
                    deadline = time.monotonic() + HOLD_SECONDS
            if time.monotonic() > deadline:
                if outcome.first_frame is None or closed:
                    outcome.killed = "killed, %s" % ("no frame after %d s" % limits.frame_seconds
                                                     if not closed else "no exit after close")
                    process.kill()
                    break
                close_windows(server, screens)
                closed = True
                deadline = time.monotonic() + 10
            time.sleep(0.02)
        if ended is None:
            _, status, usage = os.wait4(process.pid, 0)
        else:
            status, usage = ended
        process.returncode = outcome.status = os.waitstatus_to_exitcode(status)
        outcome.peak = max(outcome.peak, usage.ru_maxrss * 1024)
        with open(os.path.join(folder, "stderr"), errors="replace") as written:
            outcome.lines = len(written.read().splitlines())
    finally:
        if meanwhile is not None:
            meanwhile.stop()
        if manager is not None:
            manager.stop()
        if server is not None:
            server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return outcome


def shown(outcomes):
    """The runs of one case: each status that came (how often, where they differ), the median
    first frame, the highest peak and the most lines."""
    statuses = []
    for outcome in outcomes:
        status = str(outcome.status) + (" (%s)" % outcome.killed if outcome.killed else "")
        if status not in statuses:
            statuses.append(status)
    if len(statuses) > 1:
        every = [str(o.status) + (" (%s)" % o.killed if o.killed else "") for o in outcomes]
        statuses = ["%s in %d of %d" % (status, every.count(status), len(every))
                    for status in statuses]
    frames = sorted(outcome.first_frame for outcome in outcomes if outcome.first_frame is not None)
    frame = "none" if not frames else "%.2f" % statistics.median(frames)
    if frames and len(frames) < len(outcomes):
        frame += " (%d of %d)" % (len(frames), len(outcomes))
    return [", ".join(statuses), frame, "%.0f" % (max(o.peak for o in outcomes) / MIB),
            str(max(outcome.lines for outcome in outcomes))]


def picture_loads(build, only, loads):
    """One load of each picture, in its role, by the build's load bench: a table of whether it
    loaded and its median and slowest milliseconds."""
    bench = os.path.join(build, "bench", "quorvane_load_bench")
    print("| picture | loaded | median ms a load | slowest ms |")
    print("|---|---|---|---|")
    pictures = (hostile.largest_pictures() + hostile.work_bombs()
                + [(path, shape, lambda file, size=size: hostile.write_png(file, *size))
                   for path, shape, size in hostile.huge_pictures()])
    server = XServer().start()
    try:
        for path, shape, write in pictures:
            name = "%s, %s" % (path, shape)
            if only and only not in name:
                continue
            folder = tempfile.mkdtemp(prefix="quorvane-load-")
            try:
                file = os.path.join(folder, "picture")
                write(file)
                result = subprocess.run([bench, path, file, str(loads)], check=True,
                                        stdout=subprocess.PIPE, text=True,
                                        env=dict(os.environ, DISPLAY=server.name,
                                                 ALSOFT_DRIVERS="null"))
                loaded, median, _, slowest = result.stdout.split()
                print("| %s | %s | %s | %s |" % (name, loaded, median, slowest), flush=True)
            finally:
                shutil.rmtree(folder, ignore_errors=True)
    finally:
        server.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.getcwd(),
                        help="the build folder whose Assets, facts and probe are used "
                        "(default: here)")
    parser.add_argument("--game", action="append", metavar="NAME=PATH",
                        help="a game binary to measure, named in the table; the build's own "
                        "by default; give several to compare them")
    parser.add_argument("--memory-limit", type=int, default=3072, help="MiB (default 3072)")
    parser.add_argument("--address-limit", type=int, metavar="MIB",
                        help="run each game under an address-space limit (RLIMIT_AS), past which "
                        "an allocation fails as it would on a small machine")
    parser.add_argument("--frame-seconds", type=int, default=20,
                        help="how long a game may take to its first frame (default 20)")
    parser.add_argument("--only", help="run only the cases whose names hold this text")
    parser.add_argument("--runs", type=int, default=1,
                        help="runs of each case and game: the median first frame is shown")
    parser.add_argument("--loads", type=int, metavar="N",
                        help="measure N loads of each picture in its role instead")
    parser.add_argument("--no-probe", action="store_true",
                        help="preload no probe (a sanitized game refuses one): the first frame "
                        "is then the window's showing")
    args = parser.parse_args()
    facts.use_build_folder(args.build)
    if args.loads:
        picture_loads(args.build, args.only, args.loads)
        return
    probe = (None if args.no_probe
             else os.path.join(args.build, "bench", "libquorvane_first_frame_probe.so"))
    games = [entry.split("=", 1) for entry in args.game or ["game=" + os.path.join(args.build,
                                                                                      "quorvane")]]
    limits = argparse.Namespace(memory=args.memory_limit * MIB, frame_seconds=args.frame_seconds,
                                address_space=(args.address_limit or 0) * MIB)
    header = ["case"]
    for name, _ in games:
        header += ["%s: status" % name, "first frame s", "peak MiB", "stderr lines"]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for case in cases():
        if args.only and args.only not in case.name:
            continue
        row = [case.name]
        for _, game in games:
            row += shown([run(case, os.path.abspath(game), probe, args.build, limits)
                          for _ in range(args.runs)])
        print("| " + " | ".join(row) + " |", flush=True)


if __name__ == "__main__":
    main()
