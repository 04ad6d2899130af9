"""What the benchmarks that run the whole application share: a private home with services added by
the command-line program, a session bus with a notification server, and a display."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def rerun_inside_session_and_display(screen="1600x1000"):
    """Without a session bus or a display, runs this script again inside dbus-run-session and xvfb-run, on a
    screen of the given size."""
    wrap = []
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        wrap += ["dbus-run-session", "--"]
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        wrap += ["xvfb-run", "-a", "-s", f"-screen 0 {screen}x24"]
    if wrap:
        os.execvp(wrap[0], wrap + [sys.executable] + sys.argv)


def window_manager_present():
    """Whether a window manager that follows EWMH has taken the display."""
    try:
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
    except FileNotFoundError:
        return False
    return "window id" in result.stdout


class WindowManager:
    """Openbox on the benchmark's display, unless `wanted` is false or the display has a window manager.

    Every Linux desktop runs one, and without it GDK asks the X server again, at every relayout, for
    what a window manager would have told it once. `name` says which was used."""

    TIMEOUT = 10

    def __init__(self, wanted=True):
        self.wanted = wanted
        self.process = None
        self.name = "none"

    def __enter__(self):
        if self.wanted:
            subprocess.run([os.path.join(ROOT, "bench", "install-display-deps")], check=True)
        if window_manager_present():
            self.name = "the display's own"
        elif self.wanted:
            self.process = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + self.TIMEOUT
            while not window_manager_present():
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError("openbox did not take the display")
                time.sleep(0.1)
            self.name = "openbox"
        return self

    def __exit__(self, *exc):
        if self.process:
            self.process.terminate()
            self.process.wait()


def add_window_manager_option(parser):
    parser.add_argument("--window-manager", choices=("openbox", "none"), default="openbox",
                        help="run openbox on the display, as on a desktop (default), or no window manager")


class NotificationServer:
    """A notification server on the session bus, so notifications are answered as on a desktop."""

    def __enter__(self):
        # The system's interpreter, where Debian installs python3-dbusmock.
        self.process = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--template", "notification_daemon"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()


class PrivateHome:
    """The application's folders in a temporary place, with one service per address: the first `awake`
    (all, without it) kept awake, the others put to sleep when unused."""

    def __init__(self, build, urls, awake=None):
        self.folder = tempfile.mkdtemp(prefix="vorn-bench-home-")
        self.environment = dict(os.environ)
        for name in ("DATA", "CONFIG", "CACHE"):
            self.environment[f"XDG_{name}_HOME"] = os.path.join(self.folder, name.lower())
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.environment.update(XDG_RUNTIME_DIR=runtime, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1")
        if os.getuid() == 0:
            # WebKit's sandbox cannot start as root; only benchmarks and tests run that way.
            self.environment["WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS"] = "1"
        self.store = os.path.join(self.environment["XDG_DATA_HOME"], "Quillmere", "VornKavo")
        for i, url in enumerate(urls):
            sleep = "--keep-awake" if awake is None or i < awake else "--auto-sleep"
            subprocess.run([os.path.join(build, "bin", "vornkavo"), "--store-dir", self.store, "add", url, "--name",
                            f"Chat {i + 1}", sleep], check=True, stdout=subprocess.DEVNULL, env=self.environment)

    def set_window_size(self, width, height):
        """The main window's size the application starts with, as if the user had left it so."""
        folder = os.path.join(self.environment["XDG_CONFIG_HOME"], "Quillmere")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "VornKavo.json"), "w") as defaults:
            json.dump({"com.quillmere.vornkavo.mainWindow": {"width": width, "height": height}}, defaults)

    def with_renderer(self, renderer):
        """The environment, with GTK's renderer chosen when `renderer` is not empty."""
        environment = dict(self.environment)
        if renderer:
            environment["GSK_RENDERER"] = renderer
        return environment

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.folder, ignore_errors=True)
