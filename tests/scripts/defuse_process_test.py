#!/usr/bin/env python3
"""The defuse program as a shell starts it: from a folder other than the repository it
finds its content beside the executable; a content folder that is not there ends the
start with the folders tried and a non-zero status; SIGINT and SIGTERM end a headless run
cleanly (status 0) after the game has paused.

Usage: defuse_process_test.py PATH_TO_DEFUSE
"""

import os
import signal
import subprocess
import sys
import tempfile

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
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
