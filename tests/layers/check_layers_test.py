#!/usr/bin/env python3
"""The layer check against small trees, each holding one fault: it must
name the fault, and pass the same tree without it.

Usage: check_layers_test.py [C++ compiler]. The fixtures' sources are
compiled to objects laid out as a CMake build lays them out, so that the
symbol check reads them as it reads the project's own.
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layers  # noqa: E402

COMPILER = "c++"

# A clean tree: the frame loop (app/) over a document (document/) over a
# service (platform/posix/) and a front end (platform/headless/).
CLEAN = {
    "app/frame.h": "#pragma once\nextern int Frame;\n",
    "app/frame.cpp": '#include "app/frame.h"\n#include "document/title.h"\nint Frame;\nint Run() { return Title(); }\n',
    "document/title.h": "#pragma once\nint Title();\n",
    "document/title.cpp": '#include "document/title.h"\n#include "platform/services.h"\nint Title() { return Save(); }\n',
    "platform/services.h": "#pragma once\nint Save();\n",
    "platform/front_end.h": "#pragma once\nvoid PlatformMessageBox(const char* text);\n",
    "platform/posix/files.cpp": '#include "platform/services.h"\nint Save() { return 0; }\n',
    "platform/headless/headless.cpp": '#include "platform/front_end.h"\nvoid PlatformMessageBox(const char*) {}\n',
}

# Each fault: the files it changes or adds, and what the report must say.
FAULTS = [
    ("an upward include",
     {"document/title.cpp": '#include "app/frame.h"\nint Title() { return 0; }\n'},
     "document/title.cpp includes app/frame.h: app/ is not below document/"),
    ("an upward symbol",
     {"document/title.cpp": "extern int Frame;\nint Title() { return Frame; }\n"},
     "document/title.cpp uses Frame of app/, which is not below document/"),
    ("a circle of two files",
     {"document/a.h": '#pragma once\n#include "document/b.h"\n',
      "document/b.h": '#pragma once\n#include "document/a.h"\n'},
     "document/a and document/b include each other"),
    ("a service calling the front end",
     {"platform/posix/files.cpp":
      'void PlatformMessageBox(const char* text);\nint Save() { PlatformMessageBox("full"); return 1; }\n'},
     "platform/posix/files.cpp uses PlatformMessageBox(char const*) of platform/headless/headless.cpp: "
     "a system service does not call the front end"),
    ("a service calling the front end in its own folder",
     {"platform/win32/files.cpp":
      'void PlatformMessageBox(const char* text);\nint Save() { PlatformMessageBox("full"); return 1; }\n',
      "platform/win32/window.cpp": "void PlatformMessageBox(const char*) {}\n"},
     "platform/win32/files.cpp uses PlatformMessageBox(char const*) of platform/win32/window.cpp: "
     "a system service does not call the front end"),
    ("a service including the front end",
     {"platform/posix/files.cpp": '#include "platform/front_end.h"\nint Save() { return 0; }\n'},
     "platform/posix/files.cpp includes platform/front_end.h: a system service does not call the front end"),
]


def build(root, files):
    """Writes the tree under root/src and compiles its sources under
    root/build/TARGET.dir/src, as CMake does."""
    for name, text in files.items():
        path = root / "src" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    for name in files:
        if name.endswith(".cpp"):
            target = root / "build" / "fixture.dir" / "src" / (name + ".o")
            target.parent.mkdir(parents=True, exist_ok=True)
            subprocess.run([COMPILER, "-std=c++20", "-c", "-I", str(root / "src"),
                            str(root / "src" / name), "-o", str(target)], check=True)


def report(files):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        build(root, files)
        src = root / "src"
        return (check_layers.layer_errors(src) + check_layers.cycle_errors(src)
                + check_layers.symbol_errors(src, root / "build"))


class LayerCheck(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        self.assertEqual(report(CLEAN), [])

    def test_each_fault_is_named(self):
        for what, change, expected in FAULTS:
            with self.subTest(what):
                self.assertIn(expected, report({**CLEAN, **change}))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        COMPILER = sys.argv.pop(1)
    unittest.main()
