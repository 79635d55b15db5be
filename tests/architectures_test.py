#!/usr/bin/env python3
"""Holds every list of the Debian architectures against their table.

    python3 tests/architectures_test.py

cmake/architectures.txt is the one home of the architectures that the
program is cross-built for. Each of the lists that follow from it must
agree with it: the cross presets that cmake/architectures.py writes, the
toolchain and emulator lines of tests/packages.txt, the builds that .ci/run
walks, and the developers' table of architectures (doc/building.md, or the
README before it moved there). Each disagreement is a line that names the
architecture; the status is 1 when there is one.
"""

import json
import re
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(SOURCE / "cmake"))
import architectures  # noqa: E402  (found through the path above)

TABLE = "cmake/architectures.txt"
problems: list[str] = []


def say(arch: str, what: str) -> None:
    problems.append(f"{arch}: {what}")


def compare(kind: str, listed: set[str], wanted: set[str]) -> None:
    for arch in sorted(wanted - listed):
        say(arch, f"{kind} has no entry for this row of {TABLE}")
    for arch in sorted(listed - wanted):
        say(arch, f"{kind} has an entry for it, but {TABLE} has no such cross-built row")


def check_presets(table: list[architectures.Architecture]) -> None:
    """The written presets against those the table gives now."""
    path = architectures.PRESETS
    where = path.relative_to(SOURCE)
    rerun = "run python3 cmake/architectures.py"
    if not path.exists():
        problems.append(f"{where} is missing: {rerun}")
        return
    wanted = architectures.cross_presets(table)
    try:
        written = json.loads(path.read_text())
    except json.JSONDecodeError as error:
        problems.append(f"{where} is not JSON ({error}): {rerun}")
        return

    def by_arch(presets: dict) -> dict[str, list]:
        # Every preset of an architecture, of each kind, under its Debian name.
        found: dict[str, list] = {}
        for kind, entries in presets.items():
            if not kind.endswith("Presets"):
                continue
            for entry in entries:
                if entry.get("hidden"):
                    continue
                name = entry["name"].removeprefix("test-") if kind == "workflowPresets" else entry["name"]
                found.setdefault(name, []).append((kind, entry))
        return found

    before = len(problems)
    have, want = by_arch(written), by_arch(wanted)
    compare(f"{where} ({rerun})", set(have), set(want))
    for arch in sorted(set(have) & set(want)):
        if sorted(map(repr, have[arch])) != sorted(map(repr, want[arch])):
            say(arch, f"its presets in {where} are not those of its row of {TABLE}: {rerun}")
    # What no architecture's presets show: the hidden base, the layout.
    if len(problems) == before and path.read_text() != architectures.render(wanted):
        problems.append(f"{where} is not what cmake/architectures.py writes: {rerun}")


def check_packages(table: list[architectures.Architecture]) -> None:
    """Each cross build's toolchain and emulator in tests/packages.txt, and no
    line for an architecture that the table has not."""
    where = "tests/packages.txt"
    cross = [arch for arch in table if arch.cross]
    lines: dict[str, set[str]] = {}
    tagged: set[str] = set()
    for line in (SOURCE / where).read_text().splitlines():
        match = re.fullmatch(r"([a-z0-9][^\s\[]*)\s*(?:\[([^\]]*)\])?\s*", line)
        if not match or line.startswith("#"):
            continue
        builds = set((match.group(2) or "").split())
        lines.setdefault(match.group(1), set()).update(builds)
        tagged |= builds
    for arch in cross:
        for package in (f"g++-{arch.triple}", "qemu-user"):
            if arch.debian not in lines.get(package, set()):
                say(arch.debian, f"{where} has no line '{package} [... {arch.debian} ...]'")
    for arch in sorted(tagged - {a.debian for a in cross}):
        say(arch, f"{where} has lines for it, but {TABLE} has no such cross-built row")
    text = (SOURCE / where).read_text()
    if not problems and text != architectures.package_lines(table, text):
        problems.append(f"{where}: its toolchain lines are not what cmake/architectures.py writes: run it")


def check_ci(cross: list[architectures.Architecture]) -> None:
    """.ci/run takes its loop from the table; the builds that it walks over
    every day by name must be among the table's."""
    where = ".ci/run"
    text = (SOURCE / where).read_text()
    if "cmake/architectures.py --cross" not in text:
        problems.append(f"{where}: its loop over the architectures does not read {TABLE}")
    names = {a.debian for a in cross}
    for arch in re.findall(r"^\s*walk ([a-z0-9]+)", text, re.MULTILINE):
        if arch not in names:
            say(arch, f"{where} walks its build, but {TABLE} has no such cross-built row")


def check_docs(table: list[architectures.Architecture]) -> None:
    """The developers' table: a row for each architecture, by its preset
    (`dev` for the build machine's own)."""
    path = SOURCE / "doc" / "building.md"
    if not path.exists():
        path = SOURCE / "README.md"
    where = path.relative_to(SOURCE)
    rows = iter(path.read_text().splitlines())
    for line in rows:
        if re.match(r"\|\s*architecture\s*\|\s*preset\s*\|", line):
            break
    else:
        problems.append(f"{where} has no table whose header row is '| architecture | preset | ...'")
        return
    presets: set[str] = set()
    for line in rows:
        if not line.startswith("|"):
            break
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        if len(cells) > 1:
            presets |= set(re.findall(r"`([^`]+)`", cells[1]))
    native = {a.debian for a in table if not a.cross}
    listed = {next(iter(native)) if p == "dev" else p for p in presets}
    compare(f"the table of architectures in {where}", listed, {a.debian for a in table})


table = architectures.read_table(SOURCE / TABLE)
cross = [arch for arch in table if arch.cross]
check_presets(table)
check_packages(table)
check_ci(cross)
check_docs(table)
for problem in problems:
    print(problem)
if problems:
    sys.exit(1)
print(f"{len(table)} architectures, every list in agreement with {TABLE}")
