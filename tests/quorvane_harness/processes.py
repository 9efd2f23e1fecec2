"""What the processes of a run are doing when a wait times out: each thread's state, what it
sleeps in, how long it ran and how long it waited for a core over a short sample, and the bytes
that its sockets hold unread. A game that draws on while its compositor waits for a core, with
the window manager's request unread on its socket, looks healthy from outside; this tells such
a starved process from a hung one, and from one that never got the request."""

import os
import re
import subprocess
import time

SAMPLE_SECONDS = 0.5


def _read(path):
    try:
        with open(path) as opened:
            return opened.read()
    except OSError:
        return None


def group_members(group):
    """The processes of a process group, leader first."""
    members = []
    for name in os.listdir("/proc"):
        if name.isdigit():
            stat = _read("/proc/%s/stat" % name)
            if stat and int(stat.rpartition(")")[2].split()[2]) == group:
                members.append(int(name))
    return sorted(members, key=lambda pid: (pid != group, pid))


def _threads(pid):
    try:
        return sorted(int(tid) for tid in os.listdir("/proc/%d/task" % pid))
    except OSError:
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
    wchan = (_read(base + "wchan") or "").strip() or "-"
    line = "  %d %-16s %s in %-22s nice %s" % (tid, name, state, wchan, nice)
    if before and after:
        line += "; over %.1f s ran %d ms, waited for a core %d ms; from its start ran %.1f s, " \
                "waited %.1f s" % (SAMPLE_SECONDS, (after[0] - before[0]) / 1e6,
                                   (after[1] - before[1]) / 1e6, after[0] / 1e9, after[1] / 1e9)
    return line


def unread_socket_bytes(pids):
    """(pid, fd, bytes unread, the program at the other end) for every socket of these
    processes that holds bytes not yet read, as ss lists them."""
    listing = subprocess.run(["ss", "-xpnH"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True).stdout
    sockets = []
    owners = {}
    for line in listing.splitlines():
        # Netid, state, unread, unsent, own name and inode, the peer's name and inode, users.
        fields = line.split()
        if len(fields) < 8 or not fields[2].isdigit():
            continue
        users = re.findall(r'"([^"]*)",pid=(\d+),fd=(\d+)', line)
        owners[fields[5]] = ", ".join("%s %s" % (name, pid) for name, pid, _ in users)
        sockets.append((int(fields[2]), fields[7], users))
    wanted = set(pids)
    found = []
    for unread, peer, users in sockets:
        for _, pid, fd in users:
            if unread and int(pid) in wanted:
                found.append((int(pid), int(fd), unread, owners.get(peer) or "socket " + peer))
    return found


def report(title, pids):
    """A few lines on each process and thread, sampled over SAMPLE_SECONDS."""
    pids = [pid for pid in pids if os.path.isdir("/proc/%d" % pid)]
    before = {(pid, tid): _schedstat(pid, tid) for pid in pids for tid in _threads(pid)}
    time.sleep(SAMPLE_SECONDS)
    lines = ["%s:" % title]
    for pid in pids:
        command = (_read("/proc/%d/cmdline" % pid) or "").replace("\0", " ").strip()
        session = (_read("/proc/%d/stat" % pid) or ")").rpartition(")")[2].split()[3:4]
        group = (_read("/proc/%d/autogroup" % pid) or "?").strip()
        lines.append(" %d %s (session %s, %s)" % (pid, command[:80] or "?",
                                                  session[0] if session else "?", group))
        for tid in _threads(pid):
            lines.append(_thread_line(pid, tid, before.get((pid, tid)), _schedstat(pid, tid)))
    for pid, fd, unread, peer in unread_socket_bytes(pids):
        lines.append(" %d fd %d holds %d bytes unread from %s" % (pid, fd, unread, peer))
    return "\n".join(lines)
