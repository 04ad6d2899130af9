#!/usr/bin/env python3
"""Main-thread time per page event in the whole application, with 10 and 50 services.

For each service count, loads the heavy chat page (chat_fixture.py, timers off) in every service,
each on its own loopback address and kept awake, and runs bench_page_events_host: the real
application (window, rail, dock badge, tray, menus, notifications on a private session bus) sent
title changes with a new unread count, app badge changes and notifications for background
services, as its web view pool reports them. Each figure is the median of the runs. Beside them,
the floor: the smallest visible change in the same window (one header label's new text, drawn),
which is what GTK's frame itself costs here. Beside a notification, what the toolkit alone costs for
the same sight (bench_bare_feed_host): a bare GTK 4 window of the same size whose plain list, as wide
as the drawer, gets the same new card on top and a new count; and that window's floor and a frame of
it that only draws (the count given another colour), with the list and, before any card, empty: the
least a frame costs here.

Below each line, what the main loop itself costs: the sources attached to it (the web engine keeps a
score of timers attached per page, running or not, and every turn of the loop visits each of them),
the main-thread time of one idle turn, and the turns each kind of event adds.

Targets with 50 services: under 500 us per title or badge change, under 2000 us per notification.

usage: bench/page-events.py [--build DIR] [--counts 10,50] [--runs N] [--renderers cairo,gl]
                           [--window-manager openbox|none]
(without a display or session bus it runs itself again inside xvfb-run and dbus-run-session)
"""
import argparse
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import app_session  # noqa: E402
import chat_fixture  # noqa: E402
import proc_stats  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TARGETS = {"title": 500, "badge": 500, "notification": 2000}
# The smallest visible change in the same window (one header label's text, drawn): GTK's own frame.
FLOOR = "floor"
KINDS = list(TARGETS) + [FLOOR]


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--counts", default="10,50")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--renderers", default="cairo,gl", help="GSK_RENDERER values to compare, comma-separated")
    app_session.add_window_manager_option(parser)
    return parser.parse_args()


def run_host(build, home, renderer):
    host = os.path.join(build, "bin", "bench_page_events_host")
    result = subprocess.run([host, home.store], env=home.with_renderer(renderer), capture_output=True, text=True,
                            timeout=900)
    figures, turns = {}, {}
    for line in result.stdout.splitlines():
        name, value, *per_event = line.split()
        figures[name] = float(value)
        if per_event:
            turns[name] = float(per_event[0])
    if set(figures) != set(KINDS) | {"sources", "turn"}:
        raise RuntimeError(f"the host did not report every kind:\n{result.stdout}{result.stderr[-2000:]}")
    return figures, turns


def run_bare(build, home, renderer):
    host = os.path.join(build, "bin", "bench_bare_feed_host")
    result = subprocess.run([host], env=home.with_renderer(renderer), capture_output=True, text=True, timeout=300)
    figures = {}
    for line in result.stdout.splitlines():
        name, value, turns = line.split()
        figures[name] = float(value)
        figures[name + " turns"] = float(turns)
    if not {"empty-floor", "empty-redraw", "card", "floor", "redraw"} <= set(figures):
        raise RuntimeError(f"the bare host did not report its figures:\n{result.stdout}{result.stderr[-2000:]}")
    return figures


def median(runs, name):
    return statistics.median(run[name] for run in runs)


def main():
    options = arguments()
    app_session.rerun_inside_session_and_display()
    with app_session.WindowManager(options.window_manager == "openbox") as manager, \
            app_session.NotificationServer():
        print("main-thread time per page event, microseconds (median of "
              f"{options.runs} runs; the target is beside each kind), window manager: {manager.name}")
        for count in (int(c) for c in options.counts.split(",")):
            with chat_fixture.LoopbackSites(count) as sites, \
                    app_session.PrivateHome(options.build, sites.urls("?quiet=1")) as home:
                for renderer in options.renderers.split(","):
                    runs = [run_host(options.build, home, renderer) for _ in range(options.runs)]
                    figures = [figures for figures, _ in runs]
                    turns = [turns for _, turns in runs]
                    cells = "  ".join(f"{kind} {median(figures, kind):7.0f} (< {TARGETS[kind]})" for kind in TARGETS)
                    cells += f"  {FLOOR} {median(figures, FLOOR):5.0f}"
                    print(f"  {count:3d} services, renderer {renderer:5s}  {cells}   (load {proc_stats.load()})")
                    per_event = ", ".join(f"{kind} {median(turns, kind):.1f}" for kind in KINDS)
                    print(f"      main loop: {median(figures, 'sources'):.0f} sources, an idle turn "
                          f"{median(figures, 'turn'):.0f} us; turns added per event: {per_event}", flush=True)
                    bare = [run_bare(options.build, home, renderer) for _ in range(options.runs)]
                    print(f"      bare GTK 4 window: the same new card on a plain list, and a new count "
                          f"{median(bare, 'card'):.0f} us ({median(bare, 'card turns'):.1f} turns); floor "
                          f"{median(bare, 'floor'):.0f} us, a frame that only draws {median(bare, 'redraw'):.0f} us; "
                          f"in the window before any card {median(bare, 'empty-floor'):.0f} and "
                          f"{median(bare, 'empty-redraw'):.0f} us   (load {proc_stats.load()})", flush=True)


if __name__ == "__main__":
    main()
