#!/usr/bin/env python3
"""Draws the web app's icons with the game's own renderer: the Classic rocket with its outline, climbing past
Saturn and its rings over the game's nebula and stars.

    tools/make_web_icons.py [--game PATH] [--out DIR]

Writes a small scene of its own into a temporary data folder beside the game's resources and has the desktop
game take a picture of it (`orbitsling --screenshot`) at each icon's size, off screen: with no display it
sets SDL_VIDEODRIVER=offscreen itself (xvfb-run works as well). The icons are icon-192.png and icon-512.png,
the subject filling the square, and icon-maskable-512.png, which launchers crop to a circle or a rounded
square: there the subject keeps inside the central circle of 80% of the width (the safe zone) and the
background runs to the edges. Build the game first (release preset by default).
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from scene_writing import comp, obj

REPO = Path(__file__).resolve().parent.parent
DEFAULT_GAME = REPO / "build" / "release" / "src" / "app" / "orbitsling"
DEFAULT_OUT = REPO / "resources" / "web" / "icons"

# Frames drawn before the picture is taken: the bloom and the first-frame uploads settle after one or two.
FRAMES = 3

# The vertical field of view of each framing, in degrees. The subject spans about 86% of the view at 44
# degrees; at 60 it shrinks to about 62%, well inside the maskable safe circle (80% of the width).
FULL_FIELD_OF_VIEW = 44.0
MASKABLE_FIELD_OF_VIEW = 60.0

ICONS = [
    ("icon-192.png", 192, FULL_FIELD_OF_VIEW),
    ("icon-512.png", 512, FULL_FIELD_OF_VIEW),
    ("icon-maskable-512.png", 512, MASKABLE_FIELD_OF_VIEW),
]


def icon_scene(field_of_view):
    """The icon's scene: camera, sun, Saturn with its rings behind, the Classic rocket in front."""
    camera = obj("Main Camera", tag="MainCamera", position=[0, 0, -10], components=[
        comp("Camera", fieldOfView=field_of_view, isMain=True, farClip=200.0, clearColor=[0.02, 0.02, 0.07, 1])])
    sun = obj("Sun", position=[0, 10, -10], rotation=[35, -40, 0], components=[
        comp("Light", lightType="Directional", color=[1, 0.97, 0.92, 1], intensity=1.25)])
    planet = obj("Saturn", position=[-1.3, -1.1, 4], rotation=[-24, 0, 24], scale=[4.6, 4.6, 4.6], components=[
        comp("MeshFilter", mesh="PlanetSphere"),
        comp("MeshRenderer", materials=["Materials/Saturn"]),
    ], children=[
        obj("Ring", rotation=[0, 0, 0], scale=[1.6, 1.6, 1.6], components=[
            comp("MeshFilter", mesh="Rings"),
            comp("MeshRenderer", materials=["Materials/SaturnRings"]),
        ]),
    ])
    rocket = obj("Rocket", position=[0.95, 0.75, -2], rotation=[-42, 90, 0], scale=[1.2, 1.2, 1.2],
                 components=[
                     comp("MeshFilter", mesh="Rocket_Default"),
                     comp("MeshRenderer", materials=["Materials/RocketBody", "Materials/RocketGold"]),
                     comp("Outline", outlineMode="OutlineVisible", outlineColor=[0.35, 0.85, 1, 1],
                          outlineWidth=4.0),
                 ])
    return {"objects": [camera, sun, planet, rocket]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", type=Path, default=DEFAULT_GAME, help="the desktop game (orbitsling)")
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT, help="where the icons go")
    args = parser.parse_args()
    if not args.game.is_file():
        sys.exit(f"make_web_icons: no game at {args.game}; build it first (cmake --build --preset release)")
    args.out.mkdir(parents=True, exist_ok=True)
    env = dict(os.environ)
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
    with tempfile.TemporaryDirectory(prefix="orbitsling-icons-") as data:
        data = Path(data)
        (data / "resources").symlink_to(REPO / "resources")
        (data / "scenes").mkdir()
        for name, size, field_of_view in ICONS:
            scene = "WebIcon"
            (data / "scenes" / f"{scene}.json").write_text(json.dumps(icon_scene(field_of_view), indent=1))
            target = args.out / name
            subprocess.run([str(args.game), "--data", str(data), "--scene", scene, "--size", f"{size}x{size}",
                            "--effects", "full", "--frames", str(FRAMES), "--screenshot", str(target)],
                           env=env, check=True, stdout=subprocess.DEVNULL)
            print(f"wrote {target.relative_to(REPO) if target.is_relative_to(REPO) else target}")


if __name__ == "__main__":
    main()
