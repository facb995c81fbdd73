#!/usr/bin/env python3
"""The game as a desktop installs it, away from the build tree.

  installed_game_test.py install BUILD_DIR   `cmake --install BUILD_DIR` into a temporary prefix
  installed_game_test.py deb DEB_FILE        `dpkg -x` the package into a temporary root (its /usr)
  installed_game_test.py package BUILD_DIR   packs BUILD_DIR with CPack into a temporary folder
                                             (builds nothing), then as `deb`

Either way the installed tree has the programs, their private libraries (found through a
RUNPATH relative to themselves), the content, the fonts, a valid desktop entry and the icon
at 64, 128 and 256 px; the installed `defuse --headless --automation`, started from / with a
fresh home, reaches the first bomb, plays level 1 through the driver and quits; its
progress and log are in the platform's data folder and nothing is written into the
installation; a second start goes on at level 2. The installed `defuse-content validate`
finds the installed content by itself and finds it clean. Without its content folder the installed
game names the folder it tried and exits with status 1. An install into a prefix that cannot
be made fails with CMake's own error.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import defuse_player  # noqa: E402

LIMIT = 120  # seconds; only a guard against a step that never ends


def files_under(root):
    return sorted(str(p.relative_to(root)) for p in Path(root).rglob("*"))


def png_size(path):
    head = Path(path).read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def elf_files(prefix):
    for folder in ("bin", "lib/defuse"):
        for p in sorted((prefix / folder).iterdir()):
            if p.is_file() and p.read_bytes()[:4] == b"\x7fELF":
                yield p


def check_layout(prefix, failures):
    for needed in ("bin/defuse", "bin/defuse-content", "share/defuse/content/scenes/Loading.json",
                   "share/defuse/fonts/DejaVuSans.ttf", "share/defuse/fonts/DejaVuSans-Bold.ttf",
                   "share/applications/defuse.desktop"):
        if not (prefix / needed).is_file():
            failures.append("not installed: " + needed)
    for size in (64, 128, 256):
        icon = prefix / "share/icons/hicolor/{0}x{0}/apps/defuse.png".format(size)
        if not icon.is_file() or png_size(icon) != (size, size):
            failures.append("no {0}x{0} PNG icon at {1}".format(size, icon))
    if not list((prefix / "lib/defuse").glob("libengine_core.so*")):
        failures.append("the engine libraries are not installed in lib/defuse")
    desktop = prefix / "share/applications/defuse.desktop"
    if desktop.is_file():
        checked = subprocess.run(["desktop-file-validate", str(desktop)], capture_output=True, text=True)
        if checked.returncode != 0 or checked.stdout.strip():
            failures.append("desktop-file-validate: " + checked.stdout + checked.stderr)
    for elf in elf_files(prefix):
        dynamic = subprocess.run(["readelf", "-d", str(elf)], capture_output=True, text=True).stdout
        paths = [line.split("[", 1)[1].rstrip("]") for line in dynamic.splitlines() if "(RUNPATH)" in line or "(RPATH)" in line]
        if any(not part.startswith("$ORIGIN") for path in paths for part in path.split(":")):
            failures.append("{} searches libraries outside the installation: {}".format(elf, paths))
    linked = subprocess.run(["ldd", str(prefix / "bin/defuse")], capture_output=True, text=True).stdout
    for line in linked.splitlines():
        name = line.split()[0] if line.split() else ""
        if "not found" in line or ((name.startswith("libengine_") or name.startswith("libgame_"))
                                   and str(prefix) not in line):
            failures.append("bin/defuse loads {} from outside the installation".format(line.strip()))


def play_first_level(defuse, home, failures):
    env = {"HOME": str(home), "XDG_DATA_HOME": str(home / "data")}
    game = defuse_player.Game(str(defuse), ["--seed", "7"], cwd="/", env=env)
    try:
        state = defuse_player.tick_until(game, lambda s: bool(s.get("level")), 10.0)
        if state is None:
            failures.append("the installed game did not reach the first bomb: {}".format(game.state()))
            return
        if state["level"]["levelIndex"] != 0:
            failures.append("a fresh home starts at level {}".format(state["level"]["levelIndex"] + 1))
        result = defuse_player.play_level(game)
        if not result.get("victory"):
            failures.append("level 1 was not won: {}".format(result))
        defuse_player.collect_reward(game)
    except defuse_player.GameError as e:
        failures.append("playing level 1: {}".format(e))
    finally:
        status = game.quit(LIMIT)
    if status != 0:
        failures.append("the installed game quit with status {}".format(status))

    again = defuse_player.Game(str(defuse), ["--seed", "7"], cwd="/", env=env)
    try:
        state = defuse_player.tick_until(again, lambda s: bool(s.get("level")), 10.0)
        index = state["level"]["levelIndex"] if state else None
        if index != 1:
            failures.append("the second start is at level index {}, not 1: progress was not kept".format(index))
    finally:
        again.quit(LIMIT)
    data = home / "data" / "defuse" / "defuse"
    if not (data / "defuse.log").is_file():
        failures.append("no log beside the progress in {}".format(data))
    if not data.is_dir() or len(list(data.iterdir())) < 2:
        failures.append("the progress is not in the platform's data folder {}".format(data))


def missing_content(defuse, home, failures):
    content = defuse.parent.parent / "share/defuse/content"
    aside = content.with_name("content.aside")
    content.rename(aside)
    try:
        run = subprocess.run([str(defuse), "--headless", "--frames", "3"], cwd="/", capture_output=True, text=True,
                             timeout=LIMIT, env={**os.environ, "HOME": str(home), "XDG_DATA_HOME": str(home / "data"),
                                                 "SDL_AUDIODRIVER": "dummy"})
    finally:
        aside.rename(content)
    if run.returncode != 1 or "tried: " + str(content) not in run.stderr:
        failures.append("without its content: status {}\n{}".format(run.returncode, run.stderr))


def main():
    mode, source = sys.argv[1], Path(sys.argv[2]).resolve()
    failures = []
    with tempfile.TemporaryDirectory(prefix="defuse-installed-") as tmp:
        tmp = Path(tmp)
        if mode == "install":
            prefix = tmp / "prefix"
            done = subprocess.run(["cmake", "--install", str(source), "--prefix", str(prefix)], capture_output=True,
                                  text=True, timeout=LIMIT)
            if done.returncode != 0:
                print("cmake --install failed:\n" + done.stdout + done.stderr)
                return 1
            refused = subprocess.run(["cmake", "--install", str(source), "--prefix", "/proc/defuse-prefix"],
                                     capture_output=True, text=True, timeout=LIMIT)
            if refused.returncode == 0 or "cannot" not in refused.stderr:
                failures.append("an install prefix that cannot be made: status {}\n{}".format(
                    refused.returncode, refused.stderr[-2000:]))
        else:
            if mode == "package":
                packed = subprocess.run(["cpack", "-G", "DEB", "-B", str(tmp / "package")], cwd=source,
                                        capture_output=True, text=True, timeout=LIMIT)
                debs = list((tmp / "package").glob("defuse_*.deb"))
                if packed.returncode != 0 or len(debs) != 1:
                    print("cpack failed:\n" + packed.stdout + packed.stderr)
                    return 1
                source = debs[0]
                depends = subprocess.run(["dpkg-deb", "-f", str(source), "Depends"], capture_output=True, text=True)
                if "libsdl2-2.0-0" not in depends.stdout:
                    failures.append("the package's computed dependencies miss SDL2: " + depends.stdout)
            root = tmp / "root"
            subprocess.run(["dpkg-deb", "-x", str(source), str(root)], check=True, timeout=LIMIT)
            prefix = root / "usr"
            for needed in ("share/doc/defuse/copyright", "share/doc/defuse/changelog.gz"):
                if not (prefix / needed).is_file():
                    failures.append("the package has no " + needed)
        check_layout(prefix, failures)
        installed = files_under(prefix)
        home = tmp / "home"
        home.mkdir()
        play_first_level(prefix / "bin/defuse", home, failures)
        tool = subprocess.run([str(prefix / "bin/defuse-content"), "validate"], cwd="/", capture_output=True, text=True,
                              timeout=LIMIT)
        if tool.returncode != 0 or "content OK" not in tool.stdout:
            failures.append("the installed defuse-content validate: status {}\n{}{}".format(
                tool.returncode, tool.stdout[-2000:], tool.stderr[-2000:]))
        missing_content(prefix / "bin/defuse", home, failures)
        written = sorted(set(files_under(prefix)) - set(installed))
        if written:
            failures.append("the game wrote into its installation: {}".format(written))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
