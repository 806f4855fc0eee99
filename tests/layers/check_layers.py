#!/usr/bin/env python3
"""Checks the structure of src/: every file includes only its own folder and
folders of lower layers, and no files include each other, two or more of
them in a circle, in one folder or across folders. Given a build folder
(--objects DIR, any number of times), it also reads the symbols of the
objects compiled from src/ there: what a folder uses of another's
definitions follows the same layers, so a declaration written by hand
(`extern int Frame;`) cannot reach up where an include could not.

The layers, highest first, as the README's layout lists them. A folder may
include the folders of every lower layer; folders that share a layer do not
include each other. Inside platform/, the headless platform sits on top of
the POSIX services, and every platform on top of services.h and
front_end.h.
"""
import argparse
import pathlib
import re
import subprocess
import sys

LAYERS = [
    ["driver"],
    ["app"],
    ["dialogs", "buildrun"],
    ["screen"],
    ["editing"],
    ["document", "eval", "syntax"],
    ["platform"],
    ["input"],
]

# Sub-folders of platform/, highest first; each may include those below it
# that it names.
PLATFORM_MAY_INCLUDE = {
    "platform/headless": {"platform/posix", "platform"},
    "platform/posix": {"platform"},
    "platform/win32": {"platform"},
    "platform/sdl": {"platform/posix", "platform"},
    "platform": set(),
}

# The system services: they never call a front end (the window, its
# dialogs, the pump), and so include none of its headers either. The rest
# of win32/ is the Windows front end.
SERVICE_FILES = re.compile(r"^platform/(posix/|win32/(boundary|files|process)\.cpp$)")
FRONT_END_FILES = re.compile(r"^platform/(headless|sdl|win32)/")
FRONT_END_HEADERS = re.compile(r"^platform/(front_end\.h|win32/shell\.h|sdl/|headless/)")

# What a front end's entry point (main.cpp) calls up into: the editor.
ENTRY_POINT_CALLS = {"_Z9RunEditorPKDs", "_Z9RunEditoriPPc"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def rank(folder):
    for depth, layer in enumerate(LAYERS):
        if folder in layer:
            return depth
    return None


def folder_of(path):
    """The folder that a path inside src/ belongs to, as the layers name it
    (platform's sub-folders kept apart)."""
    parts = pathlib.PurePosixPath(path).parts
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def may_use(own, other):
    """Whether a file of folder `own` may use folder `other`, by include or
    by symbol."""
    if other == own:
        return True
    own_top, other_top = own.split("/")[0], other.split("/")[0]
    if own_top == other_top == "platform":
        return other in PLATFORM_MAY_INCLUDE.get(own, set())
    if own_top == other_top:
        return True
    a, b = rank(own_top), rank(other_top)
    return a is not None and b is not None and b > a


def layer_errors(src):
    errors = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        name = path.relative_to(src).as_posix()
        own = folder_of(name)
        for target in INCLUDE.findall(path.read_text(encoding="latin-1")):
            if not (src / target).exists():
                continue
            other = folder_of(target)
            missing = [f for f in (own, other) if f.split("/")[0] != "platform" and rank(f.split("/")[0]) is None]
            if missing:
                errors.append(f"{name}: folder {missing[0].split('/')[0]}/ has no layer")
            elif SERVICE_FILES.match(name) and FRONT_END_HEADERS.match(target):
                errors.append(f"{name} includes {target}: a system service does not call the front end")
            elif not may_use(own, other):
                errors.append(f"{name} includes {target}: {other}/ is not below {own}/")
    return errors


def source_of(object_path):
    """The file inside src/ that a build's object was compiled from (CMake
    keeps it under TARGET.dir/src/...), or None for any other object."""
    parts = object_path.parts
    for i in range(len(parts) - 2):
        if parts[i].endswith(".dir") and parts[i + 1] == "src":
            name = "/".join(parts[i + 2:])
            for ending in (".o", ".obj"):
                if name.endswith(ending):
                    return name[: -len(ending)]
    return None


def object_symbols(path, nm):
    """The strong definitions and the undefined references of one object."""
    listing = subprocess.run([nm, "-P", str(path)], capture_output=True, text=True, check=True).stdout
    defined, used = set(), set()
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) < 2:
            continue
        symbol, kind = fields[0], fields[1]
        if kind == "U":
            used.add(symbol)
        elif kind in "TDBRGSC":  # weak and inline copies (W, V) belong to no one folder
            defined.add(symbol)
    return defined, used


def symbol_errors(src, objects, nm="nm"):
    """Each use of a symbol that another folder defines must point down the
    layers as an include would; a service never uses the front end's."""
    files = {}
    for path in sorted(objects.rglob("*.o*")):
        name = source_of(path.relative_to(objects))
        if name and path.suffix in (".o", ".obj") and (src / name).exists():
            files[name] = object_symbols(path, nm)
    owners, owner_files = {}, {}
    for name, (defined, _) in files.items():
        for symbol in defined:
            owners.setdefault(symbol, set()).add(folder_of(name))
            owner_files.setdefault(symbol, set()).add(name)
    errors = []
    for name, (defined, used) in sorted(files.items()):
        own = folder_of(name)
        for symbol in sorted(used - defined):
            places = owners.get(symbol, set())
            if SERVICE_FILES.match(name) and all(
                    FRONT_END_FILES.match(f) and not SERVICE_FILES.match(f) for f in owner_files.get(symbol, ["-"])):
                front = min(owner_files[symbol], key=lambda f: (folder_of(f) != own, f))
                errors.append(f"{name} uses {demangle(symbol)} of {front}: a system service does not call the front end")
                continue
            if not places or own in places:
                continue
            if symbol in ENTRY_POINT_CALLS and name.startswith("platform/") and name.endswith("/main.cpp"):
                continue
            if not any(may_use(own, place) for place in places):
                errors.append(f"{name} uses {demangle(symbol)} of {sorted(places)[0]}/, which is not below {own}/")
    return errors


def demangle(symbol):
    try:
        return subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip() or symbol
    except OSError:
        return symbol


def module_of(name):
    """A file and its header are one module: src/x/y.cpp and src/x/y.h."""
    return name.rsplit(".", 1)[0]


def cycle_errors(src):
    uses = {}
    for path in src.rglob("*"):
        if path.suffix not in (".h", ".cpp"):
            continue
        mine = module_of(path.relative_to(src).as_posix())
        for target in INCLUDE.findall(path.read_text(encoding="latin-1")):
            if (src / target).exists() and module_of(target) != mine:
                uses.setdefault(mine, set()).add(module_of(target))
    return [describe(circle) for circle in circles(uses)]


def circles(uses):
    """One circle of includes for each back edge a depth-first walk meets,
    as the modules along it, the first repeated at the end."""
    state, found = {}, []

    def walk(module, path):
        state[module] = "open"
        path.append(module)
        for used in sorted(uses.get(module, ())):
            if state.get(used) == "open":
                found.append(path[path.index(used):] + [used])
            elif used not in state:
                walk(used, path)
        path.pop()
        state[module] = "done"

    for module in sorted(uses):
        if module not in state:
            walk(module, [])
    return found


def describe(circle):
    if len(circle) == 3:
        a, b = sorted(circle[:2])
        return f"{a} and {b} include each other"
    return "includes go round in a circle: " + " -> ".join(circle)


def readme_errors(readme):
    """The README's layout must list the folders in the order of LAYERS."""
    listed = re.findall(r"^src/([a-z0-9_]+)/", readme.read_text(encoding="utf-8"), re.M)
    expected = [folder for layer in LAYERS for folder in layer]
    if listed != expected:
        return [f"README layout lists {listed}, the layers are {expected}"]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("root", nargs="?", default=pathlib.Path(__file__).resolve().parents[2], type=pathlib.Path)
    parser.add_argument("--objects", action="append", default=[], type=pathlib.Path,
                        help="a build folder whose objects compiled from src/ are checked too")
    parser.add_argument("--nm", default="nm", help="the symbol lister for those objects")
    options = parser.parse_args()
    src = options.root / "src"
    errors = readme_errors(options.root / "README.md") + layer_errors(src) + cycle_errors(src)
    for objects in options.objects:
        errors += symbol_errors(src, objects, options.nm)
    for error in errors:
        print(error)
    if errors:
        return 1
    checked = "includes and symbols" if options.objects else "includes"
    print(f"layers: every use points down ({checked}); no files include each other")
    return 0


if __name__ == "__main__":
    sys.exit(main())
