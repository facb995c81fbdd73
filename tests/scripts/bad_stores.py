"""Stores the game cannot simply use, tried against the real executable (run by
`scripts/trials --kinds stores`): a store that cannot be opened, a disk that fills up in
the middle of play, and stored values of the wrong type. Each case answers with the list of
what went wrong (empty when the game behaved).

- A store that cannot be opened: the loading screen tells the folder and the problem
  (`state.loading.startupError`, its `message`), start-up goes no further, the error
  panel's button ends the game, and the file is left exactly as it was found (no log or
  journal beside it).
- A full disk: the process's file size limit (`ulimit -f`, set on the running game with
  prlimit) from the second level on: the game goes on, says "progress cannot be saved:
  disk full", credits nothing it could not store, and saves again once the limit is lifted;
  the next start shows every coin the player saw.
- Wrong-typed values: a profile naming "Items" twice is unreadable (loading-screen message,
  nothing saved over it, kept aside byte for byte when the player starts a new profile); a
  "PlayerOverallProgress" or "PendingLevelReward" that is no whole number in its range is
  kept aside under its ".unreadable" key as found, reported in the log, and never credited.
"""

import json
import os
import resource
import sqlite3
import subprocess
import tempfile
import time
from pathlib import Path

import defuse_player as dp

STORE = "prefs.sqlite3"
INT, FLOAT, STRING = 1, 2, 3
NOBODY = 65534  # the permission cases run as this user when the trials run as root


def make_db(path, sql):
    path.parent.mkdir(parents=True, exist_ok=True)
    db = sqlite3.connect(str(path))
    try:
        db.executescript(sql)
    finally:
        db.close()


def rows(data):
    """Every stored row {key: (type, value)}, read from the file as it lies on disk."""
    db = sqlite3.connect("file:{}?mode=ro".format(Path(data) / STORE), uri=True)
    try:
        return {key: (kind, value) for key, kind, value in db.execute("SELECT key, type, value FROM prefs")}
    finally:
        db.close()


def write_rows(data, values):
    """Stores rows directly in the file while the game is stopped: {key: (type, value)}."""
    db = sqlite3.connect(str(Path(data) / STORE))
    try:
        with db:
            for key, (kind, value) in values.items():
                db.execute("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)", (key, kind, value))
    finally:
        db.close()


def stored_coins(data):
    kind, text = rows(data).get("User", (0, "{}"))
    for item in json.loads(text).get("Items", []) if kind == STRING else []:
        if item.get("Id") == "Coins":
            return float(item.get("Value", 0))
    return 0.0


def stored_progress(data):
    kind, value = rows(data).get("PlayerOverallProgress", (0, 0))
    return value if kind == INT else None


def as_nobody():
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


# ---- a store that cannot be opened ------------------------------------------------------------

SCHEMA = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value); PRAGMA user_version=1;"


def _damaged(root):
    (root / "d").mkdir()
    (root / "d" / STORE).write_bytes(b"\x5a" * 4096)
    return root / "d"


def _foreign(root):
    make_db(root / "d" / STORE, "CREATE TABLE other(x); INSERT INTO other VALUES(1);")
    return root / "d"


def _newer(root):
    make_db(root / "d" / STORE, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value); "
                                "PRAGMA user_version=999;")
    return root / "d"


def _file_is_folder(root):
    (root / "d" / STORE).mkdir(parents=True)
    return root / "d"


def _folder_is_file(root):
    (root / "d").write_text("not a folder")
    return root / "d"


def _long_path(root):
    return root / ("n" * 300)


def _read_only_file(root):
    make_db(root / "d" / STORE, SCHEMA)
    os.chmod(root / "d" / STORE, 0o400)
    return root / "d"


def _unwritable_parent(root):
    (root / "d").mkdir()
    os.chmod(root / "d", 0o500)
    return root / "d" / "inner"


# (name, how the folder is made, a word of the problem shown, whether permissions matter)
UNOPENABLE = [
    ("a damaged file", _damaged, "not a database", False),
    ("a foreign database", _foreign, "not a preferences database", False),
    ("a newer schema", _newer, "newer version", False),
    ("the file's path is a folder", _file_is_folder, "unable to open", False),
    ("the folder's path is a file", _folder_is_file, "cannot create the directory", False),
    ("a very long path", _long_path, "cannot create the directory", False),
    ("a read-only file", _read_only_file, "read-only", True),
    ("an unwritable parent folder", _unwritable_parent, "cannot create the directory", True),
]


def _chown_tree(root, uid):
    for dirpath, dirnames, filenames in os.walk(root):
        os.chown(dirpath, uid, uid)
        for name in filenames:
            os.chown(os.path.join(dirpath, name), uid, uid)


def unopenable(defuse, root, make, problem, permissions):
    root = Path(root)
    root.mkdir(parents=True)
    data = make(root)
    preexec = None
    if permissions and os.geteuid() == 0:
        # The superuser is not held back by permissions: the game runs as nobody instead.
        _chown_tree(root, NOBODY)
        preexec = as_nobody
    file = data / STORE
    try:
        existed = file.is_file()
    except OSError:  # a path too long has no status: it is no file
        existed = False
    before = file.read_bytes() if existed else None
    problems = []
    game = dp.Game(defuse, ["--data", str(data), "--seed", "1"], preexec_fn=preexec)
    try:
        game.tick(3.0)
        state = game.state()
        loading = state.get("loading") or {}
        message = loading.get("message", "")
        if not loading.get("startupError"):
            problems.append("no start-up error shown: {}".format(loading))
        else:
            if str(data) not in message:
                problems.append("the message names no folder: {!r}".format(message))
            if problem not in message:
                problems.append("the message does not say {!r}: {!r}".format(problem, message))
        if state.get("activeScene") != "Loading":
            problems.append("start-up went on to {}".format(state.get("activeScene")))
        game.send({"cmd": "tap", "object": "Canvas/ErrorPanel/Card/Button"})
        try:
            status = game.proc.wait(timeout=10)
            if status != 0:
                problems.append("the error panel's button ended the game with status {}".format(status))
        except subprocess.TimeoutExpired:
            problems.append("the error panel's button did not end the game")
    except (dp.GameError, BrokenPipeError) as e:
        problems.append("the game: {!r}".format(e))
    finally:
        if game.proc.poll() is None:
            game.proc.kill()
            game.proc.wait()
    try:
        if file.is_file() != existed:
            problems.append("the file was {}".format("removed" if existed else "created"))
        elif existed and file.read_bytes() != before:
            problems.append("the file was changed")
        for side in ("-wal", "-shm", "-journal"):
            if Path(str(file) + side).exists():
                problems.append("a {} file was left beside it".format(side))
    except OSError:
        pass
    return problems


# ---- a full disk ------------------------------------------------------------------------------


def _notification(game):
    found = game.send({"cmd": "find", "name": "NotificationPanel"}).get("objects", [])
    if not found or not found[0].get("active"):
        return ""
    return game.send({"cmd": "text", "object": found[0]["path"] + "/Message"}).get("text", "")


def _limit(game, size):
    soft_hard = resource.prlimit(game.proc.pid, resource.RLIMIT_FSIZE)
    resource.prlimit(game.proc.pid, resource.RLIMIT_FSIZE, (size, soft_hard[1]))


def full_disk(defuse, root):
    data = Path(root) / "data"
    problems = []
    game = dp.Game(defuse, ["--data", str(data), "--seed", "7"])
    try:
        dp.reach_level(game)
        dp.play_level(game)
        dp.collect_reward(game)
        dp.reach_level(game)
        before = float(game.state().get("coins", 0))
        if before <= 0 or stored_coins(data) != before:
            problems.append("before the fill: {} coins shown, {} stored".format(before, stored_coins(data)))

        _limit(game, 1)  # from here every write to a file fails as on a full disk
        told = []

        def result_open(state):
            told.append(_notification(game))
            return isinstance(state.get("result"), dict)
        bombs = game.level()["bombs"]
        for _ in range(bombs):
            dp.defuse_bomb(game)
            told.append(_notification(game))
            game.tick(3.0)
            if game.state().get("adShowing"):
                game.send({"cmd": "ad", "action": "close"})
        if dp.tick_until(game, result_open, 6.0) is None:
            problems.append("no result screen on the full disk")
        if not any("progress cannot be saved: disk full" in t for t in told):
            problems.append("the player was not told: {}".format([t for t in told if t]))
        dp.collect_reward(game)
        shown = float(game.state().get("coins", 0))
        if shown != stored_coins(data):
            problems.append("a credit that was not stored: {} shown, {} stored".format(shown, stored_coins(data)))
        if stored_progress(data) != 1:
            problems.append("the level won on the full disk is stored as progress {}".format(stored_progress(data)))

        _limit(game, resource.RLIM_INFINITY)  # room again
        dp.reach_level(game)
        dp.play_level(game)
        dp.collect_reward(game)
        game.tick(1.5)
        seen = float(game.state().get("coins", 0))
        if seen <= before or stored_coins(data) != seen:
            problems.append("not saved again: {} shown, {} stored, {} before".format(seen, stored_coins(data), before))
        if (stored_progress(data) or 0) < 2:
            problems.append("the progress after the room came back: {}".format(stored_progress(data)))
    except (dp.GameError, BrokenPipeError) as e:
        return problems + ["the play: {!r}".format(e)]
    finally:
        status = game.quit()
    if status != 0:
        problems.append("the game under the limit ended with status {}".format(status))
    again = dp.Game(defuse, ["--data", str(data), "--seed", "1"])
    try:
        state = dp.reach_level(again)
        if state is None or float(state.get("coins", 0)) != seen:
            problems.append("the next start shows {} coins, {} were seen".format(state and state.get("coins"), seen))
    finally:
        again.quit()
    return problems


# ---- stored values of the wrong type ------------------------------------------------------------


def _played_once(defuse, data):
    """A profile with one level won and its coins credited; the coins."""
    game = dp.Game(defuse, ["--data", str(data), "--seed", "7"])
    try:
        dp.reach_level(game)
        dp.play_level(game)
        dp.collect_reward(game)
        dp.reach_level(game)
        game.tick(1.5)
        return float(game.state().get("coins", 0))
    finally:
        game.quit()


def _restart(defuse, data, log):
    with open(log, "w") as err:
        game = dp.Game(defuse, ["--data", str(data), "--seed", "1"], stderr=err)
        try:
            game.tick(8.0)
            return game, game.state()
        except dp.GameError:
            game.quit()
            raise


def duplicate_items(defuse, root):
    data = Path(root) / "data"
    coins = _played_once(defuse, data)
    kind, text = rows(data)["User"]
    twice = text.rstrip()[:-1] + ', "Items": []}'  # the last "Items" would leave no coins
    write_rows(data, {"User": (STRING, twice)})
    problems = []
    game, state = _restart(defuse, data, Path(root) / "log")
    try:
        loading = state.get("loading") or {}
        if not loading.get("startupError") or not loading.get("message"):
            problems.append("no message on the loading screen: {} ({} coins)".format(loading, state.get("coins")))
        game.tick(2.0)
        if rows(data)["User"] != (STRING, twice):
            problems.append("saved over the unreadable profile")
        game.send({"cmd": "startNewProfile"})
        game.tick(1.0)
        if rows(data).get("User.unreadable") != (STRING, twice):
            problems.append("not kept aside as found: {}".format(rows(data).get("User.unreadable")))
    finally:
        game.quit()
    return problems if coins > 0 else problems + ["no coins won before"]


PROGRESS_VALUES = [
    ("a float", FLOAT, 7.0),
    ("a float under the int type", INT, 7.5),
    ("the string \"7\"", STRING, "7"),
    ("NULL", INT, None),
    ("a 10 MB string", STRING, "7" * 10_000_000),
]

PENDING_VALUES = [
    ("a float", FLOAT, 500.0),
    ("the string \"500\"", STRING, "500"),
    ("NULL", INT, None),
    ("beyond 10^12", INT, 10**12 + 1),
    ("negative", INT, -5),
]


def wrong_progress(defuse, root, kind, value):
    data = Path(root) / "data"
    _played_once(defuse, data)
    write_rows(data, {"PlayerOverallProgress": (kind, value)})
    problems = []
    game, state = _restart(defuse, data, Path(root) / "log")
    try:
        if (state.get("loading") or {}).get("startupError"):
            problems.append("a start-up error: {}".format(state["loading"]))
        aside = rows(data).get("PlayerOverallProgress.unreadable")
        if aside != (kind, value):
            problems.append("not kept aside as found: {}".format(str(aside)[:80]))
        if stored_progress(data) != 0:
            problems.append("the progress played is stored as {}".format(stored_progress(data)))
    finally:
        game.quit()
    if 'The stored "PlayerOverallProgress"' not in (Path(root) / "log").read_text(errors="replace"):
        problems.append("not reported in the log")
    return problems


def wrong_pending(defuse, root, kind, value):
    data = Path(root) / "data"
    coins = _played_once(defuse, data)
    write_rows(data, {"PendingLevelReward": (kind, value)})
    problems = []
    game, state = _restart(defuse, data, Path(root) / "log")
    try:
        if (state.get("loading") or {}).get("startupError"):
            problems.append("a start-up error: {}".format(state["loading"]))
        if float(state.get("coins", 0)) != coins:
            problems.append("{} coins shown, {} before".format(state.get("coins"), coins))
        if stored_coins(data) != coins:
            problems.append("{} coins stored, {} before".format(stored_coins(data), coins))
        aside = rows(data).get("PendingLevelReward.unreadable")
        if aside != (kind, value):
            problems.append("not kept aside as found: {}".format(aside))
    finally:
        game.quit()
    if 'Refused to credit the stored "PendingLevelReward"' not in (Path(root) / "log").read_text(errors="replace"):
        problems.append("not reported in the log")
    return problems


def cases():
    """Every case: (group, name, run(defuse, root) -> problems)."""
    out = [("a store that cannot be opened", name,
            lambda defuse, root, make=make, problem=problem, perms=perms:
                unopenable(defuse, root, make, problem, perms))
           for name, make, problem, perms in UNOPENABLE]
    out.append(("a full disk", "the file size limit (ulimit -f) from the second level on", full_disk))
    out.append(("wrong-typed stored values", "\"User\" naming \"Items\" twice", duplicate_items))
    out += [("wrong-typed stored values", "\"PlayerOverallProgress\" as " + name,
             lambda defuse, root, kind=kind, value=value: wrong_progress(defuse, root, kind, value))
            for name, kind, value in PROGRESS_VALUES]
    out += [("wrong-typed stored values", "\"PendingLevelReward\" as " + name,
             lambda defuse, root, kind=kind, value=value: wrong_pending(defuse, root, kind, value))
            for name, kind, value in PENDING_VALUES]
    return out


def run_all(defuse, tmp):
    """Runs every case; [(group, name, problems, seconds)]."""
    os.makedirs(tmp, exist_ok=True)
    if os.geteuid() == 0:
        # The permission cases' game, run as nobody, must reach its folder (within the
        # temporary directory, whose own folders these are).
        top = Path(tempfile.gettempdir()).resolve()
        for folder in [Path(tmp).resolve(), *Path(tmp).resolve().parents]:
            if top not in folder.parents:
                break
            os.chmod(folder, folder.stat().st_mode | 0o055)
    results = []
    for n, (group, name, run) in enumerate(cases()):
        start = time.monotonic()
        try:
            problems = run(defuse, os.path.join(tmp, "store{}".format(n)))
        except (dp.GameError, BrokenPipeError, OSError, ValueError, KeyError, TypeError) as e:
            problems = ["{!r}".format(e)]
        results.append((group, name, problems, time.monotonic() - start))
    return results
