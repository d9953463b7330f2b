#!/usr/bin/env python3
"""Writes the heaviest level we play for measurements: 100 idle crewmates of every colour in a
grid around the crowd's start and 20 sweeping imposters ahead of them, behind a wall with gaps,
all in the camera's view from the start.

    make_heavy_level.py [CREWMATES [IMPOSTERS]] > Heavy.json
"""
import json
import sys

COLOURS = ["Hong", "Cam", "Vang", "XanhLa", "XanhDuong", "Tim", "Nau", "Trang", "Den"]


def wall(name, x, z, width, depth):
    return {"instance": "Wall", "name": name, "position": [x, 0.6, z], "scale": [width, 1.2, depth]}


def level(crewmates, imposters):
    children = [
        {"instance": "Floor", "name": "Floor", "scale": [24, 1, 80]},
        wall("WallLeft", -12.5, 0, 1, 82),
        wall("WallRight", 12.5, 0, 1, 82),
        wall("WallBack", 0, -40.5, 24, 1),
        wall("WallFront", 0, 40.5, 24, 1),
        # Segments across the room with gaps, between the crowd and the imposters
        wall("MiddleLeft", -8, -18, 6, 1),
        wall("MiddleCentre", 0, -18, 6, 1),
        wall("MiddleRight", 8, -18, 6, 1),
        {"instance": "Crowd", "name": "Crowd", "position": [0, 0, -24]},
        {"instance": "Spaceship", "name": "Spaceship", "position": [0, 0, 34]},
    ]
    crewmate_names = []
    columns = 14
    for i in range(crewmates):
        name = f"Crewmate{i + 1}"
        crewmate_names.append(name)
        x = (i % columns) * 1.3 - (columns - 1) * 0.65
        z = (i // columns) * 1.3 - 35.0
        children.append({"instance": f"Crewmate_{COLOURS[i % len(COLOURS)]}", "name": name,
                         "position": [round(x, 2), 0, round(z, 2)], "rotation": [0, 180, 0]})
    imposter_names = []
    columns = 5
    for i in range(imposters):
        name = f"Imposter{i + 1}"
        imposter_names.append(name)
        x = (i % columns) * 4.5 - 9.0
        z = (i // columns) * 3.0 - 15.0
        children.append({"instance": "Imposter", "name": name, "position": [x, 0, z],
                         "rotation": [0, (i * 70) % 360, 0],
                         "set": {"ImposterHandler": {"IsRotation": True, "Angle": 180}}})
    return {"template": {
        "name": f"Heavy{crewmates}x{imposters}",
        "components": [{"type": "LevelController", "Crewmates": crewmate_names,
                        "Imposters": imposter_names, "CrowdController": "Crowd"}],
        "children": children}}


if __name__ == "__main__":
    crewmates = int(sys.argv[1]) if len(sys.argv) > 1 else 100
    imposters = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    json.dump(level(crewmates, imposters), sys.stdout, indent=1)
    sys.stdout.write("\n")
