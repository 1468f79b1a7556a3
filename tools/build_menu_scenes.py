#!/usr/bin/env python3
"""Writes the screens the main menu leads to: scenes/RocketShop.json, scenes/PlanetShop.json,
scenes/Leaderboard.json, scenes/HapticFB.json and scenes/HapticTest.json.

The two shops are carousels in a 3D view. Every item has a name text, a model that spins under a Rotater,
a buy button (except the default item, which is always owned) and a select button; the carousel glides the
item on show to the "shown" spots and the others to the "hidden" spots, which lie outside the camera's
view. Buy, select and launch buttons share the shown button spot: BuyCheck keeps one of buy and select
active, and the carousel raises the launch button instead of the select button for the selected item.

Run it after changing a layout or a price; the generated files are committed. The prices are listed in
the README under "Prices".
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from main_menu import (GREY, button, call, comp, crystal_counter, full_rect, label, obj, rect,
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


def shop_canvas(list_title, entries, menu_component):
    """The on-screen part of a shop: crystal counter, X button and the quick-pick list with its backdrop."""
    manager = "ShopManager"
    menu = "Canvas/ScrollMenu"
    rows = []
    for i, (key, caption, method) in enumerate(entries):
        rows.append(button(key + "Entry", caption, (0, -260 - i * 150), (700, 130),
                           [call(manager, menu_component, method)], anchor=(0.5, 1), font=56))
    return obj("Canvas", components=[comp("Canvas", referenceResolution=[1080, 1920])], children=[
        crystal_counter("GemsIcon", "Canvas/GemsIcon", (190, -90), anchor=(0, 1)),
        button("Xbutton", "X", (-110, -100), (140, 140), [call(manager, "ShopBtn", "MainSceneClick")],
               anchor=(1, 1), color=GREY, font=72),
        obj("ScrollBackGround", active=False, components=[
            full_rect(), comp("Image", color=[0, 0, 0.04, 0.8], sprite="White", raycastTarget=False)]),
        # Catches every press around the list, so nothing in the 3D view is pressed while it is open.
        obj("ScrollBlocker", active=False, components=[
            full_rect(), comp("Image", color=[0, 0, 0, 0], sprite="White", raycastTarget=True)]),
        obj("ScrollMenu", active=False, components=[
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (820, 260 + 150 * len(entries))),
            comp("Image", color=[0.08, 0.1, 0.22, 1], sprite="UISprite")], children=[
            label("Title", list_title, 72, (0, -110), (700, 120), anchor=(0.5, 1)),
            button("CloseList", "X", (-80, -80), (110, 110), [call(manager, menu_component, "MenuInactive")],
                   anchor=(1, 1), color=GREY, font=60),
        ] + rows),
    ])


def menu_button3d(scene_code, caption):
    """The 3D button that opens the quick-pick list (MenuBtn's Scene: 3 rockets, 4 planets)."""
    return button3d("MenuButton", caption, "Materials/Planet", [comp("MenuBtn", Scene=scene_code)],
                    position=[0, -3.55, -3], width=2.4, caption_size=0.06)


def launch_button():
    return button3d("LaunchButton", "LAUNCH", "Materials/Crystal",
                    [comp("LaunchBtn", ButtonGround=spot("ButtonGround"), ButtonSpeed=BUTTON_SPEED)])


def carousel_item(prefix_text, prefix_model, key, shown_name, model):
    name_text = obj(prefix_text + key, position=SPOTS["underwater"], components=[text_mesh(shown_name, 0.17)])
    model["name"] = prefix_model + key
    model["position"] = SPOTS["Air"]
    return name_text, model


def buy_button(prefix, key, price, item_key):
    return button3d(prefix + key, "BUY  " + str(price), "Materials/RocketGold", [
        comp("BuyBtn", BuyID=item_key + "Buy", CrystalCost=float(price))], caption_color=(0.12, 0.08, 0.02, 1))


def select_button(prefix, key, item_key):
    return button3d(prefix + key, "SELECT", "Materials/RocketGreen", [comp("SelectBtn", SelectID=item_key + "Select")])


# ---- rocket shop ---------------------------------------------------------------------------------------

def rocket_shop():
    texts, models, buys, selects = [], [], [], []
    list_fields = {}
    for key, shown, mesh_name, materials in ROCKETS:
        model = obj("", rotation=[-15, 90, 0], scale=[1.2, 1.2, 1.2], components=[
            comp("BoxCollider", size=[1.6, 1.6, 3.4]), comp("Rotater")] + mesh(mesh_name, materials))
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
    ])
    entries = [(key, shown, method) for (key, shown, _, _), method in zip(ROCKETS, [
        "DefaultClick", "StingerClick", "SoyuzrClick", "ShuttleClick", "SpaceStationClick", "ApolloClick",
        "ShuttleBoosterClick", "MoonLanderClick"])]
    return {"objects": camera_and_light() + [
        spots(),
        obj("Texts", children=texts),
        obj("Models", children=models),
        obj("Buttons", children=buys + selects + [launch_button()]),
        arrow("LeftArrow", "Aleft", -2.2),
        arrow("RightArrow", "Aright", 2.2),
        menu_button3d(3.0, "ALL ROCKETS"),
        manager,
        shop_canvas("ROCKETS", entries, "sMenu"),
    ]}


# ---- planet shop ---------------------------------------------------------------------------------------

def planet_shop():
    texts, models, buys, selects = [], [], [], []
    list_fields = {}
    for key, shown, material, ringed in PLANETS:
        ring = [obj("Ring", scale=[1.6, 0.12, 1.6], components=mesh("Torus", [material]))] \
            if ringed else None
        model = obj("", rotation=[18, 0, 0], scale=[2.3, 2.3, 2.3], components=[
            comp("SphereCollider", radius=0.5), comp("Rotater")] + mesh("Sphere", [material]), children=ring)
        short = "Default" if key == "DefaultMars" else key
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
    ])
    entries = [(key, shown, method) for (key, shown, _, _), method in zip(PLANETS, [
        "MarsClick", "SaturnClick", "MoonClick", "NeptuneClick"])]
    return {"objects": camera_and_light() + [
        spots(),
        obj("Texts", children=texts),
        obj("Models", children=models),
        obj("Buttons", children=buys + selects + [launch_button()]),
        arrow("LeftArrow", "Minus", -2.2),
        arrow("RightArrow", "Plus", 2.2),
        menu_button3d(4.0, "ALL PLANETS"),
        manager,
        shop_canvas("PLANETS", entries, "Bmenu"),
    ]}


# ---- leaderboard ---------------------------------------------------------------------------------------

def leaderboard():
    board = "Canvas/Board"
    field = "Canvas/NameField"
    return {"objects": [
        obj("Main Camera", tag="MainCamera", components=[
            comp("Camera", isMain=True, clearColor=[0.02, 0.02, 0.07, 1])]),
        obj("PlayerManager", components=[
            comp("LeaderBoard", PlayerNames=board + "/Names", PlayerScores=board + "/Scores"),
            # No run here, so there is no score holder: the manager only signs in, lists the top 10 and
            # sets the name.
            comp("PlayerManager", leaderboard="PlayerManager", PlayerInputField=field, ScriptHolder=None),
            comp("CloseBtn"),
            settings_apply(),
        ]),
        obj("Canvas", components=[comp("Canvas", referenceResolution=[1080, 1920])], children=[
            label("Title", "TOP 10", 120, (0, -200), (1000, 200), anchor=(0.5, 1)),
            obj("Board", components=[rect((0.5, 1), (0.5, 1), (0, -860), (920, 1000)),
                                     comp("Image", color=[0.08, 0.1, 0.22, 0.9], sprite="UISprite")], children=[
                obj("Names", components=[rect((0, 0), (1, 1), (-90, 0), (-260, -60)),
                                         text("", 56, alignment="UpperLeft")]),
                obj("Scores", components=[rect((0, 0), (1, 1), (330, 0), (-700, -60)),
                                          text("", 56, (1, 0.85, 0.3, 1), "UpperRight")]),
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
            button("CloseButton", "CLOSE", (0, 220), (560, 160), [call("PlayerManager", "CloseBtn", "CloseButton")],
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


def main():
    write("RocketShop", rocket_shop())
    write("PlanetShop", planet_shop())
    write("Leaderboard", leaderboard())
    write("HapticFB", haptic_fb())
    write("HapticTest", haptic_test())


if __name__ == "__main__":
    main()
