#!/usr/bin/env python3
"""Fails when an include or a use crosses the build's layers the wrong way.

Each folder under lifebench/ is a layer (see lifebench/CMakeLists.txt). A file
may include its own layer's headers and those of the folders listed for it;
the program's layers reach the machine only through pmode/, rtl/ and the
machine's access folder, and name nothing of the machine itself. A header
listed INTERNAL in lifebench/CMakeLists.txt is not installed, so no installed
header includes it; app/ and examples/ use the installed headers only, as a
program on the library would (bench/ and fuzz/ exercise internals too). Relative includes are judged by the file they reach.

The compiler backs the folder rules up (each target's include directories
hold only what it may include); relative includes and names are caught here.

usage: check-layers.py [SOURCE_ROOT]
"""
import pathlib
import re
import sys

# What each layer may include besides itself: folders under lifebench/.
MAY_INCLUDE = {
    "formats": set(),
    "machine": set(),
    "host": {"machine", "formats"},
    "rtl": {"machine"},
    "pmode": {"rtl", "machine"},
    "graphics": {"pmode", "rtl", "machine/access", "formats"},
    "devices": {"pmode", "rtl", "machine/access"},
    "benchmark": {"graphics", "devices", "pmode", "rtl", "machine/access"},
    "files": {"graphics", "formats", "host", "pmode", "rtl", "machine/access"},
}

# Folders outside lifebench/ that are checked, and whether they may include
# headers that are not installed.
COMPOSERS = {"app": False, "examples": False, "bench": True, "fuzz": True}

# The program's layers: no use of the machine by name (an alias names it
# too), nor of the processor's insides.
PROGRAM_LAYERS = {"graphics", "devices", "benchmark", "files"}
FORBIDDEN = re.compile(r"\bMachine\b|\bcpu::(SegmentTable|Processor|g_processor|g_no_machine)\b")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
LAYER_CALL = re.compile(r"lifebench_layer\(\s*(\w+)\s+(\S+)(.*?)\)", re.S)
LIST_KEYWORDS = {"INTERNAL", "SHOWS"}


def internal_headers(root):
    """The INTERNAL headers of lifebench/CMakeLists.txt, as lifebench/-relative paths."""
    cmake = root / "lifebench" / "CMakeLists.txt"
    if not cmake.is_file():
        return set()
    text = re.sub(r"#.*", "", cmake.read_text(encoding="utf-8"))
    found = set()
    for match in LAYER_CALL.finditer(text):
        folder, listing = match.group(2), None
        for word in match.group(3).split():
            if word in LIST_KEYWORDS:
                listing = word
            elif listing == "INTERNAL":
                found.add(f"{folder}/{word}")
    return found


def code_of(line):
    """The line without its comment and string literals."""
    line = re.sub(r'"(\\.|[^"\\])*"', '""', line)
    return line.split("//", 1)[0]


def included(root, path, quote, name):
    """The lifebench/-relative header an include reaches, or None for others."""
    if quote == '"':
        beside = (path.parent / name).resolve()
        if beside.is_file():
            try:
                relative = beside.relative_to(root.resolve()).as_posix()
            except ValueError:
                return None
            return relative[len("lifebench/"):] if relative.startswith("lifebench/") else None
    return name[len("lifebench/"):] if name.startswith("lifebench/") else None


def within(header, folder):
    return header == folder or header.startswith(folder + "/")


def check_file(root, path, where, internal, problems):
    """`where` is ("layer", name) or ("composer", name)."""
    kind, name = where
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        code = code_of(line)
        match = INCLUDE.match(line.split("//", 1)[0])
        if match:
            header = included(root, path, match.group(1), match.group(2))
            if header is not None:
                target = header.split("/", 1)[0]
                if kind == "layer":
                    rules = MAY_INCLUDE.get(name, set())
                    if target != name and not any(within(header, f) for f in rules):
                        problems.append(f"{path}:{number}: {name}/ may not include lifebench/{header}")
                        continue
                installed = kind == "layer" and path.suffix == ".h" and \
                    path.relative_to(root / "lifebench").as_posix() not in internal
                if header in internal and (installed or (kind == "composer" and not COMPOSERS[name])):
                    what = "an installed header" if installed else f"{name}/"
                    problems.append(f"{path}:{number}: lifebench/{header} is not installed; "
                                    f"{what} may not include it")
            continue
        use = FORBIDDEN.search(code)
        if use and kind == "layer" and name in PROGRAM_LAYERS:
            problems.append(f"{path}:{number}: {name}/ may not use {use.group(0)} "
                            "(reach the machine through pmode/ and rtl/)")


def check(root):
    internal = internal_headers(root)
    problems = []
    base = root / "lifebench"
    for path in sorted(base.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        layer = path.relative_to(base).as_posix().split("/", 1)[0]
        if layer not in MAY_INCLUDE:
            problems.append(f"{path}: {layer}/ is no known layer")
            continue
        check_file(root, path, ("layer", layer), internal, problems)
    for composer in COMPOSERS:
        for path in sorted((root / composer).rglob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file() and "build" not in path.parts:
                check_file(root, path, ("composer", composer), internal, problems)
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    if not (root / "lifebench").is_dir():
        print(f"check-layers: no lifebench/ under {root}", file=sys.stderr)
        return 2
    problems = check(root)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"check-layers: {len(problems)} crossing(s) of the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
