#!/usr/bin/env python3
"""Writes the whole-process benchmarks' file: 100 MiB of C-like lines with
CR LF line ends, ending in a line of text (the editor drops empty lines at
the end of a file, and the benchmarks compare the saved bytes with these).
With --foo, two lines in ten hold a "foo" or a "Foo" (one every 200 bytes);
with --mib N the file is N MiB instead of 100.
Usage: c_file.py PATH [--foo] [--mib N]"""
import sys

foo = "--foo" in sys.argv[2:]
mib = int(sys.argv[sys.argv.index("--mib") + 1]) if "--mib" in sys.argv[2:] else 100
lines = ["static int ComputeTotal(int value, int other, const char* name, struct Table* table)", "{",
         "    int total = value * 3 + other; /* running sum of the values%s */" % (": foo" if foo else ""),
         "    for (int index = 0; index < total; index++) {",
         "      total -= HelperFunction(index, \"some text here\", table->Entries[index]);", "    }",
         "    // The sum grows with each value; %s takes away what the caller asked for." % ("Foo" if foo else "HelperFunction"),
         "    return total + (int)strlen(name);", "}", "x"]
block = ("\r\n".join(lines) + "\r\n").encode()
with open(sys.argv[1], "wb") as out:
    # In pieces of about 64 MiB, so that a large file is not built whole.
    count, piece = (mib << 20) // len(block), (64 << 20) // len(block)
    while count > 0:
        out.write(block * min(count, piece))
        count -= piece
