#!/usr/bin/env python3
"""Time from a quit to the end of the application's process, in the states a user quits from.

Starts the real application on a private home with services on loopback pages of the heavy chat
page (chat_fixture.py), lets the pages load, and asks it to quit in each way a user can:
  key     Ctrl+Q in the window (the main menu's Quit), sent through XTEST from this process, whose
          connection to the display is open before the clock starts
  tray    the tray menu's "Quit VornKavo", clicked through the menu's D-Bus interface; timed from the
          moment the click goes out, after the tray host has read the menu
  signal  SIGTERM, as the session sends at log-out
  interrupt  SIGINT, as Ctrl+C in the terminal that started it sends
(The Control API has no quit command.) It prints, as the median of the runs, the time from the
request until the process is gone and until its web and network processes are gone too, and checks
that each run left none of them behind.

The states:
  awake   10 services kept awake on quiet pages; nothing else in use
  busy    12 services, 8 awake, pages posting a notification every 5 s into the feed (its drawer
          open), a tray host on the bus, and the assistant's panel open
  locked  as busy, locked from the tray's menu before the quit
  download  as awake, with the first page downloading a file whose end never comes; the key and the
          tray ask first, and their figure is from the keyboard's "Quit Anyway" in that question

With --load, busy processes run beside the application the whole time (one per core when no number
is given), each in a session of its own as other programs' work is: the quit then finds the processor
taken, as on a machine that builds or renders.

Target: every median under 0.5 s, with and without the load.

usage: bench/quit-time.py [--build DIR] [--runs N] [--settle S] [--states a,b] [--ways a,b]
                          [--load [N]] [--window-manager openbox|none]
(without a display or session bus it runs itself again inside xvfb-run and dbus-run-session)
"""
import argparse
import ctypes
import http.server
import json
import select
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import app_session  # noqa: E402
import chat_fixture  # noqa: E402
import proc_stats  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STATES = {
    # name: (services, awake, pages with traffic, tray and assistant, locked, a download running)
    "awake": (10, 10, False, False, False, False),
    "busy": (12, 8, True, True, False, False),
    "locked": (12, 8, True, True, True, False),
    "download": (10, 10, False, False, False, True),
}
WAYS = ("key", "tray", "signal", "interrupt")
SIGNALS = {"signal": signal.SIGTERM, "interrupt": signal.SIGINT}
QUIT_LIMIT = 30


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=12, help="seconds the pages get to load before the quit")
    parser.add_argument("--states", default=",".join(STATES))
    parser.add_argument("--ways", default=",".join(WAYS))
    parser.add_argument("--load", type=int, nargs="?", const=os.cpu_count(), default=0,
                        help="busy processes beside the application (one per core without a number)")
    app_session.add_window_manager_option(parser)
    return parser.parse_args()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class HeldDownload(http.server.BaseHTTPRequestHandler):
    """/start: a page that downloads /file as soon as it loads; /file: a download whose first bytes
    come at once and whose rest never does."""

    PAGE = b"<!doctype html><title>Files</title><script>onload = () => { location.href = '/file'; };</script>"

    def do_GET(self):
        if self.path != "/file":
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(self.PAGE)))
            self.end_headers()
            self.wfile.write(self.PAGE)
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Disposition", 'attachment; filename="archive.bin"')
        self.send_header("Content-Length", str(1 << 30))
        self.end_headers()
        self.wfile.write(b"x" * 65536)
        self.wfile.flush()
        try:
            while self.rfile.read(1):
                pass
        except OSError:
            pass

    def log_message(self, *args):
        pass


class DownloadSite:
    def __enter__(self):
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), HeldDownload)
        self.server.daemon_threads = True
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/start"
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


class BusyProcessors:
    """`count` processes that only spin, each in a session of its own."""

    def __init__(self, count):
        self.count = count
        self.processes = []

    def __enter__(self):
        for _ in range(self.count):
            self.processes.append(subprocess.Popen([sys.executable, "-c", "while True: pass"],
                                                   start_new_session=True, stdin=subprocess.DEVNULL))
        return self

    def __exit__(self, *exc):
        for process in self.processes:
            process.kill()
            process.wait()


class TrayDesktop:
    """The tray host (tray_desktop.py) under the system's interpreter, which has GLib's bindings."""

    def __enter__(self):
        self.process = subprocess.Popen(["/usr/bin/python3", os.path.join(ROOT, "bench", "tray_desktop.py")],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.expect("ready")
        return self

    def expect(self, prefix):
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the tray host ended")
            if line.startswith(prefix):
                return line.strip()

    def click(self, label):
        self.process.stdin.write(label + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        if not answer.startswith("clicked"):
            raise RuntimeError(f"the tray's menu has no {label!r}: {answer}")
        return float(answer.rsplit(" ", 1)[1])

    def __exit__(self, *exc):
        self.process.stdin.close()
        self.process.terminate()
        self.process.wait()


def write_settings(home, tray_and_assistant):
    settings = {"aiAgentControlAPIPort": free_port(), "globalHotkeyEnabled": False,
                "showUnifiedFeedDrawer": True, "rightPanelMode": "aiChat" if tray_and_assistant else "feed"}
    with open(os.path.join(home.store, "settings.json"), "w") as file:
        json.dump(settings, file)


def find_window(pid):
    """The application's window, made active."""
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                            capture_output=True, text=True, check=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True, capture_output=True)
    return window


class XTestKeyboard:
    """Keys sent through XTEST on a display connection opened beforehand, so that a timed press costs
    neither starting a program nor opening a connection: the clock starts as the key goes out."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the display")

    def code(self, name):
        return self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))

    def key(self, code, down):
        self.xtest.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)

    def sync(self):
        self.x11.XSync(self.display, 0)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def answer_quit_anyway(keyboard, pid):
    """Waits for the question a quit asks while a download runs, moves to its "Quit Anyway" with Tab
    and returns the moment its Return went out."""
    deadline = time.monotonic() + QUIT_LIMIT
    while True:
        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                                 capture_output=True, text=True).stdout.split()
        if len(windows) >= 2:
            break
        if time.monotonic() > deadline:
            raise RuntimeError("the quit asked nothing while a download ran")
        time.sleep(0.05)
    subprocess.run(["xdotool", "windowactivate", "--sync", max(windows, key=int)], check=True, capture_output=True)
    tab, enter = keyboard.code("Tab"), keyboard.code("Return")
    keyboard.key(tab, True)
    keyboard.key(tab, False)
    keyboard.sync()
    time.sleep(0.5)
    start = time.monotonic()
    keyboard.key(enter, True)
    keyboard.sync()
    keyboard.key(enter, False)
    keyboard.sync()
    return start


def press_quit_key(keyboard):
    """Holds Ctrl, then presses Q; returns the moment the Q went out."""
    control, q = keyboard.code("Control_L"), keyboard.code("q")
    keyboard.key(control, True)
    keyboard.sync()
    start = time.monotonic()
    keyboard.key(q, True)
    keyboard.sync()
    keyboard.key(q, False)
    keyboard.key(control, False)
    keyboard.sync()
    return start


def wait_for(condition, limit):
    deadline = time.monotonic() + limit
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.1)
    return True


def wait_gone(pids, limit):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if not any(os.path.exists(f"/proc/{pid}") and not _zombie(pid) for pid in pids):
            return True
        time.sleep(0.005)
    return False


def _zombie(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            line = stat.read()
        return line[line.rfind(")") + 2] == "Z"
    except OSError:
        return False


def wait_exit(process, limit):
    """Whether the process ended within `limit` seconds, seen the moment it ends."""
    descriptor = os.pidfd_open(process.pid)
    try:
        ended = bool(select.select([descriptor], [], [], limit)[0])
    finally:
        os.close(descriptor)
    if ended:
        process.wait()
    return ended


def partial_files(folder):
    return [name for _, _, names in os.walk(folder) for name in names if name.endswith(".part")]


def one_run(build, sites, download, keyboard, state, way, settle):
    """Seconds until the process was gone and until its helpers were (None where a part did not end),
    the helpers left running and whether a partial download was left behind."""
    services, awake, traffic, tray_and_assistant, locked, downloading = STATES[state]
    urls = sites.urls("" if traffic else "?quiet=1")[:services]
    if downloading:
        urls[0] = download.url
    with app_session.PrivateHome(build, urls, awake=awake) as home:
        home.environment["HOME"] = home.folder
        downloads = os.path.join(home.folder, "Downloads")
        write_settings(home, tray_and_assistant)
        tray = TrayDesktop().__enter__() if tray_and_assistant or way == "tray" else None
        app = subprocess.Popen([os.path.join(build, "bin", "vornkavo-app")], env=home.environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if tray:
                tray.expect("item")
            time.sleep(settle)
            if downloading and not wait_for(lambda: partial_files(downloads), QUIT_LIMIT):
                raise RuntimeError("the download has not started")
            if locked:
                tray.click("Privacy Lock")
                time.sleep(1)
            helpers = proc_stats.descendants(app.pid)
            if way == "key":
                find_window(app.pid)
            start = time.monotonic()
            if way == "key":
                start = press_quit_key(keyboard)
            elif way == "tray":
                start = tray.click("Quit VornKavo")
            else:
                app.send_signal(SIGNALS[way])
            if downloading and way not in SIGNALS:
                start = answer_quit_anyway(keyboard, app.pid)
            if not wait_exit(app, QUIT_LIMIT):
                return None, None, len(helpers), False
            process = time.monotonic() - start
            everything = time.monotonic() - start if wait_gone(helpers, QUIT_LIMIT) else None
            left = [pid for pid in helpers if os.path.exists(f"/proc/{pid}") and not _zombie(pid)]
            return process, everything, len(left), bool(partial_files(downloads))
        finally:
            if app.poll() is None:
                app.kill()
                app.wait()
            if tray:
                tray.__exit__(None, None, None)


def describe(figures):
    done = [f for f in figures if f is not None]
    if not done:
        return "did not end"
    text = f"{1000 * statistics.median(done):6.0f} ms (min {1000 * min(done):.0f}, max {1000 * max(done):.0f})"
    return text + (f", {len(figures) - len(done)} did not end" if len(done) < len(figures) else "")


def main():
    options = arguments()
    app_session.rerun_inside_session_and_display()
    ways = options.ways.split(",")
    if "key" in ways and not shutil.which("xdotool"):
        print("xdotool is missing (bench/install-display-deps installs it): the key is left out")
        ways.remove("key")
    keyboard = XTestKeyboard()
    with app_session.WindowManager(options.window_manager == "openbox") as manager, \
            app_session.NotificationServer(), DownloadSite() as download, \
            chat_fixture.LoopbackSites(max(s[0] for s in STATES.values())) as sites, BusyProcessors(options.load):
        print(f"quit to process end, median of {options.runs}, {options.settle:.0f} s after launch, "
              f"window manager: {manager.name}, {options.load} busy processes beside it, "
              f"load average {proc_stats.load()}")
        table = {}
        for state in options.states.split(","):
            for way in ways:
                runs = [one_run(options.build, sites, download, keyboard, state, way, options.settle)
                        for _ in range(options.runs)]
                table[state, way] = (runs, proc_stats.load())
                left = sum(r[2] for r in runs)
                partial = sum(r[3] for r in runs)
                print(f"  {state:8s} {way:6s} process gone {describe([r[0] for r in runs])}; "
                      f"with its web processes {describe([r[1] for r in runs])}"
                      f"{f'; {left} left running' if left else ''}"
                      f"{f'; {partial} left a partial download' if partial else ''}   (load {proc_stats.load()})",
                      flush=True)
        print_table(table, ways)
    print("target: the process gone within 500 ms of the quit")


def print_table(table, ways):
    """The medians of the process's end again, a state to a row and a way to a column, each with the load
    average (of the last minute) when it was taken."""
    print()
    print("| state | " + " | ".join(ways) + " |")
    print("|---|" + "---|" * len(ways))
    for state in dict.fromkeys(state for state, _ in table):
        cells = []
        for way in ways:
            runs, load = table[state, way]
            done = [r[0] for r in runs if r[0] is not None]
            cell = f"{1000 * statistics.median(done):.0f} ms" if done else "did not end"
            cells.append(f"{cell} (load {load.split()[0]})")
        print(f"| {state} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
