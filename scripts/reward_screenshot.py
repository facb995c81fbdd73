#!/usr/bin/env python3
# Pictures of the reward windows for docs/rewards.md: plays a level headless-windowed through the
# automation commands (cards read, modules worked by their solve hints) until the window of KIND
# ("gifts" or "wheel") opens, runs the further commands ({"cmd":"@button","name":…} taps one of the
# window's buttons) and writes the screenshot. Run under Xvfb:
#   xvfb-run -a -s "-screen 0 1080x1920x24" scripts/reward_screenshot.py build OUT.png LEVEL_INDEX KIND [COMMANDS…]
import json, subprocess, sys, tempfile
build, out, level, kind = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
data = tempfile.mkdtemp()
p = subprocess.Popen([build + "/apps/defuse/defuse", "--automation", "--hidden", "--width", "1080", "--height", "1920",
                      "--content", "content", "--data", data + "/prefs", "--seed", "3"],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
def send(cmd):
    p.stdin.write(json.dumps(cmd) + "\n"); p.stdin.flush()
    return json.loads(p.stdout.readline())
def state(): return send({"cmd": "state"})
def tick(s): send({"cmd": "tick", "seconds": s})
send({"cmd": "prefs", "key": "tutorial", "value": 3, "type": "int"})
send({"cmd": "prefs", "key": "PlayerOverallProgress", "value": level, "type": "int"})
tick(8)
st = state()
if st.get("map"): send({"cmd": "tap", "object": st["map"]["buttons"]["play"]}); tick(1)
def up(t): return (t or "").upper()
def matches(card, m):
    if card["kind"] != m["kind"]: return False
    looks = m["looks"]
    if "tint" in card and "color" in looks and card["tint"] != looks["color"]: return False
    cap = up(card.get("text", ""))
    if not cap: return True
    return any(k in looks and up(looks[k]) == cap for k in ("text", "label", "colorName"))
def readout(path): return up(send({"cmd": "text", "object": path}).get("text", ""))
for guard in range(200):
    st = state()
    lv = st.get("level")
    if st.get("rewards", {}).get(kind) or st.get("result"): break
    if lv is None: tick(0.5); continue
    if lv["instructionsOpen"]:
        f = send({"cmd": "find", "name": "TouchScreen"}); send({"cmd": "tap", "object": f["objects"][0]["path"]}); continue
    if st.get("adShowing"): send({"cmd": "ad", "action": "close"}); continue
    if lv["gameState"] not in ("Play", "Ready"): tick(0.5); continue
    cards = [c for c in lv["cards"] if not c["checked"] and not c["crate"]]
    if not cards: tick(0.5); continue
    card = cards[0]
    mods = [m for m in lv["modules"] if not m["completed"] and matches(card, m)]
    if not mods: tick(0.5); continue
    for step in mods[0]["solve"]["steps"]:
        v = step["verb"]
        if v == "wait": tick(0.25)
        elif v == "drag": send({"cmd": "drag", "fromObject": step["target"], "toObject": step["to"], "seconds": 0.6}); tick(1)
        elif v == "hold":
            send({"cmd": "press", "object": step["target"]})
            want = card.get("text", "") if step.get("untilCard") else step.get("until", "")
            for _ in range(100):
                if readout(step["readout"]) == up(want): break
                tick(0.1)
            send({"cmd": "release", "object": step["target"]}); tick(1/60)
        else:
            for _ in range(20):
                if step.get("readout"):
                    want = card.get("text", "") if step.get("untilCard") else step.get("until", "")
                    if readout(step["readout"]) == up(want): break
                send({"cmd": "tap", "object": step["target"]}); tick(0.4)
                if not step.get("readout"): break
for _ in range(40):
    if state().get("rewards", {}).get(kind): break
    tick(0.25)
for c in sys.argv[5:]:
    c = json.loads(c)
    if c.get("cmd") == "@button":
        send({"cmd": "tap", "object": state()["rewards"][kind]["buttons"][c["name"]]})
    else: send(c)
print(json.dumps(state().get("rewards")))
send({"cmd": "screenshot", "path": out})
send({"cmd": "quit"})
p.wait(timeout=20)
