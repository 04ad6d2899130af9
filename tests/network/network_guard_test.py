#!/usr/bin/env python3
"""The network guard every test runs under: an attempt to reach beyond loopback (a connection, datagrams, a name
lookup, a reverse lookup, a query of the resolver's own), from a test program, from a child it starts or from the
web engine's network process, is refused and leaves the line the suites fail on, naming the address or the name;
what stays on this machine passes without a line; and every test of the build runs under it.
Usage: network_guard_test.py BUILD_DIR GUARD PROBE FAILURE_REGEX"""
import json
import os
import re
import socket
import subprocess
import sys
import unittest

BUILD, GUARD, PROBE, FAILURE = sys.argv[1:5]
del sys.argv[1:5]


def probe(*arguments):
    environment = dict(os.environ, LD_PRELOAD=GUARD)
    run = subprocess.run([PROBE, *arguments], env=environment, capture_output=True, text=True, timeout=120)
    return run.stdout, run.stderr


class NetworkGuardTest(unittest.TestCase):
    def assertRefused(self, arguments, result, named):
        output, errors = probe(*arguments)
        self.assertIn(result, output, errors)
        self.assertRegex(errors, FAILURE)
        self.assertIn(named, errors)

    def assertPassed(self, arguments, result):
        output, errors = probe(*arguments)
        self.assertIn(result, output, errors)
        self.assertNotRegex(errors, FAILURE)

    def test_refuses_and_names_what_leaves_this_machine(self):
        cases = [
            (["connect", "192.0.2.1", "443"], "connect: Network is unreachable", "a connection to 192.0.2.1:443"),
            (["connect", "2001:db8::1", "80"], "connect: Network is unreachable", "a connection to [2001:db8::1]:80"),
            (["connect", "::ffff:192.0.2.7", "25"], "connect: Network is unreachable", "[::ffff:192.0.2.7]:25"),
            (["resolve", "www.example.org"], "resolve: Temporary failure", "the lookup of www.example.org"),
            (["child", "connect", "198.51.100.2", "80"], "connect: Network is unreachable",
             "a connection to 198.51.100.2:80"),
            (["child", "resolve", "mail.example.com"], "resolve: Temporary failure",
             "the lookup of mail.example.com"),
            (["reverse", "192.0.2.9"], "reverse: Temporary failure", "the reverse lookup of 192.0.2.9:0"),
            (["reverse", "2001:db8::9"], "reverse: Temporary failure", "the reverse lookup of [2001:db8::9]:0"),
            (["query", "www.example.net"], "query: Host name lookup failure", "the lookup of www.example.net"),
            (["datagrams", "203.0.113.5", "53"], "datagrams: Network is unreachable", "a datagram to 203.0.113.5:53"),
        ]
        for arguments, result, named in cases:
            with self.subTest(arguments=arguments):
                self.assertRefused(arguments, result, named)

    def test_the_web_engines_network_process_is_guarded(self):
        for url, named in [("http://192.0.2.1:8080/page", "a connection to 192.0.2.1:8080"),
                           ("https://www.example.org/", "the lookup of www.example.org")]:
            with self.subTest(url=url):
                output, errors = probe("download", url)
                self.assertIn("download: ", output, errors)
                self.assertRegex(errors, FAILURE)
                self.assertRegex(errors, re.escape(named) + r" \(process \d+, .*WebKitNetworkProcess\)")

    def test_what_stays_on_this_machine_passes(self):
        with socket.socket() as listener:
            listener.bind(("127.0.0.1", 0))
            listener.listen()
            port = str(listener.getsockname()[1])
            self.assertPassed(["connect", "127.0.0.1", port], "connect: connected")
            self.assertPassed(["child", "connect", "127.0.0.1", port], "connect: connected")
        self.assertPassed(["datagrams", "127.0.0.1", "9"], "datagrams: sent")
        self.assertPassed(["reverse", "127.0.0.1"], "reverse: ")
        for name in ["localhost", "127.0.0.1", "::1", "192.0.2.1", "x" * 64 + ".invalid"]:
            with self.subTest(name=name):
                output, errors = probe("resolve", name)
                self.assertIn("resolve: ", output, errors)
                self.assertNotRegex(errors, FAILURE)

    def test_every_test_runs_under_the_guard_and_fails_on_its_line(self):
        listed = subprocess.run(["ctest", "--show-only=json-v1"], cwd=BUILD, check=True, capture_output=True,
                                text=True, timeout=300).stdout
        tests = json.loads(listed)["tests"]
        self.assertGreater(len(tests), 100)
        for test in tests:
            properties = {entry["name"]: entry["value"] for entry in test.get("properties", [])}
            with self.subTest(test=test["name"]):
                self.assertIn(f"LD_PRELOAD={GUARD}", properties.get("ENVIRONMENT", []))
                self.assertEqual(properties.get("FAIL_REGULAR_EXPRESSION"), [FAILURE])


if __name__ == "__main__":
    unittest.main()
