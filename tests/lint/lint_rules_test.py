#!/usr/bin/env python3
"""The lint scripts' own rules: what the layer check resolves and rejects, which wrapping texts the wrap check
rejects, and which declarations make the tidy check parse a file; and which of pam_wrapper's folders the test run
frees."""
import importlib.machinery
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPTS = Path(__file__).resolve().parents[2] / "scripts"
LINT = SCRIPTS / "lint"
# What the checks share, which they import from beside them.
sys.path.insert(0, str(LINT))


def load(name, path=None):
    path = path or LINT / f"{name}.py"
    loader = importlib.machinery.SourceFileLoader(name.replace("-", "_"), str(path))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


layer_check = load("layer-check")
wrap_check = load("wrap-check")
tidy_check = load("tidy-check")
free_pam_folders = load("free-pam-folders", SCRIPTS / "free-pam-folders")


def checked_tree(check, files):
    """The problems `check` finds in a tree of `files`."""
    with tempfile.TemporaryDirectory() as directory:
        root = Path(directory)
        for path, text in files.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(text)
        subprocess.run(["git", "init", "-q", str(root)], check=True)
        return check(root)


class LayerCheckTest(unittest.TestCase):
    FILES = {
        "app/Views/Pane.hpp": "#include <gtkmm/window.h>\n",
        "app/ViewModels/Models/Model.hpp": '#include "core/Models/Item.hpp"\n#include <gtkmm/window.h>\n'
                                           '#include "app/ViewModels/Contracts/Port.hpp"\n'
                                           '#include "app/ViewModels/Rules/Rule.hpp"\n',
        "app/ViewModels/Contracts/Port.hpp": "",
        "app/ViewModels/Rules/Rule.hpp": '#include "app/ViewModels/Models/Model.hpp"\n'
                                         '#include "app/ViewModels/Workspace/Hub.hpp"\n',
        "app/ViewModels/Workspace/Hub.hpp": '#include "app/ViewModels/Rules/Rule.hpp"\n'
                                            '#include "app/ViewModels/Contracts/Port.hpp"\n',
        "app/ViewModels/Loose.hpp": "",
        "core/Models/Item.hpp": '#include "kit/Utilities/Text.hpp"\n',
        "core/Models/Item.cpp": '#include "core/Models/Item.hpp"\n#include "app/Views/Pane.hpp"\n'
                                '#include <VornPageScripts.hpp>\n#include "Generated.hpp"\n',
        "kit/Utilities/Text.hpp": "#include <glib.h>\n",
        "platform/Adapter.cpp": '#include "app/Interfaces/Port.hpp"\n#include "app/ViewModels/Models/Model.hpp"\n'
                                "#include <gtk/gtk.h>\n",
        "app/Interfaces/Port.hpp": "",
        "app/ViewState/Menu.hpp": '#include "app/ViewModels/Models/Model.hpp"\n',
        "app/ViewModels/Contracts/Naming.hpp": '#include "app/ViewState/Menu.hpp"\n',
        "app/Assistant/Chat.hpp": '#include "app/Agent/Driver.hpp"\n#include "app/ViewModels/Models/Model.hpp"\n',
        "app/Agent/Driver.hpp": '#include "app/Assistant/Chat.hpp"\n',
        "app/ControlAPI/Router.hpp": '#include "app/Agent/Driver.hpp"\n#include "app/ViewModels/Models/Model.hpp"\n',
        "tests/app_core/WorkspaceFixture.hpp": '#include "app/ViewModels/Models/Model.hpp"\n',
        "tests/app_core/ModelTest.cpp": '#include "WorkspaceFixture.hpp"\n#include "support/unit/Wait.hpp"\n',
        "tests/support/unit/Wait.hpp": "",
        "tests/ui/Actions.hpp": '#include "../core/../ui/Actions.hpp"\n',
        "tests/ui/PaneTest.cpp": '#include "app_core/WorkspaceFixture.hpp"\n#include "app/Views/Pane.hpp"\n',
        "tests/core/ItemTest.cpp": '#include "core/Models/Item.hpp"\n#include "ui/Actions.hpp"\n',
        "app/Tray/Tray.hpp": "",
        "app/ViewModels/Needs/Need.hpp": "",
        "app/Views/Main.cpp": '#include "app/ViewModels/Needs/Need.hpp"\n#include "app/ViewModels/Workspace/Hub.hpp"\n',
        "app/App/Root.cpp": '#include "app/ViewModels/Workspace/Hub.hpp"\n#include "app/Views/Main.cpp"\n',
        "tests/ui/RootTest.cpp": '#include "app/ViewModels/Workspace/Hub.hpp"\n',
    }

    def test_flags_every_crossing_and_nothing_else(self):
        problems = checked_tree(layer_check.check, self.FILES)
        def only(prefixes):
            return "may include only " + ", ".join(prefix + "/" for prefix in prefixes)
        floors = ("app/ViewModels/Contracts", "app/ViewModels/Models")
        below_workspace = floors + ("app/ViewModels/Rules", "app/ViewModels/Needs")

        self.assertEqual(sorted(problems), sorted([
            "app/Tray/Tray.hpp: no layer rule for app/Tray; add its folder to the RULES of layer-check.py with what "
            "it may include (a library's folder also goes into its DIRS)",
            "app/ViewModels/Loose.hpp: no layer rule for app/ViewModels; add its folder to the RULES of layer-check.py "
            "with what it may include (a library's folder also goes into its DIRS)",
            "app/ViewModels/Models/Model.hpp:2: #include <gtkmm/window.h>: app/ViewModels/Models builds without a "
            "display, so no GTK, GDK, libadwaita or WebKit header",
            'app/ViewModels/Models/Model.hpp:4: #include "app/ViewModels/Rules/Rule.hpp" crosses a layer: '
            f'app/ViewModels/Models {only(layer_check.INTERFACES + ("app/ViewModels/Models", "app/ViewModels/Contracts"))}',
            'app/ViewModels/Rules/Rule.hpp:2: #include "app/ViewModels/Workspace/Hub.hpp" crosses a layer: '
            f'app/ViewModels/Rules {only(layer_check.INTERFACES + ("app/ViewModels/Rules",) + floors[:2])}',
            f'core/Models/Item.cpp:2: #include "app/Views/Pane.hpp" crosses a layer: core {only(layer_check.CORE)}',
            'app/Agent/Driver.hpp:1: #include "app/Assistant/Chat.hpp" crosses a layer: app/Agent '
            f'{only(layer_check.INTERFACES + ("app/Agent",) + below_workspace)}',
            'app/ControlAPI/Router.hpp:1: #include "app/Agent/Driver.hpp" crosses a layer: app/ControlAPI '
            f'{only(layer_check.INTERFACES + ("app/ControlAPI",) + below_workspace)}',
            # Only the composition roots (and the tests) hold the workspace.
            'app/Views/Main.cpp:2: #include "app/ViewModels/Workspace/Hub.hpp" crosses a layer: app/Views '
            f'{only(layer_check.APP_VIEWS)}',
            'app/ViewModels/Contracts/Naming.hpp:1: #include "app/ViewState/Menu.hpp" crosses a layer: '
            f'app/ViewModels/Contracts {only(layer_check.INTERFACES + ("app/ViewModels/Contracts",))}',
            'platform/Adapter.cpp:2: #include "app/ViewModels/Models/Model.hpp" crosses a layer: platform '
            f"{only(layer_check.PLATFORM)}",
            "platform/Adapter.cpp:3: #include <gtk/gtk.h>: platform builds without a display, so no GTK, GDK, "
            "libadwaita or WebKit header",
            'tests/core/ItemTest.cpp:2: #include "ui/Actions.hpp" (tests/ui/Actions.hpp) crosses a layer: tests/core '
            f'{only(layer_check.CORE + layer_check.UNIT_SUPPORT + ("tests/core",))}',
        ]))


class WrapCheckTest(unittest.TestCase):
    def test_only_the_one_way_turns_a_labels_wrapping_on(self):
        problems = checked_tree(wrap_check.check, {
            "kit/UI/VornTextStyle.cpp": "label.set_wrap(true);\n",
            "app/Views/Card.cpp": "title->set_wrap(true);\nbody->set_wrap( TRUE );\nnote->set_wrap(false);\n"
                                  "// set_wrap(true) in a comment\nvornWrapAtWords(*title);\n",
            "app/Web/Dialog.cpp": "gtk_label_set_wrap(GTK_LABEL(label), TRUE);\n"
                                  'g_object_set(label, "wrap", TRUE, nullptr);\n',
            "kit/Design/Panel.ui": '<property name="wrap">True</property>\n',
            "app/Views/Drawn.cpp": "layout->set_wrap(Pango::WrapMode::WORD);\n",
            "app/Views/Marked.cpp": '#include "kit/UI/VornWordWraps.hpp"\npango_layout_set_wrap(layout, PANGO_WRAP_WORD);\n',
            "tests/ui/Bare.cpp": "plain->set_wrap(true);\n",
            "bench/events/Host.cpp": "body->set_wrap(true);\n",
        })
        label = "a label wraps without its word marks; wrap it with vornWrapAtWords (kit/UI/VornTextStyle.hpp)"
        self.assertEqual(problems, [
            f"app/Views/Card.cpp:1: {label}",
            f"app/Views/Card.cpp:2: {label}",
            "app/Views/Drawn.cpp:1: a layout wraps without word marks; give it VornWordWraps::attributes of its text",
            f"app/Web/Dialog.cpp:1: {label}",
            f"app/Web/Dialog.cpp:2: {label}",
            f"kit/Design/Panel.ui:1: {label}",
        ])


class TidySelectionTest(unittest.TestCase):
    def test_every_form_of_constant_makes_a_file_a_candidate(self):
        for declaration in ["constexpr int kLimit = 1;", "    static constexpr int kLimit = 1;",
                            "static const int kLimit = 1;", "    static inline const std::string kName;",
                            'const std::string kName = "x";', "extern const int kLimit;",
                            "enum class Mode { kFast };", "enum Mode { kFast };"]:
            with self.subTest(declaration=declaration):
                self.assertTrue(tidy_check.DECLARES_CONSTANT.search(f"namespace vorn {{\n{declaration}\n}}\n"))

    def test_const_references_and_locals_alone_are_no_reason_to_parse(self):
        text = "void show(const std::string& text) {\n    const auto trimmed = text;\n}\n"
        self.assertFalse(tidy_check.DECLARES_CONSTANT.search(text))


class TidyRecordTest(unittest.TestCase):
    """The record of passed units is committed: a digest must be the same in any checkout of the same text on any
    machine, and change with any input that decides the check, so that what differs is parsed again."""

    VERSION = ("Debian LLVM version 14.0.6\n  Optimized build.\n  Default target: x86_64-pc-linux-gnu\n"
               "  Host CPU: (unknown)\n")
    COMMAND = ("/usr/bin/c++ -DFMT_SHARED -I{root} -I{build}/generated -isystem /usr/include/glib-2.0 -O2 -fPIE -Wall "
               "-std=c++20 -o core/CMakeFiles/core.dir/Item.cpp.o -c {unit}")
    FILES = {
        ".clang-tidy": "Checks: '-*,readability-identifier-naming'\n",
        "core/Item.cpp": '#include "core/Item.hpp"\n',
        "core/Item.hpp": "inline constexpr int limit = 1;\n",
        "{build}/generated/Info.hpp": 'inline const char* sourceDir = "{root}";\n',
    }

    @classmethod
    def checkout(cls, folder, build="tree/build", version=VERSION, command=COMMAND, files=None, outside=None):
        """The digest of the one unit of a small tree in `folder`, built in `build` under it."""
        root, build = Path(folder) / "tree", Path(folder) / build
        for path, text in {**cls.FILES, **(files or {})}.items():
            path = Path(path.format(build=build))
            path = path if path.is_absolute() else root / path
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text.replace("{root}", str(root)))
        unit = str(root / "core" / "Item.cpp")
        commands = [{"directory": str(build), "file": unit, "command": command.format(root=root, build=build,
                                                                                      unit=unit)}]
        headers = {unit: {str(root / "core" / "Item.hpp"), str(build / "generated" / "Info.hpp"),
                          outside or "/usr/include/stdio.h"}}
        return tidy_check.PassedUnits(root, build, commands, headers, version).digest(unit)

    def test_the_same_text_has_the_same_digest_in_any_clone_on_any_machine(self):
        command = self.COMMAND
        cases = [
            ("another clone path", {}),
            ("a build folder beside the tree", {"build": "out/vornkavo"}),
            ("another processor", {"version": self.VERSION.replace("(unknown)", "znver3")}),
            ("clang-tidy built another way", {"version": self.VERSION.replace("Optimized build.", "Build with "
                                                                              "assertions.")}),
            ("the compiler in another folder", {"command": command.replace("/usr/bin/c++", "/usr/lib/ccache/c++")}),
            ("a compiler launcher", {"command": command.replace("/usr/bin/c++", "/usr/bin/ccache /usr/bin/c++")}),
            ("other outputs", {"command": command.replace("-o core/CMakeFiles/core.dir/Item.cpp.o",
                                                          "-MD -MT x.o -MF x.o.d -o x.o -g3 "
                                                          "-fdiagnostics-color=always")}),
        ]
        with tempfile.TemporaryDirectory() as folder:
            # A header outside the tree whose name sorts between the checkouts' names.
            outside = f"{folder}/m/stdio.h"
            first = self.checkout(f"{folder}/a", outside=outside)
            for index, (name, machine) in enumerate(cases):
                with self.subTest(name):
                    self.assertEqual(self.checkout(f"{folder}/z{index}", outside=outside, **machine), first)

    def test_a_change_to_any_input_that_decides_the_check_changes_the_digest(self):
        command = self.COMMAND
        cases = [
            ("the unit", {"files": {"core/Item.cpp": '#include "core/Item.hpp"\nconstexpr int kOne = 1;\n'}}),
            ("a header", {"files": {"core/Item.hpp": "inline constexpr int kLimit = 1;\n"}}),
            ("a generated header", {"files": {"{build}/generated/Info.hpp": "inline const int kBuild = 1;\n"}}),
            ("the rules", {"files": {".clang-tidy": "Checks: '-*,readability-*'\n"}}),
            ("clang-tidy's version", {"version": self.VERSION.replace("14.0.6", "15.0.7")}),
            ("the target", {"version": self.VERSION.replace("x86_64-pc-linux-gnu", "aarch64-unknown-linux-gnu")}),
            ("a definition", {"command": command.replace("-DFMT_SHARED", "-DFMT_SHARED -DVORN_EXTRA")}),
            ("an include folder", {"command": command.replace("-isystem /usr/include/glib-2.0",
                                                              "-isystem /usr/include/glib-2.1")}),
            ("the language", {"command": command.replace("-std=c++20", "-std=c++17")}),
            ("the compiler", {"command": command.replace("/usr/bin/c++", "/usr/bin/clang++")}),
        ]
        with tempfile.TemporaryDirectory() as folder:
            first = self.checkout(f"{folder}/a")
            for index, (name, change) in enumerate(cases):
                with self.subTest(name):
                    self.assertNotEqual(self.checkout(f"{folder}/c{index}", **change), first)

    def test_a_run_keeps_just_the_units_that_passed(self):
        with tempfile.TemporaryDirectory() as folder:
            self.checkout(folder)
            root = Path(folder) / "tree"
            (root / "scripts" / "lint").mkdir(parents=True)
            record = tidy_check.PassedUnits(root, root / "build", [], {})
            record.keep({"b", "a"})
            self.assertEqual((root / "scripts" / "lint" / "tidy-check-passed").read_text(), "a\nb\n")
            self.assertTrue(tidy_check.PassedUnits(root, root / "build", [], {}).passed("a"))
            self.assertFalse(tidy_check.PassedUnits(root, root / "build", [], {}).passed("c"))


class PamFolderFreeingTest(unittest.TestCase):
    """A folder whose program has ended is freed; one a live program holds never is, even when it took the name of
    an ended one between the judgement and the removal."""

    @staticmethod
    def ended_pid():
        child = subprocess.Popen(["true"])
        child.wait()
        return child.pid

    @staticmethod
    def folder(parent, name, pid):
        folder = Path(parent) / name
        (folder / "lib").mkdir(parents=True)
        (folder / "lib" / "libpam.so.0").write_text("")
        (folder / "other").write_text("")
        if pid is not None:
            (folder / "pid").write_text(str(pid))
        return folder

    def test_only_the_folders_of_ended_programs_go(self):
        with tempfile.TemporaryDirectory() as parent:
            cases = [("pam.0", self.ended_pid(), False), ("pam.1", os.getpid(), True), ("pam.2", None, True),
                     ("pam.3", "garbage", True)]
            for name, pid, kept in cases:
                self.folder(parent, name, pid)
            subprocess.run([SCRIPTS / "free-pam-folders", *(str(Path(parent) / name) for name, _, _ in cases)],
                           check=True)
            for name, pid, kept in cases:
                with self.subTest(pid=pid):
                    self.assertEqual((Path(parent) / name).exists(), kept)

    def test_a_live_program_that_took_the_name_meanwhile_keeps_its_folder(self):
        with tempfile.TemporaryDirectory() as parent:
            ended = self.folder(parent, "pam.a", self.ended_pid())
            descriptor = free_pam_folders.open_if_ended(str(ended))
            self.assertIsNotNone(descriptor)
            # Another run frees the ended program's folder and a live program of its own takes the name.
            shutil.rmtree(ended)
            taken = self.folder(parent, "pam.a", os.getpid())
            free_pam_folders.remove_opened(str(ended), descriptor)
            self.assertEqual(sorted(path.name for path in taken.iterdir()), ["lib", "other", "pid"])
            self.assertTrue((taken / "lib" / "libpam.so.0").exists())


if __name__ == "__main__":
    sys.exit(unittest.main())
