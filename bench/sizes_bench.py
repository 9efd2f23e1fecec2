#!/usr/bin/python3
"""What a frame costs, and what the game holds in memory, at each window size, against the floor.

For each size the frame benchmark (quorvane_frame_bench) runs on an Xvfb of its own whose screen
and scale give the game that window: QUORVANE_SCALE 1, 1.25, 1.5 and 2 on a 3840x2160 screen for
768, 960, 1152 and 1536, the small screens 1280x720 and 1024x600 for 720 and 600, and with
--large also the scale 3 fitted to the 3840x2160 screen, 2160. One run times the floor and the
game's frame with a full board in alternating rounds (--rounds, --frames); then the floor alone
and the game alone run once more each, for their peak memory: the maximum resident set size that
the kernel reports for the process. The renderer's threads are LP_NUM_THREADS (4 unless set),
and --cpus pins every run to those processors (taskset's list, such as 8-11).

Each --bench NAME=PATH is timed in turn, to hold builds against each other (an earlier commit's
benchmark built from this file's sources, for one); by default it is this build's.

Run with Debian's /usr/bin/python3 from the dev build's folder, whose Assets the runs use:
    cd build/dev && /usr/bin/python3 ../../bench/sizes_bench.py --rounds 6 --cpus 8-11

The table gives the medians in milliseconds, the game's over the floor's (on the clock, and in
the processor time of the whole process, which a loaded machine changes less), the peak memory
in MiB, and what each has grown by since 768.
"""
import argparse
import collections
import os
import re
import statistics
import subprocess
import sys

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(SOURCE, "tests"))
from quorvane_harness.displays import XServer  # noqa: E402

Size = collections.namedtuple("Size", "side screen scale")
SIZES = [
    Size(768, "3840x2160x24", "1"),
    Size(960, "3840x2160x24", "1.25"),
    Size(1152, "3840x2160x24", "1.5"),
    Size(1536, "3840x2160x24", "2"),
    Size(720, "1280x720x24", "1"),
    Size(600, "1024x600x24", "1"),
]
LARGE = Size(2160, "3840x2160x24", "3")

SCENE_LINE = re.compile(r"^([bc]) \w+\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)$", re.MULTILINE)
WINDOW_LINE = re.compile(r"window (\d+)x(\d+)")

Timing = collections.namedtuple("Timing", "floor game floor_processor game_processor")


def log(text):
    print(text, file=sys.stderr, flush=True)


def run_bench(bench, size, server, arguments, cpus):
    env = dict(os.environ, DISPLAY=server.name, ALSOFT_DRIVERS="null",
               QUORVANE_SCALE=size.scale)
    env.setdefault("LP_NUM_THREADS", "4")
    command = [bench] + arguments
    if cpus:
        command = ["taskset", "-c", cpus] + command
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{bench} ended with status {os.waitstatus_to_exitcode(status)}:\n{output}")
    window = WINDOW_LINE.search(output)
    if window is None or int(window.group(1)) != size.side:
        sys.exit(f"{bench} did not get a window of {size.side}:\n{output}")
    return output, usage.ru_maxrss / 1024


def measure(bench, size, rounds, frames, memory_runs, cpus):
    server = XServer(size.screen).start()
    try:
        output, _ = run_bench(bench, size, server,
                              ["--scenes", "bc", "--rounds", str(rounds), "--frames", str(frames)],
                              cpus)
        scenes = {match[0]: match for match in SCENE_LINE.findall(output)}
        timing = Timing(float(scenes["b"][1]), float(scenes["c"][1]), float(scenes["b"][3]),
                        float(scenes["c"][3]))
        memory = {}
        for scene in "bc":
            memory[scene] = statistics.median(
                run_bench(bench, size, server,
                          ["--scenes", scene, "--rounds", "1", "--frames", str(frames)], cpus)[1]
                for _ in range(memory_runs))
        return timing, memory["b"], memory["c"]
    finally:
        server.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", action="append", default=[],
                        help="NAME=PATH of a quorvane_frame_bench to time (this build's if none)")
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--frames", type=int, default=200)
    parser.add_argument("--memory-runs", type=int, default=3,
                        help="runs of each alone for its peak memory, whose median counts")
    parser.add_argument("--cpus", help="the processors to pin every run to, as taskset takes them")
    parser.add_argument("--large", action="store_true", help="also the 2160 window")
    arguments = parser.parse_args()
    benches = [entry.split("=", 1) for entry in arguments.bench] or [
        ("this", os.path.abspath(os.path.join("bench", "quorvane_frame_bench")))]
    if not os.path.isdir("Assets"):
        sys.exit("Run it from a build folder that holds the Assets")
    sizes = SIZES + ([LARGE] if arguments.large else [])
    for name, bench in benches:
        rows = []
        for size in sizes:
            log(f"{name}: {size.side}")
            rows.append((size, *measure(bench, size, arguments.rounds, arguments.frames,
                                        arguments.memory_runs, arguments.cpus)))
        base = next(row for row in rows if row[0].side == 768)
        print(f"{name} ({bench}), {arguments.rounds} rounds of {arguments.frames} frames")
        print("| window | game ms | floor ms | game / floor | processor game / floor "
              "| game MiB | floor MiB | game grew | floor grew |")
        print("|---|---|---|---|---|---|---|---|---|")
        for size, timing, floor_mib, game_mib in rows:
            print(f"| {size.side} | {timing.game:.2f} | {timing.floor:.2f} | "
                  f"{timing.game / timing.floor:.2f} | "
                  f"{timing.game_processor / timing.floor_processor:.2f} | {game_mib:.1f} | "
                  f"{floor_mib:.1f} | {game_mib - base[3]:+.1f} | {floor_mib - base[2]:+.1f} |")
        print(flush=True)


if __name__ == "__main__":
    main()
