#!/usr/bin/env python3
"""Checks the include structure of src/: every file includes only its own
folder and folders of lower layers, and no files include each other, two
or more of them in a circle, in one folder or across folders.

The layers, highest first, as the README's layout lists them. A folder may
include the folders of every lower layer; folders that share a layer do not
include each other. Inside platform/, the headless platform sits on top of
the POSIX services, and every platform on top of services.h and
front_end.h.
"""
import pathlib
import re
import sys

LAYERS = [
    ["driver"],
    ["app"],
    ["dialogs", "buildrun"],
    ["screen"],
    ["editing"],
    ["document", "eval"],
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
            if other == own:
                continue
            own_top, other_top = own.split("/")[0], other.split("/")[0]
            if own_top == other_top == "platform":
                allowed = other in PLATFORM_MAY_INCLUDE.get(own, set())
            elif own_top == other_top:
                allowed = True
            else:
                a, b = rank(own_top), rank(other_top)
                if a is None or b is None:
                    errors.append(f"{name}: folder {own_top if a is None else other_top}/ has no layer")
                    continue
                allowed = b > a
            if not allowed:
                errors.append(f"{name} includes {target}: {other}/ is not below {own}/")
    return errors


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
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    errors = readme_errors(root / "README.md") + layer_errors(root / "src") + cycle_errors(root / "src")
    for error in errors:
        print(error)
    if errors:
        return 1
    print("layers: every include points down; no files include each other")
    return 0


if __name__ == "__main__":
    sys.exit(main())
