#!/usr/bin/env python3
"""Memory of the web view pool against separate Chromium profiles.

Loads one fixture page in 1, 5 and 10 resident services of the pool and prints the total PSS of
the host and all its web processes (from /proc/*/smaps_rollup), then again after all services but
one are asleep; then loads the same page in 1, 5 and 10 headless Chromium profiles. Targets:
per-service memory at most half of Chromium's per-profile figure, and sleep frees at least 90% of
a service's memory.

usage: bench/pool-memory.py [build folder]   (run it under xvfb-run when there is no display)
"""
import ctypes
import http.server
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import proc_stats  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
HOST = os.path.join(BUILD, "bin", "bench_pool_memory_host")
COUNTS = (1, 5, 10)

PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>(2) Inbox</title>
<style>li { font: 14px sans-serif; padding: 4px; border-bottom: 1px solid #ddd; }</style></head>
<body><h1>Inbox</h1><ul id="list"></ul><script>
const list = document.getElementById("list");
for (let i = 0; i < 400; i++) {
  const li = document.createElement("li");
  li.textContent = "Message " + i + " from a friend: " + "lorem ipsum dolor sit amet ".repeat(4);
  list.appendChild(li);
}
setInterval(() => { document.title = "(" + (Date.now() % 7) + ") Inbox"; }, 1000);
</script></body></html>"""


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = PAGE.encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def tree(root):
    return proc_stats.descendants(root) | {root}


def pss_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as rollup:
                for line in rollup:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            continue
    return total


def settled_pss(pids_now):
    """The PSS once it stops moving: engines start helpers and trim heaps for a while."""
    previous = -1
    deadline = time.monotonic() + 90
    while time.monotonic() < deadline:
        time.sleep(3)
        current = pss_kib(pids_now())
        if previous > 0 and abs(current - previous) <= 0.02 * previous:
            return current
        previous = current
    return previous


def stop_all_descendants():
    me = os.getpid()
    for pid in tree(me) - {me}:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    while True:
        try:
            if os.waitpid(-1, 0)[0] == 0:
                break
        except ChildProcessError:
            break


def mib(kib):
    return f"{kib / 1024:8.1f} MiB"


def measure_pool(url, count):
    work = tempfile.mkdtemp(prefix="vorn-bench-pool-")
    host = subprocess.Popen([HOST, str(count), url, work], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    try:
        if host.stdout.readline().strip() != "ready":
            raise RuntimeError("the pool host did not get ready")
        resident = settled_pss(lambda: tree(host.pid))
        host.stdin.write("sleep\n")
        host.stdin.flush()
        host.stdout.readline()
        asleep = settled_pss(lambda: tree(host.pid))
        host.stdin.write("quit\n")
        host.stdin.flush()
        host.wait(timeout=30)
        return resident, asleep
    finally:
        if host.poll() is None:
            host.kill()
        shutil.rmtree(work, ignore_errors=True)


def measure_chromium(url, count):
    browser = shutil.which("chromium")
    if not browser:
        return None
    profiles, processes = [], []
    try:
        for _ in range(count):
            profile = tempfile.mkdtemp(prefix="vorn-bench-chromium-")
            profiles.append(profile)
            processes.append(subprocess.Popen(
                [browser, "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 f"--user-data-dir={profile}", "--remote-debugging-port=0", url],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        # Chromium's zygote re-parents its renderers; as subreaper this script inherits them.
        return settled_pss(lambda: tree(os.getpid()) - {os.getpid()})
    finally:
        stop_all_descendants()
        for profile in profiles:
            shutil.rmtree(profile, ignore_errors=True)


def main():
    ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    if not os.access(HOST, os.X_OK):
        sys.exit(f"build the host first: {HOST}")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/inbox.html"

    pool = {}
    print("VornKavo web view pool (PSS of the application and its web processes)")
    for count in COUNTS:
        resident, asleep = measure_pool(url, count)
        pool[count] = (resident, asleep)
        print(f"  {count:2d} resident: {mib(resident)}   all but one asleep: {mib(asleep)}")

    chromium = {}
    print("Chromium, one headless profile per service (PSS of all its processes)")
    for count in COUNTS:
        total = measure_chromium(url, count)
        if total is None:
            print("  chromium is not installed (scripts/install-deps installs it)")
            break
        chromium[count] = total
        print(f"  {count:2d} profiles: {mib(total)}")

    first, last = COUNTS[0], COUNTS[-1]
    per_service = (pool[last][0] - pool[first][0]) / (last - first)
    # What stays of the sleeping services: the asleep total against one service alone, measured
    # at the same point so that the first page's own growth does not count.
    kept = (pool[last][1] - pool[first][1]) / (last - 1)
    freed = 1 - kept / per_service if per_service > 0 else 0
    print(f"per service: {mib(per_service)}; sleep frees {freed * 100:5.1f}% of a service (target >= 90%)")
    if chromium:
        per_profile = (chromium[last] - chromium[first]) / (last - first)
        ratio = per_service / per_profile if per_profile > 0 else float("inf")
        print(f"per Chromium profile: {mib(per_profile)}; service/profile = {ratio:4.2f} (target <= 0.50)")
    server.shutdown()


if __name__ == "__main__":
    main()
