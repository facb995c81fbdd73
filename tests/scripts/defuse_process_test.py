#!/usr/bin/env python3
"""The defuse program as a shell starts it: from a folder other than the repository it
finds its content beside the executable; a content folder that is not there ends the
start with the folders tried and a non-zero status; SIGINT and SIGTERM end a headless run
cleanly (status 0) after the game has paused; a game started again on level 12 (its
first level with a drawn wire) is played to its victory through the automation driver.

Usage: defuse_process_test.py PATH_TO_DEFUSE
"""

import os
import signal
import subprocess
import sys
import tempfile

import defuse_player

LIMIT = 60  # seconds; only a guard against a process that never ends


def run(defuse, args, cwd):
    return subprocess.run([defuse, "--headless", *args], cwd=cwd, capture_output=True, text=True,
                          timeout=LIMIT, env={**os.environ, "SDL_AUDIODRIVER": "dummy"})


def stop_with(defuse, sig, cwd, data):
    proc = subprocess.Popen([defuse, "--headless", "--data", data], cwd=cwd, stderr=subprocess.PIPE, text=True,
                            env={**os.environ, "SDL_AUDIODRIVER": "dummy"})
    log = []
    for line in proc.stderr:
        log.append(line)
        if "Loading complete" in line:
            break
    proc.send_signal(sig)
    try:
        _, rest = proc.communicate(timeout=LIMIT)
    except subprocess.TimeoutExpired:
        proc.kill()
        return "did not stop on " + signal.Signals(sig).name
    log.append(rest)
    text = "".join(log)
    if proc.returncode != 0:
        return "stopped with status {} on {}".format(proc.returncode, signal.Signals(sig).name)
    if "Stopping on a signal" not in text:
        return "no clean stop on " + signal.Signals(sig).name
    return ""


def resumed_on_drawn_wire(defuse, cwd, data):
    """Level 12 reached, the game quit and started again there: the bomb is built while the
    loading screen's camera is still on, and its drawn wire must still take the drag."""
    game = defuse_player.Game(defuse, ["--data", data, "--seed", "7"], cwd=cwd)
    try:
        game.tick(1.0)
        game.send({"cmd": "prefs", "key": "PlayerOverallProgress", "value": 11, "type": "int"})
    finally:
        game.quit()
    game = defuse_player.Game(defuse, ["--data", data, "--seed", "7"], cwd=cwd)
    try:
        state = defuse_player.reach_level(game)
        if state is None or state["level"]["levelIndex"] != 11:
            return "started again on level 12: no level 12 ({})".format(state and state["level"]["levelIndex"])
        if not any(m["kind"] == "WireDrawing" for m in state["level"]["modules"]):
            return "level 12 has no drawn wire"
        result = defuse_player.play_level(game)
        if not result.get("victory"):
            return "level 12 after a restart: {}".format(result)
    except defuse_player.GameError as e:
        return "level 12 after a restart: {}".format(e)
    finally:
        game.quit()
    return ""


def main():
    defuse = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory(prefix="defuse-process-") as elsewhere:
        data = os.path.join(elsewhere, "data")
        started = run(defuse, ["--frames", "3", "--data", data], elsewhere)
        if started.returncode != 0:
            failures.append("started outside the repository: status {}\n{}".format(started.returncode, started.stderr))
        missing = run(defuse, ["--frames", "3", "--data", data, "--content", "/nonexistent"], elsewhere)
        if missing.returncode == 0 or "tried: /nonexistent" not in missing.stderr:
            failures.append("--content /nonexistent: status {}\n{}".format(missing.returncode, missing.stderr))
        for sig in (signal.SIGINT, signal.SIGTERM):
            why = stop_with(defuse, sig, elsewhere, data)
            if why:
                failures.append(why)
        why = resumed_on_drawn_wire(defuse, elsewhere, os.path.join(elsewhere, "resumed"))
        if why:
            failures.append(why)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
