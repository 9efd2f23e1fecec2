"""What the processes of a run are doing when a wait times out: each thread's state, what it
sleeps in, how long it ran and how long it waited for a core over a short sample, and the bytes
that its sockets hold unread. A game that draws on while its compositor waits for a core, with
the window manager's request unread on its socket, looks healthy from outside; this tells such
a starved process from a hung one, and from one that never got the request.

psutil answers which processes and threads there are and what they run. What the scheduler
knows of each thread (its state, what it sleeps in, its policy, its time waiting for a core)
psutil does not say, so that comes from the thread's own files in /proc."""

import os
import re
import shutil
import subprocess
import time

import psutil

SAMPLE_SECONDS = 0.5
# How long a debugger may take to print the main threads' stacks on a loaded machine.
STACK_SECONDS = 30
# The scheduling policies by their number in /proc's stat, the realtime ones with their names.
POLICIES = {"0": "normal", "1": "realtime FIFO", "2": "realtime RR", "3": "batch", "5": "idle"}
# Helpers whose stacks tell nothing: the session's bus and the script that keeps it open.
NO_STACKS = {"dbus-daemon", "dbus-run-sessio", "sleep", "sh"}


def _read(path):
    try:
        with open(path) as opened:
            return opened.read()
    except OSError:
        return None


def group_members(group):
    """The processes of a process group, leader first."""
    members = []
    for process in psutil.process_iter():
        try:
            if os.getpgid(process.pid) == group:
                members.append(process.pid)
        except ProcessLookupError:
            continue
    return sorted(members, key=lambda pid: (pid != group, pid))


def with_descendants(pid):
    """The process and every process that it started and that still runs, parent first: under
    Wine the game runs as the child of the program that reports its exit code."""
    try:
        return [pid] + [child.pid for child in psutil.Process(pid).children(recursive=True)]
    except psutil.NoSuchProcess:
        return [pid]


def _threads(pid):
    try:
        return sorted(thread.id for thread in psutil.Process(pid).threads())
    except psutil.Error:
        return []


def _schedstat(pid, tid):
    """Nanoseconds on a core and waiting for one, from the thread's start."""
    text = _read("/proc/%d/task/%d/schedstat" % (pid, tid))
    if not text:
        return None
    ran, waited, _ = (int(field) for field in text.split())
    return ran, waited


def _thread_line(pid, tid, before, after):
    base = "/proc/%d/task/%d/" % (pid, tid)
    stat = _read(base + "stat") or ""
    name = (_read(base + "comm") or "?").strip()
    fields = stat.rpartition(")")[2].split()
    state = fields[0] if fields else "?"
    nice = fields[16] if len(fields) > 16 else "?"
    policy = POLICIES.get(fields[38] if len(fields) > 38 else "", "?")
    wchan = (_read(base + "wchan") or "").strip() or "-"
    line = "  %d %-16s %s in %-22s %s, nice %s" % (tid, name, state, wchan, policy, nice)
    # A thread's wait for a core is counted only once it runs again, so a runnable thread that
    # ran 0 ms over the sample has been waiting all through it.
    if before and after:
        line += "; over %.1f s ran %d ms, waited for a core %d ms; from its start ran %.1f s, " \
                "waited %.1f s" % (SAMPLE_SECONDS, (after[0] - before[0]) / 1e6,
                                   (after[1] - before[1]) / 1e6, after[0] / 1e9, after[1] / 1e9)
    return line


def unread_socket_bytes(pids):
    """(pid, fd, bytes unread, the program at the other end) for every socket of these
    processes that holds bytes not yet read, as ss lists them where it is installed: a report
    that stops short of its end would hide the timeout it reports."""
    ss = shutil.which("ss")
    if ss is None:
        return []
    listing = subprocess.run([ss, "-xpnH"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True).stdout
    sockets = []
    owners = {}
    for line in listing.splitlines():
        # Netid, state, unread, unsent, own name and inode, the peer's name and inode, users.
        # A listening socket's unread count is the connections that wait to be accepted.
        fields = line.split()
        if len(fields) < 8 or not fields[2].isdigit():
            continue
        users = re.findall(r'"([^"]*)",pid=(\d+),fd=(\d+)', line)
        owners[fields[5]] = ", ".join("%s %s" % (name, pid) for name, pid, _ in users)
        sockets.append((int(fields[2]), fields[1] == "LISTEN", fields[4], fields[7], users))
    wanted = set(pids)
    found = []
    for unread, listening, name, peer, users in sockets:
        for _, pid, fd in users:
            if not unread or int(pid) not in wanted:
                continue
            if listening:
                found.append((int(pid), int(fd), "%d connections not yet accepted on %s"
                              % (unread, name)))
            else:
                found.append((int(pid), int(fd), "%d bytes unread from %s"
                              % (unread, owners.get(peer) or "socket " + peer)))
    return found


def main_stacks(pids):
    """The main thread's stack of each process, as gdb prints it where it is installed."""
    gdb = shutil.which("gdb")
    if gdb is None:
        return []
    lines = []
    for pid in pids:
        if (_read("/proc/%d/comm" % pid) or "").strip() in NO_STACKS:
            continue
        try:
            result = subprocess.run([gdb, "-p", str(pid), "-batch", "-nx", "-ex", "bt 12"],
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True, errors="replace",
                                    timeout=STACK_SECONDS)
        except subprocess.TimeoutExpired:
            lines.append(" %d: gdb printed no stack within %d s" % (pid, STACK_SECONDS))
            continue
        frames = [line for line in result.stdout.splitlines() if re.match(r"#\d+ ", line)]
        lines.append(" %d's main thread:" % pid)
        lines.extend("  " + frame[:150] for frame in frames)
    return lines


def _process_line(pid):
    """The process's command, session and autogroup, which tell a game's own session from a
    compositor's."""
    try:
        process = psutil.Process(pid)
        command = " ".join(process.cmdline())
        session = str(os.getsid(pid))
    except (psutil.Error, ProcessLookupError):
        command, session = "", "?"
    group = (_read("/proc/%d/autogroup" % pid) or "?").strip()
    return " %d %s (session %s, %s)" % (pid, command[:80] or "?", session, group)


def report(title, pids):
    """A few lines on each process and thread, sampled over SAMPLE_SECONDS."""
    pids = [pid for pid in pids if psutil.pid_exists(pid)]
    if not pids:
        return ""
    before = {(pid, tid): _schedstat(pid, tid) for pid in pids for tid in _threads(pid)}
    time.sleep(SAMPLE_SECONDS)
    lines = ["%s:" % title]
    for pid in pids:
        lines.append(_process_line(pid))
        for tid in _threads(pid):
            lines.append(_thread_line(pid, tid, before.get((pid, tid)), _schedstat(pid, tid)))
    for pid, fd, what in unread_socket_bytes(pids):
        lines.append(" %d fd %d: %s" % (pid, fd, what))
    return "\n".join(lines + main_stacks(pids))
