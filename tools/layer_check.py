#!/usr/bin/env python3
"""Checks that no file of src/ includes a header of a layer above its own.

The layers, lowest first (each folder is one library, see src/CMakeLists.txt):

    base         strings, code page, numbers, profile store, drawing primitives, images
    pictures     the start-screen picture, compiled in
    engine       chart computation
    atlas        places of the world, their time zones, the legal offset of a date
    text         text forms of dates, times, angles and zones
    data         birth-data and place files, settings
    aspects      aspect and symbol tables
    graphics     drawing page, stroke font, chart wheel
    timing       calendar, progressions, directions, returns, timing list
    analysis     report, elements, midpoints, harmonics, relationship, views
    state        the program state record
    runtime      the window system: windows, controls, templates, help, print spooler
    printing     printing the current view
    view_inputs  the inputs of the views, filled from the program state
    cli          the command-line companion
    app          the program: windows, dialogs, start-up

platform, the Qt stand-in for the window system, stands beside them: it includes
only base and runtime, and only cli and app include it. Qt headers belong to platform alone.

Every include that breaks these rules is listed. The run fails only for those not
in tools/layer_check_allowed.txt (lines "src/including-file included-header"), which
names the crossings known today and waiting to be undone; an entry that no longer
occurs is reported too (without failing), so that it can be taken off the list.

    tools/layer_check.py [--root DIR]
"""
import argparse
import os
import re
import sys

STACK = ["base", "pictures", "engine", "atlas", "text", "data", "aspects", "graphics", "timing", "analysis", "state",
         "runtime", "printing", "view_inputs", "cli", "app"]
SIDE = "platform"
SIDE_INCLUDES = {"base", "runtime", SIDE}        # what platform may include
SIDE_USERS = {"cli", "app", SIDE}        # who may include platform
ALIASES = {}  # folders that belong to a layer of another name
FOLDERS = sorted(set(STACK) | {SIDE} | set(ALIASES), key=len, reverse=True)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def layer_of(path):
    """The layer of a path below src/ ("printing/print_page.h" gives "printing")."""
    for folder in FOLDERS:
        if path.startswith(folder + "/"):
            return ALIASES.get(folder, folder)
    return None


def violations(src):
    found = []
    for directory, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(directory, name)
            path = os.path.relpath(full, src).replace(os.sep, "/")
            own = layer_of(path)
            if own is None:
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    header = m.group(2)
                    if m.group(1) == "<":
                        if own != SIDE and re.match(r"Q[A-Za-z]*(/|$)", header):
                            found.append((path, number, header, "Qt outside platform"))
                        continue
                    other = layer_of(header)
                    if other is None or other == own:
                        continue
                    if own == SIDE and other not in SIDE_INCLUDES:
                        found.append((path, number, header, "platform includes only base and runtime"))
                    elif other == SIDE and own not in SIDE_USERS:
                        found.append((path, number, header, "only cli and app include platform"))
                    elif own != SIDE and other != SIDE and STACK.index(other) > STACK.index(own):
                        found.append((path, number, header, f"{own} includes {other}, a layer above it"))
    return found


def read_allowed(path):
    allowed = set()
    if not os.path.exists(path):
        return allowed
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                parts = line.split()
                if len(parts) != 2:
                    sys.exit(f"{path}: expected \"including-file included-header\": {line}")
                allowed.add((parts[0], parts[1]))
    return allowed


def main():
    parser = argparse.ArgumentParser(description="Includes that cross the layers upwards.")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.dirname(here), help="the project's folder")
    parser.add_argument("--allowed", help="the list of known crossings (default tools/layer_check_allowed.txt)")
    args = parser.parse_args()
    src = os.path.join(args.root, "src")
    allowed_path = args.allowed or os.path.join(args.root, "tools", "layer_check_allowed.txt")
    if not os.path.isdir(src):
        sys.exit(f"no src folder in {args.root}")
    allowed = read_allowed(allowed_path)
    found = sorted(violations(src))
    seen = set()
    new = 0
    for path, number, header, why in found:
        key = ("src/" + path, header)
        seen.add(key)
        known = key in allowed
        new += not known
        print(f"{'known' if known else 'NEW  '} src/{path}:{number}: #include {header}: {why}")
    gone = sorted(allowed - seen)
    for path, header in gone:
        print(f"gone  {path} {header}: no longer included; remove it from {os.path.relpath(allowed_path, args.root)}")
    print(f"{len(found)} crossing(s), {new} not in the list of known ones, {len(gone)} listed but gone")
    return 1 if new else 0


if __name__ == "__main__":
    sys.exit(main())
