#!/usr/bin/env python3
"""Counts the public mX fields of the framework's classes and how often code above the framework
reaches them by name (through `.`/`->`, or bare from a subclass). Test code (tests/ and testing/
folders) is counted apart. Needs universal-ctags and git; run from anywhere in the tree.

    tools/public_field_reach.py            the totals and a line per class
    tools/public_field_reach.py --list     every reach, file:line: field (class)
"""
import collections
import re
import subprocess
import sys
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent
FIELD = re.compile(r"^m[A-Z]\w*$")
# Classes of the framework's own tests, tools and fuzz targets are not the framework's interface.
NOT_INTERFACE = re.compile(r"(^|/)(tests|testing|fuzz|tools)/")
TEST_CODE = re.compile(r"(^|/)(tests|testing)/")


def members(paths, excludes=()):
    """(name, file, class, access) of every data member ctags finds under paths."""
    args = ["ctags", "-R", "--languages=C++", "--c++-kinds=m", "--fields=+aKs", "--extras=-F", "-f", "-"]
    args += [f"--exclude={e}" for e in excludes]
    out = subprocess.run(args + list(paths), cwd=TOP, check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        cols = line.split("\t")
        extra = dict(c.split(":", 1) for c in cols[3:] if ":" in c)
        owner = extra.get("class") or extra.get("struct") or ""
        yield cols[0], cols[1], owner.removeprefix("Tulo::"), extra.get("access", "")


def main():
    public = collections.defaultdict(set)  # field name -> classes declaring it public
    for name, path, owner, access in members(["framework"]):
        if FIELD.match(name) and access == "public" and not NOT_INTERFACE.search(path):
            public[name].add(owner)
    # A file above may declare members of the same name for its own classes: those are not reaches.
    own = collections.defaultdict(set)  # file stem -> names its classes declare
    for name, path, _, _ in members(["."], excludes=["framework", "build", ".git"]):
        own[str(Path(path).with_suffix(""))].add(name)

    pattern = r"\b(" + "|".join(sorted(public)) + r")\b"
    grep = subprocess.run(["git", "grep", "-nowE", pattern, "--", "*.h", "*.cpp", ":!framework"], cwd=TOP,
                          capture_output=True, text=True).stdout
    reaches = []  # (file, line, name)
    for line in grep.splitlines():
        path, number, name = line.split(":", 2)
        if name not in own[str(Path(path).with_suffix(""))]:
            reaches.append((path, number, name))

    if "--list" in sys.argv[1:]:
        for path, number, name in reaches:
            print(f"{path}:{number}: {name} ({', '.join(sorted(public[name]))})")
        return

    per_class = collections.defaultdict(lambda: [0, 0])  # class -> [reaches, in tests]
    for path, _, name in reaches:
        for owner in public[name]:  # a name several classes declare counts for each of them
            per_class[owner][1 if TEST_CODE.search(path) else 0] += 1
    fields = collections.Counter(owner for owners in public.values() for owner in owners)

    def split(rows):
        outside = [r for r in rows if not TEST_CODE.search(r[0])]
        tests = [r for r in rows if TEST_CODE.search(r[0])]
        return (len(outside), len({r[0] for r in outside}), len(tests), len({r[0] for r in tests}))

    print(f"public mX fields: {sum(fields.values())} in {len(fields)} framework classes")
    print("reaches from above: %d from %d files; from tests: %d from %d files" % split(reaches))
    print(f"{'class':28} {'fields':>6} {'reaches':>7} {'tests':>5}")
    for owner in sorted(fields, key=lambda o: (-sum(per_class[o]), o)):
        print(f"{owner:28} {fields[owner]:6} {per_class[owner][0]:7} {per_class[owner][1]:5}")


if __name__ == "__main__":
    main()
