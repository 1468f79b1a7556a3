#!/usr/bin/env python3
"""The main menu of the scene "Main": its panels (menu, settings, social), the transitions to the other
screens and the object that carries the menu's components.

tools/build_main_scene.py imports this module when it builds scenes/Main.json: canvas_children() adds to
the Main canvas, scene_objects() adds root objects. The small scene-writing helpers below are shared with
tools/build_menu_scenes.py, which builds the screens the menu leads to.

How the menu meets the run. The run's start screen (Canvas/StartScreen: best score, and the whole screen a
button that sets the rocket going) stays hidden while the menu is up, on a backdrop that keeps presses
from reaching the run. PLAY shows the start screen and hides the menu, so the run still starts only
through the start screen. The menu never outlives the start of a run (RunScoreHud hides it however the
run was started), so it cannot cover the run or catch its presses. RESTART on the death screen and a
shop's LAUNCH reload "Main" straight onto the start screen; its MENU, and every other way back, onto the
menu.
"""

# ---- scene-writing helpers (shared with build_menu_scenes.py) -----------------------------------------

from scene_writing import comp, obj  # noqa: E402  (re-exported for build_menu_scenes.py)


def call(target, component, method, argument=None):
    """A button binding: `method` of the `component` on the object at path `target`."""
    binding = {"object": target, "component": component, "method": method}
    if argument is not None:
        binding["argument"] = argument
    return binding


def rect(anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return comp("UiRect", anchorMin=list(anchor_min), anchorMax=list(anchor_max), anchoredPosition=list(position),
                sizeDelta=list(size), pivot=list(pivot))


def full_rect():
    return rect((0, 0), (1, 1))


def text(value, size, color=(1, 1, 1, 1), alignment="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, color=list(color), alignment=alignment)


def label(name, value, size, position, box, anchor=(0.5, 0.5), color=(1, 1, 1, 1), alignment="MiddleCenter"):
    return obj(name, components=[rect(anchor, anchor, position, box), text(value, size, color, alignment)])


BLUE = "#3A7BFF"
GREY = "#59607A"
GREEN = "#2FB36B"
RED = "#D9484A"


def button(name, caption, position, size, bindings, *, anchor=(0.5, 0.5), color=BLUE, font=64, extra=None,
           children=None):
    """An on-screen button: a tinted panel with a caption, running `bindings` (a list of call()s) on a click."""
    return obj(name, components=[
        rect(anchor, anchor, position, size),
        comp("Image", color=color, sprite="UISprite"),
        comp("Button", onClick=bindings),
    ] + (extra or []), children=[obj("Label", components=[full_rect(), text(caption, font)])] + (children or []))


def inactive(scene_object):
    """The object, hidden when the scene loads."""
    scene_object["active"] = False
    return scene_object


def backdrop(color):
    """A full-screen image that also catches presses, so nothing beneath it can be pressed."""
    return [full_rect(), comp("Image", color=list(color), sprite="White", raycastTarget=True)]


def crystal_counter(name, path, position, anchor=(1, 1)):
    """The crystal icon and balance; `path` is where the counter sits, so its Ctext can find its text."""
    return obj(name, components=[rect(anchor, anchor, position, (320, 110)),
                                 comp("Ctext", CrystalQuantity=path + "/Count")], children=[
        obj("Icon", components=[rect((0, 0.5), (0, 0.5), (55, 0), (90, 90)),
                                comp("Image", color=[1, 1, 1, 1], sprite="Crystal", raycastTarget=False)]),
        obj("Count", components=[rect((0, 0), (1, 1), (60, 0), (-120, 0)),
                                 text("0", 64, (0.5, 0.9, 1, 1), "MiddleLeft")]),
    ])


def settings_apply():
    """Sound follows the switch in every scene that has one of these."""
    return comp("SettingsApply")


# ---- the menu of "Main" -------------------------------------------------------------------------------

MENU = "Canvas/Menu"
MAIN_PANEL = MENU + "/MainMenu"
SETTINGS_PANEL = MENU + "/SettingsMenu"
SOCIAL_PANEL = MENU + "/SocialMenu"
MANAGER = "MenuManager"

# The screens the menu leads to, by the names their transition objects load.
ROCKET_SHOP = "RocketShop"
PLANET_SHOP = "PlanetShop"
LEADERBOARD = "Leaderboard"

# The social panel's addresses: the game's own pages.
LINKS = [
    ("Website", "WEBSITE", "https://orbitsling.example/"),
    ("News", "NEWS", "https://orbitsling.example/news"),
    ("Community", "COMMUNITY", "https://orbitsling.example/community"),
]


def menu_button(name, caption, y, method, color=BLUE):
    return button(name, caption, (0, y), (640, 150), [call(MANAGER, "Btn", method)], color=color, font=60)


STAR_GOLD = [1, 0.86, 0.35, 1]
STAR_PALE = [0.8, 0.88, 1, 1]


def star_image(name, position, size, color, components=None, active=None):
    """A star on the menu; its local scale scales its rectangle, which is how the star animations show."""
    return obj(name, active=active, components=[
        rect((0.5, 1), (0.5, 1), position, (size, size)),
        comp("Image", color=color, sprite="Star", raycastTarget=False)] + (components or []))


def star_pair():
    """Beside the title: a star grows to six times its size (ScaleStar); StarManager then swaps in a second
    star that jumps to that size and shrinks back (StarShrink), and finally shows the grown star again."""
    pair = MAIN_PANEL + "/StarPair"
    return obj("StarPair", components=[full_rect(), comp("StarManager", StarExpand=pair + "/StarExpand",
                                                         StarDecrease=pair + "/StarDecrease", Reset=0.0)],
               children=[
                   star_image("StarExpand", (-430, -250), 22, STAR_GOLD,
                              [comp("ScaleStar", MyBauble=pair + "/StarExpand")]),
                   star_image("StarDecrease", (-430, -250), 22, STAR_PALE,
                              [comp("StarShrink", MyBauble=pair + "/StarDecrease", Manager=pair,
                                    MouldToSpawn=pair + "/StarExpand")], active=False),
               ])


def blinking_stars():
    """Small stars that blink (the animator state "StarBlk"): some at once, some after a delay, one never."""
    blink = {"name": "StarBlk", "loop": True, "speed": 1.0, "length": 1.6, "curves": [
        {"path": "", "property": "scale", "keys": [
            {"time": 0, "value": [1, 1, 1]}, {"time": 0.25, "value": [1.8, 1.8, 1]},
            {"time": 0.5, "value": [0.6, 0.6, 1]}, {"time": 0.8, "value": [1, 1, 1]},
            {"time": 1.6, "value": [1, 1, 1]}]}]}
    stars = [
        # name, position, size, AnimationIndex, DelayTime
        ("BlinkA", (380, -170), 34, 2.0, 0.0),
        ("BlinkB", (450, -560), 24, 3.0, 0.6),
        ("BlinkC", (-470, -640), 28, 3.0, 1.1),
        ("BlinkD", (300, -660), 20, 2.5, 0.0),  # neither value: it stays still
    ]
    # The still star also carries the stand-alone star driver, left idle (StarID 0): any driving value
    # starts a new routine every frame.
    idle_driver = {"BlinkD": [comp("StarScale", StartStar=MAIN_PANEL + "/BlinkingStars/BlinkD", StarID=0.0)]}
    return obj("BlinkingStars", components=[full_rect()], children=[
        star_image(name, position, size, STAR_PALE, [
            comp("Animator", states=[blink], defaultState=""),
            comp("StarLook", AnimationIndex=index, DelayTime=delay)] + idle_driver.get(name, []))
        for name, position, size, index, delay in stars])


# The daily reward's waiting period after a claim (a new server day unlocks it sooner).
DAILY_PERIOD = {"hours": 6, "minutes": 0, "seconds": 0}
DAILY = MAIN_PANEL + "/DailyReward"


def daily_reward():
    """The claim button in the top-right corner: its picture, the status line, the wait's progress bar and
    the claim sound, all driven by the DailyReward on the group's object."""
    corner = (1, 1)
    return obj("DailyReward", components=[
        rect(corner, corner, (-170, -150), (300, 300)),
        comp("DailyReward", timeLabel=DAILY + "/Status", timerButton=DAILY + "/ClaimButton",
             _progress=DAILY + "/Progress", _closeTresr="Knob", _openTresr="Crystal", GemSfx=DAILY,
             **DAILY_PERIOD),
        comp("AudioSource", clip="GemClaim", volume=0.9),
        # The wait ticks on screen every second in place of the status line, which keeps its own text.
        comp("DailyCountdown", Reward=DAILY, Countdown=DAILY + "/Countdown", StatusLine=DAILY + "/Status"),
    ], children=[
        obj("ClaimButton", components=[
            rect((0.5, 1), (0.5, 1), (0, -90), (170, 170)),
            comp("Image", color=[1, 1, 1, 1], sprite="Crystal"),
            comp("Button", onClick=[call(DAILY, "DailyReward", "rewardClicked")]),
        ]),
        obj("Progress", components=[
            rect((0.5, 1), (0.5, 1), (0, -192), (200, 14)),
            comp("Image", color=[0.5, 0.9, 1, 1], sprite="White", fillMethod="Horizontal", fillAmount=1,
                 raycastTarget=False),
        ]),
        label("Status", "Loading", 30, (-110, -240), (520, 56), anchor=(0.5, 1), color=(0.7, 0.8, 1, 1),
              alignment="MiddleRight"),
        inactive(label("Countdown", "", 30, (-110, -240), (520, 56), anchor=(0.5, 1), color=(0.7, 0.8, 1, 1),
                       alignment="MiddleRight")),
    ])


def main_panel():
    counter = crystal_counter("Crystals", MAIN_PANEL + "/Crystals", (190, -90), anchor=(0, 1))
    return obj("MainMenu", components=backdrop((0.02, 0.03, 0.1, 0.97)), children=[
        label("Title", "ORBITSLING", 130, (0, -380), (1000, 220), anchor=(0.5, 1)),
        label("Tagline", "SWING ROUND THE PLANETS", 44, (0, -520), (1000, 80), anchor=(0.5, 1),
              color=(0.7, 0.8, 1, 1)),
        star_pair(),
        blinking_stars(),
        counter,
        daily_reward(),
        button("PlayButton", "PLAY", (0, 170), (640, 200), [call(MANAGER, "PlayBtn", "PlayClick")], color=GREEN,
               font=84),
        menu_button("RocketsButton", "ROCKETS", -30, "ShopSceneClick"),
        menu_button("PlanetsButton", "PLANETS", -200, "BiomeShopSceneClick"),
        menu_button("LeaderboardButton", "TOP 10", -370, "LeaderBoardSceneClick"),
        menu_button("SettingsButton", "SETTINGS", -540, "SettingMenuClick", color=GREY),
        menu_button("SocialButton", "FOLLOW US", -710, "SocialMenuClick", color=GREY),
    ])


def menu_sounds(music=True):
    """A click for every on-screen button of the scene and, unless the scene plays its own, the quiet menu
    music loop. Both follow the sound switch through the master volume."""
    children = [obj("Click", components=[comp("AudioSource", clip="Click", volume=0.5), comp("ButtonClickSound")])]
    if music:
        children.append(menu_music())
    return obj("MenuSounds", children=children)


def menu_music(name="Music", active=None):
    return obj(name, active=active, components=[
        comp("AudioSource", clip="MenuMusic", volume=0.22, loop=True, playOnAwake=True)])


def run_music(name="RunMusic", active=None):
    return obj(name, active=active, components=[
        comp("AudioSource", clip="RunMusic", volume=0.18, loop=True, playOnAwake=True)])


SWITCH_UNLIT = "#2A3048"
QUIET = (0.5, 0.56, 0.72, 0.85)


def switch_row(name, caption, y, on_method, off_method):
    """One switch of the settings panel: its caption, an ON and an OFF button, and a mark over each.

    The side in force is the lit one. Its button cannot be pressed (the manager greys it out), so its mark
    is a lit plate in the button's colour, with a tick, laid over the greyed button; the live button of the
    other side stays dark until the player switches to it."""
    def mark(mark_name, caption_text, x, color):
        return obj(mark_name, components=[rect((0.5, 0.5), (0.5, 0.5), (x, y), (200, 120)),
                                          comp("Image", color=color, sprite="UISprite", raycastTarget=False)],
                   children=[
                       obj("Label", components=[rect((0, 0), (1, 1), (-18, 0), (-36, 0)), text(caption_text, 52)]),
                       obj("Tick", components=[rect((1, 0.5), (1, 0.5), (-34, 0), (48, 48)),
                                               comp("Image", color=[1, 1, 1, 1], sprite="Checkmark",
                                                    raycastTarget=False)]),
                   ])
    target = SETTINGS_PANEL
    return [
        label(name + "Caption", caption, 60, (-330, y), (340, 120), alignment="MiddleLeft"),
        button(name + "ON", "ON", (0, y), (200, 120), [call(target, "SettingManager", on_method)],
               color=SWITCH_UNLIT, font=52),
        mark(name + "IndicatorON", "ON", 0, GREEN),
        button(name + "OFF", "OFF", (290, y), (200, 120), [call(target, "SettingManager", off_method)],
               color=SWITCH_UNLIT, font=52),
        mark(name + "IndicatorOFF", "OFF", 290, RED),
    ]


def effects_note():
    """A line the desktop game shows when it has turned costly effects down to keep frames quick."""
    note = label("EffectsNote", "EFFECTS REDUCED FOR SPEED", 34, (0, -510), (1000, 60), color=(0.95, 0.75, 0.4, 1))
    note["active"] = False
    return note


def settings_panel():
    p = SETTINGS_PANEL + "/"
    manager = comp("SettingManager",
                   IndicatorSoundON=p + "SoundIndicatorON", IndicatorSoundOFF=p + "SoundIndicatorOFF",
                   IndicatorHapticON=p + "HapticIndicatorON", IndicatorHapticOFF=p + "HapticIndicatorOFF",
                   IndicatorOutlineON=p + "OutlineIndicatorON", IndicatorOutlineOFF=p + "OutlineIndicatorOFF",
                   SoundON=p + "SoundON", SoundOFF=p + "SoundOFF", HapticON=p + "HapticON", HapticOFF=p + "HapticOFF",
                   OutlineON=p + "OutlineON", OutlineOFF=p + "OutlineOFF")
    children = [label("Title", "SETTINGS", 110, (0, -360), (1000, 200), anchor=(0.5, 1))]
    children += switch_row("Sound", "SOUND", 380, "SoundOnButton", "SoundOffButton")
    children += switch_row("Haptic", "VIBRATION", 200, "HapticFeedbackOnButton", "HapticFeedbackOffButton")
    children += switch_row("Outline", "OUTLINES", 20, "OutlineOnButton", "OutlineOffButton")
    children += [
        label("TestCaption", "TRY THE VIBRATIONS", 44, (0, -170), (1000, 80), color=(0.7, 0.8, 1, 1)),
        button("HapticFeedbackTest", "IN THE RUN", (-225, -290), (420, 120), [call(MANAGER, "Btn", "HapticTest")],
               color=GREY, font=44),
        button("HapticPatternTest", "ALL PATTERNS", (225, -290), (420, 120), [call(MANAGER, "Btn", "hapticscene")],
               color=GREY, font=44),
        # A quiet status line at the foot of the panel: the server clock's answer as it came.
        label("ServerCaption", "SERVER TIME", 28, (-255, 140), (480, 50), anchor=(0.5, 0),
              color=QUIET, alignment="MiddleRight"),
        obj("ServerTime", components=[rect((0.5, 0), (0.5, 0), (255, 140), (480, 50)),
                                      text("", 28, QUIET, "MiddleLeft"),
                                      comp("TimeManager2", txt=SETTINGS_PANEL + "/ServerTime")]),
        effects_note(),
        button("BackButton", "BACK", (0, 300), (560, 160), [call(MANAGER, "Btn", "SettingMenuCloseClick")],
               anchor=(0.5, 0), font=60),
    ]
    return obj("SettingsMenu", active=False, components=backdrop((0.02, 0.03, 0.1, 0.99)) + [manager],
               children=children)


def social_panel():
    children = [label("Title", "FOLLOW US", 110, (0, -360), (1000, 200), anchor=(0.5, 1))]
    for i, (name, caption, url) in enumerate(LINKS):
        target = SOCIAL_PANEL + "/" + name
        children.append(button(name, caption, (0, 300 - i * 200), (640, 150), [call(target, "LinkButton", "URLClick")],
                               font=56, extra=[comp("LinkButton", URL=url)]))
    # Not a link: the physics playground, a scene of its own with a close button back to "Main".
    children.append(button("PlaygroundButton", "PLAYGROUND", (0, 300 - len(LINKS) * 200), (640, 150),
                           [call(MANAGER, "PlaygroundBtn", "PlaygroundClick")], color=GREY, font=56))
    children.append(button("BackButton", "BACK", (0, 300), (560, 160), [call(MANAGER, "Btn", "SocialMenuCloseClick")],
                           anchor=(0.5, 0), font=60))
    return obj("SocialMenu", active=False, components=backdrop((0.02, 0.03, 0.1, 0.99)), children=children)


def transition(name, scene_name):
    """Inactive until a menu button shows it; then it dims the screen for the one frame before its scene
    loads, and the new screen fades in from there."""
    return obj(name, active=False, components=backdrop((0, 0, 0, 0.7)) + [comp("TransScene", SceneName=scene_name)])


def canvas_children():
    return [
        obj("Menu", components=[full_rect()], children=[main_panel(), settings_panel(), social_panel()]),
        transition("ShopTransition", ROCKET_SHOP),
        transition("LboardTransition", LEADERBOARD),
        transition("BiomeTransition", PLANET_SHOP),
    ]


def main_sounds():
    """The button clicks, and the menu music while the menu or the start screen shows, the run's once the
    run is under way."""
    path = "MenuSounds/"
    sounds = menu_sounds(music=False)
    sounds["components"] = [comp("MusicSwitch", MenuMusic=path + "Music", RunMusic=path + "RunMusic",
                                 MenuScreens=[MENU, "Canvas/StartScreen"])]
    sounds["children"] += [menu_music(), run_music(active=False)]
    return sounds


def scene_objects():
    # The one server clock of the game: it survives every load of "Main" and of the other screens; the
    # copies that later loads of "Main" bring remove themselves.
    clock = obj("TimeManager", components=[comp("TimeManager")])
    return [clock, main_sounds(), obj(MANAGER, components=[
        comp("Btn", SettingMenu=SETTINGS_PANEL, SocialssMenu=SOCIAL_PANEL, StartMenu=MAIN_PANEL,
             ShopTransition="Canvas/ShopTransition", LboardTransition="Canvas/LboardTransition",
             BiomeTransition="Canvas/BiomeTransition"),
        comp("PlayBtn", StartScreen="Canvas/StartScreen", Menu=MENU),
        comp("PlaygroundBtn"),
        settings_apply(),
        # Pays a pending advert grant and keeps the three items every player owns; "Main" is where every
        # player arrives first and after every screen.
        comp("RewardGrantManager"),
    ])]
