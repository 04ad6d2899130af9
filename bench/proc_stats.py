"""CPU time and write calls of a process, its main thread and its child processes, from /proc."""
import os
import signal
import statistics
import subprocess
import time

TICKS = os.sysconf("SC_CLK_TCK")


def _cpu_seconds(stat_path):
    try:
        with open(stat_path) as stat:
            line = stat.read()
    except OSError:
        return 0.0
    fields = line[line.rfind(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def minor_faults(pid):
    """Minor page faults of the process so far, all its threads."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            line = stat.read()
    except OSError:
        return 0
    return int(line[line.rfind(")") + 2:].split()[7])


def _parents():
    parents = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as stat:
                line = stat.read()
            parents[int(name)] = int(line[line.rfind(")") + 2:].split()[1])
        except OSError:
            continue
    return parents


def descendants(root):
    parents = _parents()
    found, frontier = set(), [root]
    while frontier:
        pid = frontier.pop()
        for child, parent in parents.items():
            if parent == pid and child not in found:
                found.add(child)
                frontier.append(child)
    return found


def _write_calls(pid):
    try:
        with open(f"/proc/{pid}/io") as io:
            for line in io:
                if line.startswith("syscw:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def cpu_of(pids):
    """CPU time each process has used so far, by pid."""
    return {pid: _cpu_seconds(f"/proc/{pid}/stat") for pid in pids}


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


class Sample:
    """One reading; the difference of two describes a window."""

    def __init__(self, pid=None):
        if pid is None:
            return
        self.process = _cpu_seconds(f"/proc/{pid}/stat")
        self.main_thread = _cpu_seconds(f"/proc/{pid}/task/{pid}/stat")
        self.children = {child: _cpu_seconds(f"/proc/{child}/stat") for child in descendants(pid)}
        self.writes = _write_calls(pid)

    def minus(self, earlier):
        d = Sample()
        d.process = self.process - earlier.process
        d.main_thread = self.main_thread - earlier.main_thread
        # Children that started during the window count from zero.
        d.children_total = sum(t - earlier.children.get(pid, 0.0) for pid, t in self.children.items())
        d.writes = self.writes - earlier.writes
        return d

    def describe(self, seconds):
        return (f"application {100 * self.process / seconds:5.1f}% of a core "
                f"(main thread {100 * self.main_thread / seconds:5.1f}%), "
                f"web processes {100 * self.children_total / seconds:6.1f}%, "
                f"{self.writes * 60 / seconds:7.0f} writes/min")


class AnonymousParts:
    """The application's anonymous memory by what holds it, in KiB, from /proc/PID/smaps: the main
    thread's malloc heap; blocks of some megabytes mapped on their own (the images a frame draws with
    that are larger than the heap keeps, each a mapping from its allocation to its free); the rest of
    the private part (other threads' heaps, stacks, relocated library data); the pixels shared with the
    web processes (their frames, by their share); and the images shared with the X server on their
    way to the window (by their share)."""

    NAMES = ("heap", "large blocks", "other private", "with web processes", "with the X server", "other shared")
    # A private anonymous mapping with this much resident holds one or a few such images.
    LARGE_BLOCK = 4 * 1024

    def __init__(self, parts=None):
        self.parts = dict(parts or dict.fromkeys(self.NAMES, 0))

    @staticmethod
    def _kind(name, shared, anonymous):
        if shared:
            if name.startswith("/memfd:WebKit"):
                return "with web processes"
            return "with the X server" if name.startswith("/SYSV") else "other shared"
        if name == "[heap]":
            return "heap"
        return "large blocks" if not name and anonymous >= AnonymousParts.LARGE_BLOCK else "other private"

    @staticmethod
    def of(pid):
        parts, mapping = AnonymousParts(), None
        try:
            with open(f"/proc/{pid}/smaps") as smaps:
                for line in smaps:
                    field, *rest = line.split()
                    if not field.endswith(":"):
                        if mapping:
                            parts._add(*mapping)
                        # address, permissions, offset, device, inode, then the name, if any
                        mapping = [" ".join(rest[4:]), rest[0].endswith("s"), 0, 0]
                    elif field == "Pss:":
                        mapping[2] = int(rest[0])
                    elif field == "Anonymous:":
                        mapping[3] = int(rest[0])
        except OSError:
            return parts
        if mapping:
            parts._add(*mapping)
        return parts

    def _add(self, name, shared, pss, anonymous):
        # Shared mappings of memory (not of files) count by their share; private ones by their pages
        # of their own, copies of a file's pages included.
        if shared and not name.startswith(("/memfd:", "/SYSV", "/dev/shm/")):
            return
        self.parts[self._kind(name, shared, anonymous)] += pss if shared else anonymous

    def __getitem__(self, name):
        return self.parts[name]

    def __sub__(self, other):
        return AnonymousParts({name: self[name] - other[name] for name in self.NAMES})

    @staticmethod
    def median(figures):
        return AnonymousParts({name: statistics.median(f[name] for f in figures) for name in AnonymousParts.NAMES})

    def describe(self, signed=False):
        sign = "+" if signed else ""
        return ", ".join(f"{name} {self[name] / 1024:{sign}5.1f}" for name in self.NAMES) + " MiB"


class Memory:
    """Total PSS, and the anonymous part of it (heaps, JavaScript, drawing buffers). Other programs
    that map the same libraries move the total; the anonymous part is what the pages themselves cost.
    Of that, `shared` is memory shared with other processes (the pages' frames with the web processes,
    images on their way to the X server), counted by its share."""

    def __init__(self, pss=0.0, anonymous=0.0, shared=0.0):
        self.pss, self.anonymous, self.shared = pss, anonymous, shared

    @staticmethod
    def of(pids):
        fields = {"Pss:": 0, "Pss_Anon:": 0, "Pss_Shmem:": 0}
        for pid in pids:
            try:
                with open(f"/proc/{pid}/smaps_rollup") as rollup:
                    for line in rollup:
                        name, *value = line.split()
                        if name in fields:
                            fields[name] += int(value[0])
            except OSError:
                continue
        return Memory(fields["Pss:"], fields["Pss_Anon:"] + fields["Pss_Shmem:"], fields["Pss_Shmem:"])

    def __sub__(self, other):
        return Memory(self.pss - other.pss, self.anonymous - other.anonymous, self.shared - other.shared)

    def __truediv__(self, count):
        return Memory(self.pss / count, self.anonymous / count, self.shared / count)

    def __str__(self):
        return f"{self.pss / 1024:6.1f} MiB ({self.anonymous / 1024:5.1f})"

    @staticmethod
    def median(figures):
        return Memory(statistics.median(f.pss for f in figures), statistics.median(f.anonymous for f in figures),
                      statistics.median(f.shared for f in figures))


def end(process, timeout):
    """Asks `process` to end, and kills it once `timeout` seconds have passed."""
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def kill_left(left, seconds=10):
    """Kills the processes `left()` names until none is left or `seconds` have passed. A killed process's
    children come to this one, their subreaper, and are reaped in a later pass."""
    deadline = time.monotonic() + seconds
    while (pids := left()) and time.monotonic() < deadline:
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, os.WNOHANG)
            except OSError:
                pass
        time.sleep(0.05)
