#!/usr/bin/env python3
"""What ending the application with _Exit saves: the exit handlers of the engine's libraries.

Starts the real application on a private home with N services of the chat page (chat_fixture.py),
each on its own loopback address and kept awake, lets the pages load, and sends SIGTERM, which quits
as the Quit command does. Prints the median time from the signal to the end of the application's own
process, as built (its last call is _Exit) and with its exit handlers run (a small preloaded library,
quit/exit-with-handlers.c built here, makes that _Exit an exit), and says whether each run ended with
status 0. The quit's own steps are the same in both; the difference is what the handlers take.

usage: bench/exit-handlers.py [--build DIR] [--services N] [--runs N] [--settle S]
(without a display or session bus it runs itself again inside xvfb-run and dbus-run-session)
"""
import argparse
import os
import signal
import statistics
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
QUIT_LIMIT = 30


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--services", type=int, default=10)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--settle", type=float, default=12)
    return parser.parse_args()


def build_exit_with_handlers(folder):
    library = os.path.join(folder, "exit-with-handlers.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", library, os.path.join(HERE, "quit", "exit-with-handlers.c")],
                   check=True)
    return library


def quit_once(options, urls, preload):
    """Seconds from SIGTERM to the end of the application's process, and its exit status."""
    with app_session.PrivateHome(options.build, urls) as home:
        environment = dict(home.environment)
        if preload:
            environment["LD_PRELOAD"] = " ".join(filter(None, [environment.get("LD_PRELOAD"), preload]))
        app = subprocess.Popen([os.path.join(options.build, "bin", "vornkavo-app")], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(options.settle)
        # The web processes the quit leaves are killed with the rest of the session's, not timed here.
        started = time.monotonic()
        app.send_signal(signal.SIGTERM)
        try:
            status = app.wait(timeout=QUIT_LIMIT)
        except subprocess.TimeoutExpired:
            proc_stats.end(app, 1)
            return QUIT_LIMIT, "timed out"
        return time.monotonic() - started, status


def main():
    options = arguments()
    app_session.rerun_inside_session_and_display()
    with tempfile.TemporaryDirectory(prefix="vorn-bench-exit-") as folder, app_session.NotificationServer(), \
            chat_fixture.LoopbackSites(options.services) as sites:
        with_handlers = build_exit_with_handlers(folder)
        print(f"{options.services} awake services, SIGTERM {options.settle:.0f} s after start, {options.runs} runs, "
              f"load average {proc_stats.load()}")
        for name, preload in (("_Exit (as built)", None), ("exit handlers run", with_handlers)):
            runs = [quit_once(options, sites.urls("?quiet=1"), preload) for _ in range(options.runs)]
            statuses = sorted({str(status) for _, status in runs})
            print(f"  {name:18s} median {1000 * statistics.median(s for s, _ in runs):7.1f} ms to the process's end, "
                  f"exit status {', '.join(statuses)}   (load {proc_stats.load()})", flush=True)


if __name__ == "__main__":
    main()
