#!/usr/bin/env python3
"""Writes scenes/Main.json and scenes/templates/Tiles.json, the run scene and its track tiles.

The track is built from corridor tiles. Every tile starts at its origin heading +Z and ends at its exit
marker heading +Z again (tiles are placed unrotated, end to end), so each tile is a sequence of
90-degree turns that brings the corridor back to +Z. Every turn has an anchor planet on its inside.
Run it after changing the layout; the generated files are committed.

Two environment variables help when tuning the swing with the headless runner's bot:
  ORBIT_SCENE_ROOT  write scenes/ under this folder instead of the repository (a copy to experiment in)
  ORBIT_TUNING      JSON overriding the values in TUNING below, e.g. '{"angularDrag": 12, "swing": 7}'
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import scene_writing  # noqa: E402
from scene_writing import comp  # noqa: E402

ROOT = os.environ.get("ORBIT_SCENE_ROOT", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# How the rocket swings. The cable pulls at the rocket's origin; the centre of mass sits `com` behind it,
# so the pull turns the nose towards the planet, the way a towed arrow follows its tow point. The cable is
# very stiff (spring 2000.5, mass scale 4.5), so a light body would be yanked onto the planet and spun; a
# heavy one feels it as a soft spring instead: the nose turns at a rate that grows with how far the cable
# is stretched, and a rocket that presses as a planet comes abeam of it, `swing` units to the side, settles
# into a steady circle of about that radius at speeds 17 to 20. Drag and angular drag make the body forget a
# swing within about 0.1 s, so letting go sends it straight on (the heading coasts on by the turn rate
# times 1 / angularDrag). Both stay below 20 per second: at the 0.02 s physics step the engine's damping
# cannot express more and stops the body dead.
TUNING = {
    "mass": 1100.0,
    "drag": 15.0,
    "angularDrag": 15.0,
    "com": -1.2,  # centre of mass along the rocket's axis, from its origin (where the cable pulls)
    "swing": 6.0,  # each anchor sits this far from the centre lines of both legs of its turn
}
TUNING.update(json.loads(os.environ.get("ORBIT_TUNING", "{}")))

WIDTH = 18.0        # corridor width
WALL = 1.0          # wall thickness
WALL_HEIGHT = 6.0
# The anchor sits at the centre of the quarter circle that joins the two legs' centre lines, so a swing
# round it leaves the rocket on the new leg's centre line, where the coins are.
SWING = TUNING["swing"]


def obj(name, **fields):
    # The run's scene has always been written with positions to 3 decimals.
    return scene_writing.obj(name, digits=3, **fields)


def mesh(name, material, **extra):
    return [comp("MeshFilter", mesh=name), comp("MeshRenderer", materials=[material], **extra)]


# Where the chosen planet hangs, from the camera, and its diameter. The run's camera looks 62 degrees down
# with a 60-degree view, so the floor fills its view: the planet hangs in the upper part of the view, 40
# degrees down and a little to the right, about 520 units off, and shows through the floor's glass.
SKY_DISTANCE = 520
SKY_PITCH = 40
SKY_YAW = 12
SKY_OFFSET = [round(SKY_DISTANCE * math.cos(math.radians(SKY_PITCH)) * math.sin(math.radians(SKY_YAW)), 1),
              round(-SKY_DISTANCE * math.sin(math.radians(SKY_PITCH)), 1),
              round(SKY_DISTANCE * math.cos(math.radians(SKY_PITCH)) * math.cos(math.radians(SKY_YAW)), 1)]
SKY_PLANET = 150
# Far scenery draws behind the whole track, on a layer of its own.
SCENERY = "Scenery"
# Rings are an annulus of radius 0.36 to 0.5, scaled by RING_SCALE against a planet of radius 0.5; their
# material ("SaturnRings") casts the shadow of a planet 0.5 / RING_SCALE of the rings' own units across.
RING_SCALE = 2.0

# ---- track tiles ---------------------------------------------------------------------------------

# Each tile is a list of (direction, length) legs; directions are 'F' (+Z), 'R' (+X), 'L' (-X). The score
# bands widen the choice as the run goes on, so the tiles grow harder with their number: the base tile and
# tiles 1 to 4 each jog aside once, two turns joined by long legs; tiles 10 and 11 are S-bends and tiles 5 and 6 zig-zags of
# six turns, both with short legs that leave little time between swings. A turn takes SWING units of each
# leg it joins, and every coin sits at least that far from a corner. The base tile's first leg brings five
# coins before its first wall, the first of them clear of the rocket's start (see START_CLEAR_Z).
TILES = {
    "BaseTile": [("F", 60), ("R", 36), ("F", 30)],
    "Tile1": [("F", 40), ("L", 30), ("F", 30)],
    "Tile2": [("F", 40), ("R", 30), ("F", 30)],
    "Tile3": [("F", 36), ("L", 40), ("F", 36)],
    "Tile4": [("F", 36), ("R", 40), ("F", 36)],
    "Tile10": [("F", 30), ("L", 26), ("F", 26), ("R", 26), ("F", 30)],
    "Tile11": [("F", 30), ("R", 26), ("F", 26), ("L", 26), ("F", 30)],
    "Tile5": [("F", 28), ("R", 24), ("F", 24), ("R", 24), ("F", 24), ("R", 24), ("F", 28)],
    "Tile6": [("F", 28), ("L", 24), ("F", 24), ("L", 24), ("F", 24), ("L", 24), ("F", 28)],
}

DIRS = {"F": (0.0, 1.0), "R": (1.0, 0.0), "L": (-1.0, 0.0)}

# The rocket waits on the start screen this far down the first tile's first leg. No coin may touch it
# there, or the run would open with a point and a coin sound before START: coins on a tile's first leg
# begin past the rocket's nose (half its 3.2 length), a coin's radius and a margin.
ROCKET_START_Z = 6
COIN_RADIUS = 1.2
START_CLEAR_Z = ROCKET_START_Z + 1.6 + COIN_RADIUS + 1.0


def cross(a, b):
    # y component of the 3D cross product of XZ vectors (x, z): positive means b turns right of a (left-handed)
    return a[1] * b[0] - a[0] * b[1]


# Crystals sit off the racing line, at a turn's exit on its outside: a swing that holds the centre line
# passes CRYSTAL_OFFSET - (crystal radius + rocket radius) short of one, while a rocket that presses late
# swings wide round the planet, comes out of the turn about 2.5 units outside the centre line and takes
# it. The wider swing runs closer to the outer wall, which is the risk; the leg after the turn must be at
# least CRYSTAL_LEG long, so there is room to get back to the centre line before the next turn.
CRYSTAL_OFFSET = 3.5  # from the new leg's centre line, towards the outside of the turn
CRYSTAL_PAST = 3.0    # down the new leg from the point abeam of the turn's anchor
CRYSTAL_LEG = 28


def crystal_slot(tile_name, slot_name, leg_start, direction, right, turn):
    # The turn ends SWING down the new leg, abeam of its anchor; the anchor lies on the inside, so the
    # outside is the right hand side after a left turn and the left hand side after a right one.
    outside = -1.0 if turn > 0 else 1.0
    along = SWING + CRYSTAL_PAST
    x = leg_start[0] + direction[0] * along + right[0] * outside * CRYSTAL_OFFSET
    z = leg_start[1] + direction[1] * along + right[1] * outside * CRYSTAL_OFFSET
    return obj(slot_name, position=[x, 0, z],
               components=[comp("CrystalSpawn", CrystalObj=f"{tile_name}/{slot_name}/Crystal")],
               children=[obj("Crystal", tag="PlusCrystal", components=[
                   comp("SphereCollider", isTrigger=True, radius=1.4), comp("CrystalDelete"), comp("PickupSpin")]
                   + mesh("Crystal", "Materials/Crystal"))])


def tile(name, legs, coin_every=8.0):
    points = [(0.0, 0.0)]
    for d, length in legs:
        dx, dz = DIRS[d]
        x, z = points[-1]
        points.append((x + dx * length, z + dz * length))
    half = WIDTH / 2
    walls, coins, anchors, slots = [], [], [], []
    floor_parts = []
    for i, (d, length) in enumerate(legs):
        a, b = points[i], points[i + 1]
        direction = DIRS[d]
        right = (direction[1], -direction[0])  # +90 degrees clockwise seen from above: right hand side
        prev_turn = cross(DIRS[legs[i - 1][0]], direction) if i > 0 else 0.0
        next_turn = cross(direction, DIRS[legs[i + 1][0]]) if i + 1 < len(legs) else 0.0
        for side in (1.0, -1.0):  # +1 right wall, -1 left wall
            start_ext = 0.0
            end_ext = 0.0
            # At a corner the outer wall runs on to close the corner, the inner wall stops short of it.
            if prev_turn != 0:
                start_ext = half if (prev_turn > 0) == (side < 0) else -half
            if next_turn != 0:
                end_ext = half if (next_turn > 0) == (side < 0) else -half
            sx = a[0] - direction[0] * start_ext + right[0] * side * half
            sz = a[1] - direction[1] * start_ext + right[1] * side * half
            ex = b[0] + direction[0] * end_ext + right[0] * side * half
            ez = b[1] + direction[1] * end_ext + right[1] * side * half
            cx, cz = (sx + ex) / 2, (sz + ez) / 2
            wall_length = math.hypot(ex - sx, ez - sz) + WALL
            size = [WALL, WALL_HEIGHT, wall_length] if d == "F" else [wall_length, WALL_HEIGHT, WALL]
            walls.append(obj(f"Wall{len(walls)}", tag="Wall", position=[cx, 0, cz], scale=size,
                             components=[comp("BoxCollider", size=[1, 1, 1])] + mesh("Cube", "Materials/Wall")))
        floor_parts.append((a, b, d))
        # coins down the middle of each leg
        count = int(length // coin_every)
        for k in range(1, count):
            t = k / count
            if i == 0 and length * t < START_CLEAR_Z:
                continue
            px, pz = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            coins.append(obj(f"Coin{len(coins)}", tag="PlusCoin", position=[px, 0, pz], rotation=[90, 0, 0],
                             components=[comp("SphereCollider", isTrigger=True, radius=COIN_RADIUS),
                                         comp("PtriggerRemove"), comp("PickupSpin", degreesPerSecond=150.0)]
                             + mesh("Coin", "Materials/Coin")))
        # A crystal slot at the exit of the turn that starts this leg, when the leg is long enough to get
        # back to its centre line afterwards (see crystal_slot()).
        if prev_turn != 0 and length >= CRYSTAL_LEG:
            slots.append(crystal_slot(name, f"CrystalSlot{len(slots)}", a, direction, right, prev_turn))
        # an anchor planet on the inside of the turn at the end of this leg
        if next_turn != 0:
            # The inside of a right turn is the right hand side, of a left turn the left hand side.
            inner = 1.0 if next_turn > 0 else -1.0
            ax = b[0] - direction[0] * SWING + right[0] * inner * SWING
            az = b[1] - direction[1] * SWING + right[1] * inner * SWING
            anchors.append(obj(f"Anchor{len(anchors)}", position=[ax, 0, az], scale=[2.5, 2.5, 2.5],
                               components=[comp("Enemy")] + mesh("Sphere", "Materials/Planet")))
    # the trigger volume is the bounding box of the corridor
    xs = [p[0] for p in points]
    zs = [p[1] for p in points]
    min_x, max_x = min(xs) - half, max(xs) + half
    min_z, max_z = min(zs), max(zs)
    centre = [(min_x + max_x) / 2, 0, (min_z + max_z) / 2]
    size = [max_x - min_x, WALL_HEIGHT, max_z - min_z]
    floor = obj("Floor", position=[centre[0], -2.5, centre[2]], scale=[size[0], 0.2, size[2]],
                components=mesh("Cube", "Materials/TrackFloor"))
    exit_marker = obj("Exit", position=[points[-1][0], 0, points[-1][1]])
    children = [floor, exit_marker] + walls + coins + slots + anchors
    return obj(name, components=[
        comp("BoxCollider", isTrigger=True, center=centre, size=size),
        comp("GroundTile"),
        comp("GroundDelete"),
    ], children=children)


def text(value, size, color=(1, 1, 1, 1), alignment="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, color=list(color), alignment=alignment)


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return comp("UiRect", anchorMin=list(anchor_min), anchorMax=list(anchor_max), anchoredPosition=list(position),
                sizeDelta=list(size), pivot=list(pivot))


def button(name, label, position, size, target, component, method, anchor=(0.5, 0.5), color="#3A7BFF"):
    return obj(name, components=[
        rect(anchor, anchor, position, size),
        comp("Image", color=color, sprite="UISprite"),
        comp("Button", onClick=[{"object": target, "component": component, "method": method}]),
    ], children=[obj("Label", components=[rect((0, 0), (1, 1)), text(label, 64)])])


def restart_button():
    # RESTART reloads the run and, through RestartLanding, has the reloaded scene open on its start screen,
    # one touch from the next run. MENU beside it goes back to the main menu and the shops.
    restart = button("RestartButton", "RESTART", (-245, 200), (420, 170), "Canvas/DeathScreen", "DeadUI",
                     "restartButton", anchor=(0.5, 0), color="#2FB36B")
    restart["components"][-1]["onClick"].append(
        {"object": "GameManager", "component": "RestartLanding", "method": "MarkRestart"})
    return restart


# The 25-crystal advert offer on the death screen. RewardRandomizer shows it one time in three and removes it
# during the cool-down after a watched advert; DisableButton, on the death screen, removes it too.
OFFER = "Canvas/DeathScreen/AdOffer"
ADS_GAME_IDS = {"android": "orbitsling-android", "ios": "orbitsling-ios"}


def advert_offer():
    return obj("AdOffer", components=[
        rect((0.5, 0), (0.5, 0), (0, 400), (560, 150)),
        comp("Image", color="#7A4DD8", sprite="UISprite"),
        comp("Button"),
        comp("RewardedAdsButton", _showAdButton=OFFER, StatusLabel=OFFER + "/Label", ReadyText="WATCH AD +25",
             NotReadyText="AD NOT READY YET"),
    ], children=[
        obj("Label", components=[rect((0, 0), (1, 1), (-50, 0)), text("WATCH AD +25", 48)]),
        obj("Icon", components=[rect((1, 0.5), (1, 0.5), (-62, 0), (72, 72)),
                                comp("Image", color=[1, 1, 1, 1], sprite="Crystal", raycastTarget=False)]),
    ])


def rocket_skin(name, body_mesh, material, active):
    # Each skin has its own outline, which starts when SkinManager shows the skin; outlined where the rocket
    # is seen, and as a silhouette where scenery hides it. The player's OUTLINES switch turns it off.
    return obj(name, active=active, components=[
        comp("MeshFilter", mesh=body_mesh),
        comp("MeshRenderer", materials=[material, "Materials/RocketGold" if material != "Materials/RocketGold" else "Materials/RocketRed"]),
        comp("Outline", outlineMode="OutlineAndSilhouette", outlineColor=[0.3, 0.9, 1, 1], outlineWidth=3.0),
    ])


def main_scene():
    skins = [
        ("DefaultSkin", "Rocket_Default", "Materials/RocketBody"),
        ("StingerSkin", "Rocket_Stinger", "Materials/RocketRed"),
        ("ShuttleSkin", "Rocket_Shuttle", "Materials/RocketWhite"),
        ("ShuttleBoosterSkin", "Rocket_ShuttleBooster", "Materials/RocketOrange"),
        ("SoyuzSkin", "Rocket_Soyuz", "Materials/RocketGreen"),
        ("ApolloSkin", "Rocket_Apollo", "Materials/RocketWhite"),
        ("MoonLanderSkin", "Rocket_MoonLander", "Materials/RocketGold"),
        ("SpaceStationSkin", "Rocket_SpaceStation", "Materials/RocketBody"),
    ]
    skin_objects = [rocket_skin(n, m, mat, n == "DefaultSkin") for n, m, mat in skins]
    skin_manager = comp("SkinManager", **{n: f"Rocket/Skins/{n}" for n, _, _ in skins})

    def flame(name, x):
        return obj(name, position=[x, 0, -1.8], rotation=[0, 180, 0], components=[
            comp("ParticleSystem", playOnAwake=True, loop=True, emissionRate=60.0, startLifetime=0.35,
                 startSpeed=9.0, startSize=0.6, startColor=[1, 0.75, 0.2, 1], endColor=[1, 0.2, 0.05, 0])])

    rocket = obj("Rocket", tag="Player", layer="Characters", position=[0, 0, ROCKET_START_Z], components=[
        # It flies in the track's plane and turns only about the vertical axis.
        comp("Rigidbody", mass=TUNING["mass"], drag=TUNING["drag"], angularDrag=TUNING["angularDrag"],
             useGravity=False, freezePositionY=True, freezeRotationX=True, freezeRotationZ=True,
             centerOfMass=[0, 0, TUNING["com"]]),
        comp("CapsuleCollider", radius=0.7, height=3.2, direction=2),
        comp("Movement", speed=0.0, GainSpeedText="Canvas/SpeedNotice"),
        comp("PointTrigger", PointScore=0.0, PlusPoint="Rocket/Sounds/Coin"),
        comp("WallTouch", Thruster1="Rocket/Flame1", Thruster2="Rocket/Flame2", Thruster3="Rocket/Flame3",
             Damage="Rocket/DamageBurst", GrapplingManager="Rocket/GrappleManager", CamS="Main Camera",
             DieUI="Canvas/DeathScreen", DamageSFX="Rocket/Sounds/Damage"),
        comp("CrystalTrigger", CurrentCrystalText="Canvas/CrystalNotice", GemPickup="Rocket/Sounds/Crystal"),
        comp("ThrusterStop", t1="Rocket/Flame1", t2="Rocket/Flame2", t3="Rocket/Flame3"),
        comp("PickupBurst", CoinBurst="PickupBursts/Coin", CrystalBurst="PickupBursts/Crystal"),
    ], children=[
        obj("Skins", components=[skin_manager], children=skin_objects),
        flame("Flame1", 0.0), flame("Flame2", 0.45), flame("Flame3", -0.45),
        obj("DamageBurst", components=[comp("ParticleSystem", playOnAwake=False, loop=False, duration=0.4,
                                            burstCount=60, emissionRate=0.0, startLifetime=0.8, startSpeed=8.0,
                                            startSize=0.9, startColor=[1, 0.5, 0.1, 1], endColor=[0.3, 0.3, 0.3, 0])]),
        obj("CrashSparks", rotation=[-90, 0, 0], components=[comp("ParticleSystem", playOnAwake=False, loop=False, duration=0.3,
                                            burstCount=90, emissionRate=0.0, startLifetime=1.1, startSpeed=14.0,
                                            startSize=0.5, coneAngle=90.0, worldSpace=True,
                                            startColor=[1, 0.9, 0.5, 1], endColor=[1, 0.2, 0.05, 0])]),
        obj("GunTip", position=[0, 0, 1.6]),
        obj("GrappleManager", components=[
            comp("GrapplingGun", whatIsGrappleable=["AimPlane"], gunTip="Rocket/GunTip", camera="Main Camera",
                 player="Rocket", offset=[0, 0, 0], GrappleWoosh="Rocket/Sounds/Woosh"),
            comp("LineRenderer", startWidth=0.35, endWidth=0.2, startColor=[0.6, 0.9, 1, 1], endColor=[1, 1, 1, 1]),
        ]),
        obj("Sounds", children=[
            obj("Woosh", components=[comp("AudioSource", clip="GrappleWoosh", volume=0.7)]),
            obj("Coin", components=[comp("AudioSource", clip="Coin", volume=0.6)]),
            obj("Crystal", components=[comp("AudioSource", clip="Crystal", volume=0.8)]),
            obj("Damage", components=[comp("AudioSource", clip="Damage", volume=1.0)]),
        ]),
    ])

    # The grapple's aim ray runs from the camera along its view and must hit the aim layer. The aim plane
    # rides with the camera, square across its view and well beyond the rocket, so the ray always meets a
    # modest box: a ray cast against one huge box far from its centre loses precision and can miss.
    aim_plane = obj("AimPlane", layer="AimPlane", position=[0, 0, 120], components=[
        comp("BoxCollider", size=[600, 600, 1])])
    camera = obj("Main Camera", tag="MainCamera", position=[0, 30, -12], rotation=[62, 0, 0], components=[
        comp("Camera", fieldOfView=60.0, isMain=True, clearColor=[0.02, 0.02, 0.06, 1]),
        comp("CamFollow", target="Rocket", smoothSpeed=0.125, offset=[0, 30, -18]),
    ], children=[aim_plane])

    spawner = obj("GroundSpawner", components=[comp("GroundSpawner", **{n: f"template:{n}" for n in TILES})])

    # The chosen planet hangs in the sky for the whole run: its sky object keeps its offset from the camera,
    # far ahead and below the track's level, where the view looks past the end of the track into space.
    # It is dressed as the shop shows it (a fine sphere, tilted and turning, Saturn with its rings), on the
    # scenery layer, which the renderer draws behind the track, unfogged, however far away it hangs.
    camera_start = [0, 30, -12]

    def biome(name, colour_material, ringed, active):
        sky = [camera_start[i] + SKY_OFFSET[i] for i in range(3)]
        ring = [obj("Ring", rotation=[-90, 0, 0], children=[
            obj("Band", layer=SCENERY, rotation=[90, 0, 0], scale=[RING_SCALE, 1, RING_SCALE],
                components=mesh("Rings", "Materials/SaturnRings"))])] if ringed else []
        return obj(name, active=active, children=[
            obj("Sky", position=sky, components=[comp("SceneryFollow", target="Main Camera")], children=[
                obj("Planet", layer=SCENERY, rotation=[18, 0, 0], scale=[SKY_PLANET] * 3,
                    components=mesh("PlanetSphere", colour_material) + [comp("LocalRotate")], children=ring),
                obj("Variants", components=[comp("EnvoirementGenerator", Env1=f"Loadout/{name}/Sky/Variants/Moons",
                                                 Env2=f"Loadout/{name}/Sky/Variants/Rings")], children=[
                    obj("Moons", children=[obj("Moon", layer=SCENERY,
                                               position=[-1.1 * SKY_PLANET, 0.35 * SKY_PLANET, -0.2 * SKY_PLANET],
                                               scale=[0.25 * SKY_PLANET] * 3,
                                               components=mesh("PlanetSphere", "Materials/MoonRock"))]),
                    obj("Rings", children=[obj("Ring", layer=SCENERY, rotation=[70, 0, 20],
                                               scale=[RING_SCALE * SKY_PLANET, 1, RING_SCALE * SKY_PLANET],
                                               components=mesh("Rings", "Materials/SaturnRings"))]),
                ]),
            ]),
            obj("Flag", position=[20, 0, 20], components=[comp("FlagRandomizer")] + mesh("Cone", "Materials/Crystal")),
        ])

    loadout = obj("Loadout", components=[comp("Biomemanager", DefaultMarsBiome="Loadout/DefaultMarsBiome",
                                              MoonBiome="Loadout/MoonBiome", SaturnBiome="Loadout/SaturnBiome",
                                              NeptuneBiome="Loadout/NeptuneBiome")], children=[
        biome("DefaultMarsBiome", "Materials/Mars", False, True),
        biome("MoonBiome", "Materials/MoonRock", False, False),
        biome("SaturnBiome", "Materials/Saturn", True, False),
        biome("NeptuneBiome", "Materials/Neptune", False, False),
    ])

    canvas = obj("Canvas", components=[comp("Canvas", referenceResolution=[1080, 1920])], children=[
        # Hidden while the menu is up; shown by PLAY, or straight away after RESTART or a shop's LAUNCH. The
        # whole screen is its button, so the next touch anywhere starts the run; the title and the best
        # score sit on a dark plate, so the track's coin line beneath them does not run through the digits.
        obj("StartScreen", active=False, components=[rect((0, 0), (1, 1))], children=[
            obj("TapAnywhere", components=[
                rect((0, 0), (1, 1)), comp("Image", color=[0, 0, 0, 0], sprite="White"),
                comp("Button", onClick=[{"object": "GameManager", "component": "StartUI", "method": "StartButton"}])]),
            obj("Plate", components=[rect((0.5, 1), (0.5, 1), (0, -460), (860, 460)),
                                     comp("Image", color=[0.02, 0.03, 0.1, 0.72], sprite="UISprite",
                                          raycastTarget=False)]),
            obj("Title", components=[rect((0.5, 1), (0.5, 1), (0, -340), (1000, 200)), text("ORBITSLING", 120)]),
            obj("HighScore", components=[rect((0.5, 1), (0.5, 1), (0, -580), (900, 120)), text("0", 90)]),
            obj("HighScoreLabel", components=[rect((0.5, 1), (0.5, 1), (0, -490), (900, 80)), text("BEST", 56)]),
            button("StartButton", "START", (0, 420), (560, 180), "GameManager", "StartUI", "StartButton",
                   anchor=(0.5, 0)),
            obj("TapNote", components=[rect((0.5, 0), (0.5, 0), (0, 270), (1000, 70)),
                                       text("OR TAP ANYWHERE", 40, (0.7, 0.8, 1, 1))]),
            # Until the player has learned the swing (SwingHint).
            obj("IntroNote", components=[rect((0.5, 0), (0.5, 0), (0, 620), (1040, 80)),
                                         text("HOLD THE SCREEN TO SWING ROUND A PLANET", 42, (1, 0.85, 0.35, 1))]),
        ]),
        obj("DeathScreen", active=False, components=[
            rect((0, 0), (1, 1)), comp("Image", color=[0, 0, 0, 0.2], sprite="White"),
            comp("DeadUI", ScoreTXT="Canvas/DeathScreen/Score", HighScoreText="Canvas/DeathScreen/HighScore"),
            comp("DisableButton", RewardButton=OFFER)],
            children=[
                # A flash over the whole screen at the moment of the crash, under the numbers and buttons.
                obj("Flash", components=[rect((0, 0), (1, 1)),
                                         comp("Image", color=[1, 0.45, 0.2, 0], sprite="White", raycastTarget=False),
                                         comp("CrashFlash", seconds=0.6, peak=0.7, Sparks="Rocket/CrashSparks")]),
                # The numbers keep to the top fifth and the buttons to the bottom quarter: the camera looks at
                # the rocket, so the crash stays in the middle band between them however far the zoom closes in.
                obj("Panel", components=[rect((0.5, 1), (0.5, 1), (0, -230), (760, 400)),
                                         comp("Image", color=[0.02, 0.03, 0.1, 0.75], sprite="UISprite",
                                              raycastTarget=False)]),
                obj("ScoreLabel", components=[rect((0.5, 1), (0.5, 1), (0, -90), (900, 70)), text("SCORE", 50)]),
                obj("Score", components=[rect((0.5, 1), (0.5, 1), (0, -180), (900, 120)), text("0", 110)]),
                obj("NewBest", active=False, components=[
                    rect((0.5, 1), (0.5, 1), (-250, -105), (260, 80)),
                    comp("Image", color="#FFC83A", sprite="UISprite", raycastTarget=False)], children=[
                    obj("Label", components=[rect((0, 0), (1, 1)), text("NEW BEST", 44, (0.1, 0.05, 0, 1))])]),
                obj("HighScoreLabel", components=[rect((0.5, 1), (0.5, 1), (0, -290), (900, 60)), text("BEST", 46)]),
                obj("HighScore", components=[rect((0.5, 1), (0.5, 1), (0, -360), (900, 90)), text("0", 76)]),
                restart_button(),
                button("MenuButton", "MENU", (245, 200), (420, 170), "GameManager", "LsceneManag", "CloseBtn",
                       anchor=(0.5, 0), color="#5A6378"),
                advert_offer(),
            ]),
        # Pops in large over a dark shadow and fades; the crystal notice floats up as it fades.
        obj("SpeedNotice", active=False, components=[rect((0.5, 1), (0.5, 1), (0, -260), (900, 160)),
                                                    comp("NoticePop", seconds=2.0, pop=0.45)], children=[
            obj("Shadow", components=[rect((0, 0), (1, 1), (6, -6)), text("SPEED UP!", 96, (0.25, 0.05, 0.0, 0.85))]),
            obj("Label", components=[rect((0, 0), (1, 1)), text("SPEED UP!", 96, (1, 0.8, 0.15, 1))]),
        ]),
        obj("CrystalNotice", active=False, components=[rect((0.5, 1), (0.5, 1), (0, -380), (600, 100)),
                                                      text("+2", 72, (0.5, 0.9, 1, 1)),
                                                      comp("NoticePop", seconds=2.0, rise=140.0, pop=0.3)]),
        # The swing hint of a new player's first runs: SwingHint puts it over the anchor to grab, the tip of
        # the finger on the anchor, and says when to hold and when to let go. Nothing in it catches a press.
        obj("SwingHint", active=False, components=[rect((0, 0), (0, 0), (0, 0), (0, 0))], children=[
            obj("Pulse", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (220, 220)),
                                     comp("Image", color=[1, 0.85, 0.35, 0.9], sprite="Ring", raycastTarget=False)]),
            obj("Finger", components=[rect((0.5, 0.5), (0.5, 0.5), (34, -100), (140, 180)),
                                      comp("Image", color=[1, 1, 1, 0.95], sprite="Finger", raycastTarget=False)]),
            obj("Caption", components=[rect((0.5, 0.5), (0.5, 0.5), (0, -250), (300, 100)),
                                       comp("Image", color=[0.02, 0.03, 0.1, 0.8], sprite="UISprite",
                                            raycastTarget=False)], children=[
                obj("Label", components=[rect((0, 0), (1, 1)), text("HOLD", 60, (1, 0.85, 0.35, 1))])]),
        ]),
        # Shown by PauseMenu while the rocket flies; top left, clear of the crystal counter.
        button("PauseButton", "II", (110, -110), (140, 140), "GameManager", "PauseMenu", "Pause",
               anchor=(0, 1)),
        # Covers the whole screen, so no press made while paused reaches the grapple.
        obj("PausePanel", active=False, components=[
            rect((0, 0), (1, 1)), comp("Image", color=[0, 0, 0, 0.6], sprite="White")], children=[
            obj("Title", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 360), (900, 160)), text("PAUSED", 110)]),
            button("ResumeButton", "RESUME", (0, 80), (560, 180), "GameManager", "PauseMenu", "Resume"),
            button("MenuButton", "MENU", (0, -160), (560, 180), "GameManager", "PauseMenu", "BackToMenu",
                   color="#5A6378"),
        ]),
        # The run's crystal counter, with its crystal icon; RunScoreHud hides it while the menu (which has
        # a counter of its own) is up, so one counter is on screen at a time.
        obj("CrystalCounter", components=[rect((1, 1), (1, 1), (-190, -90), (320, 110)),
                                          comp("Ctext", CrystalQuantity="Canvas/CrystalCounter/Count")], children=[
            obj("Icon", components=[rect((0, 0.5), (0, 0.5), (55, 0), (90, 90)),
                                    comp("Image", color=[1, 1, 1, 1], sprite="Crystal", raycastTarget=False)]),
            obj("Count", components=[rect((0, 0), (1, 1), (60, 0), (-120, 0)),
                                     text("0", 64, (0.5, 0.9, 1, 1), "MiddleLeft")]),
        ]),
    ])

    game_manager = obj("GameManager", components=[
        comp("StartUI", BeginUI="Canvas/StartScreen", HighScoreText="Canvas/StartScreen/HighScore"),
        comp("RestartLanding"),
        comp("RunScoreHud", Menu="Canvas/Menu", CrystalCounter="Canvas/CrystalCounter", Hud="ScoreFollower",
             NewBestBadge="Canvas/DeathScreen/NewBest", Notices=["Canvas/CrystalNotice", "Canvas/SpeedNotice"]),
        comp("PauseMenu", PauseButton="Canvas/PauseButton", PausePanel="Canvas/PausePanel"),
        # The death screen's MENU: back to "Main", which opens on the main menu.
        comp("LsceneManag"),
        comp("SwingHint", Gun="Rocket/GrappleManager", Hint="Canvas/SwingHint", Caption="Canvas/SwingHint/Caption/Label",
             Pulse="Canvas/SwingHint/Pulse", IntroNote="Canvas/StartScreen/IntroNote"),
        # Active from the scene's first frame, so the offer's draw, the end of its cool-down and the reset at
        # quit happen whether or not the run has ended yet.
        comp("RewardRandomizer", RewardButton=OFFER),
        # Owns the Stinger for every run that holds a score of exactly 25.
        comp("PointReward")])
    # The shipped game asks for real adverts, not test ones.
    ads = obj("AdsManager", components=[comp("sdk", _androidGameId=ADS_GAME_IDS["android"],
                                             _iOSGameId=ADS_GAME_IDS["ios"], _testMode=False)])
    online = obj("PlayerManager", components=[
        comp("LeaderBoard"),
        comp("PlayerManager", leaderboard="PlayerManager", ScriptHolder="Rocket"),
    ])
    light = obj("Sun", position=[0, 50, 0], rotation=[50, -30, 0], components=[
        comp("Light", lightType="Directional", color=[1, 0.97, 0.9, 1], intensity=1.1)])

    def pickup_burst(name, colour):
        return obj(name, components=[comp("ParticleSystem", playOnAwake=False, loop=False, duration=0.3,
                                          burstCount=24, emissionRate=0.0, startLifetime=0.45, startSpeed=7.0,
                                          startSize=0.45, coneAngle=90.0, worldSpace=True,
                                          startColor=colour, endColor=[1, 1, 1, 0])])
    # Sparks where the rocket picks up a coin or a crystal (PickupBurst on the rocket fires them).
    bursts = obj("PickupBursts", children=[pickup_burst("Coin", [1, 0.85, 0.25, 1]),
                                           pickup_burst("Crystal", [0.45, 0.95, 1, 1])])


    # The run's one score on screen: it rides above the rocket without turning with it, faces the camera, and has a dark
    # shadow a little behind it so it reads on walls, floor and space alike.
    score_follower = obj("ScoreFollower", active=False, components=[
        comp("ScoreFollow", target="Rocket", camera="Main Camera", offset=[0, 3, 2.5])], children=[
        obj("ScoreLabel", components=[
            comp("TextMesh", text="0", characterSize=0.5, fontSize=48, color=[1, 1, 1, 1]), comp("Stext")]),
        obj("Shadow", position=[0.12, -0.12, 0.1], components=[
            comp("TextMesh", text="0", characterSize=0.5, fontSize=48, color=[0.02, 0.02, 0.08, 1])]),
    ])

    # A glowing ring on the anchor a press would grab now, so the player sees the choice the grapple makes.
    grab_marker = obj("GrabMarker", components=[comp("GrabMarker", Gun="Rocket/GrappleManager",
                                                     Marker="GrabMarker/Ring")], children=[
        obj("Ring", active=False, scale=[7, 1, 7], components=mesh("Rings", "Materials/GrabMarker"))])

    objects = [light, camera, rocket, score_follower, spawner, loadout, canvas, game_manager, online, ads, bursts,
               grab_marker]
    # The main menu, settings and social panels live in their own module (main_menu.py): it adds its
    # panels to the canvas and its objects to the scene.
    try:
        import main_menu
    except ImportError:
        main_menu = None
    if main_menu is not None:
        canvas["children"].extend(main_menu.canvas_children())
        objects.extend(main_menu.scene_objects())
    return {"include": ["templates/Tiles.json"], "objects": objects}


def main():
    tiles = {"templates": [tile(name, legs) for name, legs in TILES.items()]}
    os.makedirs(os.path.join(ROOT, "scenes", "templates"), exist_ok=True)
    with open(os.path.join(ROOT, "scenes", "templates", "Tiles.json"), "w") as f:
        json.dump(tiles, f, indent=1)
        f.write("\n")
    with open(os.path.join(ROOT, "scenes", "Main.json"), "w") as f:
        json.dump(main_scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
