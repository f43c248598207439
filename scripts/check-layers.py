#!/usr/bin/env python3
"""Fails when an include or a call crosses the build's layers the wrong way.

Each folder under lifebench/ is a layer (see lifebench/CMakeLists.txt). A file
may include its own layer's headers and those of the layers listed for it;
program code reaches the machine only through pmode/ and the machine's public
headers, and calls nothing of the machine's insides.

usage: check-layers.py [SOURCE_ROOT]
"""
import pathlib
import re
import sys

# The machine headers the program may include: plain types and checked
# memory access.
MACHINE_PUBLIC = {
    "machine/far_pointer.h",
    "machine/registers.h",
    "machine/cpu.h",
}

# What each layer may include besides itself; "machine/public" is the set above.
MAY_INCLUDE = {
    "formats": set(),
    "machine": set(),
    "host": {"machine", "formats"},
    "rtl": {"machine"},
    "pmode": {"rtl", "machine"},
    "graphics": {"pmode", "rtl", "machine/public", "formats"},
    "devices": {"pmode", "rtl", "machine/public"},
    "benchmark": {"graphics", "devices", "pmode", "rtl", "machine/public"},
}

# Calls into the machine's insides that program code above pmode/ may not make.
PROGRAM_LAYERS = {"graphics", "devices", "benchmark"}
FORBIDDEN_CALLS = re.compile(r"\bMachine::(Current|Bound)\b|\bcpu::(SegmentTable|Processor|g_processor|g_no_machine)\b")

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]lifebench/([^">]+)[">]')


def layer_of(relative):
    return relative.split("/", 1)[0]


def allowed(layer, header):
    target = layer_of(header)
    if target == layer:
        return True
    rules = MAY_INCLUDE.get(layer, set())
    if target in rules:
        return True
    return target == "machine" and "machine/public" in rules and header in MACHINE_PUBLIC


def check(root):
    base = root / "lifebench"
    problems = []
    for path in sorted(base.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(base).as_posix()
        layer = layer_of(relative)
        if layer not in MAY_INCLUDE:
            problems.append(f"{path}: {layer}/ is no known layer")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            code = line.split("//", 1)[0]
            match = INCLUDE.match(code)
            if match and not allowed(layer, match.group(1)):
                problems.append(f"{path}:{number}: {layer}/ may not include lifebench/{match.group(1)}")
            call = FORBIDDEN_CALLS.search(code)
            if call and layer in PROGRAM_LAYERS:
                problems.append(f"{path}:{number}: {layer}/ may not call {call.group(0)} "
                                "(reach the machine through pmode/)")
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
