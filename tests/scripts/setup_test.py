#!/usr/bin/env python3
"""scripts/setup installs every tool the other scripts call: each clang tool that
scripts/lint runs is one of the Debian packages in setup's list.

Usage: setup_test.py REPOSITORY_ROOT
"""

import re
import sys
from pathlib import Path


def setup_packages(text):
    match = re.search(r"PACKAGES=\((.*?)\n\)", text, re.S)
    assert match, "scripts/setup has no PACKAGES list"
    body = "\n".join(line.split("#", 1)[0] for line in match.group(1).splitlines())
    return set(body.split())


def main():
    root = Path(sys.argv[1])
    packages = setup_packages((root / "scripts/setup").read_text())
    lint = (root / "scripts/lint").read_text()
    commands = [line for line in lint.splitlines() if not line.lstrip().startswith("#")]
    tools = sorted(set(re.findall(r"\b(clang-[a-z]+)\b", "\n".join(commands))))
    assert tools, "scripts/lint runs no clang tool any more; update this test"
    missing = [t for t in tools if t not in packages]
    if missing:
        print("scripts/lint runs " + ", ".join(missing) + " which scripts/setup does not install")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
