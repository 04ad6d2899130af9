#!/usr/bin/env python3
"""HACKING.md says how many trampolines each program links ("the application 146, `vornkavo` 21"): the count of
functions of the lazily bound libraries it calls. Checked here against the programs of this build, so a new call
into the web engine updates the figure with it.

Usage: trampoline_count_test.py --nm NM --hacking HACKING.md --trampolines LIB... --application PROGRAM
       --command-line PROGRAM
"""
import argparse
import re
import subprocess
import sys
import unittest
from pathlib import Path

ARGS = None
SAID = re.compile(r"the application (\d+),\s+`vornkavo` (\d+)\b")


def defined(path):
    """The names of the functions `path` defines, its local ones too."""
    listing = subprocess.run([ARGS.nm, "--defined-only", str(path)], check=True, capture_output=True, text=True)
    return {fields[2] for fields in (line.split() for line in listing.stdout.splitlines())
            if len(fields) == 3 and fields[1] in "Tt"}


def trampolines():
    """Every trampoline's name; each library's resolver is no trampoline."""
    names = set()
    for library in ARGS.trampolines:
        names |= {name for name in defined(library) if not name.endswith("_resolve")}
    return names


class TrampolineCountTest(unittest.TestCase):
    def test_hacking_says_how_many_trampolines_each_program_links(self):
        said = SAID.search(" ".join(Path(ARGS.hacking).read_text().split()))
        self.assertIsNotNone(said, "HACKING.md no longer gives the counts as this test reads them")
        every = trampolines()
        linked = [len(every & defined(program)) for program in (ARGS.application, ARGS.command_line)]
        self.assertEqual([int(count) for count in said.groups()], linked,
                         "HACKING.md's counts of the trampolines linked by the application and vornkavo")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--hacking", required=True)
    parser.add_argument("--trampolines", nargs="+", required=True)
    parser.add_argument("--application", required=True)
    parser.add_argument("--command-line", required=True)
    ARGS, rest = parser.parse_known_args()
    sys.exit(unittest.main(argv=[sys.argv[0], *rest]))
