#!/usr/bin/env python3
"""Fails on an #include that crosses a layer.

Each folder may include only its own library's folders and those of the libraries that library links (the rules
cmake/VornTargets.cmake builds the include roots from), and the folders that build without a display never include
the GTK or WebKit stack. Usage: layer-check.py [source root]
"""
import re
import sys
from pathlib import Path

from source_tree import run, sources

KIT = ("kit/Localization", "kit/System", "kit/Utilities", "kit/Cloud")
KIT_UI = KIT + ("kit/Design", "kit/UI")
VISION = KIT + ("kit/Vision",)
CORE = KIT + ("core",)
INTERFACES = CORE + ("app/Interfaces",)
# app_core's folders stack up too: the workspace's view models at the bottom; the view state, the agent driver and
# the Control API on them (the Control API calls the driver through app/Interfaces); the assistant above the agent
# it drives. Each folder may include itself and those it names.
# The view models themselves are filed by kind, in floors from the values and interfaces that views and rules take,
# through the models that own state (with their helpers), the rules that span models and the needs handed to views,
# up to the workspace that wires them all; a floor includes only itself and the floors below it.
VIEW_MODEL_FLOORS = tuple(f"app/ViewModels/{floor}" for floor in ("Contracts", "Models", "Rules", "Needs", "Workspace"))
# The workspace, the top floor, is held only by the composition roots in app/App (and by tests and benchmarks): the
# other folders of the program take the view models below it.
WORKSPACE = VIEW_MODEL_FLOORS[-1]
BELOW_WORKSPACE = VIEW_MODEL_FLOORS[:-1]
APP_CORE_FOLDERS = {
    **{floor: VIEW_MODEL_FLOORS[:level] for level, floor in enumerate(VIEW_MODEL_FLOORS)},
    "app/Layout": (),
    "app/AgentBrowser": (),
    "app/ViewState": BELOW_WORKSPACE,
    "app/Agent": BELOW_WORKSPACE,
    "app/ControlAPI": BELOW_WORKSPACE,
    "app/Assistant": BELOW_WORKSPACE + ("app/Agent",),
}
APP_CORE = INTERFACES + ("app/ViewModels",) + tuple(
    folder for folder in APP_CORE_FOLDERS if not folder.startswith("app/ViewModels/"))
PLATFORM = INTERFACES + ("platform",)
APP_GTK = APP_CORE + KIT_UI + PLATFORM + ("app/App", "app/Views", "app/Web")
APP_VIEWS = tuple(folder for folder in APP_GTK if folder != "app/ViewModels") + BELOW_WORKSPACE
CLI = CORE + ("cli",)
UNIT_SUPPORT = ("tests/support/unit",)
WEB_SUPPORT = UNIT_SUPPORT + ("tests/support/webkit",)
TRAY_SUPPORT = INTERFACES + UNIT_SUPPORT + ("tests/support/tray",)
DISPLAY_SUPPORT = ("tests/support/display",)

HEADLESS, DISPLAY = True, False

# Folder -> (folders its files may include, whether it builds without a display). The longest folder wins.
RULES = {
    **{folder: (KIT, HEADLESS) for folder in KIT},
    "kit/Design": (KIT_UI, DISPLAY),
    "kit/UI": (KIT_UI, DISPLAY),
    "kit/Vision": (VISION, HEADLESS),
    "core": (CORE, HEADLESS),
    "app/Interfaces": (INTERFACES, HEADLESS),
    **{folder: (INTERFACES + (folder,) + below, HEADLESS) for folder, below in APP_CORE_FOLDERS.items()},
    "platform": (PLATFORM, HEADLESS),
    "app/App": (APP_GTK, DISPLAY),
    **{folder: (APP_VIEWS, DISPLAY) for folder in ("app/Views", "app/Web")},
    "cli": (CLI, HEADLESS),
    # Tests see what the library under test sees, the shared helpers, and their own folder.
    "tests/support/unit": (KIT + UNIT_SUPPORT, HEADLESS),
    "tests/support/webkit": (CORE + WEB_SUPPORT, DISPLAY),
    "tests/support/tray": (TRAY_SUPPORT, HEADLESS),
    "tests/support/suite": (KIT, HEADLESS),
    "tests/support/app": (APP_GTK, DISPLAY),
    "tests/support/network": (("tests/support/network",), DISPLAY),
    "tests/support/display": (DISPLAY_SUPPORT, DISPLAY),
    "tests/kit": (KIT + UNIT_SUPPORT + ("tests/kit",), HEADLESS),
    "tests/lazy": (KIT + UNIT_SUPPORT, HEADLESS),
    "tests/lazy_missing": (KIT + UNIT_SUPPORT, HEADLESS),
    "tests/lazy_aarch64": (KIT, HEADLESS),
    "tests/kit_ui": (KIT_UI + UNIT_SUPPORT + DISPLAY_SUPPORT + ("tests/kit_ui",), DISPLAY),
    "tests/vision": (VISION + UNIT_SUPPORT + ("tests/vision",), HEADLESS),
    "tests/core": (CORE + UNIT_SUPPORT + ("tests/core",), HEADLESS),
    "tests/app_core": (APP_CORE + UNIT_SUPPORT + ("tests/app_core",), HEADLESS),
    "tests/cli": (CLI + UNIT_SUPPORT + ("tests/cli",), HEADLESS),
    "tests/platform": (PLATFORM + APP_CORE + TRAY_SUPPORT + ("tests/app_core", "tests/platform"), HEADLESS),
    "tests/webkit": (APP_GTK + WEB_SUPPORT + ("tests/webkit",), DISPLAY),
    "tests/ui": (APP_GTK + WEB_SUPPORT + TRAY_SUPPORT + DISPLAY_SUPPORT + ("tests/app_core", "tests/ui"), DISPLAY),
    "tests/fuzz": (APP_CORE, HEADLESS),
    "bench": (CORE, HEADLESS),
    "bench/api": (APP_CORE + ("tests/app_core",), HEADLESS),
    "bench/events": (APP_GTK + ("bench/events",), DISPLAY),
    "bench/nodes": (APP_GTK + ("bench/events",), DISPLAY),
    "bench/pool": (APP_GTK + ("bench/pool",), DISPLAY),
    "bench/display": (APP_GTK + ("tests/app_core",), DISPLAY),
    "bench/rail": (APP_GTK + ("tests/app_core", "bench/display"), DISPLAY),
    "bench/feed": (APP_GTK + ("tests/app_core", "bench/display"), DISPLAY),
    "bench/workspace": (APP_CORE + UNIT_SUPPORT + ("tests/app_core", "bench/workspace"), HEADLESS),
    "bench/startup": ((), DISPLAY),
    "bench/models": (KIT_UI, DISPLAY),
    "bench/tooltips": (KIT_UI, DISPLAY),
    "bench/heap": (APP_GTK, DISPLAY),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
DISPLAY_STACK = re.compile(r"^(gtk|gtkmm|gdk|gdkmm|adwaita|webkit|webkit2|jsc)(\.h$|/)")
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".cc")


def rule_for(path):
    folder = str(Path(path).parent)
    while folder not in RULES:
        if "/" not in folder:
            return None, None
        folder = folder.rsplit("/", 1)[0]
    return folder, RULES[folder]


def resolve(root, path, included):
    """Where the compiler finds a quoted include: beside the file, in tests/ (for tests and benchmarks), or from
    the source root. None for generated headers."""
    candidates = [Path(path).parent / included]
    if path.startswith(("tests/", "bench/")):
        candidates.append(Path("tests") / included)
    candidates.append(Path(included))
    for candidate in candidates:
        if (root / candidate).is_file():
            return (root / candidate).resolve().relative_to(root.resolve()).as_posix()
    return None


def within(path, folders):
    return any(path.startswith(folder + "/") for folder in folders)


def check(root):
    problems = []
    for path in sources(root, SOURCE_SUFFIXES):
        folder, rule = rule_for(path)
        if rule is None:
            problems.append(f"{path}: no layer rule for {Path(path).parent}; add its folder to the RULES of "
                            f"{Path(__file__).name} with what it may include (a library's folder also goes into "
                            f"its DIRS)")
            continue
        allowed, headless = rule
        for number, line in enumerate((root / path).read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            delimiter, included = match.groups()
            if headless and DISPLAY_STACK.match(included):
                problems.append(f"{path}:{number}: #include <{included}>: {folder} builds without a display, so "
                                f"no GTK, GDK, libadwaita or WebKit header")
            if delimiter != '"':
                continue
            target = resolve(root, path, included)
            if target and not within(target, allowed):
                shown = f'"{included}"' if included == target else f'"{included}" ({target})'
                problems.append(f"{path}:{number}: #include {shown} crosses a layer: {folder} may include only "
                                f"{', '.join(prefix + '/' for prefix in allowed)}")
    return problems


if __name__ == "__main__":
    sys.exit(run(check, "{} layer problem(s)", "Every include stays within its layer"))
