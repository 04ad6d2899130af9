#!/usr/bin/env python3
"""CPU of the running application under page traffic, and with none.

Starts the real application on a private home with N services of the heavy chat page
(chat_fixture.py), each on its own loopback address and kept awake, with a notification server
on a private session bus. After the pages have loaded it measures, over a window of W seconds:
the CPU time of the application's own process (all its threads, web processes excluded), of its
main thread, of its web processes, and the write system calls it made. First with the pages'
timers off (idle), then with them on (a title and badge change every 2 s and a notification every
5 s, per service), each with the cairo and the OpenGL renderer of GTK. Beside each, the same pages in
one Chromium with a tab each (headless, as in pool-memory.py): the CPU of its browser process, and of
all its processes.

Targets (application process): idle under 0.5% of a core, under traffic under 5%.

usage: bench/page-traffic.py [--build DIR] [--services N] [--window S] [--settle S] [--renderers A,B]
                            [--window-manager openbox|none]
(without a display or session bus it runs itself again inside xvfb-run and dbus-run-session)
"""
import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import app_session  # noqa: E402
import chat_fixture  # noqa: E402
import chromium_tabs  # noqa: E402
import proc_stats  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--services", type=int, default=10)
    parser.add_argument("--window", type=float, default=60)
    parser.add_argument("--settle", type=float, default=30)
    parser.add_argument("--renderers", default="cairo,gl", help="GSK_RENDERER values to compare, comma-separated")
    app_session.add_window_manager_option(parser)
    return parser.parse_args()


def measure(build, urls, renderer, window, settle):
    with app_session.PrivateHome(build, urls) as home:
        app = subprocess.Popen([os.path.join(build, "bin", "vornkavo-app")], env=home.with_renderer(renderer),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(settle)
            before = proc_stats.Sample(app.pid)
            time.sleep(window)
            return proc_stats.Sample(app.pid).minus(before)
        finally:
            proc_stats.end(app, 20)


def measure_chromium(urls, window, settle):
    """Share of a core Chromium's browser process used over the window, and all its processes."""
    with chromium_tabs.Browsers(urls) as browsers:
        time.sleep(settle)
        browser = browsers.browser_pids()[0]
        before = proc_stats.cpu_of(browsers.processes())
        time.sleep(window)
        after = proc_stats.cpu_of(browsers.processes())
    # Processes that started during the window count from zero.
    used = {pid: seconds - before.get(pid, 0.0) for pid, seconds in after.items()}
    return used.get(browser, 0.0) / window, sum(used.values()) / window


def main():
    options = arguments()
    app_session.rerun_inside_session_and_display()
    chromium_tabs.adopt_orphans()
    with app_session.WindowManager(options.window_manager == "openbox") as manager, \
            app_session.NotificationServer(), chat_fixture.LoopbackSites(options.services) as sites:
        print(f"{options.services} awake services of a {len(sites.page) // 1024} KiB chat page, "
              f"{options.window:.0f} s windows, window manager: {manager.name}, load average {proc_stats.load()}")
        for quiet in (True, False):
            urls = sites.urls("?quiet=1" if quiet else "")
            for renderer in options.renderers.split(","):
                d = measure(options.build, urls, renderer, options.window, options.settle)
                print(f"  {'idle   ' if quiet else 'traffic'} renderer {renderer or 'default':7s} "
                      f"{d.describe(options.window)}   (load {proc_stats.load()})", flush=True)
            if chromium_tabs.installed():
                browser, everything = measure_chromium(urls, options.window, options.settle)
                print(f"  {'idle   ' if quiet else 'traffic'} Chromium, a tab each: browser process "
                      f"{100 * browser:5.1f}% of a core, all its processes {100 * everything:5.1f}%   "
                      f"(load {proc_stats.load()})", flush=True)
    print("targets: application under 0.5% of a core idle, under 5% under traffic")


if __name__ == "__main__":
    main()
