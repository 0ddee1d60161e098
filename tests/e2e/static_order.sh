#!/usr/bin/env bash
# The shared resources are static objects built before main in one fixed order, so that at exit
# they are destroyed in the reverse one: the tweener, the shaders, the font, the frame buffers,
# the sounds, then the scene-finished event. Which order the linker lays the files out in must
# not matter. Reads the executable's list of static initialisers (.init_array, run first to
# last) and names each entry by the source file whose local symbols hold it.
# Usage: static_order.sh EXECUTABLE SOURCE_DIR
set -euo pipefail
exe=$1

python3 - "$exe" <<'EOF'
import re
import struct
import subprocess
import sys

exe = sys.argv[1]
expected = ["ofxTweener.cpp", "Shader.cpp", "Font.cpp", "FBO.cpp", "Sound.cpp", "Event.cpp"]


def readelf(*args):
    return subprocess.run(["readelf", "-W", *args, exe], check=True, capture_output=True,
                          text=True).stdout


section = re.search(r"\.init_array\s+INIT_ARRAY\s+([0-9a-f]+)\s+([0-9a-f]+)\s+([0-9a-f]+)",
                    readelf("-S"))
if section is None:
    sys.exit("FAIL: no .init_array in " + exe)
address, offset, size = (int(v, 16) for v in section.groups())
with open(exe, "rb") as f:
    f.seek(offset)
    entries = list(struct.unpack("<%dQ" % (size // 8), f.read(size)))

# A position-independent executable may leave the entries to relative relocations.
for line in readelf("-r").splitlines():
    fields = line.split()
    if len(fields) >= 4 and fields[2].endswith("_RELATIVE"):
        where = int(fields[0], 16)
        if address <= where < address + size:
            entries[(where - address) // 8] = int(fields[-1], 16)

# Every local function follows the FILE symbol of the object file it came from.
owner = {}
current = None
for line in readelf("-s").splitlines():
    fields = line.split()
    if len(fields) < 8 or not fields[0].endswith(":"):
        continue
    kind, name = fields[3], fields[7]
    if kind == "FILE":
        current = name
    elif kind == "FUNC" and current is not None:
        owner.setdefault(int(fields[1], 16), (current, name))

# A sanitizer gives every file an initialiser of its own that runs before all others (clang's
# asan.module_ctor, gcc's priority 99); past those, the first entry of a file is the one that
# builds its objects (a compiler may add a later one for the file's unordered statics).
sanitizer = re.compile(r"module_ctor|^_GLOBAL__sub_I_00099_")
first = {}
for index, entry in enumerate(entries):
    source, function = owner.get(entry, ("?", "?"))
    if not sanitizer.search(function):
        first.setdefault(source, index)
missing = [name for name in expected if name not in first]
if missing:
    sys.exit("FAIL: no static initialiser found for " + ", ".join(missing))
order = sorted(expected, key=lambda name: first[name])
if order != expected:
    sys.exit("FAIL: static objects are built in the order " + ", ".join(order) +
             "; expected " + ", ".join(expected))
print("static objects are built in the order " + ", ".join(order))
EOF
