#!/usr/bin/env python3
"""The layering script on small trees: each case writes one file with one include and
expects the script's verdict and, for a broken rule, the file, the line and the rule."""

import os
import subprocess
import sys
import tempfile

SCRIPT = sys.argv[1]

CASES = [
    # (file, included header, expected exit code, words the report must hold)
    ("engine/core/world.h", "game/levels/config/levels.h", 1, ["engine/core/world.h:2", "the engine never includes the game"]),
    ("game/modules/wires/wire_script.cpp", "game/screens/hud/game_screen.h", 1,
     ["game/modules/wires/wire_script.cpp:2", "game/modules/wires may include only"]),
    ("game/screens/map/map_screen.cpp", "game/levels/controller/bomb_game_manager.h", 1,
     ["game/screens/map/map_screen.cpp:2", "game/levels/controller/i_*.h"]),
    ("game/screens/map/map_screen.cpp", "game/levels/controller/i_level_map.h", 0, []),
    ("game/app/profile/user.cpp", "game/levels/config/levels.h", 1, ["game/app/profile may include only"]),
    ("game/modules/dials/dial.cpp", "game/modules/base/module_class.h", 0, []),  # a new group needs no row
    ("game/modules/dials/dial.cpp", "game/modules/dials/dial.h", 0, []),
    ("game/levels/controller/bomb_game_manager.cpp", "game/screens/hud/game_screen.h", 1, ["breaks the layering"]),
    ("game/root/game_app.cpp", "game/screens/hud/game_screen.h", 0, []),
    ("game/wonders/wonder.cpp", "engine/core/world.h", 1, ["folder game/wonders has no row"]),
    ("game/app/ui/panel_test.cpp", "engine/testing/harness.h", 0, []),  # tests may use the harness
    ("game/app/ui/panel.cpp", "engine/testing/harness.h", 1, ["game/app/ui may include only"]),
]

failures = 0
for path, included, code, words in CASES:
    with tempfile.TemporaryDirectory() as root:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full))
        with open(full, "w", encoding="utf-8") as f:
            f.write(f'#pragma once\n#include "{included}"\n')
        run = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True, check=False)
        missing = [w for w in words if w not in run.stdout]
        if run.returncode != code or missing:
            failures += 1
            print(f"FAIL {path} -> {included}: exit {run.returncode} (expected {code}), missing {missing}\n{run.stdout}")
print(f"{len(CASES) - failures}/{len(CASES)} cases as expected")
sys.exit(1 if failures else 0)
