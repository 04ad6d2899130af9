#!/usr/bin/env python3
"""Render nodes in the main window and its parts, with 10 and 50 services.

For each service count, loads the heavy chat page (chat_fixture.py, timers off) in every service,
each on its own loopback address and kept awake, and runs bench_render_node_count_host: the real
application, whose window and parts (header, its window controls, rail, one rail row on average,
web stage, right drawer) are snapshotted once the pages have loaded, under each of GTK's cairo and
OpenGL renderers (GSK_RENDERER). GTK's cairo renderer visits every node of the window on every frame
(about 2.5 us each here), so the window's count sets the floor of every title, badge and notification
frame; "frame-us" is what the window's renderer takes to draw a frame over a small damage.

usage: bench/render-nodes.py [--build DIR] [--counts 10,50] [--renderers cairo,gl]
(without a display or session bus it runs itself again inside xvfb-run and dbus-run-session)
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import app_session  # noqa: E402
import chat_fixture  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--counts", default="10,50")
    parser.add_argument("--renderers", default="cairo,gl", help="GSK_RENDERER values to compare, comma-separated")
    return parser.parse_args()


def run_host(build, home, renderer):
    host = os.path.join(build, "bin", "bench_render_node_count_host")
    result = subprocess.run([host, home.store], env=home.with_renderer(renderer), capture_output=True, text=True,
                            timeout=900)
    counts = [line.split() for line in result.stdout.splitlines()]
    if not counts or counts[-1][0] != "frame-us":
        raise RuntimeError(f"the host reported nothing:\n{result.stderr[-2000:]}")
    return counts


def main():
    options = arguments()
    app_session.rerun_inside_session_and_display()
    print("render nodes per part of the main window")
    with app_session.NotificationServer():
        for count in (int(c) for c in options.counts.split(",")):
            with chat_fixture.LoopbackSites(count) as sites, \
                    app_session.PrivateHome(options.build, sites.urls("?quiet=1")) as home:
                for renderer in options.renderers.split(","):
                    cells = "  ".join(f"{part} {float(nodes):g}"
                                      for part, nodes in run_host(options.build, home, renderer))
                    print(f"  {count:3d} services, renderer {renderer:5s}  {cells}", flush=True)


if __name__ == "__main__":
    main()
