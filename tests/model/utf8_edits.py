#!/usr/bin/env python3
"""Random edits in UTF-8 documents through yoz-headless, against a small
model of the text: a list of lines, each a list of characters of one cell.

Each run loads a random UTF-8 file (ASCII, two-, three- and four-byte
characters), then presses random keys (typing a character, Delete,
Backspace, the arrows) one a frame and dumps after each. After every key the
document must be valid UTF-8 and equal to the model; at the end, undoing
everything gives the loaded bytes back and redoing everything the final
ones. The Cursor stays inside the text and no spaces are typed, so the
model needs neither padding nor the frame's trim.

Usage: utf8_edits.py YOZ_HEADLESS [RUNS] [SEED]
"""

import json
import os
import random
import subprocess
import sys
import tempfile

# Characters of one cell, from one to four bytes in UTF-8.
CHARACTERS = "abcxyz019.;=" + "\u00e9\u00fc\u00df\u00f1" + "\u03a9\u03b1\u0416\u0449" + "\u20ac\u2192\u2500\u2554" + \
    "\U0001d400\U0001d7d8"


def random_line(rng):
    return [rng.choice(CHARACTERS) for _ in range(rng.randint(0, 12))]


class Model:
    def __init__(self, lines):
        self.lines = lines
        self.line = 0
        self.column = 0

    def text(self):
        return ["".join(chars) for chars in self.lines]

    def keys(self, rng):
        """The keys that keep the Cursor inside the text, with what each does."""
        here = self.lines[self.line]
        choices = [("type", None)]
        if self.column < len(here) or self.line + 1 < len(self.lines):
            choices.append(("key Delete", self.delete))
        if self.column > 0 or self.line > 0:
            choices.append(("key Backspace", self.backspace))
        if self.column < len(here):
            choices.append(("key Right", self.right))
        if self.column > 0:
            choices.append(("key Left", self.left))
        if self.line > 0 and len(self.lines[self.line - 1]) >= self.column:
            choices.append(("key Up", self.up))
        if self.line + 1 < len(self.lines) and len(self.lines[self.line + 1]) >= self.column:
            choices.append(("key Down", self.down))
        return choices

    def type(self, character):
        self.lines[self.line].insert(self.column, character)
        self.column += 1

    def delete(self):
        here = self.lines[self.line]
        if self.column < len(here):
            del here[self.column]
        else:
            here.extend(self.lines.pop(self.line + 1))

    def backspace(self):
        if self.column > 0:
            del self.lines[self.line][self.column - 1]
            self.column -= 1
        else:
            above = self.lines[self.line - 1]
            self.column = len(above)
            above.extend(self.lines.pop(self.line))
            self.line -= 1

    def right(self):
        self.column += 1

    def left(self):
        self.column -= 1

    def up(self):
        self.line -= 1

    def down(self):
        self.line += 1


def dump_lines(dump):
    # Each byte of the document is one code point U+0000..U+00FF.
    return [line.encode("latin-1") for line in dump["lines"]]


def run(headless, folder, seed, keys_per_run):
    rng = random.Random(seed)
    lines = [random_line(rng) for _ in range(rng.randint(1, 6))]
    # At least one character beyond ASCII, so the file loads as UTF-8; and a
    # last line that is not empty, which the load keeps in every version.
    lines[0].append("\u00e9")
    lines[-1].append("z")
    model = Model(lines)
    loaded = "\n".join(model.text()).encode("utf-8")
    path = os.path.join(folder, "doc%d.txt" % seed)
    with open(path, "wb") as f:
        f.write(loaded + b"\n")

    script, steps = [], []
    for _ in range(keys_per_run):
        name, action = rng.choice(model.keys(rng))
        if name == "type":
            character = rng.choice(CHARACTERS)
            script.append("text " + character)
            model.type(character)
        else:
            script.append(name)
            action()
        script += ["frame", "dump"]
        steps.append((script[-3], [line.encode("utf-8") for line in model.text()],
                      (model.line, model.column)))
    final = [line.encode("utf-8") for line in model.text()]
    edits = keys_per_run + 2
    script += ["key Ctrl+z", "frame"] * edits + ["dump"]
    script += ["key Ctrl+Shift+z", "frame"] * edits + ["dump"]

    out = subprocess.run([headless, "--store", "1048576", path], input="\n".join(script) + "\n",
                         capture_output=True, text=True, encoding="utf-8")
    if out.returncode != 0:
        return "seed %d: exit %d: %s" % (seed, out.returncode, out.stderr)
    dumps = [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]
    if len(dumps) != len(steps) + 2:
        return "seed %d: %d dumps for %d steps" % (seed, len(dumps), len(steps))
    for i, (key, expected, cursor) in enumerate(steps):
        d = dumps[i]
        got = dump_lines(d)
        if d["encoding"] != "UTF-8":
            return "seed %d, step %d (%s): the document became %s" % (seed, i, key, d["encoding"])
        for line in got:
            try:
                line.decode("utf-8")
            except UnicodeDecodeError:
                return "seed %d, step %d (%s): not valid UTF-8: %r" % (seed, i, key, line)
        if got != expected:
            return "seed %d, step %d (%s):\n  got      %r\n  expected %r" % (seed, i, key, got, expected)
        at = (d["cursor"]["line"], d["cursor"]["column"])
        if at != cursor:
            return "seed %d, step %d (%s): the Cursor at %r, expected %r" % (seed, i, key, at, cursor)
    undone = b"\n".join(dump_lines(dumps[-2]))
    if undone != loaded:
        return "seed %d: undo all gives %r, loaded %r" % (seed, undone, loaded)
    if dump_lines(dumps[-1]) != final:
        return "seed %d: redo all gives %r, expected %r" % (seed, dump_lines(dumps[-1]), final)
    return None


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    headless = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    first = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        os.environ["XDG_CONFIG_HOME"] = folder
        for seed in range(first, first + runs):
            failure = run(headless, folder, seed, 60)
            if failure:
                failures.append(failure)
    for failure in failures:
        print(failure)
    print("%d of %d runs matched the model" % (runs - len(failures), runs))
    sys.exit(1 if failures else 0)


main()
