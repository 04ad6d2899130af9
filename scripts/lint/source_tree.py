"""What the source checks share: the files of the tree they read, and how a check reports and ends."""
import subprocess
import sys
from pathlib import Path


def sources(root, suffixes):
    """The files git lists under `root` (tracked, or new and not ignored) that end in one of `suffixes`."""
    listed = subprocess.run(["git", "-C", str(root), "ls-files", "--cached", "--others", "--exclude-standard"],
                            check=True, capture_output=True, text=True).stdout.splitlines()
    return sorted(path for path in listed if path.endswith(suffixes) and (root / path).is_file())


def run(check, found, clean):
    """Runs `check` on the source root (the first argument, or this checkout) and prints its problems, then
    `found` (formatted with their number) or `clean`; the exit status says whether there were any."""
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
    problems = check(root)
    for problem in problems:
        print(problem)
    print(found.format(len(problems)) if problems else clean)
    return 1 if problems else 0
