#!/usr/bin/env python3
"""Checks that no folder of the client includes a folder above it.

The folders of src/ may include only those before them in this order; lobby and room
are siblings and include neither each other. Prints each include that points
upward and exits with 1 when there is one.
"""
import os
import re
import sys

# The floors in the order they may include one another; folders on one floor are
# siblings and include neither each other.
FLOORS = [["wire"], ["app"], ["net"], ["protocol"], ["ui"], ["media"], ["scenes"], ["lobby", "room"], ["shell"]]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/')


def main():
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    known = {name for floor in FLOORS for name in floor}
    found = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    faults = ["src/%s: a folder of no floor" % d for d in found if d not in known]
    below = set()
    for floor in FLOORS:
        for name in floor:
            faults += check_folder(src, name, known, below | {name})
        below |= set(floor)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


def check_folder(src, name, known, allowed):
    faults = []
    for folder, _, files in os.walk(os.path.join(src, name)):
        for file in sorted(files):
            path = os.path.join(folder, file)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m and m.group(1) in known and m.group(1) not in allowed:
                        where = os.path.relpath(path, os.path.dirname(src))
                        faults.append("%s:%d: %s includes %s" % (where, number, name, m.group(1)))
    return faults


if __name__ == "__main__":
    sys.exit(main())
