#!/usr/bin/env python3
"""Memory of the running application with many configured services, most of them asleep.

Starts the real application on a private home with N configured services of the heavy chat page
(chat_fixture.py), each on its own loopback address, of which 3 are kept awake and the rest sleep,
and prints the PSS (from /proc/*/smaps_rollup) of the application's own process, with its anonymous
part (heaps, drawing buffers, relocated library data, shared memory), and of its web processes a while
after start (--settle). With 10 and 50 configured services, so that what our process keeps per
configured service (rail rows, icons, views of sleeping services) shows as the difference. Then the
same 10 pages in one Chromium, a tab each, measured as long after they were asked for: its browser
process is the one that does the work of ours (windows, tabs, network), its other processes those of
our web processes.

Target: the application's process below 60 MiB anonymous with 10 configured and 3 awake.

usage: bench/app-memory.py [--build DIR] [--settle SECONDS] [--renderer NAME]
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
CONFIGURED = (10, 50)
AWAKE = 3


def measure(build, urls, renderer, settle):
    """Memory of the application's process and of its web processes, with the first AWAKE kept awake."""
    with app_session.PrivateHome(build, urls[:AWAKE]) as home:
        for i, url in enumerate(urls[AWAKE:], start=AWAKE):
            subprocess.run([os.path.join(build, "bin", "vornkavo"), "--store-dir", home.store, "add", url, "--name",
                            f"Chat {i + 1}"], check=True, stdout=subprocess.DEVNULL, env=home.environment)
        with subprocess.Popen([os.path.join(build, "bin", "vornkavo-app")], env=home.with_renderer(renderer),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as app:
            time.sleep(settle)
            memory = proc_stats.Memory.of([app.pid]), proc_stats.Memory.of(proc_stats.descendants(app.pid))
            app.terminate()
            try:
                app.wait(timeout=20)
            except subprocess.TimeoutExpired:
                app.kill()
            return memory


def measure_chromium(urls, settle):
    """Memory of Chromium's browser process and of its other processes, with a tab a page."""
    with chromium_tabs.Browsers(urls) as browsers:
        time.sleep(settle)
        browser = browsers.browser_pids()[0]
        return proc_stats.Memory.of([browser]), proc_stats.Memory.of(browsers.processes() - {browser})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--settle", type=float, default=60)
    parser.add_argument("--renderer", default="", help="GSK_RENDERER; empty: the one the application picks")
    options = parser.parse_args()
    app_session.rerun_inside_session_and_display()
    chromium_tabs.adopt_orphans()
    with app_session.NotificationServer(), chat_fixture.LoopbackSites(CONFIGURED[-1]) as sites:
        print(f"PSS (anonymous part) {options.settle:.0f} s after start, {AWAKE} services awake, "
              f"load average {proc_stats.load()}")
        own = {}
        for count in CONFIGURED:
            own[count], web = measure(options.build, sites.urls()[:count], options.renderer, options.settle)
            print(f"  {count:2d} configured: application {own[count]}   web processes {web}   "
                  f"(load {proc_stats.load()})", flush=True)
        first, last = CONFIGURED
        print(f"  application per further configured service: {(own[last] - own[first]) / (last - first)}")
        if not chromium_tabs.installed():
            print("chromium is not installed (scripts/install-deps installs it)")
            return
        browser, others = measure_chromium(sites.urls()[:first], options.settle)
        print(f"  Chromium, {first} tabs: browser process {browser}   other processes {others}   "
              f"(load {proc_stats.load()})")


if __name__ == "__main__":
    main()
