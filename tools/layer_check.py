#!/usr/bin/env python3
"""Checks that the includes and the CMake link lines keep the layers of docs/ARCHITECTURE.md.

The layers, lowest first (each folder of src/ is one library, velmaroon_<folder>):

    base         strings, code page, numbers, profile store, drawing primitives, images
    pictures     the start-screen picture, compiled in
    engine       chart computation
    atlas        places of the world, their time zones, the legal offset of a date
    text         text forms of dates, times, angles and zones
    data         birth-data and place files, settings
    aspects      aspect and symbol tables
    graphics     drawing page, page mappings, stroke font, chart wheel
    timing       calendar, progressions, directions, returns, timing list
    transits     transit search: aspects of the moving sky to a chart, stations, ingresses
    analysis     report, elements, midpoints, harmonics, relationship, views
    state        the program state record
    runtime      the window system: windows, controls, templates, help, print spooler
    printing     printing the current view
    view_inputs  the inputs of the views, filled from the program state
    platform     the Qt stand-in for the window system and the picture files
    cli          the command-line companion
    app          the program: windows, dialogs, start-up

The includes: a file of src/ includes only headers of its own layer or of a lower one;
platform includes only base and runtime; Qt headers belong to platform alone.

The link lines (every CMakeLists.txt of src/, tests/, bench/ and fuzz/): a library of
src/ is named velmaroon_<its folder>; it links only libraries of lower layers (platform
only base and runtime); it links every library whose headers its files include, and
none whose headers they do not. A folder of tests/, bench/ or fuzz/ links, over all
the programs of its CMakeLists.txt, the libraries whose headers its files include, and
no others. A velmaroon_ library that is not in the table fails everywhere.

What a file uses (every .h and .cpp of src/, tests/, bench/ and fuzz/): a file that
names a type of the program (a struct, class, enum or alias declared at the top of a
header of src/, under a name no other header of src/ declares) includes that header
itself, unless it declares the type ahead (struct X;), or it is the .cpp of the header
that includes it. A name behind :: or . is a member, not the type, and in src/ a
header of a layer above the file's own cannot be meant (the name is another thing
there, an enumerator say).

Every include that breaks these rules is listed. The run fails only for those not
in tools/layer_check_allowed.txt (lines "src/including-file included-header"), which
names the crossings known today and waiting to be undone; an entry that no longer
occurs is reported too (without failing), so that it can be taken off the list. Link
lines and missing includes have no such list: each always fails.

    tools/layer_check.py [--root DIR]
"""
import argparse
import os
import re
import sys

STACK = ["base", "pictures", "engine", "atlas", "text", "data", "aspects", "graphics", "timing", "transits",
         "analysis", "state", "runtime", "printing", "view_inputs", "platform", "cli", "app"]
QT_LAYER = "platform"
QT_LAYER_USES = {"base", "runtime"}  # the only layers platform includes and links
FOLDERS = sorted(STACK, key=len, reverse=True)
# Libraries of the tests, not of the program: linked where wanted, never required.
TEST_LIBRARIES = {"velmaroon_test_support"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def layer_of(path):
    """The layer of a path below src/ ("printing/print_page.h" gives "printing")."""
    for folder in FOLDERS:
        if path.startswith(folder + "/"):
            return folder
    return None


def sources(folder, skip_subfolders_with_cmake=False):
    """The .h and .cpp files below folder, as (full path, path relative to folder)."""
    for directory, subdirs, names in os.walk(folder):
        if skip_subfolders_with_cmake:
            subdirs[:] = [d for d in subdirs if not os.path.exists(os.path.join(directory, d, "CMakeLists.txt"))]
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                full = os.path.join(directory, name)
                yield full, os.path.relpath(full, folder).replace(os.sep, "/")


def includes(full):
    with open(full, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def violations(src):
    found = []
    for full, path in sources(src):
        own = layer_of(path)
        if own is None:
            continue
        for number, bracket, header in includes(full):
            if bracket == "<":
                if own != QT_LAYER and re.match(r"Q[A-Za-z]*(/|$)", header):
                    found.append((path, number, header, "Qt outside platform"))
                continue
            other = layer_of(header)
            if other is None or other == own:
                continue
            if own == QT_LAYER and other not in QT_LAYER_USES:
                found.append((path, number, header, "platform includes only base and runtime"))
            elif STACK.index(other) > STACK.index(own):
                found.append((path, number, header, f"{own} includes {other}, a layer above it"))
    return found


# --- link lines -------------------------------------------------------------

def cmake_calls(text):
    """(command, [arguments]) of each call in a CMake file, comments dropped."""
    text = re.sub(r"#[^\n]*", "", text)
    for m in re.finditer(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(([^()]*)\)", text):
        yield m.group(1), m.group(2).split()


def link_lines(cmake_file):
    """The libraries each target of a CMakeLists.txt links ({target: [libraries]})."""
    with open(cmake_file, encoding="utf-8") as f:
        text = f.read()
    links = {}
    for command, args in cmake_calls(text):
        if not args:
            continue
        if command == "velmaroon_library":
            links.setdefault(args[0], []).extend(a for a in args[1:] if a != "DEPS")
        elif command == "velmaroon_test":
            libs = args[args.index("LIBS") + 1:] if "LIBS" in args else []
            stop = [i for i, a in enumerate(libs) if a == "ENV"]
            links.setdefault(args[0], []).extend(libs[:stop[0]] if stop else libs)
        elif command == "add_library":
            links.setdefault(args[0], [])
        elif command == "target_link_libraries":
            keywords = {"PUBLIC", "PRIVATE", "INTERFACE"}
            links.setdefault(args[0], []).extend(a for a in args[1:] if a not in keywords)
    return links


def library_layer(name):
    """The layer of a library of the program (velmaroon_graphics gives graphics), else None."""
    if name.startswith("velmaroon_") and name[len("velmaroon_"):] in STACK:
        return name[len("velmaroon_"):]
    return None


def included_layers(folder, skip_subfolders_with_cmake):
    used = set()
    for full, _ in sources(folder, skip_subfolders_with_cmake):
        for _, bracket, header in includes(full):
            if bracket == '"' and layer_of(header):
                used.add(layer_of(header))
    return used


def link_violations(root):
    found = []
    cmake_files = []
    for top in ("src", "tests", "bench", "fuzz"):
        for directory, _, names in os.walk(os.path.join(root, top)):
            if "CMakeLists.txt" in names:
                cmake_files.append(os.path.join(directory, "CMakeLists.txt"))
    cmake_files.sort()
    per_file = {f: link_lines(f) for f in cmake_files}
    graph = {}
    for links in per_file.values():
        for target, libs in links.items():
            graph.setdefault(target, set()).update(lib for lib in libs if lib.startswith("velmaroon_"))

    def reachable(libs):
        seen, todo = set(), list(libs)
        while todo:
            lib = todo.pop()
            if lib not in seen:
                seen.add(lib)
                todo.extend(graph.get(lib, ()))
        return {library_layer(lib) for lib in seen if library_layer(lib)}

    for cmake_file in cmake_files:
        folder = os.path.dirname(cmake_file)
        where = os.path.relpath(cmake_file, root).replace(os.sep, "/")
        links = per_file[cmake_file]
        direct = set()
        for target, libs in links.items():
            for lib in libs:
                if lib.startswith("velmaroon_") and lib not in TEST_LIBRARIES and library_layer(lib) is None:
                    found.append((where, f"{target} links {lib}, a library not in the table of layers"))
                elif lib.startswith("velmaroon_"):
                    direct.add(lib)
        linked = {library_layer(lib) for lib in direct if library_layer(lib)}
        used = included_layers(folder, True)
        in_src = os.path.relpath(folder, os.path.join(root, "src")).replace(os.sep, "/")
        if in_src == ".":
            continue
        if not in_src.startswith(".."):
            # A library of the program: it links exactly the layers it includes, all below it.
            own = in_src
            if own not in STACK:
                found.append((where, f"src/{own} is a folder not in the table of layers"))
                continue
            for target, libs in links.items():
                if target.startswith("velmaroon_") and target != "velmaroon_" + own:
                    found.append((where, f"{target} stands in src/{own}: its library is velmaroon_{own}"))
                    continue
                for lib in libs:
                    other = library_layer(lib)
                    if other is None or (other == own and not target.startswith("velmaroon_")):
                        continue  # the program of a folder links the folder's library
                    if own == QT_LAYER and other not in QT_LAYER_USES:
                        found.append((where, f"{target} links {lib}: platform links only base and runtime"))
                    elif STACK.index(other) >= STACK.index(own):
                        found.append((where, f"{target} links {lib}, a layer not below its own"))
            used.discard(own)
            linked.discard(own)
            for layer in sorted(used - linked):
                found.append((where, f"its files include {layer}/ but it does not link velmaroon_{layer}"))
        else:
            # Tests, benchmarks, fuzzers: what they include comes through what they link.
            for layer in sorted(used - reachable(direct)):
                found.append((where, f"its files include {layer}/ but nothing it links brings velmaroon_{layer}"))
        for layer in sorted(linked - used):
            found.append((where, f"it links velmaroon_{layer} but its files include nothing of {layer}/"))
    return found


def order_violations(root):
    """Where src/CMakeLists.txt or the table of docs/ARCHITECTURE.md lists the layers in
    another order than this check (each only when the file is there)."""
    found = []
    cmake = os.path.join(root, "src", "CMakeLists.txt")
    if os.path.exists(cmake):
        with open(cmake, encoding="utf-8") as f:
            listed = [args[0] for command, args in cmake_calls(f.read()) if command == "add_subdirectory" and args]
        if listed != STACK:
            found.append(("src/CMakeLists.txt", f"adds the layers in the order {' '.join(listed)}"))
    doc = os.path.join(root, "docs", "ARCHITECTURE.md")
    if os.path.exists(doc):
        with open(doc, encoding="utf-8") as f:
            listed = re.findall(r"^\| `([a-z_]+)/` \|", f.read(), re.M)
        if listed != STACK:
            found.append(("docs/ARCHITECTURE.md", f"its table lists the layers in the order {' '.join(listed)}"))
    return found


# --- what a file uses ---------------------------------------------------------

TYPE = re.compile(r"^(?:struct|class|enum class|enum)\s+([A-Z][A-Za-z0-9]+)\b(?!\s*;)|^using\s+([A-Z][A-Za-z0-9]+)\s*=")
NAME = re.compile(r"(?<![:\w.>])(?<!-> )([A-Z][A-Za-z0-9_]*)\b")


def include_name(root, full):
    """How a file of src/ or tests/ is included ("base/strings.h"), else None."""
    path = os.path.relpath(full, root).replace(os.sep, "/")
    for top in ("src/", "tests/"):
        if path.startswith(top):
            return path[len(top):]
    return None


def code_of(text):
    """The text without comments, string contents, include lines and test-suite names."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"^\s*#\s*include[^\n]*", "", text, flags=re.M)
    return re.sub(r"\bTEST\s*\(\s*\w+\s*,", "TEST(,", text)


def missing_includes(root):
    files = []
    for top in ("src", "tests", "bench", "fuzz"):
        files.extend(full for full, _ in sources(os.path.join(root, top)))
    declared = {}
    for full in files:
        name = include_name(root, full)
        if name and full.endswith(".h") and full.startswith(os.path.join(root, "src") + os.sep):
            with open(full, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = TYPE.match(line)
                    if m:
                        declared.setdefault(m.group(1) or m.group(2), set()).add(name)
    declared = {t: next(iter(h)) for t, h in declared.items() if len(h) == 1}

    def quoted(full):
        out = set()
        for _, bracket, header in includes(full):
            if bracket == '"':
                out.add(header)
                near = include_name(root, os.path.normpath(os.path.join(os.path.dirname(full), header)))
                if near:
                    out.add(near)
        return out

    found = []
    for full in files:
        own = include_name(root, full)
        in_src = full.startswith(os.path.join(root, "src") + os.sep)
        have = quoted(full)
        if full.endswith(".cpp") and os.path.exists(full[:-4] + ".h"):
            have |= quoted(full[:-4] + ".h") | {include_name(root, full[:-4] + ".h")}
        with open(full, encoding="utf-8", errors="replace") as f:
            code = code_of(f.read())
        ahead = set(re.findall(r"\b(?:struct|class)\s+([A-Z]\w*)\s*;", code))
        for name in sorted(set(NAME.findall(code)) - ahead):
            header = declared.get(name)
            if header is None or header == own or header in have:
                continue
            if in_src and layer_of(own) and STACK.index(layer_of(header)) > STACK.index(layer_of(own)):
                continue
            found.append((os.path.relpath(full, root).replace(os.sep, "/"), name, header))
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
    parser = argparse.ArgumentParser(description="Includes and link lines that cross the layers.")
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
    links = link_violations(args.root) + order_violations(args.root)
    for where, why in links:
        print(f"LINK  {where}: {why}")
    uses = missing_includes(args.root)
    for path, name, header in uses:
        print(f"USES  {path}: names {name} without including {header}")
    print(f"{len(found)} crossing(s), {new} not in the list of known ones, {len(gone)} listed but gone; "
          f"{len(links)} wrong link line(s); {len(uses)} missing include(s)")
    return 1 if new or links or uses else 0


if __name__ == "__main__":
    sys.exit(main())
