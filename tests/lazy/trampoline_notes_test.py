#!/usr/bin/env python3
"""The lazy binding's trampolines keep the program's control-flow protections.

The linker gives a program a protection (IBT and shadow stacks on x86-64, BTI and return address signing on
aarch64) only where every object it links says, in its .note.gnu.property, that it keeps it. Checked here:
each object of each trampoline library (one for each function) carries the property; a program built with the
protection that calls through the trampolines still has it; and the programs of this build have it wherever the
toolchain gives it to a program.

Usage: trampoline_notes_test.py --arch A --cc CC --readelf R --fixture LIB --cxx CXX --cxx-flags FLAGS
       --trampolines LIB... --programs PROGRAM...
"""
import argparse
import shlex
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

FEATURES = {"x86_64": "x86 feature: IBT, SHSTK", "aarch64": "AArch64 feature: BTI, PAC"}
PROTECTED = {"x86_64": ["-fcf-protection=full"], "aarch64": ["-mbranch-protection=standard"]}

# A program without the C library's start files, which need not carry the property: it calls a trampoline
# and answers the resolver itself.
START = """
long lazy_fixture_add(long a, long b);
void* vorn_lazy_bind(void* library, void** slot) { (void)library; (void)slot; return 0; }
void _start(void) { lazy_fixture_add(1, 2); for (;;) {} }
"""

ARGS = None


def notes(path):
    return subprocess.run([ARGS.readelf, "-n", str(path)], check=True, capture_output=True, text=True).stdout


def features_of(path):
    return [line.strip().removeprefix("Properties: ") for line in notes(path).splitlines()
            if "feature:" in line]


class TrampolineNotesTest(unittest.TestCase):
    def setUp(self):
        self.wanted = FEATURES[ARGS.arch]

    def test_every_object_of_every_trampoline_library_carries_the_property(self):
        for library in ARGS.trampolines + [ARGS.fixture]:
            with self.subTest(library=Path(library).name):
                # readelf starts each object of an archive with "File: ".
                objects = notes(library).split("\nFile: ")[1:]
                self.assertGreater(len(objects), 1)
                for text in objects:
                    self.assertIn(self.wanted, text, text.splitlines()[0])

    def test_a_protected_program_calling_through_the_trampolines_stays_protected(self):
        with tempfile.TemporaryDirectory() as directory:
            start = Path(directory) / "start.c"
            start.write_text(START)
            program = Path(directory) / "program"
            subprocess.run([ARGS.cc, *PROTECTED[ARGS.arch], "-O1", "-static", "-nostdlib", "-nostartfiles",
                            "-o", str(program), str(start), ARGS.fixture], check=True)
            self.assertEqual(features_of(program), [self.wanted])

    def test_the_programs_keep_what_the_toolchain_gives_a_program(self):
        with tempfile.TemporaryDirectory() as directory:
            source = Path(directory) / "empty.cpp"
            source.write_text("int main() { return 0; }\n")
            empty = Path(directory) / "empty"
            subprocess.run([ARGS.cxx, *shlex.split(ARGS.cxx_flags), "-o", str(empty), str(source)], check=True)
            if self.wanted not in features_of(empty):
                self.skipTest(f"the toolchain gives no program {self.wanted} with the flags '{ARGS.cxx_flags}'")
        for program in ARGS.programs:
            with self.subTest(program=Path(program).name):
                self.assertIn(self.wanted, features_of(program))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--arch", required=True, choices=sorted(FEATURES))
    parser.add_argument("--cc", required=True)
    parser.add_argument("--cxx", required=True)
    parser.add_argument("--cxx-flags", default="")
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--fixture", required=True)
    parser.add_argument("--trampolines", nargs="+", required=True)
    parser.add_argument("--programs", nargs="+", required=True)
    ARGS, rest = parser.parse_known_args()
    sys.exit(unittest.main(argv=[sys.argv[0], *rest]))
