#!/usr/bin/env python3
"""The Debian architectures of Linux that the program is built for.

    python3 cmake/architectures.py           writes the presets and package lines
    python3 cmake/architectures.py --cross   prints the cross-built ones, one a line

Each architecture is one row of cmake/architectures.txt. Its configure,
build, test and workflow presets are written from that row into the file
that CMakePresets.json includes, and its toolchain and emulator lines into
tests/packages.txt; run this after changing the table, and check the
written files in with it. tests/architectures_test.py holds these and the
other lists against the same table.
"""

import json
import sys
from pathlib import Path
from typing import NamedTuple

HERE = Path(__file__).resolve().parent
TABLE = HERE / "architectures.txt"
PRESETS = HERE / "presets" / "linux-cross.json"
PACKAGES = HERE.parent / "tests" / "packages.txt"


class Architecture(NamedTuple):
    debian: str
    triple: str
    qemu: str  # "-" for the build machine's own
    name: str

    @property
    def cross(self) -> bool:
        return self.qemu != "-"


def read_table(path: Path = TABLE) -> list[Architecture]:
    rows = []
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split(None, 3)
        if len(fields) != 4:
            sys.exit(f"{path}:{number}: a row is: debian triple qemu name")
        rows.append(Architecture(*fields))
    return rows


def cross_presets(table: list[Architecture]) -> dict:
    """The presets of the cross builds: one of each kind per architecture,
    named by its Debian name, the workflow test-<name>."""
    cross = [arch for arch in table if arch.cross]
    configure = [{
        "name": "cross-linux",
        "hidden": True,
        "inherits": "dev",
        "toolchainFile": "${sourceDir}/cmake/linux-cross.cmake",
        "cacheVariables": {
            "JULIAN_DEBIAN_ARCH": "${presetName}",
            "JULIAN_REFERENCE_BUILD": "${sourceDir}/build/dev",
        },
    }]
    configure += [{
        "name": arch.debian,
        "displayName": f"Cross build for {arch.name} ({arch.debian}) Linux, tests under qemu-user "
                       f"(g++-{arch.triple}, qemu-user)",
        "inherits": "cross-linux",
    } for arch in cross]
    return {
        "version": 6,
        "vendor": {"julian-demo": {"writtenBy": "cmake/architectures.py, from cmake/architectures.txt"}},
        "include": ["developer.json"],
        "configurePresets": configure,
        "buildPresets": [{"name": arch.debian, "configurePreset": arch.debian} for arch in cross],
        "testPresets": [{"name": arch.debian, "inherits": "dev", "configurePreset": arch.debian}
                        for arch in cross],
        "workflowPresets": [{
            "name": f"test-{arch.debian}",
            "steps": [{"type": kind, "name": arch.debian} for kind in ("configure", "build", "test")],
        } for arch in cross],
    }


def render(presets: dict) -> str:
    return json.dumps(presets, indent=2) + "\n"


def is_toolchain_line(line: str) -> bool:
    """A line of tests/packages.txt that this script writes: the emulator's,
    or a cross compiler's for one architecture."""
    return line.startswith("qemu-user [") or (line.startswith("g++-") and line.endswith("]"))


def package_lines(table: list[Architecture], packages: str) -> str:
    """tests/packages.txt with its toolchain lines written from the table,
    where the first of them stood; every other line as it was."""
    cross = [arch for arch in table if arch.cross]
    written = [f"qemu-user [{' '.join(arch.debian for arch in cross)}]"]
    written += [f"g++-{arch.triple} [{arch.debian}]" for arch in cross]
    lines = packages.splitlines()
    at = next((i for i, line in enumerate(lines) if is_toolchain_line(line)), len(lines))
    kept = [line for line in lines if not is_toolchain_line(line)]
    return "\n".join(kept[:at] + written + kept[at:]) + "\n"


def main(arguments: list[str]) -> None:
    table = read_table()
    if arguments == ["--cross"]:
        print("\n".join(arch.debian for arch in table if arch.cross))
    elif not arguments:
        PRESETS.write_text(render(cross_presets(table)))
        PACKAGES.write_text(package_lines(table, PACKAGES.read_text()))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
