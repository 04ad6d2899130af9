#!/usr/bin/env python3
"""What KavoFrameBufferHeap saves, by renderer and window size.

First the buffers of a frame that draws the whole page, alone (bench_frame_buffer_faults, a process for
each): the page faults and CPU time a frame costs, and what lies free at the heap's top, with the
measure and with the C library's own thresholds, in windows of each size and of 3840 by 2160.

Then it starts the real application on a private home with 3 services of the heavy chat page (chat_fixture.py)
kept awake, the selected one animating (a typing indicator, so the window draws a frame at every
refresh), in windows of 1360 by 860, 1920 by 1080 and 2560 by 1440, with each of GTK's cairo and
OpenGL renderers (GSK_RENDERER). Each is run twice: as built, and with the C library's own mapping and
trim thresholds, which grow with the blocks freed (the measure's two mallopt calls are made to do
nothing by a small preloaded library, heap/library-default-heap.c, built here). Over the same seconds
it prints the application process's page faults a second and per second of its CPU time (a busy
machine draws fewer frames), its share of a core, and the median of its main heap and of its blocks
mapped on their own (proc_stats.AnonymousParts).

On a display whose OpenGL is a software rasterizer (Mesa's llvmpipe under Xvfb) the OpenGL renderer's
textures are in the process's memory too, as they are not with a GPU's driver.

usage: bench/frame-buffer-heap.py [--build DIR] [--settle S] [--seconds S] [--renderers a,b] [--windows WxH,...]
                                  [--window-manager openbox|none]
(without a display or session bus it runs itself again inside dbus-run-session and xvfb-run, on a
3840 by 2160 screen)
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import app_session  # noqa: E402
import chat_fixture  # noqa: E402
import proc_stats  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HERE = os.path.dirname(os.path.abspath(__file__))
SERVICES = 3


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--settle", type=float, default=20)
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--renderers", default="cairo,gl")
    parser.add_argument("--windows", default="1360x860,1920x1080,2560x1440")
    app_session.add_window_manager_option(parser)
    return parser.parse_args()


def build_library_default_heap(folder):
    library = os.path.join(folder, "library-default-heap.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", library, os.path.join(HERE, "heap", "library-default-heap.c"),
                    "-ldl"], check=True)
    return library


def measure_buffers_alone(options, windows):
    print("the buffers of a frame that draws the whole page, alone:")
    print(f"  {'window':>9s}  {'heap':18s} {'faults/frame':>12s} {'CPU us/frame':>12s} {'free at the top':>15s}")
    for width, height in windows + [(3840, 2160)]:
        for name, mode in (("as built", "heap"), ("library default", "library")):
            output = subprocess.run([os.path.join(options.build, "bin", "bench_frame_buffer_faults"), str(width),
                                     str(height), mode], check=True, capture_output=True, text=True).stdout.split()
            faults, cpu, free_at_top = int(output[0]), float(output[1]), int(output[2])
            print(f"  {width:4d}x{height:<4d}  {name:18s} {faults:12d} {cpu:12.0f} {free_at_top / 2**20:11.1f} MiB")


def measure(options, urls, renderer, window, preload):
    """Page faults a second and per CPU second, share of a core, main heap and separately mapped blocks
    (KiB) of the application drawing the animating page."""
    with app_session.PrivateHome(options.build, urls) as home:
        home.set_window_size(*window)
        environment = home.with_renderer(renderer)
        if preload:
            environment["LD_PRELOAD"] = " ".join(filter(None, [environment.get("LD_PRELOAD"), preload]))
        app = subprocess.Popen([os.path.join(options.build, "bin", "vornkavo-app")], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(options.settle)
            cpu, faults = proc_stats.cpu_of([app.pid])[app.pid], proc_stats.minor_faults(app.pid)
            parts = []
            for _ in range(options.seconds):
                parts.append(proc_stats.AnonymousParts.of(app.pid))
                time.sleep(1)
            used = proc_stats.cpu_of([app.pid])[app.pid] - cpu
            faulted = proc_stats.minor_faults(app.pid) - faults
            median = proc_stats.AnonymousParts.median(parts)
            return (faulted / options.seconds, faulted / max(used, 0.01), 100 * used / options.seconds, median["heap"],
                    median["large blocks"])
        finally:
            proc_stats.end(app, 20)


def main():
    options = arguments()
    app_session.rerun_inside_session_and_display("3840x2160")
    windows = [tuple(int(side) for side in size.split("x")) for size in options.windows.split(",")]
    measure_buffers_alone(options, windows)
    with tempfile.TemporaryDirectory(prefix="vorn-bench-heap-") as folder, \
            app_session.WindowManager(options.window_manager == "openbox") as manager, \
            app_session.NotificationServer(), chat_fixture.LoopbackSites(SERVICES) as sites:
        library_default = build_library_default_heap(folder)
        urls = sites.urls("?animate=1")
        print(f"{SERVICES} awake services, the selected page animating, {options.seconds} s after {options.settle:.0f} s, "
              f"window manager: {manager.name}, load average {proc_stats.load()}")
        print(f"  {'renderer':8s} {'window':>9s}  {'heap':18s} {'faults/s':>8s} {'/CPU s':>7s} {'core':>6s} "
              f"{'main heap':>10s} {'mapped blocks':>13s}")
        for renderer in options.renderers.split(","):
            for window in windows:
                for name, preload in (("as built", None), ("library default", library_default)):
                    faults, per_cpu, core, heap, blocks = measure(options, urls, renderer, window, preload)
                    print(f"  {renderer:8s} {window[0]:4d}x{window[1]:<4d}  {name:18s} {faults:8.0f} {per_cpu:7.0f} {core:5.1f}% "
                          f"{heap / 1024:7.1f} MiB {blocks / 1024:9.1f} MiB   (load {proc_stats.load()})", flush=True)


if __name__ == "__main__":
    main()
