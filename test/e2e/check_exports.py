#!/usr/bin/env python3
"""Checks that a binary exports every public function and the table entry.

  check_exports.py OBJDUMP BINARY PROCS_H
"""
import re
import subprocess
import sys

objdump, binary, procs = sys.argv[1:4]
names = re.findall(r"^GUX_DYNAPI_PROC(?:_VA)?\([^,]+,\s*(GUX_\w+),", open(procs).read(), re.M)
names.append("GUX_DYNAPI_entry")
dump = subprocess.run([objdump, "-p", "-T", binary], capture_output=True, text=True).stdout
if binary.lower().endswith((".exe", ".dll")):
    # the export name table: "[ordinal] name" lines after "[Ordinal/Name Pointer] Table"
    part = dump.split("[Ordinal/Name Pointer] Table")[-1]
    exported = set(re.findall(r"^\s*\[\s*\d+\]\s+(\S+)\s*$", part, re.M))
else:
    exported = set(line.split()[-1] for line in dump.splitlines() if " DF " in line and ".text" in line)
missing = [n for n in names if n not in exported]
for n in missing[:20]:
    print("not exported:", n)
print("%s: %d of %d public entries exported" % (binary, len(names) - len(missing), len(names)))
sys.exit(1 if missing else 0)
