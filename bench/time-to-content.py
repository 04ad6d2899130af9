#!/usr/bin/env python3
"""Time to content: from exec to the first paint of the selected service's page, seen in the screen's pixels.

The heavy chat page (chat_fixture.py) is served on loopback with a body colour found nowhere else on screen.
Each program is started on a private home and the screen is polled every few milliseconds: the first time
its pixels differ from the empty screen inside the window's area is its window ("window"), the first time
the page's colour covers part of it is its content ("content"). Programs, in one run, interleaved:
  - VornKavo with 1, 10 and 50 configured services, the first of them selected, up to 6 kept awake
    (each service its own loopback site);
  - a bare GTK 4 window holding one WebKitGTK view that loads the same page (bench_bare_webkit_window);
  - Chromium's app mode (--app) on the same page, when chromium is installed.
Median of N runs each, on the machine as it is ("quiet") and with one busy process per core ("load").

Targets: VornKavo with 1 and with 10 services at most 1.0x the bare WebKit window quiet, under 1.2x at
load, and ahead of Chromium's app mode.

usage: bench/time-to-content.py [--build DIR] [--runs N] [--services 1,10,50] [--load-processes N]
                               [--window-manager openbox|none]
(without a display or session bus it runs itself again inside xvfb-run and dbus-run-session)
"""
import argparse
import array
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import app_session  # noqa: E402
import chat_fixture  # noqa: E402
import chromium_tabs  # noqa: E402
import proc_stats  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGE_COLOUR = (0x61, 0x83, 0x07)  # olive: neither the application's palette nor the engines' own colours
AWAKE = 6
POLL = 0.003
TIMEOUT = 60
# Enough pixels of the sampled rows that a caret, a stray glyph or a window edge do not count.
ENOUGH = 200


class Screen:
    """A few full-width rows of the X screen, read straight from the server."""

    class _Image(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8)), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                    ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(self._Image)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        for name in ("XDisplayWidth", "XDisplayHeight"):
            getattr(self.x, name).argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the X display")
        self.root = self.x.XDefaultRootWindow(self.display)
        self.width = self.x.XDisplayWidth(self.display, 0)
        height = self.x.XDisplayHeight(self.display, 0)
        # Rows through the middle of where a window of ~1300x800 lands, below any title bar.
        self.rows = [height * 2 // 5, height // 2, height * 3 // 5]

    def sample(self):
        """The sampled rows' pixels as one bytes object of 32-bit xRGB values in the machine's order."""
        parts = []
        for y in self.rows:
            image = self.x.XGetImage(self.display, self.root, 0, y, self.width, 1, 0xFFFFFFFF, 2)  # ZPixmap
            if not image:
                raise RuntimeError("XGetImage failed")
            parts.append(ctypes.string_at(image.contents.data, self.width * 4))
            self.x.XFree(image.contents.data)
            self.x.XFree(image)
        return b"".join(parts)


def count_page_pixels(pixels):
    target = PAGE_COLOUR[0] << 16 | PAGE_COLOUR[1] << 8 | PAGE_COLOUR[2]
    return sum(1 for value in array.array("I", pixels) if value & 0xFFFFFF == target)


def count_changed(pixels, empty):
    return sum(1 for now, then in zip(array.array("I", pixels), array.array("I", empty))
               if (now ^ then) & 0xFFFFFF)


def wait_for_empty_screen(screen):
    """The sampled rows as they are once the previous program's page is gone from them."""
    deadline = time.monotonic() + 10
    while count_page_pixels(empty := screen.sample()) >= ENOUGH:
        if time.monotonic() > deadline:
            raise RuntimeError("the previous page stays on screen")
        time.sleep(0.05)
    return empty


def watch(screen, command, environment):
    """Starts `command`, returns (window seconds, content seconds) since exec, and ends it and its processes."""
    empty = wait_for_empty_screen(screen)
    before = proc_stats.descendants(os.getpid())
    start = time.monotonic()
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = content = None
    try:
        while content is None:
            now = time.monotonic()
            if now - start > TIMEOUT:
                raise RuntimeError(f"no page after {TIMEOUT} s: {command[0]}")
            if process.poll() is not None:
                raise RuntimeError(f"{command[0]} ended with {process.returncode} before its page showed")
            pixels = screen.sample()
            if window is None and count_changed(pixels, empty) >= ENOUGH:
                window = now - start
            if count_page_pixels(pixels) >= ENOUGH:
                content = now - start
                window = window if window is not None else content
            time.sleep(POLL)
    finally:
        stop(process, before)
    return window, content


def stop(process, before):
    """Ends the program and every process it started (web processes, Chromium's zygote and renderers)."""
    proc_stats.end(process, 10)
    proc_stats.kill_left(lambda: proc_stats.descendants(os.getpid()) - before)


class Programs:
    """The command and environment of each program measured, by name."""

    def __init__(self, build, services, urls, url, work):
        self.entries = {}
        self.homes = []
        for count in services:
            home = app_session.PrivateHome(build, urls[:count], awake=AWAKE)
            self.homes.append(home)
            self.entries[f"VornKavo, {count} service{'s' if count > 1 else ''}"] = (
                [os.path.join(build, "bin", "vornkavo-app")], home.environment)
        bare_home = app_session.PrivateHome(build, [])
        self.homes.append(bare_home)
        self.entries["bare GTK 4 + WebKitGTK window"] = (
            [os.path.join(build, "bin", "bench_bare_webkit_window"), url], bare_home.environment)
        if chromium_tabs.installed():
            profile = os.path.join(work, "chromium")
            self.entries["Chromium --app"] = (
                [shutil.which("chromium"), "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run", "--no-default-browser-check",
                 "--password-store=basic", f"--user-data-dir={profile}", "--window-size=1296,770",
                 f"--app={url}"], dict(os.environ))

    def close(self):
        for home in self.homes:
            home.__exit__()


class BusyProcesses:
    """One process spinning on each of `count` cores while inside the block."""

    def __init__(self, count):
        self.count = count

    def __enter__(self):
        self.processes = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(self.count)]
        return self

    def __exit__(self, *exc):
        for process in self.processes:
            process.kill()
            process.wait()


def measure(screen, programs, runs):
    """Each program once to warm the page cache, then `runs` rounds of every program in turn."""
    results = {name: [] for name in programs.entries}
    for command, environment in programs.entries.values():
        watch(screen, command, environment)
    for _ in range(runs):
        for name, (command, environment) in programs.entries.items():
            results[name].append(watch(screen, command, environment))
    return results


def report(title, results):
    print(f"{title} (load average after: {proc_stats.load()})")
    bare = statistics.median(c for _, c in results["bare GTK 4 + WebKitGTK window"])
    print(f"  {'program':32s} {'window s':>9s} {'content s':>10s} {'content/bare':>13s}   content runs")
    for name, timings in results.items():
        window = statistics.median(w for w, _ in timings)
        content = statistics.median(c for _, c in timings)
        spread = " ".join(f"{c:.2f}" for _, c in sorted(timings, key=lambda t: t[1]))
        print(f"  {name:32s} {window:9.3f} {content:10.3f} {content / bare:12.2f}x   {spread}", flush=True)


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--services", default="1,10,50", help="configured services of each VornKavo, comma-separated")
    parser.add_argument("--load-processes", type=int, default=os.cpu_count(),
                        help="busy processes for the run at load (0: no run at load)")
    app_session.add_window_manager_option(parser)
    return parser.parse_args()


def main():
    options = arguments()
    app_session.rerun_inside_session_and_display()
    chromium_tabs.adopt_orphans()
    services = [int(n) for n in options.services.split(",")]
    work = tempfile.mkdtemp(prefix="vorn-bench-ttc-")
    colour = "#{:02x}{:02x}{:02x}".format(*PAGE_COLOUR)
    try:
        with app_session.WindowManager(options.window_manager == "openbox") as manager, \
                app_session.NotificationServer(), \
                chat_fixture.LoopbackSites(max(services), background=colour) as sites:
            urls = sites.urls("?quiet=1")
            programs = Programs(options.build, services, urls, urls[0], work)
            try:
                if not chromium_tabs.installed():
                    print("chromium is not installed: Chromium's app mode is left out")
                screen = Screen()
                print(f"time to content of a {len(sites.page) // 1024} KiB chat page, median of {options.runs}, "
                      f"window manager: {manager.name}, {os.cpu_count()} cores")
                report("quiet", measure(screen, programs, options.runs))
                if options.load_processes:
                    with BusyProcesses(options.load_processes):
                        report(f"at load ({options.load_processes} busy processes)",
                               measure(screen, programs, options.runs))
            finally:
                programs.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("targets: VornKavo with 1 and 10 services at most 1.0x the bare WebKit window quiet, under 1.2x at load, "
          "and ahead of Chromium --app")


if __name__ == "__main__":
    main()
