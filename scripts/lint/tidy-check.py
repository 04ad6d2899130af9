#!/usr/bin/env python3
"""Runs clang-tidy with the root .clang-tidy (the names of constants) over every source that declares a constant.

A constant the rule covers is declared with constexpr, const at namespace scope, static const, or as an enumerator.
A file without any of these cannot break the rule, so only the translation units that hold such a file are parsed:
each such .cpp, and as few more units as include every such header. That is about a third of the tree, while every
declaration the rule covers is still seen.
A unit that passed is remembered in scripts/lint/tidy-check-passed, in the tree, so that a fresh clone on any machine
finds it: by a digest of only what decides the check, so a later run parses only the units whose inputs changed,
whoever recorded them and wherever. That is the rules, clang-tidy's version and the target it compiles for (not the
rest of what `clang-tidy --version` prints, which names the host's processor), the unit's compile command without
what names only the compiler's outputs (the object and dependency files, debug information, colours) and with the
compiler named without its folder, and the text of every file of the tree it includes; the tree's and the build
tree's folders are written as names throughout. Headers outside the tree count by name, not by text: the rule judges
only names declared in the tree. Each run rewrites the record to the units of this tree that passed; commit it with
the change. A record that lags behind costs only time: what it does not hold is parsed.
Usage: tidy-check.py <build dir> [source root] [--jobs N]   (N clang-tidy runs at once; default: every processor)
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import resource
import shlex
import subprocess
import sys
import time
from pathlib import Path

DECLARES_CONSTANT = re.compile(
    r"\bconstexpr\b|\bstatic\s+(inline\s+)?const\b|^((static|inline|extern)\s+)*const\s|\benum\b", re.M)
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h")
DIAGNOSTIC = re.compile(r"^(/[^:]+):(\d+):(\d+): (?:error|warning): (.*)$")
TIDY_VERSION = re.compile(r"\bversion (\d+(?:\.\d+)*)")
TIDY_TARGET = re.compile(r"^\s*Default target: (\S+)", re.M)
# Programs that run the compiler they are handed; the compiler decides, not they.
COMPILER_LAUNCHERS = ("ccache", "sccache", "distcc")
# Compile options that name only what the compiler writes, taking the next word or written in one.
OUTPUT_OPTIONS = ("-o", "-MF", "-MT", "-MQ")
OUTPUT_FLAGS = re.compile(r"^(-MD|-MMD|-MP|-g.*|-f(no-)?diagnostics-color.*|-f(no-)?color-diagnostics|-pipe)$")


def tracked_sources(root):
    listed = subprocess.run(["git", "-C", str(root), "ls-files", "--cached", "--others", "--exclude-standard"],
                            check=True, capture_output=True, text=True).stdout.splitlines()
    return [root / path for path in listed if path.endswith(SOURCE_SUFFIXES) and (root / path).is_file()]


def headers_by_unit(build, commands):
    """Translation unit -> the headers it includes, from the dependencies ninja recorded while building."""
    by_object = {}
    for entry in commands:
        output = re.search(r"\s-o\s+(\S+)", entry["command"])
        if output:
            by_object[os.path.normpath(Path(entry["directory"]) / output[1])] = os.path.realpath(entry["file"])
    deps = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], check=True, capture_output=True,
                          text=True).stdout
    headers, unit, real = {}, None, {}
    for line in deps.splitlines():
        if line and not line.startswith(" "):
            unit = by_object.get(os.path.normpath(build / line.split(":", 1)[0]))
        elif line.strip() and unit:
            # Most units include the same headers: each path is resolved once.
            header = line.strip()
            if header not in real:
                real[header] = os.path.realpath(os.path.join(build, header))
            headers.setdefault(unit, set()).add(real[header])
    if not headers:
        sys.exit(f"No dependencies recorded in {build}: build it first")
    return headers


def units_to_check(root, commands, headers):
    """Every unit that is a candidate itself, and as few more as cover the candidate headers."""
    units = {os.path.realpath(entry["file"]) for entry in commands}
    candidates = {os.path.realpath(source) for source in tracked_sources(root)
                  if DECLARES_CONSTANT.search(source.read_text(errors="replace"))}
    chosen = candidates & units
    uncovered = candidates - units - set().union(*(headers.get(unit, set()) for unit in chosen))
    while uncovered:
        best = max(sorted(headers), key=lambda unit: len(headers[unit] & uncovered))
        if not headers[best] & uncovered:
            break
        chosen.add(best)
        uncovered -= headers[best]
    return sorted(chosen), sorted(Path(path).relative_to(root) for path in uncovered)


def deciding_version(printed):
    """Of what `clang-tidy --version` prints, the version and the target: the rest names the host's processor and
    how clang-tidy itself was built."""
    version, target = TIDY_VERSION.search(printed), TIDY_TARGET.search(printed)
    if not version or not target:
        return printed
    return f"clang-tidy {version[1]} for {target[1]}\n"


def deciding_arguments(arguments):
    """A compile command's words without a launcher, the compiler's folder and what names only its outputs."""
    arguments = list(arguments)
    while arguments and os.path.basename(arguments[0]) in COMPILER_LAUNCHERS:
        arguments.pop(0)
    if not arguments:
        return []
    kept, skip = [os.path.basename(arguments[0])], False
    for argument in arguments[1:]:
        if skip:
            skip = False
        elif argument in OUTPUT_OPTIONS:
            skip = True
        elif not (OUTPUT_FLAGS.match(argument) or argument.startswith(OUTPUT_OPTIONS)):
            kept.append(argument)
    return kept


class PassedUnits:
    """Digests of the units that passed, one a line in the tree's record."""

    def __init__(self, root, build, commands, headers, tidy_version=None):
        self.record = root / "scripts" / "lint" / "tidy-check-passed"
        self.known = set(self.record.read_text().split()) if self.record.exists() else set()
        self.root, self.build, self.headers, self.file_digests = str(root), str(build), headers, {}
        self.commands = {os.path.realpath(entry["file"]): entry.get("arguments") or shlex.split(entry["command"])
                         for entry in commands}
        if tidy_version is None:
            tidy_version = subprocess.run(["clang-tidy", "--version"], check=True, capture_output=True,
                                          text=True).stdout
        self.rules = deciding_version(tidy_version) + (root / ".clang-tidy").read_text()

    def portable(self, text):
        return text.replace(self.build, "<build>").replace(self.root, "<root>")

    def command(self, unit):
        return "\0".join(self.portable(argument) for argument in deciding_arguments(self.commands[unit]))

    def file_digest(self, path):
        if path not in self.file_digests:
            if path.startswith(f"{self.build}/"):
                # What the build writes may name the folders (the build information does).
                text = self.portable(Path(path).read_text(errors="surrogateescape")).encode(errors="surrogateescape")
                self.file_digests[path] = hashlib.sha256(text).hexdigest()
            elif path.startswith(f"{self.root}/"):
                self.file_digests[path] = hashlib.sha256(Path(path).read_bytes()).hexdigest()
            else:
                self.file_digests[path] = "outside"
        return self.file_digests[path]

    def digest(self, unit):
        """None for a unit whose headers the build has not recorded: it is always checked."""
        if unit not in self.headers:
            return None
        digest = hashlib.sha256(self.rules.encode())
        digest.update(self.command(unit).encode())
        try:
            # In the order of the portable names: that of the paths depends on where the tree is.
            entries = sorted(f"{self.portable(path)}={self.file_digest(path)}\n" for path in {unit} | self.headers[unit])
        except OSError:
            return None
        digest.update("".join(entries).encode())
        return digest.hexdigest()

    def passed(self, digest):
        return digest is not None and digest in self.known

    def keep(self, digests):
        """Makes the record hold just `digests`, written whole at once."""
        text = "".join(f"{digest}\n" for digest in sorted(digests))
        if self.record.exists() and self.record.read_text() == text:
            return
        partial = self.record.with_name(f".{self.record.name}.{os.getpid()}")
        partial.write_text(text)
        partial.replace(self.record)


def tidy(build, header_filter, unit):
    run = subprocess.run(["clang-tidy", "-p", str(build), "--quiet", f"--header-filter={header_filter}", unit],
                         capture_output=True, text=True)
    return run.returncode, run.stdout


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("build")
    arguments.add_argument("root", nargs="?", default=Path(__file__).resolve().parents[2])
    arguments.add_argument("--jobs", type=int, default=os.cpu_count())
    arguments = arguments.parse_args()
    build, root = Path(arguments.build).resolve(), Path(arguments.root).resolve()
    commands = json.loads((build / "compile_commands.json").read_text())
    commands = [entry for entry in commands if os.path.realpath(entry["file"]).startswith(f"{root}/")
                and not os.path.realpath(entry["file"]).startswith(f"{build}/")]
    headers = headers_by_unit(build, commands)
    units, unreachable = units_to_check(root, commands, headers)
    passed_units = PassedUnits(root, build, commands, headers)
    digests = {unit: passed_units.digest(unit) for unit in units}
    remembered = [unit for unit in units if passed_units.passed(digests[unit])]
    to_parse = [unit for unit in units if unit not in remembered]
    # Headers are reached through the source tree or through the libraries' include roots in the build tree.
    header_filter = f"^({re.escape(str(root))}/[a-z]|{re.escape(str(build))}/include/)"

    started = time.monotonic()
    findings, failed = {}, []
    passing = {digests[unit] for unit in remembered}
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        for unit, (code, output) in zip(to_parse, pool.map(lambda u: tidy(build, header_filter, u), to_parse)):
            found = False
            for line in output.splitlines():
                match = DIAGNOSTIC.match(line)
                if match:
                    where = Path(os.path.realpath(match[1]))
                    where = where.relative_to(root) if where.is_relative_to(root) else where
                    findings.setdefault((str(where), int(match[2])), f"{where}:{match[2]}:{match[3]}: {match[4]}")
                    found = True
            if code != 0 and not output.strip():
                failed.append(unit)
            elif code == 0 and not found and digests[unit] is not None:
                passing.add(digests[unit])
    passed_units.keep(passing)

    for key in sorted(findings):
        print(findings[key])
    for unit in failed:
        print(f"clang-tidy could not check {Path(unit).relative_to(root)}")
    for source in unreachable:
        print(f"note: {source} is in no built translation unit; not checked")
    cpu = resource.getrusage(resource.RUSAGE_CHILDREN)
    print(f"Checked {len(units)} of {len(commands)} translation units, {len(remembered)} of them unchanged since "
          f"they last passed, in {time.monotonic() - started:.0f} s ({cpu.ru_utime + cpu.ru_stime:.0f} s of "
          f"processor time)")
    if any("[clang-diagnostic-error]" in finding for finding in findings.values()):
        print("A clang-diagnostic-error is code that g++ takes and clang 14 does not (a lambda that captures a "
              "structured binding, for one): write it so that both compile it")
    if findings or failed:
        print(f"{len(findings)} finding(s); the rules are in .clang-tidy")
        return 1
    print("Every constant is named as .clang-tidy says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
