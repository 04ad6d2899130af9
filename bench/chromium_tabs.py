"""Chromium with the benchmark's pages open, as a user would open the same services in a browser instead:
in one browser with a tab per page, or in one browser profile per page."""
import ctypes
import os
import shutil
import subprocess
import tempfile
import time
import urllib.parse
import urllib.request

import proc_stats

PR_SET_CHILD_SUBREAPER = 36


def installed():
    return shutil.which("chromium") is not None


def adopt_orphans():
    """Chromium's zygote re-parents its renderers; as subreaper this process inherits them, so they stay among
    its descendants."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def _chromium(profile, first_url):
    return subprocess.Popen(
        # Its own password store: on a session bus it would start the desktop's keyring, which outlives it.
        [shutil.which("chromium"), "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run", "--password-store=basic",
         f"--user-data-dir={profile}", "--remote-debugging-port=0", first_url],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def _open_tab(profile, url):
    """Opens a tab through the browser's DevTools endpoint, whose port it writes into the profile."""
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 60
    while not os.path.exists(port_file) and time.monotonic() < deadline:
        time.sleep(0.2)
    with open(port_file) as f:
        port = f.readline().strip()
    request = urllib.request.Request(f"http://127.0.0.1:{port}/json/new?{urllib.parse.quote(url, safe=':/?=')}",
                                     method="PUT")
    urllib.request.urlopen(request, timeout=30).read()


class Browsers:
    """The pages open in Chromium while inside the block: in one browser with a tab each (`one_browser`), else
    in a browser profile each. On leaving, every process started since entering is stopped, and waited for."""

    def __init__(self, urls, one_browser=True):
        self.urls, self.one_browser = urls, one_browser
        self.profiles, self.browsers = [], []

    def __enter__(self):
        self.before = self._descendants()
        try:
            if self.one_browser:
                self._start(self.urls[0])
                for url in self.urls[1:]:
                    _open_tab(self.profiles[0], url)
            else:
                for url in self.urls:
                    self._start(url)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        proc_stats.kill_left(self.processes)
        for profile in self.profiles:
            shutil.rmtree(profile, ignore_errors=True)

    def processes(self):
        """Every Chromium process: those started since entering."""
        return self._descendants() - self.before

    def browser_pids(self):
        return [browser.pid for browser in self.browsers]

    def _start(self, url):
        self.profiles.append(tempfile.mkdtemp(prefix="vorn-bench-chromium-"))
        self.browsers.append(_chromium(self.profiles[-1], url))

    @staticmethod
    def _descendants():
        return proc_stats.descendants(os.getpid())
