#!/usr/bin/env python3
"""CPU of the running application under page traffic, and with none.

Starts the real application on a private home with N services of the heavy chat page
(chat_fixture.py), each on its own loopback address and kept awake, with a notification server
on a private session bus. After the pages have loaded it measures, over a window of W seconds:
the CPU time of the application's own process (all its threads, web processes excluded), of its
main thread, of its web processes, and the write system calls it made. First with the pages'
timers off (idle), then with them on (a title and badge change every 2 s and a notification every
5 s, per service), each with the cairo and the OpenGL renderer of GTK.

Targets (application process): idle under 0.5% of a core, under traffic under 5%.

usage: bench/page-traffic.py [--build DIR] [--services N] [--window S] [--settle S] [--renderers A,B]
(without a display or session bus it runs itself again inside xvfb-run and dbus-run-session)
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chat_fixture  # noqa: E402
import proc_stats  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--services", type=int, default=10)
    parser.add_argument("--window", type=float, default=60)
    parser.add_argument("--settle", type=float, default=30)
    parser.add_argument("--renderers", default="cairo,gl", help="GSK_RENDERER values to compare, comma-separated")
    return parser.parse_args()


def wrap_in_session_and_display():
    wrap = []
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        wrap += ["dbus-run-session", "--"]
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        wrap += ["xvfb-run", "-a", "-s", "-screen 0 1600x1000x24"]
    if wrap:
        os.execvp(wrap[0], wrap + [sys.executable] + sys.argv)


class PrivateHome:
    """The application's folders in a temporary place, with the services added by the command line."""

    def __init__(self, build, urls):
        self.folder = tempfile.mkdtemp(prefix="vorn-bench-traffic-")
        self.environment = dict(os.environ)
        for name in ("DATA", "CONFIG", "CACHE"):
            self.environment[f"XDG_{name}_HOME"] = os.path.join(self.folder, name.lower())
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.environment.update(XDG_RUNTIME_DIR=runtime, GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1")
        if os.getuid() == 0:
            # WebKit's sandbox cannot start as root; only benchmarks and tests run that way.
            self.environment["WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS"] = "1"
        store = os.path.join(self.environment["XDG_DATA_HOME"], "Quillmere", "VornKavo")
        for i, url in enumerate(urls):
            subprocess.run([os.path.join(build, "bin", "vornkavo"), "--store-dir", store, "add", url, "--name",
                            f"Chat {i + 1}", "--keep-awake"], check=True, stdout=subprocess.DEVNULL,
                           env=self.environment)

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def measure(build, urls, renderer, window, settle):
    home = PrivateHome(build, urls)
    environment = dict(home.environment)
    if renderer:
        environment["GSK_RENDERER"] = renderer
    app = subprocess.Popen([os.path.join(build, "bin", "vornkavo-app")], env=environment,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        before = proc_stats.Sample(app.pid)
        time.sleep(window)
        after = proc_stats.Sample(app.pid)
        return after.minus(before)
    finally:
        app.send_signal(signal.SIGTERM)
        try:
            app.wait(timeout=20)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()
        home.remove()


def main():
    options = arguments()
    wrap_in_session_and_display()
    notifications = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", "--template", "notification_daemon"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    renderers = options.renderers.split(",")
    try:
        with chat_fixture.LoopbackSites(options.services) as sites:
            print(f"{options.services} awake services of a {len(sites.page) // 1024} KiB chat page, "
                  f"{options.window:.0f} s windows, load average {proc_stats.load()}")
            for quiet in (True, False):
                urls = sites.urls("?quiet=1" if quiet else "")
                for renderer in renderers:
                    d = measure(options.build, urls, renderer, options.window, options.settle)
                    print(f"  {'idle   ' if quiet else 'traffic'} renderer {renderer or 'default':7s} "
                          f"{d.describe(options.window)}   (load {proc_stats.load()})", flush=True)
    finally:
        notifications.terminate()
        notifications.wait()


if __name__ == "__main__":
    main()
