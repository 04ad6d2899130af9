#!/usr/bin/env python3
"""The main thread's share of a core while the window sits idle, unlocked and then under the privacy lock.

Sets up bench/quit-time.py's "busy" state: 12 services, 8 kept awake on loopback pages of the heavy chat
page (chat_fixture.py) that change their count every 2 s and notify every 5 s, the feed drawer open on the
assistant, a tray host on the bus. It reads the main thread's time on the processor
(/proc/<pid>/task/<pid>/schedstat) over windows of a few seconds, first unlocked, then after locking from
the tray's "Privacy Lock". The password field has the keyboard under the lock, and GTK blinks its caret,
drawing a frame at every refresh, for its first 10 s (gtk-cursor-blink-timeout), so the windows locked are
printed in two groups: while the caret blinks, and after.

usage: bench/locked-drawing.py [--build DIR] [--windows N] [--seconds S] [--settle S]
                               [--window-manager openbox|none]
(without a display or session bus it runs itself again inside xvfb-run and dbus-run-session)
"""
import argparse
import importlib.util
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import app_session  # noqa: E402
import chat_fixture  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CARET_BLINKS = 10  # seconds, GTK's default gtk-cursor-blink-timeout


def quit_time_bench():
    """bench/quit-time.py, whose state and tray host this benchmark shares."""
    spec = importlib.util.spec_from_file_location("quit_time", os.path.join(ROOT, "bench", "quit-time.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--windows", type=int, default=3, help="windows measured unlocked, and after the caret")
    parser.add_argument("--seconds", type=float, default=5, help="length of each window")
    parser.add_argument("--settle", type=float, default=15, help="seconds the pages get to load first")
    app_session.add_window_manager_option(parser)
    return parser.parse_args()


def main_thread_seconds(pid):
    with open(f"/proc/{pid}/task/{pid}/schedstat") as schedstat:
        return int(schedstat.read().split()[0]) / 1e9


def share_of_a_core(pid, seconds):
    """Per cent of a core the main thread used over the next `seconds`."""
    used, start = main_thread_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100 * (main_thread_seconds(pid) - used) / (time.monotonic() - start)


def describe(name, shares):
    return f"  {name:26s} {' '.join(f'{s:4.1f}' for s in shares)}   median {statistics.median(shares):4.1f} %"


def main():
    options = arguments()
    app_session.rerun_inside_session_and_display()
    quit_time = quit_time_bench()
    services, awake = 12, 8
    with app_session.WindowManager(options.window_manager == "openbox") as manager, \
            app_session.NotificationServer(), chat_fixture.LoopbackSites(services) as sites, \
            app_session.PrivateHome(options.build, sites.urls(), awake=awake) as home, \
            quit_time.TrayDesktop() as tray:
        home.environment["HOME"] = home.folder
        quit_time.write_settings(home, True)
        app = subprocess.Popen([os.path.join(options.build, "bin", "vornkavo-app")], env=home.environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            tray.expect("item")
            time.sleep(options.settle)
            print(f"main thread's share of a core over {options.seconds:.0f} s windows, {services} services "
                  f"({awake} awake, counting and notifying), window manager: {manager.name}")
            unlocked = [share_of_a_core(app.pid, options.seconds) for _ in range(options.windows)]
            print(describe("unlocked", unlocked), flush=True)
            tray.click("Privacy Lock")
            locked_at = time.monotonic()
            blinking = []
            while time.monotonic() - locked_at < CARET_BLINKS:
                blinking.append(share_of_a_core(app.pid, options.seconds))
            print(describe(f"locked, first {CARET_BLINKS} s", blinking), flush=True)
            still = [share_of_a_core(app.pid, options.seconds) for _ in range(options.windows)]
            print(describe("locked, caret still", still), flush=True)
        finally:
            app.kill()
            app.wait()


if __name__ == "__main__":
    main()
