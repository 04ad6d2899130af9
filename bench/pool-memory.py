#!/usr/bin/env python3
"""Memory of the web view pool against Chromium, on the heavy chat page.

Loads the chat page of chat_fixture.py, each service on its own loopback address, in 1, 5 and 10
awake services of the pool, and prints the total PSS of the host and all its web processes (from
/proc/*/smaps_rollup) a while after the pages loaded (60 s unless --after says otherwise); with 10
services also once 7 of them sleep, and once all but one sleep. It does so for each engine tuning
of --tunings (what the application uses, which is the engine's defaults, or the defaults with one
memory lever; see bench/pool/PoolMemoryHost.cpp), with the CPU the pool's processes used while they sat,
so that a lever that trades memory for work shows it. Then the same pages in plain views of the web
engine, one network session each and none of our code (bench/pool/BareEngineHost.cpp): what the engine
itself costs, which the pool cannot go below. Then the same pages in one Chromium with a
tab per service (what a user would pick instead), --chromium-runs times (3 unless told) since its figures
move by some 15 MiB a tab from one run to the next, with the median and the range of the runs; and once in
one Chromium profile per service (the earlier baseline, which counts a whole browser per service).

Targets: memory per additional awake service at most 1.5 times Chromium's per tab; 10 configured
services with 3 awake below Chromium with the 10 pages open; sleep frees at least 90% of a service.

usage: bench/pool-memory.py [--build DIR] [--after SECONDS] [--tunings A,B,...] [--chromium-runs N]
(needs a display: run it under xvfb-run)
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chat_fixture  # noqa: E402
import chromium_tabs  # noqa: E402
import proc_stats  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
COUNTS = (1, 5, 10)
AWAKE_OF_TEN = 3
APPLICATION = "application"


def tree(root):
    return proc_stats.descendants(root) | {root}


class Host:
    """A host program of ours that loads the pages, prints "ready", and obeys commands on standard input."""

    def __init__(self, command):
        self.work = tempfile.mkdtemp(prefix="vorn-bench-pool-")
        self.process = subprocess.Popen(command(self.work), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise RuntimeError(f"{command(self.work)[0]} did not get ready")

    def pss_after(self, seconds):
        """PSS after `seconds`, and the share of a core the host's processes used meanwhile."""
        before = proc_stats.Sample(self.process.pid)
        time.sleep(seconds)
        used = proc_stats.Sample(self.process.pid).minus(before)
        return proc_stats.Memory.of(tree(self.process.pid)), (used.process + used.children_total) / seconds

    def keep_awake(self, count):
        self.process.stdin.write(f"keep {count}\n")
        self.process.stdin.flush()
        self.process.stdout.readline()

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
        shutil.rmtree(self.work, ignore_errors=True)


def measure_chromium(urls, one_browser, after):
    """PSS of every Chromium process, `after` seconds after the pages were asked for."""
    with chromium_tabs.Browsers(urls, one_browser) as browsers:
        time.sleep(after)
        return proc_stats.Memory.of(browsers.processes())


def measure_awake(command, urls, after, on_all=None):
    """PSS with 1, 5 and 10 pages open in the host that command(work, urls) starts, and the busiest share of a
    core its processes used; on_all(host, figures) goes on with the host that has all of them."""
    figures, busiest = {}, 0.0
    for count in COUNTS:
        host = Host(lambda work: command(work, urls[:count]))
        try:
            figures[count], cpu = host.pss_after(after)
            busiest = max(busiest, cpu)
            if count == COUNTS[-1] and on_all:
                on_all(host, figures)
        finally:
            host.close()
    return figures, busiest


def awake_line(name, figures, busiest):
    return (f"  {name:15s}" + "".join(f" {figures[c]}" for c in COUNTS) +
            f"   per added: {per_added(figures)}   CPU with {COUNTS[-1]}: {100 * busiest:4.1f}% of a core")


def measure_pool(build, tuning, urls, after):
    """PSS with 1, 5 and 10 awake services, then with 3 and 1 of the 10 awake; prints one line."""
    def sleep_some(host, figures):
        host.keep_awake(AWAKE_OF_TEN)
        figures["three"], _ = host.pss_after(after / 2)
        host.keep_awake(1)
        figures["one"], _ = host.pss_after(after / 2)

    figures, busiest = measure_awake(
        lambda work, some: [os.path.join(build, "bin", "bench_pool_memory_host"), tuning, work] + some, urls, after,
        sleep_some)
    print(awake_line(tuning, figures, busiest) +
          f"   {AWAKE_OF_TEN} of 10: {figures['three']}   1 of 10: {figures['one']}", flush=True)
    return figures


def measure_bare_engine(build, urls, after):
    """The same pages in plain engine views, one network session each; prints one line."""
    figures, busiest = measure_awake(
        lambda work, some: [os.path.join(build, "bin", "bench_bare_engine_host"), work] + some, urls, after)
    print(awake_line("bare engine", figures, busiest), flush=True)
    return figures


def per_added(figures):
    first, last = COUNTS[0], COUNTS[-1]
    return (figures[last] - figures[first]) / (last - first)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--after", type=float, default=60)
    parser.add_argument("--tunings", type=lambda text: text.split(","), default=[APPLICATION],
                        help="engine tunings of the pool host to compare, comma-separated")
    parser.add_argument("--chromium-runs", type=int, default=3, help="how many times to measure Chromium's tabs")
    options = parser.parse_args()
    chromium_tabs.adopt_orphans()
    print(f"PSS {options.after:.0f} s after load, load average {proc_stats.load()}")
    with chat_fixture.LoopbackSites(COUNTS[-1]) as sites:
        urls = sites.urls()
        print("VornKavo web view pool (the host and its web processes), PSS (anonymous part) with "
              + ", ".join(f"{c}" for c in COUNTS) + " awake")
        pools = {tuning: measure_pool(options.build, tuning, urls, options.after) for tuning in options.tunings}
        bare = per_added(measure_bare_engine(options.build, urls, options.after))
        if not chromium_tabs.installed():
            print("chromium is not installed (scripts/install-deps installs it)")
            return
        profiles = {count: measure_chromium(urls[:count], False, options.after) for count in COUNTS}
        print("  Chromium, a profile each" + "".join(f" {profiles[c]}" for c in COUNTS) +
              f"   per added: {per_added(profiles)}", flush=True)
        runs = []
        for run in range(options.chromium_runs):
            runs.append({count: measure_chromium(urls[:count], True, options.after) for count in COUNTS})
            print(f"  Chromium, tabs, run {run + 1}" + "".join(f" {runs[-1][c]}" for c in COUNTS) +
                  f"   per added: {per_added(runs[-1])}", flush=True)

    pool = pools.get(APPLICATION, pools[options.tunings[0]])
    tab_runs = [per_added(run) for run in runs]
    service, tab, profile = per_added(pool), proc_stats.Memory.median(tab_runs), per_added(profiles)
    print(f"Chromium per tab over {len(runs)} runs: median {tab}, PSS from {min(t.pss for t in tab_runs) / 1024:.1f} "
          f"to {max(t.pss for t in tab_runs) / 1024:.1f} MiB")
    kept = (pool["one"] - pool[COUNTS[0]]) / (COUNTS[-1] - 1)
    for part in ("pss", "anonymous"):
        ours, engine, theirs = getattr(service, part), getattr(bare, part), getattr(tab, part)
        print(f"{part}: per awake service {ours / 1024:5.1f} MiB; per bare engine view {engine / 1024:5.1f} MiB "
              f"(ours {(ours - engine) / 1024:+5.1f}); per Chromium tab (median) {theirs / 1024:5.1f} MiB; "
              f"ratio {ours / theirs:4.2f} (target <= 1.5), the bare engine's {engine / theirs:4.2f}; "
              f"per Chromium profile {getattr(profile, part) / 1024:5.1f} MiB")
    print(f"10 configured, {AWAKE_OF_TEN} awake: {pool['three']} against Chromium with 10 tabs (median) "
          f"{proc_stats.Memory.median([run[COUNTS[-1]] for run in runs])} (target: below)")
    # The anonymous part is the steady one: other processes mapping the same libraries move the total.
    print(f"sleep frees {100 * (1 - kept.anonymous / service.anonymous):5.1f}% of a service's anonymous memory "
          f"({100 * (1 - kept.pss / service.pss):5.1f}% of its PSS; target >= 90%)")

if __name__ == "__main__":
    main()
