#!/usr/bin/env python3
"""Keeps the jump table's companions in step with its one list, GUX_dynapi_procs.h.

  gendynapi.py            rewrite GUX_dynapi_overrides.h from the list
  gendynapi.py --check    fail when the overrides are stale, or when a public header declares
                          a function that differs from (or is missing in) the list
"""
import pathlib
import re
import sys

here = pathlib.Path(__file__).resolve().parent
root = here.parent.parent
procs_file = here / "GUX_dynapi_procs.h"
overrides_file = here / "GUX_dynapi_overrides.h"

PROC = re.compile(r"^GUX_DYNAPI_PROC(_VA)?\((.*)\)\s*$")
DECL = re.compile(r"^extern GUX_DECLSPEC (.+?)\s*GUXCALL (GUX_\w+)\((.*?)\)\s*(?:GUX_\w+_VARARG_FUNC\(\d+\))?\s*;\s*$")
ANNOTATIONS = re.compile(r"\bGUX_(PRINTF|SCANF)_FORMAT_STRING\s+")


def split_top(text):
    """Splits a macro argument list at the commas outside parentheses and braces."""
    parts, depth, cur = [], 0, ""
    for ch in text:
        if ch in "({":
            depth += 1
        elif ch in ")}":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(cur.strip())
            cur = ""
        else:
            cur += ch
    parts.append(cur.strip())
    return parts


def norm(text):
    text = ANNOTATIONS.sub("", text)
    text = re.sub(r"\s+", " ", text).strip()
    text = re.sub(r"\s*\*\s*", "*", text)
    text = re.sub(r"\s*([(),\[\]])\s*", r"\1", text)
    return text


def read_procs():
    procs = []
    for line in procs_file.read_text().splitlines():
        m = PROC.match(line)
        if not m:
            continue
        fields = split_top(m.group(2))
        procs.append({"rc": fields[0], "name": fields[1], "params": fields[2][1:-1]})
    return procs


def read_declarations():
    decls = {}
    for header in sorted((root / "include").glob("*.h")):
        for line in header.read_text().splitlines():
            m = DECL.match(line)
            if m:
                decls.setdefault(m.group(2), []).append((header.name, m.group(1), m.group(3)))
    return decls


def overrides_text(procs):
    lines = [
        "/* GUX_dynapi_overrides.h: inside the library every public name means the implementation itself,",
        "   so internal calls skip the jump table. Written by gendynapi.py from GUX_dynapi_procs.h. */",
        "#ifndef GUX_dynapi_overrides_h_",
        "#define GUX_dynapi_overrides_h_",
        "",
    ]
    lines += ["#define %s %s_REAL" % (p["name"], p["name"]) for p in procs]
    lines += ["", "#endif /* GUX_dynapi_overrides_h_ */", ""]
    return "\n".join(lines)


def main():
    procs = read_procs()
    text = overrides_text(procs)
    if "--check" not in sys.argv:
        overrides_file.write_text(text)
        return 0
    problems = []
    if overrides_file.read_text() != text:
        problems.append("GUX_dynapi_overrides.h is stale: run src/dynapi/gendynapi.py")
    names = [p["name"] for p in procs]
    if len(set(names)) != len(names):
        problems.append("a function is listed twice in GUX_dynapi_procs.h")
    decls = read_declarations()
    for p in procs:
        found = decls.pop(p["name"], None)
        if not found:
            problems.append("%s is in the table but no public header declares it" % p["name"])
            continue
        if len(found) > 1:
            problems.append("%s is declared in %s" % (p["name"], ", ".join(f[0] for f in found)))
        header, rc, params = found[0]
        if norm(rc) != norm(p["rc"]) or norm(params) != norm(p["params"]):
            problems.append("%s: %s declares %s(%s), the table has %s(%s)" % (
                p["name"], header, rc, params, p["rc"], p["params"]))
    for name, found in decls.items():
        problems.append("%s is declared in %s but has no slot" % (name, found[0][0]))
    for problem in problems:
        print(problem)
    print("%d slots, %d problems" % (len(procs), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
