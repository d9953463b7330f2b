#!/usr/bin/env python3
"""Writes CrowdLevel.json: 100 crewmates in a grid and 20 turning imposters further on, the level
the browser's frame time is measured on (tests/web/browser_bench.py)."""
import json
import os

CREWMATES, IMPOSTERS = 100, 20
COLOURS = ["Crewmate_XanhLa", "Crewmate_Cam", "Crewmate_Tim", "Crewmate_Hong"]

children = [
    {"instance": "Floor", "name": "Floor", "scale": [40, 1, 100]},
    {"instance": "Wall", "name": "WallLeft", "position": [-20.5, 0.6, 0], "scale": [1, 1.2, 102]},
    {"instance": "Wall", "name": "WallRight", "position": [20.5, 0.6, 0], "scale": [1, 1.2, 102]},
    {"instance": "Wall", "name": "WallBack", "position": [0, 0.6, -50.5], "scale": [40, 1.2, 1]},
    {"instance": "Wall", "name": "WallFront", "position": [0, 0.6, 50.5], "scale": [40, 1.2, 1]},
    {"instance": "Crowd", "name": "Crowd", "position": [0, 0, -45]},
]
crewmates = []
for i in range(CREWMATES):
    name = f"Crewmate{i + 1}"
    crewmates.append(name)
    children.append({"instance": COLOURS[i % len(COLOURS)], "name": name,
                     "position": [(i % 10) * 1.6 - 7.2, 0, -40 + (i // 10) * 1.6],
                     "rotation": [0, 180, 0]})
imposters = []
for i in range(IMPOSTERS):
    name = f"Imposter{i + 1}"
    imposters.append(name)
    children.append({"instance": "Imposter", "name": name,
                     "position": [(i % 5) * 8 - 16, 0, 20 + (i // 5) * 7],
                     "rotation": [0, 90 * (i % 4), 0],
                     "set": {"ImposterHandler": {"IsRotation": True, "Angle": 180}}})
children.append({"instance": "Spaceship", "name": "Spaceship", "position": [0, 0, 46]})
level = {"template": {
    "name": "CrowdLevel",
    "components": [{"type": "LevelController", "Crewmates": crewmates, "Imposters": imposters,
                    "CrowdController": "Crowd"}],
    "children": children}}
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "CrowdLevel.json"), "w") as f:
    json.dump(level, f, indent=1)
    f.write("\n")
