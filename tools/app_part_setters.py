#!/usr/bin/env python3
"""Counts the public setters (Set...) of the application's parts (framework/app) and the calls to
them from outside framework/app: through a part accessor (`Demo().SetFileName(`), or through a
name the calling file declares as a part (`Tulo::AppSoundLevels* levels` ... `levels->Set...(`).
Test code (tests/ and testing/ folders) is counted apart, framework/app's own tests apart again. Needs universal-ctags and git.

    tools/app_part_setters.py            the totals and a line per setter that is called
    tools/app_part_setters.py --list     every call, file:line: class::setter
"""
import collections
import re
import subprocess
import sys
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent
# The parts and the accessors through which the application hands them out.
PARTS = {
    "AppDemo": "Demo", "AppDialogs": "Dialogs", "AppDisplayModes": "DisplayModes",
    "AppImages": "Images", "AppLoading": "Loading", "AppProduct": "Product",
    "AppResourceHost": "Resources", "AppRunState": "RunState", "AppSettings": "Settings",
    "AppSoundLevels": "SoundLevels", "AppTiming": "Timing", "AppWindow": "Window",
}
TEST_CODE = re.compile(r"(^|/)(tests|testing)/")
# framework/app's own code is left out, its tests are not.
SOURCES = ["*.h", "*.cpp", ":(exclude,glob)framework/app/*.*", ":!build"]
APP_TESTS = re.compile(r"^framework/app/tests/")


def public_setters():
    """class -> names of its public Set... methods."""
    args = ["ctags", "--languages=C++", "--c++-kinds=pf", "--fields=+aKs", "--extras=-F", "-f", "-"]
    headers = sorted(str(p.relative_to(TOP)) for p in (TOP / "framework/app").glob("*.h"))
    out = subprocess.run(args + headers, cwd=TOP, check=True, capture_output=True, text=True).stdout
    setters = collections.defaultdict(set)
    for line in out.splitlines():
        cols = line.split("\t")
        extra = dict(c.split(":", 1) for c in cols[3:] if ":" in c)
        owner = (extra.get("class") or extra.get("struct") or "").removeprefix("Tulo::")
        if owner in PARTS and re.match(r"Set[A-Z]", cols[0]) and extra.get("access") == "public":
            setters[owner].add(cols[0])
    return setters


def grep(pattern):
    out = subprocess.run(["git", "grep", "-nE", pattern, "--"] + SOURCES, cwd=TOP,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        path, number, text = line.split(":", 2)
        yield path, int(number), text


def part_names():
    """class -> accessors that return it; (file stem, class) -> names declared as it there."""
    accessors = {part: {name} for part, name in PARTS.items()}
    aliases = {part: {part} for part in PARTS}
    for _, _, text in grep(r"using \w+ = (Tulo::)?App\w+;"):
        m = re.search(r"using (\w+) = (?:Tulo::)?(App\w+);", text)
        if m and m.group(2) in PARTS:
            aliases[m.group(2)].add(m.group(1))
    declared = collections.defaultdict(set)
    for part, names in aliases.items():
        typename = r"(Tulo::)?(" + "|".join(names) + r")\b\s*(const\s*)?[*&]\s*"
        for path, _, text in grep(typename + r"\w+"):
            for m in re.finditer(typename + r"(\w+)\s*(\()?", text):
                if m.group(5):
                    accessors[part].add(m.group(4))
                else:
                    declared[(str(Path(path).with_suffix("")), part)].add(m.group(4))
    return accessors, declared


def main():
    setters = public_setters()
    accessors, declared = part_names()
    calls = []  # (file, line, class, setter)
    for part, names in setters.items():
        pattern = r"(\b\w+\(\)|\b\w+)\s*(\.|->)\s*(" + "|".join(sorted(names)) + r")\("
        for path, number, text in grep(pattern):
            here = declared[(str(Path(path).with_suffix("")), part)]
            for m in re.finditer(pattern, text):
                receiver = m.group(1)
                if receiver.endswith("()") and receiver[:-2] in accessors[part] or receiver in here:
                    calls.append((path, number, part, m.group(3)))

    if "--list" in sys.argv[1:]:
        for path, number, part, name in sorted(calls):
            print(f"{path}:{number}: {part}::{name}")
        return

    def counted(rows):
        return f"{len(rows)} from {len({r[0] for r in rows})} files"

    outside = [c for c in calls if not TEST_CODE.search(c[0])]
    tests = [c for c in calls if TEST_CODE.search(c[0]) and not APP_TESTS.search(c[0])]
    app_tests = [c for c in calls if APP_TESTS.search(c[0])]
    total = sum(len(n) for n in setters.values())
    print(f"public setters of the application's parts: {total}")
    print(f"calls from outside framework/app: {counted(outside)}; from tests: {counted(tests)};"
          f" from framework/app's own tests: {counted(app_tests)}")
    per = collections.defaultdict(lambda: [0, 0])
    for path, _, part, name in calls:
        per[(part, name)][1 if TEST_CODE.search(path) else 0] += 1
    print(f"{'setter':40} {'calls':>5} {'tests':>5}  (tests: framework/app's own included)")
    for (part, name), (n, t) in sorted(per.items(), key=lambda kv: (-kv[1][0], -kv[1][1], kv[0])):
        print(f"{part + '::' + name:40} {n:5} {t:5}")


if __name__ == "__main__":
    main()
