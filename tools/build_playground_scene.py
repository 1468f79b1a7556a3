#!/usr/bin/env python3
"""Writes scenes/Playground.json, the physics playground reached from the main menu's social panel.

Three things to play with, side by side in one walled arena:
  - a hover car (tagged "Player", on the "Characters" layer) floating on four ray-cast springs over uneven
    ground, pushed with the arrow keys or by holding the left or right half of the screen, followed by its
    camera;
  - two small planets whose gravity areas overlap (priorities 1 and 3), inside a wide point area of
    priority -1 that pulls towards the first planet from wherever it sits; a few crates fall onto the
    planets and stand upright on them;
  - a cluster of attractors that pull one another together into a clump.
The arena's walls keep everything inside BOUNDS, which the scenario test checks after a minute of play.
Run it after changing the layout; the generated file is committed.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from main_menu import GREY, button, call, comp, label, obj, rect, settings_apply  # noqa: E402

ROOT = os.environ.get("ORBIT_SCENE_ROOT", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

ARENA = 30.0         # half the arena's width and depth
WALL_HEIGHT = 4.0   # low enough that space shows above the far wall from the car's camera
# Everything that moves stays in here: x and z within the walls, y from the floor to above the planets.
BOUNDS = {"min": [-ARENA, -1.0, -ARENA], "max": [ARENA, 24.0, ARENA]}

CAR_START = [0.0, 1.5, -8.0]
CAR_SIZE = [1.6, 0.5, 2.6]
CAMERA_BEHIND = [0.0, 4.0, -11.0]  # from the car at start: the follow camera measures this height and distance

# The toys stand a little ahead of the car's start and low over the floor, so its camera has them in view.
PLANETS = [
    # name, centre, radius, material, gravity radius, priority
    ("PlanetA", [-10.0, 5.0, 6.0], 3.0, "Materials/Mars", 7.0, 1),
    ("PlanetB", [-2.0, 5.0, 6.0], 2.0, "Materials/Neptune", 6.0, 3),
]
# The wide point area: centred between the planets (its box reaches from the floor to 14 m up), pulling towards the first planet's centre.
POINT_AREA = {"position": [-6.0, 6.0, 6.0], "size": [30.0, 12.0, 16.0], "center": PLANETS[0][1], "priority": -1}
RANGE_RADIUS = 9.0
CRATES = [
    [-15.0, 5.0, 6.0],    # inside PlanetA's area only
    [-10.0, 10.5, 6.0],   # above PlanetA
    [-5.0, 7.0, 6.0],     # where both planet areas overlap: PlanetB's priority 3 wins
    [-2.0, 9.5, 7.0],     # above PlanetB
    [-6.0, 10.5, 10.0],   # in the point area only: pulled towards PlanetA
]
ATTRACTORS = [
    # position, mass
    ([8.0, 3.0, 4.0], 0.1),
    ([12.0, 4.5, 6.0], 0.1),
    ([9.0, 6.0, 10.0], 0.1),
    ([14.0, 3.5, 11.0], 0.1),
    ([6.0, 5.0, 13.0], 0.1),
    ([11.0, 7.0, 8.0], 0.2),
]
# Uneven ground for the car: ramps and mounds on the floor (position, size, rotation).
BUMPS = [
    ([0.0, -0.2, 0.0], [8.0, 1.0, 10.0], [-6.0, 0.0, 0.0]),
    ([-12.0, 0.0, -4.0], [6.0, 1.2, 6.0], [0.0, 0.0, 8.0]),
    ([10.0, -0.1, -6.0], [7.0, 1.0, 5.0], [5.0, 30.0, 0.0]),
    ([6.0, 0.2, 10.0], [4.0, 1.0, 4.0], [0.0, 45.0, 0.0]),
]


def write(name, scene):
    os.makedirs(os.path.join(ROOT, "scenes"), exist_ok=True)
    with open(os.path.join(ROOT, "scenes", name + ".json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def add(a, b):
    return [x + y for x, y in zip(a, b)]


def mesh(name, material):
    return [comp("MeshFilter", mesh=name), comp("MeshRenderer", materials=[material])]


def slab(name, position, size, material, rotation=None):
    """A static box: its collider, and a cube mesh scaled to it on a child."""
    return obj(name, position=position, rotation=rotation, components=[comp("BoxCollider", size=size)],
               children=[obj("Mesh", scale=size, components=mesh("Cube", material))])


def arena():
    children = [slab("Floor", [0.0, -0.5, 0.0], [2 * ARENA, 1.0, 2 * ARENA], "Materials/Floor")]
    for i, (position, size, rotation) in enumerate(BUMPS):
        children.append(slab("Bump%d" % (i + 1), position, size, "Materials/Floor", rotation))
    half = WALL_HEIGHT / 2
    children += [
        slab("WallNorth", [0.0, half, ARENA + 0.5], [2 * ARENA + 2, WALL_HEIGHT, 1.0], "Materials/Wall"),
        slab("WallSouth", [0.0, half, -ARENA - 0.5], [2 * ARENA + 2, WALL_HEIGHT, 1.0], "Materials/Wall"),
        slab("WallEast", [ARENA + 0.5, half, 0.0], [1.0, WALL_HEIGHT, 2 * ARENA], "Materials/Wall"),
        slab("WallWest", [-ARENA - 0.5, half, 0.0], [1.0, WALL_HEIGHT, 2 * ARENA], "Materials/Wall"),
    ]
    return obj("Arena", children=children)


def hover_car():
    hx, hz = CAR_SIZE[0] / 2 - 0.1, CAR_SIZE[2] / 2 - 0.2
    corners = [("FrontLeft", -hx, hz), ("FrontRight", hx, hz), ("BackLeft", -hx, -hz), ("BackRight", hx, -hz)]
    return obj("HoverCar", tag="Player", layer="Characters", position=CAR_START, components=[
        # Drag stands in for the springs' missing dampers, so the car settles instead of bobbing.
        comp("Rigidbody", mass=1.0, drag=1.5, angularDrag=3.0),
        comp("BoxCollider", size=CAR_SIZE),
        comp("HoverCarControl", m_hoverForce=9.0, m_hoverHeight=2.0,
             m_hoverPoints=["HoverCar/" + name for name, _, _ in corners]),
        comp("HoverCarPush", pushForce=10.0, turnTorque=3.0),
        # With the debug overlay on (F3), a yellow line from the car to the closest planet, as the grapple
        # of a run would choose it; the car swings round nothing, the marker only says it could.
        comp("FindClosest"),
        comp("Swing"),
    ], children=[obj(name, position=[x, 0.0, z]) for name, x, z in corners] + [
        # The classic rocket laid along the car, with its outline as in the shop, over four glowing pods.
        obj("Body", scale=[1.0, 0.8, 0.85], components=[
            comp("MeshFilter", mesh="Rocket_Default"),
            comp("MeshRenderer", materials=["Materials/RocketBody", "Materials/RocketGold"]),
            comp("Outline", outlineMode="OutlineAndSilhouette", outlineColor=[0.3, 0.9, 1, 1], outlineWidth=3.0)]),
    ] + [obj(name + "Pod", position=[x * 1.15, -0.25, z], scale=[0.45, 0.3, 0.45],
             components=mesh("Sphere", "Materials/Crystal")) for name, x, z in corners])


def planets():
    children = []
    for name, centre, radius, material, reach, priority in PLANETS:
        # Anchors, as the run's planets are, for the car's closest-anchor line.
        children.append(obj(name, position=centre, components=[comp("SphereCollider", radius=radius), comp("Enemy")],
                            children=[
            obj("Mesh", scale=[2 * radius] * 3, components=mesh("Sphere", material)),
            obj("Gravity", components=[comp("SphereCollider", radius=reach, isTrigger=True),
                                       comp("GravityAreaCenter", _priority=priority)]),
        ]))
    children.append(obj("PointGravity", position=POINT_AREA["position"], components=[
        comp("BoxCollider", size=POINT_AREA["size"], isTrigger=True),
        comp("GravityAreaPoint", _priority=POINT_AREA["priority"], _center=POINT_AREA["center"]),
    ]))
    for i, position in enumerate(CRATES):
        # On the car's own layer, so neither the follow camera's ray nor the hover rays snag on them: the
        # camera stays steady as crates and attractors pass between it and the car.
        children.append(obj("Crate%d" % (i + 1), position=position, layer="Characters", components=[
            comp("Rigidbody", mass=1.0, useGravity=False, angularDrag=0.5),
            comp("BoxCollider", size=[0.6, 0.6, 0.6]),
            comp("GravityBody"),
        ], children=[obj("Mesh", scale=[0.6, 0.6, 0.6], components=mesh("Cube", "Materials/RocketOrange"))]))
    # A reach round the planets that notes whatever passes through it, without pulling or pushing.
    children.append(obj("Range", position=POINT_AREA["position"], components=[
        comp("SphereCollider", radius=RANGE_RADIUS, isTrigger=True),
        comp("Range", Grabber="HoverCar"),
    ]))
    return obj("Planets", children=children)


def attractors():
    children = []
    for i, (position, mass) in enumerate(ATTRACTORS):
        name = "Attractor%d" % (i + 1)
        radius = 0.5 if mass < 0.15 else 0.7
        children.append(obj(name, position=position, layer="Characters", components=[
            comp("Rigidbody", mass=mass, useGravity=False, drag=0.3, angularDrag=0.5),
            comp("SphereCollider", radius=radius),
            comp("Attractor", rb="Attractors/" + name),
        ], children=[obj("Mesh", scale=[2 * radius] * 3, components=mesh("Sphere", "Materials/Crystal"))]))
    return obj("Attractors", children=children)


def canvas():
    return obj("Canvas", components=[comp("Canvas", referenceResolution=[1080, 1920])], children=[
        # The title and the hint on a dark plate, so they read over the arena and the sky alike.
        obj("Plate", components=[rect((0.5, 1), (0.5, 1), (0, -140), (960, 200)),
                                 comp("Image", color=[0.02, 0.03, 0.1, 0.78], sprite="UISprite", raycastTarget=False)]),
        label("Title", "PLAYGROUND", 76, (0, -105), (900, 110), anchor=(0.5, 1)),
        label("Hint", "ARROWS, OR HOLD LEFT / RIGHT, TO DRIVE", 40, (0, -190), (920, 70), anchor=(0.5, 1),
              color=(1, 0.9, 0.6, 1)),
        button("CloseButton", "CLOSE", (0, 160), (460, 140), [call("Playground", "CloseBtn", "CloseButton")],
               anchor=(0.5, 0), color=GREY, font=56),
    ])


def playground():
    return {"objects": [
        obj("Main Camera", tag="MainCamera", position=add(CAR_START, CAMERA_BEHIND), components=[
            comp("Camera", fieldOfView=60.0, isMain=True, farClip=300.0, clearColor=[0.02, 0.02, 0.07, 1]),
            comp("HoverFollowCam"),
        ]),
        obj("Sun", position=[0, 40, 0], rotation=[50, -30, 0], components=[
            comp("Light", lightType="Directional", color=[1, 0.97, 0.92, 1], intensity=1.15)]),
        obj("Playground", components=[comp("CloseBtn"), settings_apply()]),
        arena(),
        hover_car(),
        planets(),
        attractors(),
        canvas(),
    ]}


def main():
    write("Playground", playground())


if __name__ == "__main__":
    main()
