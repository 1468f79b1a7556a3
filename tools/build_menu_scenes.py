#!/usr/bin/env python3
"""Writes the screens the main menu leads to: scenes/RocketShop.json, scenes/PlanetShop.json,
scenes/Leaderboard.json, scenes/HapticFB.json and scenes/HapticTest.json.

The two shops are carousels in a 3D view. Every rocket and planet wears an outline that the player's
OUTLINES switch turns off (Outline); each planet has a moon on an orbit round it whose outline shows
only where the planet hides it (OutlineGeneral, whatever the switch says), Saturn's rings spin, and a
beacon in the rocket shop keeps facing the camera while a far galaxy glides into place. Every item has a name text, a model that spins under a Rotater,
a buy button (except the default item, which is always owned) and a select button; the carousel glides the
item on show to the "shown" spots and the others to the "hidden" spots, which lie outside the camera's
view. Buy, select and launch buttons share the shown button spot: BuyCheck keeps one of buy and select
active, and the carousel raises the launch button instead of the select button for the selected item.

Run it after changing a layout or a price; the generated files are committed. The first moon's outline
ships with its smooth normals baked into scenes/PlanetShop.json: the script runs the built orbitsling-bake
on it when it finds one (build/release or build/debug, or ORBIT_BAKE naming the program) and warns
otherwise. The prices are listed in
the README under "Prices".
"""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from main_menu import (GREEN, GREY, button, call, comp, crystal_counter, full_rect, label, menu_sounds, obj, rect,
                       settings_apply, text)

ROOT = os.environ.get("ORBIT_SCENE_ROOT", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Prices in crystals. A run pays 2 per crystal picked up, a few crystals on a typical run; the daily reward
# and an advert pay 25 each. The first rocket is in reach after a handful of runs, the dearest after many.
# ShuttleBooster, MoonLander and the Moon are every player's from the first start (RewardGrantManager), so
# their buy buttons only show on a save from before that; they are priced in line anyway.
ROCKET_PRICES = {
    "Stinger": 20,  # also unlocked by reaching a score of 25
    "Soyuz": 45,
    "Shuttle": 90,
    "SpaceStation": 160,
    "Apollo": 250,  # also unlocked by watching its advert
    "ShuttleBooster": 320,
    "MoonLander": 400,
}
PLANET_PRICES = {
    "Saturn": 30,
    "Moon": 70,
    "Neptune": 140,
}

# Items in the carousels' index order (see src/state/PrefKeys.h), with what the shop shows for them.
ROCKETS = [
    # key name, shown name, mesh, materials
    ("Default", "CLASSIC", "Rocket_Default", ["Materials/RocketBody", "Materials/RocketGold"]),
    ("Stinger", "STINGER", "Rocket_Stinger", ["Materials/RocketRed", "Materials/RocketGold"]),
    ("Soyuz", "SOYUZ", "Rocket_Soyuz", ["Materials/RocketGreen", "Materials/RocketGold"]),
    ("Shuttle", "SHUTTLE", "Rocket_Shuttle", ["Materials/RocketWhite", "Materials/RocketGold"]),
    ("SpaceStation", "SPACE STATION", "Rocket_SpaceStation", ["Materials/RocketBody", "Materials/RocketGold"]),
    ("Apollo", "APOLLO", "Rocket_Apollo", ["Materials/RocketWhite", "Materials/RocketGold"]),
    ("ShuttleBooster", "SHUTTLE BOOSTER", "Rocket_ShuttleBooster", ["Materials/RocketOrange", "Materials/RocketGold"]),
    ("MoonLander", "MOON LANDER", "Rocket_MoonLander", ["Materials/RocketGold", "Materials/RocketRed"]),
]
ROCKET_INDEX = {key: i for i, (key, _, _, _) in enumerate(ROCKETS)}
PLANETS = [
    # key name, shown name, material, whether it wears a ring
    ("DefaultMars", "MARS", "Materials/Mars", False),
    ("Saturn", "SATURN", "Materials/Saturn", True),
    ("Moon", "MOON", "Materials/MoonRock", False),
    ("Neptune", "NEPTUNE", "Materials/Neptune", False),
]

# The camera sits at (0, 1, -12) looking along +Z. Shown spots are in the middle of its view; hidden spots
# far above (models) and below (texts, buttons), so hidden items glide out of the picture.
SPOTS = {
    "Abovewater": [0, 4.4, 0],    # name text, shown
    "underwater": [0, -14, 0],    # name text, hidden
    "Ground": [0, 1.2, 0],        # model, shown
    "Air": [0, 16, 0],            # model, hidden
    "ButtonAir": [0, -2.3, -3],   # buttons, shown
    "ButtonGround": [0, -14, -3],  # buttons, hidden
}
# Outlines: the rockets' only where they are seen, the planets' all round; a moon's only behind its planet.
ROCKET_OUTLINE = dict(outlineMode="OutlineVisible", outlineColor=[0.35, 0.85, 1, 1], outlineWidth=4.0)
PLANET_OUTLINE = dict(outlineMode="OutlineAll", outlineColor=[1, 0.85, 0.45, 1], outlineWidth=3.0)
MOON_OUTLINE = dict(outlineMode="OutlineHidden", outlineColor=[0.75, 0.9, 1, 1], outlineWidth=3.0)

TEXT_SPEED = 7.0
MODEL_SPEED = 6.0
BUTTON_SPEED = 9.0


def write(name, scene):
    os.makedirs(os.path.join(ROOT, "scenes"), exist_ok=True)
    with open(os.path.join(ROOT, "scenes", name + ".json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def mesh(name, materials):
    return [comp("MeshFilter", mesh=name), comp("MeshRenderer", materials=materials)]


def text_mesh(value, size, color=(1, 1, 1, 1)):
    return comp("TextMesh", text=value, characterSize=size, fontSize=48, color=list(color), anchor="MiddleCenter")


def camera_and_light():
    return [
        obj("Main Camera", tag="MainCamera", position=[0, 1, -12], components=[
            comp("Camera", fieldOfView=60.0, isMain=True, farClip=200.0, clearColor=[0.02, 0.02, 0.07, 1])]),
        obj("Sun", position=[0, 10, -10], rotation=[40, -30, 0], components=[
            comp("Light", lightType="Directional", color=[1, 0.97, 0.92, 1], intensity=1.15)]),
    ]


def spots():
    return obj("Spots", children=[obj(name, position=p) for name, p in SPOTS.items()])


def spot(name):
    return "Spots/" + name


def button3d(name, caption, color_material, components, position=None, active=None, width=2.4,
             caption_color=(1, 1, 1, 1), caption_size=0.075):
    """A button in the 3D view: a slab with a caption, pressed through its collider."""
    return obj(name, active=active, position=position or SPOTS["ButtonGround"], components=[
        comp("BoxCollider", size=[width, 0.8, 0.3])] + components, children=[
        obj("Face", scale=[width, 0.8, 0.2], components=mesh("Cube", [color_material])),
        obj("Caption", position=[0, 0, -0.12], components=[text_mesh(caption, caption_size, caption_color)]),
    ])


def arrow(name, component, x):
    """A carousel arrow: its tip punches out on a step (the "Right" state) and a swoosh plays."""
    punch = {"name": "Right", "loop": False, "speed": 1.0, "length": 0.25, "curves": [
        {"path": "Tip", "property": "scale", "keys": [
            {"time": 0, "value": [1, 1, 1]}, {"time": 0.1, "value": [1.35, 1.35, 1.35]},
            {"time": 0.25, "value": [1, 1, 1]}]}]}
    pointing = [0, 0, 90] if x < 0 else [0, 0, -90]  # the cone's tip runs along +Y
    return obj(name, position=[x, 1.2, -3], components=[
        comp("BoxCollider", size=[1.0, 1.0, 0.6]),
        comp("Animator", states=[punch], defaultState=""),
        comp("AudioSource", clip="ArrowSwoosh", volume=0.8),
        comp(component, Swoosh=name),
    ], children=[obj("Tip", rotation=pointing, scale=[0.8, 0.8, 0.8], components=mesh("Cone", ["Materials/Crystal"]))])


APOLLO_ADVERT = "Canvas/ApolloAdvert"


def apollo_advert():
    """The Apollo rocket's advert button, beside the rocket while the carousel shows it (ShownWithRocket)."""
    return obj("ApolloAdvert", active=False, components=[
        # Between the rocket and its buy button, clear of the carousel's arrows.
        rect((0.5, 0.5), (0.5, 0.5), (0, -330), (620, 130)),
        comp("Image", color=GREEN, sprite="UISprite"),
        comp("Button"),
        comp("RewardedAdsButtonApollo", _showAdButton=APOLLO_ADVERT, StatusLabel=APOLLO_ADVERT + "/Label",
             ReadyText="WATCH AD: FREE APOLLO", NotReadyText="AD NOT READY YET: TRY AGAIN SOON"),
    ], children=[
        obj("Label", components=[full_rect(), text("WATCH AD: FREE APOLLO", 40)]),
    ])


# The quick-pick lists: entries a finger can hit (ENTRY_HEIGHT tall, one every ENTRY_PITCH), in a scroll view
# that shows at most LIST_VIEW reference pixels of them; a longer list scrolls.
ENTRY_HEIGHT = 170
ENTRY_PITCH = 190
LIST_VIEW = 1000


# Every player owns these from the first start; the shops mark them as gifts until they have been seen.
GIFTS = ["ShuttleBooster", "MoonLander", "Moon"]
DEFAULT_ITEMS = ["Default", "DefaultMars"]


def list_entry(content, i, key, caption, bindings):
    """One quick-pick entry: the item's name on the left and, on the right, whether it is in use, owned or
    a gift, or its price (ItemStatus)."""
    name = key + "Entry"
    price = ROCKET_PRICES.get(key, PLANET_PRICES.get(key, 0))
    entry = button(name, caption, (0, -ENTRY_PITCH / 2 - i * ENTRY_PITCH), (700, ENTRY_HEIGHT), bindings,
                   anchor=(0.5, 1), font=52,
                   extra=[comp("ItemStatus", Item=key, IsDefault=key in DEFAULT_ITEMS, IsGift=key in GIFTS,
                               Price=float(price), Label=f"{content}/{name}/Status")],
                   children=[obj("Status", components=[rect((0, 0), (1, 1), (-36, 0), (-72, 0)),
                                                       text("", 40, (1, 0.85, 0.3, 1), "MiddleRight")])])
    entry["children"][0]["components"] = [rect((0, 0), (1, 1), (36, 0), (-72, 0)), text(caption, 52, alignment="MiddleLeft")]
    return entry


def gift_badge(items):
    """"A GIFT FOR YOU" over the carousel while it shows a gift the player has not seen (GiftBadge)."""
    return comp("GiftBadge", Badge="Canvas/GiftBadge", ItemNames=[key for key, *_ in items],
                Gifts=[float(i) for i, (key, *_) in enumerate(items) if key in GIFTS])


def gift_badge_look():
    return obj("GiftBadge", active=False, components=[
        rect((0.5, 0.5), (0.5, 0.5), (0, 560), (620, 110)),
        comp("Image", color="#FFC83A", sprite="UISprite", raycastTarget=False)], children=[
        obj("Label", components=[full_rect(), text("A GIFT FOR YOU: IT'S YOURS", 42, (0.1, 0.05, 0, 1))])])


def quick_pick_list(entries, manager, menu_component):
    """The scrolling part of a quick-pick list: a viewport with a ScrollView over the entries' column."""
    path = "Canvas/ScrollMenu/List"
    content_height = ENTRY_PITCH * len(entries)
    rows = [list_entry(path + "/Content", i, key, caption, [call(manager, menu_component, method)])
            for i, (key, caption, method) in enumerate(entries)]
    view = min(LIST_VIEW, content_height)
    return obj("List", components=[
        rect((0.5, 1), (0.5, 1), (0, -230), (760, view), pivot=(0.5, 1)),
        # Catches presses between the entries too, so a drag can start anywhere in the list.
        comp("Image", color=[0, 0, 0, 0], sprite="White", raycastTarget=True),
        comp("ScrollView", content=path + "/Content"),
    ], children=[obj("Content", components=[
        rect((0, 1), (1, 1), (0, 0), (0, content_height), pivot=(0.5, 1))], children=rows)])


def shop_canvas(list_title, entries, menu_component, extra=None):
    """The on-screen part of a shop: crystal counter, X button and the quick-pick list with its backdrop."""
    manager = "ShopManager"
    view = min(LIST_VIEW, ENTRY_PITCH * len(entries))
    return obj("Canvas", components=[comp("Canvas", referenceResolution=[1080, 1920])], children=[
        crystal_counter("GemsIcon", "Canvas/GemsIcon", (190, -90), anchor=(0, 1)),
        button("Xbutton", "X", (-110, -100), (140, 140), [call(manager, "ShopBtn", "MainSceneClick")],
               anchor=(1, 1), color=GREY, font=72),
    ] + (extra or []) + [
        obj("ScrollBackGround", active=False, components=[
            full_rect(), comp("Image", color=[0, 0, 0.04, 0.8], sprite="White", raycastTarget=False)]),
        # Catches every press around the list, so nothing in the 3D view is pressed while it is open.
        obj("ScrollBlocker", active=False, components=[
            full_rect(), comp("Image", color=[0, 0, 0, 0], sprite="White", raycastTarget=True)]),
        obj("ScrollMenu", active=False, components=[
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (820, 270 + view)),
            comp("Image", color=[0.08, 0.1, 0.22, 1], sprite="UISprite")], children=[
            label("Title", list_title, 72, (0, -110), (700, 120), anchor=(0.5, 1)),
            button("CloseList", "X", (-80, -80), (110, 110), [call(manager, menu_component, "MenuInactive")],
                   anchor=(1, 1), color=GREY, font=60),
            quick_pick_list(entries, manager, menu_component),
        ]),
    ])


def menu_button3d(scene_code, caption):
    """The 3D button that opens the quick-pick list (MenuBtn's Scene: 3 rockets, 4 planets)."""
    return button3d("MenuButton", caption, "Materials/Planet", [comp("MenuBtn", Scene=scene_code)],
                    position=[0, -3.55, -3], width=2.4, caption_size=0.06)


def launch_button():
    """Offered only for the item in use, so it carries the mark that says so."""
    button = button3d("LaunchButton", "LAUNCH", "Materials/Crystal",
                      [comp("LaunchBtn", ButtonGround=spot("ButtonGround"), ButtonSpeed=BUTTON_SPEED)])
    button["children"].append(obj("InUse", position=[0, 0.72, -0.12], components=[
        text_mesh("\u2713 IN USE", 0.055, (0.45, 1, 0.6, 1))]))
    return button


def celebration(manager):
    """Sparks and a fanfare at the shown item when it becomes the player's."""
    return obj("Celebration", position=SPOTS["Ground"], rotation=[0, 180, 0], children=[
        obj("Burst", components=[comp("ParticleSystem", playOnAwake=False, loop=False, duration=0.5, burstCount=90,
                                      emissionRate=0.0, startLifetime=1.1, startSpeed=6.0, startSize=0.35,
                                      coneAngle=80.0, coneRadius=0.6, worldSpace=True,
                                      startColor=[1, 0.9, 0.35, 1], endColor=[0.4, 0.9, 1, 0])]),
        obj("Fanfare", components=[comp("AudioSource", clip="Purchase", volume=0.8)]),
    ])


def celebration_component():
    return comp("PurchaseCelebration", Burst="Celebration/Burst", Fanfare="Celebration/Fanfare")


NAME_FITS = 11


def carousel_item(prefix_text, prefix_model, key, shown_name, model):
    # Names longer than about eleven letters are set smaller, so they fit across a narrow phone screen too.
    size = round(0.17 * min(1.0, NAME_FITS / len(shown_name)), 4)
    name_text = obj(prefix_text + key, position=SPOTS["underwater"], components=[text_mesh(shown_name, size)])
    model["name"] = prefix_model + key
    model["position"] = SPOTS["Air"]
    return name_text, model


BUY_CAPTION = [0.12, 0.08, 0.02, 1]
BUY_CAPTION_DIM = [0.55, 0.58, 0.68, 1]


def buy_button(prefix, key, price, item_key):
    """The price with the crystal icon beside it, on a gold face while the balance covers it and a dark one
    while it does not."""
    name = prefix + key
    path = "Buttons/" + name
    button = button3d(name, "BUY  " + str(price), "Materials/RocketGold", [
        comp("BuyBtn", BuyID=item_key + "Buy", CrystalCost=float(price)),
        comp("BuyButtonLook", Face=path + "/Face", DimFace=path + "/DimFace", Caption=path + "/Caption",
             captionColor=BUY_CAPTION, dimCaptionColor=BUY_CAPTION_DIM)], caption_color=BUY_CAPTION)
    caption = next(child for child in button["children"] if child["name"] == "Caption")
    caption["position"] = [-0.25, 0, -0.12]
    button["children"] += [
        obj("DimFace", active=False, scale=[2.4, 0.8, 0.2], components=mesh("Cube", ["Materials/Floor"])),
        obj("CrystalIcon", position=[0.8, 0, -0.2], rotation=[0, 0, 0], scale=[0.28, 0.28, 0.28],
            components=mesh("Crystal", ["Materials/Crystal"]) + [comp("PickupSpin", degreesPerSecond=90.0)]),
    ]
    return button


def select_button(prefix, key, item_key):
    return button3d(prefix + key, "SELECT", "Materials/RocketGreen", [comp("SelectBtn", SelectID=item_key + "Select")])


# ---- rocket shop ---------------------------------------------------------------------------------------

def rocket_shop_backdrop():
    """Far scenery: a beacon that keeps facing the camera, turning slowly, and a galaxy that glides from
    the edge of the view to its place when the shop opens."""
    return obj("Backdrop", children=[
        obj("Beacon", position=[-4.2, 5.6, 9], components=[comp("Look", target="Main Camera")], children=[
            # A flat disc across the beacon's forward axis, so it is seen face on.
            obj("Dish", rotation=[90, 0, 0], scale=[0.9, 0.06, 0.9], components=mesh("Cylinder", ["Materials/RocketGold"])),
            obj("Mast", position=[0, 0, -0.5], rotation=[90, 0, 0], scale=[0.12, 0.5, 0.12],
                components=mesh("Cylinder", ["Materials/RocketWhite"])),
        ]),
        obj("Station", position=[4.6, -3.6, 10], rotation=[20, 0, 10], scale=[0.8, 0.8, 0.8],
            components=mesh("Rocket_SpaceStation", ["Materials/RocketBody", "Materials/RocketGold"]) + [
                comp("LocalRotate")]),
        obj("GalaxySpot", position=[3.8, 6.2, 14]),
        obj("Galaxy", position=[14, 12, 14], rotation=[-70, 0, 25], scale=[2.6, 0.05, 1.2],
            components=mesh("PlanetSphere", ["Materials/Neptune"])),
        obj("Glide", components=[comp("testscri", Milkyway="Backdrop/Galaxy", bruhhhhhh="Backdrop/GalaxySpot",
                                      speed=0.8)]),
    ])


def rocket_shop():
    texts, models, buys, selects = [], [], [], []
    list_fields = {}
    for key, shown, mesh_name, materials in ROCKETS:
        model = obj("", rotation=[-15, 90, 0], scale=[1.2, 1.2, 1.2], components=[
            comp("BoxCollider", size=[1.6, 1.6, 3.4]), comp("Rotater")] + mesh(mesh_name, materials) + [
            comp("Outline", **ROCKET_OUTLINE)])
        name_text, model = carousel_item("RocketText", "Rocket", key, shown, model)
        texts.append(name_text)
        models.append(model)
        selects.append(select_button("SelectButton", key, key))
        list_fields["RocketText" + key] = "Texts/RocketText" + key
        list_fields["Rocket" + key] = "Models/Rocket" + key
        list_fields["SelectButton" + key] = "Buttons/SelectButton" + key
        if key in ROCKET_PRICES:
            buys.append(buy_button("BuyButton", key, ROCKET_PRICES[key], key))
            list_fields["BuyButton" + key] = "Buttons/BuyButton" + key
    buy_check = {f: list_fields[f] for f in list_fields if f.startswith(("BuyButton", "SelectButton"))
                 and not f.endswith("Default")}
    manager = obj("ShopManager", components=[
        comp("RocketList", PlusNummer=0.0, **{k: spot(k) for k in SPOTS}, Textspeed=TEXT_SPEED,
             RocketSpeed=MODEL_SPEED, ButtonSpeed=BUTTON_SPEED, LaunchButton="Buttons/LaunchButton", **list_fields),
        comp("BuyCheck", **buy_check),
        comp("sMenu", ScrollMenu="Canvas/ScrollMenu", ScrollBackGround="Canvas/ScrollBackGround",
             ScrollBlocker="Canvas/ScrollBlocker", GemsIcon="Canvas/GemsIcon", Xbutton="Canvas/Xbutton"),
        comp("ShopBtn"),
        settings_apply(),
        comp("ShownWithRocket", Target=APOLLO_ADVERT, RocketIndex=float(ROCKET_INDEX["Apollo"]), HideWhenOwned=True),
        gift_badge(ROCKETS),
        celebration_component(),
    ])
    entries = [(key, shown, method) for (key, shown, _, _), method in zip(ROCKETS, [
        "DefaultClick", "StingerClick", "SoyuzrClick", "ShuttleClick", "SpaceStationClick", "ApolloClick",
        "ShuttleBoosterClick", "MoonLanderClick"])]
    return {"objects": camera_and_light() + [
        spots(),
        obj("Texts", children=texts),
        obj("Models", children=models),
        obj("Buttons", children=buys + selects + [launch_button()]),
        rocket_shop_backdrop(),
        arrow("LeftArrow", "Aleft", -2.2),
        arrow("RightArrow", "Aright", 2.2),
        menu_button3d(3.0, "ALL ROCKETS"),
        celebration(manager),
        menu_sounds(),
        manager,
        shop_canvas("ROCKETS", entries, "sMenu", extra=[apollo_advert(), gift_badge_look()]),
    ]}


# ---- planet shop ---------------------------------------------------------------------------------------

def planet_shop():
    texts, models, buys, selects, moons = [], [], [], [], []
    list_fields = {}
    for key, shown, material, ringed in PLANETS:
        short = "Default" if key == "DefaultMars" else key
        # The ring spins about its own forward axis, which the flat rings inside it are turned to face. The
        # rings span 1.44 to 2 planet radii; their material casts the planet's shadow on them.
        ring = [obj("Ring", rotation=[-90, 0, 0], components=[comp("RingRotate")], children=[
            obj("Band", rotation=[90, 0, 0], scale=[2.0, 1.0, 2.0],
                components=mesh("Rings", ["Materials/SaturnRings"]))])] if ringed else []
        # A root object of its own, not the planet's child, so the planet's spin does not carry it off its orbit.
        moons.append(obj("Moon" + short, scale=[0.3, 0.3, 0.3], components=mesh("PlanetSphere", ["Materials/MoonRock"]) + [
            comp("Orbit", xSpread=1.9, zSpread=1.9, yOffset=0.35, centerPoint="Models/Planet" + short,
                 rotSpeed=0.9, rotateClockwise=key in ("Saturn", "Neptune")),
            # The moons share one mesh, which an outline class prepares once: the first moon brings its
            # normals baked, so the others find the mesh ready and none computes them.
            comp("OutlineGeneral", **MOON_OUTLINE, precomputeOutline=not moons)]))
        model = obj("", rotation=[18, 0, 0], scale=[2.3, 2.3, 2.3], components=[
            comp("SphereCollider", radius=0.5), comp("Rotater")] + mesh("PlanetSphere", [material]) + [
            comp("Outline", **PLANET_OUTLINE)], children=ring or None)
        name_text, model = carousel_item("PlanetText", "Planet", short, shown, model)
        texts.append(name_text)
        models.append(model)
        selects.append(select_button("SelectButton", short, key))
        list_fields["PlanetText" + short] = "Texts/PlanetText" + short
        list_fields["Planet" + short] = "Models/Planet" + short
        list_fields["SelectButton" + short] = "Buttons/SelectButton" + short
        if key in PLANET_PRICES:
            buys.append(buy_button("BuyButton", short, PLANET_PRICES[key], key))
            list_fields["BuyButton" + short] = "Buttons/BuyButton" + short
    buy_check = {f: list_fields[f] for f in list_fields if f.startswith(("BuyButton", "SelectButton"))
                 and not f.endswith("Default")}
    manager = obj("ShopManager", components=[
        comp("BiomeList", PlusNummerB=0.0, **{k: spot(k) for k in SPOTS}, Textspeed=TEXT_SPEED,
             PlanetSpeed=MODEL_SPEED, ButtonSpeed=BUTTON_SPEED, LaunchButton="Buttons/LaunchButton", **list_fields),
        comp("BuyCheckBiome", **buy_check),
        comp("Bmenu", ScrollMenu="Canvas/ScrollMenu", ScrollBackGround="Canvas/ScrollBackGround",
             ScrollBlocker="Canvas/ScrollBlocker", GemsIcon="Canvas/GemsIcon", Xbutton="Canvas/Xbutton"),
        comp("ShopBtn"),
        settings_apply(),
        celebration_component(),
        gift_badge(PLANETS),
    ])
    entries = [(key, shown, method) for (key, shown, _, _), method in zip(PLANETS, [
        "MarsClick", "SaturnClick", "MoonClick", "NeptuneClick"])]
    return {"objects": camera_and_light() + [
        spots(),
        obj("Texts", children=texts),
        obj("Models", children=models),
        obj("Moons", children=moons),
        obj("Buttons", children=buys + selects + [launch_button()]),
        arrow("LeftArrow", "Minus", -2.2),
        arrow("RightArrow", "Plus", 2.2),
        menu_button3d(4.0, "ALL PLANETS"),
        celebration(manager),
        menu_sounds(),
        manager,
        shop_canvas("PLANETS", entries, "Bmenu", extra=[gift_badge_look()]),
    ]}


# ---- leaderboard ---------------------------------------------------------------------------------------

def arrival():
    """A ringed planet that sweeps in behind the title as the screen opens. LsceneManag shows it on the way
    in from the menu and keeps it hidden when REFRESH reloads the screen, so a refresh only redraws the
    board."""
    sweep = {"name": "SweepIn", "loop": False, "speed": 1.0, "length": 0.9, "curves": [
        {"path": "Planet", "property": "position", "keys": [
            {"time": 0, "value": [-16, 10.5, 22]}, {"time": 0.9, "value": [5.5, 10.5, 22]}]}]}
    return obj("Arrival", components=[comp("Animator", states=[sweep], defaultState="SweepIn")], children=[
        obj("Planet", position=[5.5, 10.5, 22], rotation=[18, 0, 0], scale=[2.2, 2.2, 2.2],
            components=mesh("PlanetSphere", ["Materials/Saturn"]), children=[
                obj("Ring", scale=[2.0, 1.0, 2.0], components=mesh("Rings", ["Materials/SaturnRings"]))]),
        obj("Sun", position=[0, 10, -10], rotation=[40, -30, 0], components=[
            comp("Light", lightType="Directional", color=[1, 0.97, 0.92, 1], intensity=1.15)]),
    ])


OWN_ENTRY = (0.35, 1, 0.55, 1)


def names_rect():
    """The names column: it ends well before the scores, and long names are cut short there."""
    return rect((0, 0), (1, 1), (-90, 0), (-260, -60))


def scores_rect():
    return rect((0, 0), (1, 1), (330, 0), (-700, -60))


def ellipsis(text_component):
    text_component["ellipsis"] = True
    return text_component


def leaderboard():
    board = "Canvas/Board"
    field = "Canvas/NameField"
    return {"objects": [
        obj("Main Camera", tag="MainCamera", components=[
            comp("Camera", isMain=True, clearColor=[0.02, 0.02, 0.07, 1])]),
        arrival(),
        menu_sounds(),
        obj("PlayerManager", components=[
            comp("LeaderBoard", PlayerNames=board + "/Names", PlayerScores=board + "/Scores"),
            comp("LeaderboardLook", board="PlayerManager", StatusLine=board + "/Status", OwnName=board + "/OwnName",
                 OwnScore=board + "/OwnScore"),
            # No run here, so there is no score holder: the manager only signs in, lists the top 10 and
            # sets the name.
            comp("PlayerManager", leaderboard="PlayerManager", PlayerInputField=field, ScriptHolder=None),
            # REFRESH reloads the screen (signing in and listing again), keeping what is typed in the name
            # field (NameDraft), and CLOSE goes back to "Main".
            comp("LsceneManag", TransitionObj="Arrival"),
            comp("NameDraft", Field=field),
            comp("NameSavedNote", Manager="PlayerManager", Note="Canvas/NameSaved"),
            settings_apply(),
        ]),
        obj("Canvas", components=[comp("Canvas", referenceResolution=[1080, 1920])], children=[
            label("Title", "TOP 10", 120, (0, -200), (1000, 200), anchor=(0.5, 1)),
            obj("Board", components=[rect((0.5, 1), (0.5, 1), (0, -860), (920, 1000)),
                                     comp("Image", color=[0.08, 0.1, 0.22, 0.9], sprite="UISprite")], children=[
                obj("Names", components=[names_rect(), ellipsis(text("", 56, alignment="UpperLeft"))]),
                obj("Scores", components=[scores_rect(), text("", 56, (1, 0.85, 0.3, 1), "UpperRight")]),
                # The player's own entry, drawn again over its line in the highlight colour.
                obj("OwnName", components=[names_rect(), ellipsis(text("", 56, OWN_ENTRY, "UpperLeft"))]),
                obj("OwnScore", components=[scores_rect(), text("", 56, OWN_ENTRY, "UpperRight")]),
                obj("Status", components=[rect((0, 0), (1, 1), (0, 0), (-80, 0)),
                                          text("", 60, (0.75, 0.82, 1, 1))]),
            ]),
            # The player's own place, on a line of its own under the top 10 when the player is not in it;
            # the same column widths as the board, so it lines up with the rows above.
            obj("OwnRank", components=[rect((0.5, 1), (0.5, 1), (0, -1290), (920, 90)),
                                       comp("OwnRankLine", RankName="Canvas/OwnRank/Name",
                                            RankScore="Canvas/OwnRank/Score")], children=[
                obj("Name", components=[rect((0, 0), (1, 1), (-90, 0), (-260, 0)),
                                        text("", 56, (0.7, 0.8, 1, 1), "MiddleLeft")]),
                obj("Score", components=[rect((0, 0), (1, 1), (330, 0), (-700, 0)),
                                         text("", 56, (1, 0.85, 0.3, 1), "MiddleRight")]),
            ]),
            label("NameCaption", "YOUR NAME", 52, (0, 560), (900, 80), anchor=(0.5, 0), color=(0.7, 0.8, 1, 1)),
            obj("NameField", components=[
                rect((0.5, 0), (0.5, 0), (0, 440), (800, 130)),
                comp("Image", color=[1, 1, 1, 0.12], sprite="UISprite"),
                comp("InputField", characterLimit=20, textComponent=field + "/Text",
                     placeholder=field + "/Placeholder",
                     onEndEdit=call("PlayerManager", "PlayerManager", "SetPlayerName")),
            ], children=[
                obj("Text", components=[rect((0, 0), (1, 1), (0, 0), (-40, 0)), text("", 60)]),
                obj("Placeholder", components=[rect((0, 0), (1, 1), (0, 0), (-40, 0)),
                                               text("TAP TO TYPE", 52, (1, 1, 1, 0.4))]),
            ]),
            obj("NameSaved", active=False, components=[rect((0.5, 0), (0.5, 0), (0, 335), (900, 60)),
                                                         text("", 40, OWN_ENTRY)]),
            button("RefreshButton", "REFRESH", (-150, 220), (400, 160),
                   [call("PlayerManager", "NameDraft", "Keep"), call("PlayerManager", "LsceneManag", "restartScene")],
                   anchor=(0.5, 0), font=56),
            button("CloseButton", "CLOSE", (250, 220), (360, 160), [call("PlayerManager", "LsceneManag", "CloseBtn")],
                   anchor=(0.5, 0), color=GREY, font=60),
        ]),
    ]}


# ---- haptics test screens ------------------------------------------------------------------------------

def haptic_screen(title, pads):
    """A column of pads, each playing one vibration, and a way back to the menu."""
    rows = [button(name, caption, (0, 560 - i * 175), (760, 150), [binding], font=56)
            for i, (name, caption, binding) in enumerate(pads)]
    return {"objects": [
        obj("Main Camera", tag="MainCamera", components=[
            comp("Camera", isMain=True, clearColor=[0.02, 0.02, 0.07, 1])]),
        obj("Haptics", components=[comp("HapticTester"), comp("CloseBtn"), settings_apply()]),
        obj("Canvas", components=[comp("Canvas", referenceResolution=[1080, 1920])], children=[
            label("Title", title, 96, (0, -220), (1000, 180), anchor=(0.5, 1)),
        ] + rows + [
            button("BackButton", "BACK", (0, 220), (560, 160), [call("Haptics", "CloseBtn", "CloseButton")],
                   anchor=(0.5, 0), color=GREY, font=60),
        ]),
    ]}


def haptic_fb():
    """The run's own feedback, with the values the rocket uses."""
    return haptic_screen("IN THE RUN", [
        ("Pulse", "PULSE", call("Haptics", "HapticTester", "PulseClick")),
        ("DeathBuzz", "CRASH BUZZ", call("Haptics", "HapticTester", "DeathBuzzClick")),
        ("Failure", "FAILURE", call("Haptics", "HapticTester", "FailureClick")),
    ])


def haptic_test():
    """Every ready-made pattern of the device."""
    presets = ["Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact", "HeavyImpact"]
    captions = ["SELECTION", "SUCCESS", "WARNING", "FAILURE", "LIGHT IMPACT", "MEDIUM IMPACT", "HEAVY IMPACT"]
    return haptic_screen("ALL PATTERNS", [
        (preset, caption, call("Haptics", "HapticTester", "PresetClick", preset))
        for preset, caption in zip(presets, captions)])


def bake(scene):
    """Stores the outline smooth normals of a written scene with the built orbitsling-bake."""
    tools = os.path.dirname(os.path.abspath(__file__))
    candidates = [os.environ.get("ORBIT_BAKE", "")] + [
        os.path.join(tools, "..", "build", preset, "src", "app", "orbitsling-bake") for preset in ("release", "debug")]
    program = next((c for c in candidates if c and os.access(c, os.X_OK)), None)
    if program is None:
        print(f"warning: no orbitsling-bake built; {scene} ships without baked outline normals", file=sys.stderr)
        return
    subprocess.run([program, "--data", ROOT, scene], check=True)


def main():
    write("RocketShop", rocket_shop())
    write("PlanetShop", planet_shop())
    bake("PlanetShop")
    write("Leaderboard", leaderboard())
    write("HapticFB", haptic_fb())
    write("HapticTest", haptic_test())


if __name__ == "__main__":
    main()
