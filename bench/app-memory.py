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

Then the application with 10 configured, 3 awake, and the selected page animating (a typing
indicator, so the window draws a frame at every refresh), in a window of 1360 by 860, of 3840 by 2160,
and of 1920 by 1080 at scale 2 (the same device pixels), with its anonymous memory by what holds it
(proc_stats.AnonymousParts): the main heap, blocks mapped on their own, the rest of the private part,
and what is shared with the web processes and with the X server. On a display without OpenGL, where
GTK draws with cairo and the web process with the processor, a larger window costs pixels: the page's
two frames, shared with its web process; the frame's image on its way to the X server, in a pool of
shared memory that cairo keeps while the window draws; and the images each frame draws with (its own,
the page's frame as the window draws it, a copy cairo makes of that), which live from their
allocation to the frame's end, so a sample meets some or none of them. Each figure is the median of
samples a second apart; the CPU and page faults are over the same seconds.

Targets: the application's process below 60 MiB anonymous with 10 configured and 3 awake; with the
animating page, the 3840 by 2160 window's anonymous memory within 10 MiB of the 1360 by 860 one's.

usage: bench/app-memory.py [--build DIR] [--settle SECONDS] [--renderer NAME] [--part services|screens|all]
(without a display or session bus it runs itself again inside dbus-run-session and xvfb-run, on a
3840 by 2160 screen)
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
SCREEN = (3840, 2160)
# Width, height and scale of the main window, in application pixels.
WINDOWS = ((1360, 860, 1), (3840, 2160, 1), (1920, 1080, 2))
SAMPLES = 9


def measure(build, urls, renderer, settle, window=None):
    """Memory of the application's process and of its web processes, with the first AWAKE kept awake,
    in a window of the given width, height and scale (else the size the application picks)."""
    with app_session.PrivateHome(build, urls[:AWAKE]) as home:
        for i, url in enumerate(urls[AWAKE:], start=AWAKE):
            subprocess.run([os.path.join(build, "bin", "vornkavo"), "--store-dir", home.store, "add", url, "--name",
                            f"Chat {i + 1}"], check=True, stdout=subprocess.DEVNULL, env=home.environment)
        environment = home.with_renderer(renderer)
        if window:
            width, height, scale = window
            home.set_window_size(width, height)
            environment["GDK_SCALE"] = str(scale)
        with subprocess.Popen([os.path.join(build, "bin", "vornkavo-app")], env=environment,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) as app:
            time.sleep(settle)
            samples, parts = [], []
            cpu, faults = proc_stats.cpu_of([app.pid])[app.pid], proc_stats.minor_faults(app.pid)
            for _ in range(SAMPLES):
                samples.append(proc_stats.Memory.of([app.pid]))
                parts.append(proc_stats.AnonymousParts.of(app.pid))
                time.sleep(1)
            median = proc_stats.Memory.median(samples)
            busy = (f"{100 * (proc_stats.cpu_of([app.pid])[app.pid] - cpu) / SAMPLES:4.1f}% of a core, "
                    f"{(proc_stats.minor_faults(app.pid) - faults) / SAMPLES:6.0f} page faults/s")
            memory = median, proc_stats.Memory.of(proc_stats.descendants(app.pid)), busy, \
                proc_stats.AnonymousParts.median(parts)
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
    parser.add_argument("--part", choices=("services", "screens", "all"), default="all",
                        help="configured services and Chromium, window sizes with an animating page, or both")
    options = parser.parse_args()
    app_session.rerun_inside_session_and_display(f"{SCREEN[0]}x{SCREEN[1]}")
    chromium_tabs.adopt_orphans()
    with app_session.NotificationServer(), chat_fixture.LoopbackSites(CONFIGURED[-1]) as sites:
        print(f"PSS (anonymous part) {options.settle:.0f} s after start, {AWAKE} services awake, "
              f"load average {proc_stats.load()}")
        if options.part != "services":
            measure_screens(options, sites.urls("?animate=1")[:CONFIGURED[0]])
        if options.part != "screens":
            measure_services(options, sites)


def measure_screens(options, urls):
    own, parts = {}, {}
    for window in WINDOWS:
        width, height, scale = window
        own[window], _, busy, parts[window] = measure(options.build, urls, options.renderer, options.settle, window)
        print(f"  animating page, window {width}x{height} at scale {scale}: application {own[window]}, {busy}   "
              f"(load {proc_stats.load()})\n      anonymous: {parts[window].describe()}", flush=True)
    small, *large = WINDOWS
    for window in large:
        print(f"  {window[0]}x{window[1]} at scale {window[2]} beyond {small[0]}x{small[1]}: "
              f"{own[window] - own[small]}   (target: the anonymous part within 10 MiB)\n"
              f"      anonymous: {(parts[window] - parts[small]).describe(signed=True)}")


def measure_services(options, sites):
    own = {}
    for count in CONFIGURED:
        own[count], web, _, _ = measure(options.build, sites.urls()[:count], options.renderer, options.settle)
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
