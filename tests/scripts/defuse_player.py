"""A player of the defuse program over its automation driver (docs/automation.md), for the
scripts that start the real executable: it reads the instruction cards, finds the module
each card describes by its looks (kind, colour, label or text — never the drawn order),
works it by the module's own solve hint, and passes the result screen by its buttons. The
same rules as the scenario tests' BombPlayer (tests/scenarios/bomb_player.h), in Python.
"""

import json
import os
import subprocess


class GameError(Exception):
    pass


class Game:
    """One running `defuse --headless --automation`; every request gets its one answer."""

    def __init__(self, defuse, args=(), cwd=None, env=None, stderr=subprocess.DEVNULL, preexec_fn=None):
        self.proc = subprocess.Popen([defuse, "--headless", "--automation", *args], cwd=cwd,
                                     env={**os.environ, "SDL_AUDIODRIVER": "dummy", **(env or {})},
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr, text=True,
                                     preexec_fn=preexec_fn)

    def send(self, request):
        self.proc.stdin.write(json.dumps(request) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise GameError("the game ended before answering {}".format(request))
        return json.loads(line)

    def tick(self, seconds):
        return self.send({"cmd": "tick", "seconds": seconds})

    def state(self):
        return self.send({"cmd": "state"})

    def level(self):
        return self.state().get("level")

    def quit(self, timeout=60):
        """Asks the game to quit; its exit status."""
        try:
            self.send({"cmd": "quit"})
        except (GameError, BrokenPipeError):
            pass
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise GameError("the game did not quit")


def matches(card, module):
    """Whether a module's looks are what a card shows."""
    if card.get("kind") != module.get("kind"):
        return False
    looks = module.get("looks", {})
    if "tint" in card and "color" in looks and card["tint"] != looks["color"]:
        return False
    caption = card.get("text", "").upper()
    if not caption:
        return True
    return any(key in looks and looks[key].upper() == caption for key in ("text", "label", "colorName"))


def tick_until(game, ready, seconds):
    t = 0.0
    while t <= seconds:
        state = game.state()
        if ready(state):
            return state
        game.tick(0.25)
        t += 0.25
    state = game.state()
    return state if ready(state) else None


def playing(state):
    """Whether a level is on screen to be played (not the lobby, not the map)."""
    return bool(state.get("level")) and state["level"].get("gameState") != "Menu" and not state.get("map")


def reach_level(game):
    """Waits for a level to play, through the map (from the fourth level on) once the loading
    screen is gone; the state then, or None."""
    waited = 0.0
    while waited < 15.0:
        state = game.state()
        if playing(state):
            return state
        play = (state.get("map") or {}).get("buttons", {}).get("play")
        if play and not (state.get("loading") or {}).get("IsLoading"):
            game.send({"cmd": "tap", "object": play})
        game.tick(0.25)
        waited += 0.25
    return None


def close_instructions(game):
    if not game.level()["instructionsOpen"]:
        return
    found = game.send({"cmd": "find", "name": "TouchScreen"})
    if found.get("count", 0) < 1:
        raise GameError("no instruction touch area")
    game.send({"cmd": "tap", "object": found["objects"][0]["path"]})


def _sign_shows(game, step, card):
    readout = step.get("readout", "")
    if not readout:
        return True
    wanted = card.get("text", "") if step.get("untilCard") else step.get("until", "")
    return game.send({"cmd": "text", "object": readout}).get("text", "").upper() == wanted.upper()


def _follow(game, step, card):
    verb, target = step["verb"], step.get("target")
    if verb == "wait":
        game.tick(0.25)
    elif verb == "drag":
        game.send({"cmd": "drag", "fromObject": target, "toObject": step["to"], "seconds": 0.6})
        game.tick(1.0)
    elif verb == "hold":
        game.send({"cmd": "press", "object": target})
        held = 0.0
        while held < 10.0 and not _sign_shows(game, step, card):
            game.tick(0.1)
            held += 0.1
        game.send({"cmd": "release", "object": target})
        game.tick(1 / 60)
    else:
        with_sign = bool(step.get("readout"))
        for _ in range(20):
            if with_sign and _sign_shows(game, step, card):
                break
            game.send({"cmd": "tap", "object": target})
            game.tick(0.4)
            if not with_sign:
                break


def _module(game, path):
    for m in game.level()["modules"]:
        if m["path"] == path:
            return m
    return {}


def defuse_bomb(game):
    """Solves the bomb on screen by its cards."""
    close_instructions(game)
    for _ in range(20):
        level = game.level()
        cards = [c for c in level["cards"] if not c["checked"] and not c["crate"]]
        if not cards:
            return
        card = cards[0]
        found = [m["path"] for m in level["modules"] if not m["completed"] and matches(card, m)]
        if len(found) != 1:
            raise GameError("card {} names {} modules".format(card, len(found)))
        for _ in range(12):
            module = _module(game, found[0])
            if module.get("completed", True) or not module["solve"]["steps"]:
                break
            for step in module["solve"]["steps"]:
                _follow(game, step, card)
        after = game.level()
        if after["gameState"] not in ("Play", "Transition"):
            raise GameError("working {} left the level in {}".format(found[0], after["gameState"]))
    raise GameError("the bomb stays unsolved")


def play_level(game):
    """Plays every bomb of the level on screen; the victory result it opens."""
    bombs = game.level()["bombs"]
    for _ in range(bombs):
        defuse_bomb(game)
        game.tick(3.0)
        if game.state().get("adShowing"):
            game.send({"cmd": "ad", "action": "close"})
    state = tick_until(game, lambda s: isinstance(s.get("result"), dict), 6.0)
    if state is None:
        level = game.level() or {}
        raise GameError("no result screen after the level (level {}, bomb {}, {})".format(
            level.get("levelIndex"), level.get("bombIndex"), level.get("gameState")))
    return state["result"]


def pass_gifts_and_wheel(game):
    """A gift window after the victory is closed (its gifts left); a fortune wheel is spun
    when free (it has no other way out) and closed when paid. The victory panel follows."""
    game.send({"cmd": "tick"})
    gifts = (game.state().get("rewards") or {}).get("gifts")
    if isinstance(gifts, dict):
        state = tick_until(game, lambda s: "close" in (((s.get("rewards") or {}).get("gifts") or {}).get("buttons") or {}), 4.0)
        if state is None:
            raise GameError("the gift window offers no close button: {}".format(game.state().get("rewards")))
        game.send({"cmd": "tap", "object": state["rewards"]["gifts"]["buttons"]["close"]})
        if tick_until(game, lambda s: (s.get("rewards") or {}).get("gifts") is None, 3.0) is None:
            raise GameError("the gift window stays open")
    game.send({"cmd": "tick"})
    wheel = (game.state().get("rewards") or {}).get("wheel")
    if isinstance(wheel, dict):
        def wheel_button(s):
            w = (s.get("rewards") or {}).get("wheel")
            if w is None:
                return True
            b = w.get("buttons") or {}
            return "close" in b or (not w.get("adIcon") and "spin" in b)
        state = tick_until(game, wheel_button, 4.0)
        if state is None:
            raise GameError("the wheel offers no way on: {}".format(game.state().get("rewards")))
        w = (state.get("rewards") or {}).get("wheel")
        if isinstance(w, dict):
            b = w["buttons"]
            game.send({"cmd": "tap", "object": b["close"] if "close" in b else b["spin"]})
        if tick_until(game, lambda s: (s.get("rewards") or {}).get("wheel") is None, 8.0) is None:
            raise GameError("the wheel stays")


def collect_reward(game):
    """Takes the base coins ("No, thanks", or the continue button of a level without the
    multiplier offer) and waits until they have landed in the balance."""
    pass_gifts_and_wheel(game)

    def leave_button(state):
        buttons = (state.get("result") or {}).get("buttons", {})
        return buttons.get("noThanks") or buttons.get("menu")
    state = tick_until(game, leave_button, 8.0)
    if state is None:
        raise GameError("the victory panel offers no way on: {}".format(game.state().get("result")))
    game.send({"cmd": "tap", "object": leave_button(state)})
    if tick_until(game, lambda s: s.get("result") is None, 10.0) is None:
        raise GameError("the coins never landed: {}".format(game.state().get("result")))
