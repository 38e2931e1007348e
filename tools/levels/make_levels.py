#!/usr/bin/env python3
"""Writes the story's level templates (content/templates/Lvl_001A.json, Lvl_002A, Lvl_002B,
Lvl_004A to Lvl_009A and Lvl_003A, chapter one's places of docs/STORY.md), the people's
one-colour materials (content/materials), the tutorial level (Lvl_001A_Tutorial, with its two trigger areas TutorialWalkArea
and TutorialRunArea) and the Tutorial scene (content/scenes/Tutorial.json: the begin hint, the
window and its steps) from the dioramas and layouts described below: the engine's built-in
meshes with the materials of content/materials. The levels are made here so that a house, a tree or a character is
described once and placed many times; change this file and run it again rather than editing
the written JSON (tools/levels/make_levels.py, no arguments).

Directions: the camera looks from -x-z towards +x+z, so on screen "up" (north, far) is +x+z,
"right" (east) is +x-z and "left" (west) is -x+z. Tall things stand on the far sides so that
they never hide the player.
"""
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
TEMPLATES = os.path.join(ROOT, "content", "templates")
SCENES = os.path.join(ROOT, "content", "scenes")
ANIMATION = os.path.join(ROOT, "content", "animation")
MATERIALS = os.path.join(ROOT, "content", "materials")

# Interactables: layer 9; walls, trees and other obstacles: layer 8; the tutorial's floor:
# layer 10; what taps pass through: layer 2 (docs/CONTENT.md).
OBSTACLE = 8
INTERACTABLE = 9
TUTORIAL_FLOOR = 10
TAPS_PASS = 2


def r(v):
    return [round(x, 3) for x in v] if isinstance(v, (list, tuple)) else round(v, 3)


def obj(name, pos=None, rot=None, scale=None, layer=None, components=None, children=None):
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    if pos is not None:
        o["position"] = r(pos)
    if rot is not None:
        o["rotation"] = r(rot)
    if scale is not None:
        o["scale"] = r(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(name, kind, material, pos, scale, rot=None):
    return obj(name, pos, rot, scale,
               components=[{"type": "MeshRenderer", "mesh": kind, "materials": ["materials/" + material]}])


def box_collider(size, center):
    return {"type": "BoxCollider", "size": r(size), "center": r(center)}


def post_collider(radius, height):
    return {"type": "CapsuleCollider", "center": [0, r(height / 2), 0], "radius": r(radius),
            "height": r(height), "direction": 1}


# --- ground -------------------------------------------------------------------------------

def floor(size, turf, center=(0, 0), name="Floor", layer=None):
    """Walkable ground (layer 0, or the tutorial's 10) whose top is at height 0, with its soil sides."""
    w, d = size
    return obj(name, [center[0], -0.15, center[1]], layer=layer, components=[box_collider([w, 0.3, d], [0, 0, 0])], children=[
        mesh("Turf", "Box", turf, [0, 0, 0], [w, 0.3, d]),
        mesh("Soil", "Box", "Soil", [0, -0.55, 0], [w + 0.02, 0.8, d + 0.02]),
        mesh("Bedrock", "Box", "SoilDark", [0, -1.1, 0], [w - 0.3, 0.3, d - 0.3]),
    ])


def strip(name, material, pos, size, yaw=0.0, height=0.005):
    """A flat patch on the ground (a path, a square, moss): drawn only."""
    return mesh(name, "Box", material, [pos[0], height, pos[1]], [size[0], 0.01, size[1]], [0, yaw, 0])


# --- buildings and things -----------------------------------------------------------------

def house(name, x, z, yaw, w=2.6, d=2.2, h=1.8, walls="Plaster", roof="RoofTiles", windows=2, chimney=True):
    """A cottage with a gabled roof; its front (door, windows) faces local +z."""
    pitch = 35.0
    half = d / 2 + 0.15
    slab = half / math.cos(math.radians(pitch))
    rise = half * math.tan(math.radians(pitch))
    parts = [
        mesh("Walls", "Box", walls, [0, h / 2, 0], [w, h, d]),
        mesh("Plinth", "Box", "StoneDark", [0, 0.1, 0], [w + 0.08, 0.2, d + 0.08]),
        mesh("RoofFront", "Box", roof, [0, h + rise / 2, half / 2], [w + 0.3, 0.12, slab], [pitch, 0, 0]),
        mesh("RoofBack", "Box", "RoofTilesDark" if roof == "RoofTiles" else roof, [0, h + rise / 2, -half / 2],
             [w + 0.3, 0.12, slab], [-pitch, 0, 0]),
        mesh("Gable", "Box", "PlasterShade", [0, h + rise / 4, 0], [w - 0.02, rise / 2, d / 2]),
        mesh("Door", "Box", "WoodDark", [-w / 4 if windows else 0, 0.5, d / 2 + 0.02], [0.5, 1.0, 0.05]),
    ]
    for i in range(windows):
        wx = w / 4 + (i - (windows - 1) / 2) * 0.55 if windows > 1 else w / 4
        parts.append(mesh("Window%d" % i, "Box", "LanternLit", [wx, 1.1, d / 2 + 0.02], [0.38, 0.38, 0.05]))
        parts.append(mesh("Sill%d" % i, "Box", "WoodDark", [wx, 0.88, d / 2 + 0.05], [0.46, 0.06, 0.1]))
    if chimney:
        parts.append(mesh("Chimney", "Box", "StoneDark", [w / 3, h + rise + 0.1, -half / 3], [0.3, 0.8, 0.3]))
    return obj(name, [x, 0, z], [0, yaw, 0], layer=OBSTACLE,
               components=[box_collider([w, h, d], [0, h / 2, 0])], children=parts)


def tree(name, x, z, height=2.8, crown=1.5, leaves="Leaves"):
    return obj(name, [x, 0, z], layer=OBSTACLE, components=[post_collider(0.3, height)], children=[
        mesh("Trunk", "Capsule", "Bark", [0, height * 0.25, 0], [0.3, height * 0.25, 0.3]),
        mesh("Crown", "Sphere", leaves, [0, height * 0.68, 0], [crown, crown * 0.9, crown]),
        mesh("CrownTop", "Sphere", "LeavesLight", [0.15, height * 0.9, -0.1], [crown * 0.6, crown * 0.5, crown * 0.6]),
    ])


def pine(name, x, z, height=3.4, width=1.5):
    return obj(name, [x, 0, z], layer=OBSTACLE, components=[post_collider(0.3, height)], children=[
        mesh("Trunk", "Capsule", "Bark", [0, 0.5, 0], [0.26, 0.5, 0.26]),
        mesh("Lower", "Sphere", "Pine", [0, height * 0.38, 0], [width, height * 0.34, width]),
        mesh("Middle", "Sphere", "Pine", [0, height * 0.62, 0], [width * 0.72, height * 0.28, width * 0.72]),
        mesh("Top", "Sphere", "PineLight", [0, height * 0.84, 0], [width * 0.42, height * 0.22, width * 0.42]),
    ])


def rock(name, x, z, size=0.7, collide=True):
    parts = [mesh("Stone", "Sphere", "Rock", [0, size * 0.22, 0], [size, size * 0.6, size * 0.85], [0, 25, 0]),
             mesh("Top", "Sphere", "Stone", [0.05, size * 0.38, -0.03], [size * 0.6, size * 0.3, size * 0.5])]
    comps = [box_collider([size * 0.8, size * 0.5, size * 0.7], [0, size * 0.25, 0])] if collide else None
    return obj(name, [x, 0, z], layer=OBSTACLE if collide else None, components=comps, children=parts)


def bush(name, x, z, size=0.8, material="Leaves"):
    return obj(name, [x, 0, z], layer=OBSTACLE, components=[box_collider([size, 0.6, size], [0, 0.3, 0])],
               children=[mesh("Leaves", "Sphere", material, [0, size * 0.35, 0], [size, size * 0.7, size]),
                         mesh("Top", "Sphere", "LeavesLight", [0.1, size * 0.55, 0.05], [size * 0.5, size * 0.35, size * 0.5])])


def flowers(name, spots):
    return obj(name, children=[mesh("Flower%d" % i, "Sphere", m, [x, 0.05, z], [0.16, 0.12, 0.16])
                               for i, (x, z, m) in enumerate(spots)])


def fence(name, x, z, yaw, length, posts=4):
    parts = []
    for i in range(posts):
        px = -length / 2 + i * length / (posts - 1)
        parts.append(mesh("Post%d" % i, "Box", "WoodDark", [px, 0.35, 0], [0.1, 0.7, 0.1]))
    parts.append(mesh("RailTop", "Box", "Wood", [0, 0.55, 0], [length, 0.07, 0.05]))
    parts.append(mesh("RailLow", "Box", "Wood", [0, 0.28, 0], [length, 0.07, 0.05]))
    return obj(name, [x, 0, z], [0, yaw, 0], layer=OBSTACLE,
               components=[box_collider([length, 0.7, 0.2], [0, 0.35, 0])], children=parts)


def lantern_head(name, y, glass="LanternGlass", size=0.3):
    """A small lantern: a metal cap and foot around a glass body."""
    return obj(name, [0, y, 0], children=[
        mesh("Foot", "Box", "Metal", [0, -size * 0.6, 0], [size * 1.1, size * 0.15, size * 1.1]),
        mesh("Glass", "Box", glass, [0, 0, 0], [size, size * 1.1, size]),
        mesh("Cap", "Box", "Metal", [0, size * 0.65, 0], [size * 1.25, size * 0.2, size * 1.25]),
        mesh("Knob", "Sphere", "Metal", [0, size * 0.85, 0], [size * 0.3, size * 0.3, size * 0.3]),
    ])


# --- characters and decision points -------------------------------------------------------

# Parts a figure's clips move (content/animation/Figure*.json, written below): the figure
# itself (a bob), the body and head (sway, nods), the arms and legs about the shoulder and the
# hip (the swing), and the eyes (the blink, a scale on y). Every clip names only these, and
# only rotations, the figure's bob and the eyes' scale, so that one set of clips fits figures
# of every height and build.
FIGURE_PARTS = ("Figure", "Figure/Body", "Figure/Head", "Figure/Head/Eyes", "Figure/LeftArm", "Figure/RightArm",
                "Figure/LeftLeg", "Figure/RightLeg")
# Worn things whose breadth follows the figure's build.
WORN = ("Skirt", "Apron", "Bib", "CoatTail", "Shawl", "ShawlTail")


def figure(legs, body, arms, hair, extras=(), head_extras=(), sitting=False, height=1.0, build=1.0, mouth=True,
           brow_tilt=0.0):
    """A figure facing local +z, 1.74 m to the top of the head at height 1 (the player's is
    templates/Player "Figure"). height stretches the legs and lifts the rest; build widens the
    body and what is worn on it. The arms and legs hang from pivots at the shoulders and hips
    so that the clips swing them; the eyes sit under a pivot "Eyes" that the blink squashes.
    The face (eyes 10 cm wide, white with a dark pupil, brows 10 cm, the mouth 10 cm) stays at least 3 pixels across on a
    phone held upright, where the level shows 10 m across 390 pixels. brow_tilt: degrees the
    brows slant (a frown is positive). Seen from the camera, 45 degrees above, a brim hides
    the eyes when it reaches further beyond the face than it stands above them. Extras are placed for height 1 and build 1 and follow both."""
    leg = 0.6 * height
    hip = 0.02 + leg
    waist = hip + 0.38  # the body's centre
    lift = -0.42 if sitting else 0.0
    waist += lift
    shoulder = waist + 0.25
    side = 0.23 * build + 0.075
    parts = [mesh("Shadow", "Sphere", "Shadow", [0, 0.01, 0.1 if sitting else 0], [0.75 * build, 0.02, 0.75])]
    if sitting:
        # Thighs forward on the seat: the pivots hold the seated pose, which the seated clip leaves alone.
        parts += [obj("LeftLeg", [-0.13, 0.5, 0.3], [80, 0, 0], children=[
                      mesh("Leg", "Capsule", legs, [0, 0, 0], [0.15, 0.3, 0.15])]),
                  obj("RightLeg", [0.13, 0.46, 0.34], [95, 8, 0], children=[
                      mesh("Leg", "Capsule", legs, [0, 0, 0], [0.15, 0.3, 0.15])])]
    else:
        parts += [obj("LeftLeg", [-0.13, hip, 0], children=[mesh("Leg", "Capsule", legs, [0, -leg / 2, 0], [0.15, leg / 2, 0.15])]),
                  obj("RightLeg", [0.13, hip, 0], children=[mesh("Leg", "Capsule", legs, [0, -leg / 2, 0], [0.15, leg / 2, 0.15])])]
    parts += [mesh("Body", "Capsule", body, [0, waist, 0], [0.46 * build, 0.36, 0.32 * build]),
              obj("LeftArm", [-side, shoulder, 0], children=[mesh("Arm", "Capsule", arms, [0, -0.25, 0], [0.12, 0.27, 0.12])]),
              obj("RightArm", [side, shoulder, 0], children=[mesh("Arm", "Capsule", arms, [0, -0.25, 0], [0.12, 0.27, 0.12])])]
    head = [mesh("Face", "Sphere", "Skin", [0, 0, 0], [0.38, 0.38, 0.38]),
            mesh("Hair", "Sphere", hair, [0, 0.09, -0.03], [0.4, 0.24, 0.38]),
            obj("Eyes", [0, 0.01, 0.16], children=[
                mesh("LeftEye", "Sphere", "EyeWhite", [-0.08, 0, 0], [0.1, 0.09, 0.05]),
                mesh("LeftPupil", "Sphere", "Eye", [-0.075, 0, 0.022], [0.055, 0.065, 0.02]),
                mesh("RightEye", "Sphere", "EyeWhite", [0.08, 0, 0], [0.1, 0.09, 0.05]),
                mesh("RightPupil", "Sphere", "Eye", [0.075, 0, 0.022], [0.055, 0.065, 0.02])]),
            mesh("LeftBrow", "Box", "Brow", [-0.085, 0.105, 0.14], [0.1, 0.022, 0.03], [0, 0, -brow_tilt]),
            mesh("RightBrow", "Box", "Brow", [0.085, 0.105, 0.14], [0.1, 0.022, 0.03], [0, 0, brow_tilt])]
    if mouth:
        head.append(mesh("Mouth", "Box", "Mouth", [0, -0.085, 0.165], [0.1, 0.025, 0.03]))
    head += list(head_extras)
    # Extras are authored for a standing figure of height 1 and build 1, the body's centre at 1.0.
    rise = waist - lift
    for p in extras:
        q = dict(p)
        x, y, z = p["position"]
        q["position"] = r([x * build, y * rise + lift, z * build])
        if p["name"] in WORN:
            sx, sy, sz = p["scale"]
            q["scale"] = r([sx * build, sy, sz * build])
        parts.append(q)
    parts.append(obj("Head", [0, waist + 0.55, 0], children=head))
    return obj("Figure", children=parts)


def figure_animator(sitting=False, pace=1.0):
    """The animator that moves a figure: standing figures share the player's controller (the
    float "Speed": idle at 0, walking, running), seated ones have the seated idle. pace: the
    animator's speed, a little different for each character so that no two blink together."""
    return {"type": "Animator", "controller": "animation/FigureSeated" if sitting else "animation/FigureMovement",
            "speed": pace}


def character(name, x, z, yaw, fig, dialogue_id, character_id=None, sitting=False, pace=1.0):
    """A character to talk to: the figure in its own colours, moved by its animator, and,
    beside it, the dialogue
    point: a layer-9 box round the figure (taps on the figure hit it first; it is also what
    the player's detector finds; 1.2 m wide, so about 47 px on a portrait phone) with a ring at the figure's feet as the point's look, so the
    talked-to look colours the ring and not the character."""
    talk = obj("Talk", layer=INTERACTABLE,
               components=[box_collider([1.2, 1.9, 1.2], [0, 0.95, 0])]
               + dialogue_components(dialogue_id, character_id or name.lower()),
               children=[mesh("Ring", "Sphere", "TalkMarker", [0, 0.015, 0], [1.0, 0.02, 1.0])])
    return obj(name, [x, 0, z], [0, yaw, 0], components=[figure_animator(sitting, pace)], children=[fig, talk])


# --- the cast -----------------------------------------------------------------------------
# Any two who speak differ in at least two of height, build, headwear or hair, and main colour.

def mara_figure():
    """The player: middle height and build, a brown ponytail, an orange shirt, blue trousers."""
    return figure("Trousers", "Shirt", "Shirt", "Hair",
                  head_extras=[mesh("Ponytail", "Sphere", "Hair", [0, 0.02, -0.21], [0.15, 0.26, 0.15]),
                               mesh("Fringe", "Sphere", "Hair", [0, 0.15, 0.06], [0.34, 0.1, 0.26])])


def zora_figure():
    """Zora, in the village square: short and round, a red dress under a
    white apron, her hair in a bun."""
    return figure("ZoraDress", "ZoraDress", "ZoraDress", "ZoraHair", height=0.88, build=1.2,
                  extras=[mesh("Skirt", "Capsule", "ZoraDress", [0, 0.55, 0], [0.5, 0.32, 0.42]),
                          mesh("Apron", "Box", "ZoraApron", [0, 0.72, 0.19], [0.38, 0.7, 0.04]),
                          mesh("Bib", "Box", "ZoraApron", [0, 1.12, 0.165], [0.26, 0.26, 0.03])],
                  head_extras=[mesh("Bun", "Sphere", "ZoraHair", [0, 0.12, -0.2], [0.19, 0.19, 0.19])])


def ilja_figure():
    """Ilja, at his kiln in the forest: tall and lean, a grey coat, a black beard and cap, a torch."""
    return figure("IljaTrousers", "IljaCoat", "IljaCoat", "IljaBeard", height=1.15, build=0.88, mouth=False,
                  brow_tilt=10,
                  extras=[mesh("CoatTail", "Capsule", "IljaCoat", [0, 0.72, 0], [0.5, 0.3, 0.38]),
                          mesh("Torch", "Box", "Wood", [0.42, 0.9, 0.12], [0.06, 0.5, 0.06], [20, 0, 0]),
                          mesh("Resin", "Sphere", "Ember", [0.42, 1.15, 0.2], [0.12, 0.16, 0.12])],
                  head_extras=[mesh("Beard", "Sphere", "IljaBeard", [0, -0.12, 0.11], [0.28, 0.22, 0.16]),
                               mesh("Cap", "Sphere", "IljaCap", [0, 0.16, -0.01], [0.41, 0.16, 0.41]),
                               mesh("Peak", "Box", "IljaCap", [0, 0.15, 0.17], [0.28, 0.03, 0.08])])


def beno_figure():
    """Beňo, the ferryman: short and broad, a blue jacket, a grey beard, a wide-brimmed hat."""
    return figure("BenoTrousers", "BenoJacket", "BenoJacket", "BenoBeard", height=0.92, build=1.3, mouth=False,
                  head_extras=[mesh("Beard", "Sphere", "BenoBeard", [0, -0.12, 0.11], [0.3, 0.24, 0.16]),
                               mesh("Brim", "Sphere", "BenoHat", [0, 0.18, 0], [0.58, 0.05, 0.58]),
                               mesh("Crown", "Sphere", "BenoHat", [0, 0.26, 0], [0.36, 0.2, 0.36])],
                  extras=[mesh("Flask", "Box", "Metal", [-0.4, 0.8, 0.1], [0.12, 0.2, 0.08])])


def hedviga_figure():
    """Hedviga, the lantern keeper, seated at the tower with a twisted ankle: small, a purple dress, a green shawl, white
    hair in a bun."""
    return figure("HedvigaDress", "HedvigaDress", "HedvigaDress", "HedvigaHair", sitting=True, height=0.9,
                  brow_tilt=-8,
                  extras=[mesh("Shawl", "Sphere", "HedvigaShawl", [0, 1.22, -0.02], [0.62, 0.34, 0.46]),
                          mesh("ShawlTail", "Box", "HedvigaShawl", [0, 0.95, -0.15], [0.4, 0.4, 0.06])],
                  head_extras=[mesh("Bun", "Sphere", "HedvigaHair", [0, 0.1, -0.2], [0.18, 0.18, 0.18])])


def vendel_figure():
    """Vendel, in the orchard: tall, a green coat, a white beard, a brown hat, a staff."""
    return figure("VendelTrousers", "VendelCoat", "VendelCoat", "VendelBeard", height=1.08, build=1.05, mouth=False,
                  extras=[mesh("Staff", "Box", "WoodDark", [0.42, 0.85, 0.15], [0.06, 1.7, 0.06], [8, 0, 0]),
                          mesh("CoatTail", "Capsule", "VendelCoat", [0, 0.7, 0], [0.5, 0.3, 0.4])],
                  head_extras=[mesh("Beard", "Sphere", "VendelBeard", [0, -0.13, 0.11], [0.3, 0.24, 0.17]),
                               mesh("Brim", "Sphere", "VendelHat", [0, 0.17, 0], [0.5, 0.05, 0.5]),
                               mesh("Crown", "Sphere", "VendelHat", [0, 0.25, 0], [0.34, 0.2, 0.34])])


# The people chapter one adds (docs/STORY.md, "The people"), each from a few numbers and
# colours: height and build, the main colour (body), the legs, the arms, the hair and what is
# worn on the head and beside the body. Their materials (content/materials/<Name><Part>.json,
# one colour each) are written with the levels. Any two differ in at least two of height,
# build, headwear or hair, and main colour.
CAST = {
    # Tobiáš, 11: small and quick, a brown wool cap too big for him, a blue jacket.
    "Tobias": dict(height=0.62, build=0.8, body="#3F6FB8", legs="#3A3A4A", hair="#5A3A22",
                   hat=("cap", "#7A5230")),
    # Agnesa the baker: round, a white cap, a brown apron over a floury dress.
    "Agnesa": dict(height=0.94, build=1.32, body="#D8C6A6", legs="#D8C6A6", hair="#6A4A32",
                   hat=("bonnet", "#F4F0E8"), skirt=True, apron="#7A5236"),
    # Šimon, 15: thin and gangly, an oversized soot-grey shirt, straw hair sticking up.
    "Simon": dict(height=1.08, build=0.74, body="#6C6C70", legs="#3A3430", hair="#D8C070",
                  hat=("spikes", "#D8C070")),
    # Kamil the quarryman: square, stone grey, a red neckerchief, a hammer in his belt.
    "Kamil": dict(height=0.98, build=1.38, body="#9A968C", legs="#7A766C", hair="#8A8A86",
                  neckerchief="#C0392B", tool="hammer"),
    # Fero the fiddler: lanky, a green waistcoat over white sleeves, a feathered hat, the fiddle case.
    "Fero": dict(height=1.12, build=0.8, body="#3E7A3A", legs="#2E2A28", arms="#EDE6D6", hair="#2A1E16",
                 hat=("feathered", "#4A3A2A", "#D9A030"), tool="fiddle"),
    # Lenka, 17: brisk, plaits, a blue dress and a white shawl, an empty basket.
    "Lenka": dict(height=0.9, build=0.86, body="#3F68B5", legs="#3F68B5", hair="#B07A3A",
                  hat=("plaits", "#B07A3A"), skirt=True, shawl="#F2EEE4", tool="basket"),
    # Róza the herb woman: small and bent, a purple shawl, grey hair in a bun with heather.
    "Roza": dict(height=0.78, build=1.0, body="#4A3A4A", legs="#4A3A4A", hair="#A8A8A8",
                 hat=("bun", "#A8A8A8", "#C070B0"), skirt=True, shawl="#6E3A7A", stoop=12),
    # Matej the miller: tall, floury white from cap to boots, a worried frown.
    "Matej": dict(height=1.14, build=1.02, body="#ECE8DE", legs="#DCD6C8", hair="#8A6A4A",
                  hat=("cap", "#F6F4EE"), brows=12),
    # Ondrej the raftsman: a white beard, a black felt hat with a wide brim, a red waistcoat, a pole.
    "Ondrej": dict(height=0.96, build=0.96, body="#A83232", legs="#3A3430", arms="#5A4A3A", hair="#E8E8E4",
                   hat=("brim", "#222226"), beard="#E8E8E4", tool="pole"),
    # Pavol the tinker: a brown coat, a knitted green cap, a bundle of wire and pots on his back.
    "Pavol": dict(height=1.0, build=1.04, body="#7A5A3A", legs="#4A4036", hair="#4A3A2A",
                  hat=("knit", "#4A7A3A"), tool="bundle"),
    # Dorota the shepherdess: tall, a sheepskin vest, a grey felt hat, a long crook.
    "Dorota": dict(height=1.1, build=1.0, body="#D9CBB0", legs="#5A4A3A", arms="#6A5A48", hair="#B8B8B0",
                   hat=("brim", "#7A7A7A"), skirt=True, tool="crook"),
    # Jožko, 13: round-faced, a sheepskin cap too big, a red jacket, always with the dog.
    "Jozko": dict(height=0.7, build=1.12, body="#C23A2A", legs="#3A3A44", hair="#6A4A2A",
                  hat=("knit", "#E0D4BC"), tool="dog"),
    # Vilma: neat, a dark blue dress and a white apron, dark hair in a bun.
    "Vilma": dict(height=0.95, build=1.0, body="#2E3E6A", legs="#2E3E6A", hair="#3A2A22",
                  hat=("bun", "#3A2A22"), skirt=True, apron="#F2EEE6"),
    # Albín the hermit: thin, a brown hooded coat with a rope belt, bald with a white fringe.
    "Albin": dict(height=1.05, build=0.8, body="#6A4A2E", legs="#6A4A2E", hair="#EDEDE8",
                  hat=("hood", "#5A3E26"), skirt=True, belt="#C8B080"),
}


def cast_materials():
    """The one-colour materials of CAST, by name (content/materials/<name>.json)."""
    out = {}
    for name, c in CAST.items():
        out[name + "Body"] = c["body"]
        out[name + "Legs"] = c["legs"]
        out[name + "Arms"] = c.get("arms", c["body"])
        out[name + "Hair"] = c["hair"]
        hat = c.get("hat")
        if hat:
            out[name + "Hat"] = hat[1]
            if len(hat) > 2:
                out[name + "Accent"] = hat[2]
        for part in ("apron", "shawl", "neckerchief", "beard", "belt"):
            if part in c:
                out[name + part.capitalize()] = c[part]
    return out


def cast_figure(name, sitting=False):
    """The figure of a CAST member, built like the others (figure())."""
    c = CAST[name]
    m = lambda part: name + part
    extras, head = [], []
    if c.get("skirt") and not sitting:
        extras.append(mesh("Skirt", "Capsule", m("Body"), [0, 0.55, 0], [0.5, 0.32, 0.42]))
    if "apron" in c:
        extras.append(mesh("Apron", "Box", m("Apron"), [0, 0.72, 0.2], [0.38, 0.7, 0.04]))
    if "shawl" in c:
        extras.append(mesh("Shawl", "Sphere", m("Shawl"), [0, 1.22, -0.02], [0.62, 0.32, 0.46]))
    if "neckerchief" in c:
        extras.append(mesh("Neckerchief", "Box", m("Neckerchief"), [0, 1.3, 0.12], [0.3, 0.1, 0.12]))
    if "belt" in c:
        extras.append(mesh("Belt", "Box", m("Belt"), [0, 0.92, 0], [0.52, 0.06, 0.4]))
    tool = c.get("tool")
    if tool == "hammer":
        extras += [mesh("Haft", "Box", "Wood", [0.3, 0.85, 0.12], [0.05, 0.4, 0.05]),
                   mesh("HammerHead", "Box", "Metal", [0.3, 1.05, 0.12], [0.2, 0.08, 0.08])]
    elif tool == "fiddle":
        extras.append(mesh("FiddleCase", "Box", "WoodDark", [-0.42, 0.7, 0.05], [0.16, 0.6, 0.12], [0, 0, 10]))
    elif tool == "basket":
        extras.append(mesh("Basket", "Box", "Reed", [0.42, 0.75, 0.1], [0.3, 0.2, 0.24]))
    elif tool == "pole":
        extras.append(mesh("Pole", "Box", "Wood", [0.42, 1.0, 0.15], [0.06, 2.2, 0.06], [6, 0, 0]))
    elif tool == "crook":
        extras += [mesh("Crook", "Box", "WoodDark", [0.42, 0.95, 0.15], [0.06, 1.9, 0.06]),
                   mesh("CrookHook", "Box", "WoodDark", [0.34, 1.9, 0.15], [0.2, 0.06, 0.06])]
    elif tool == "bundle":
        extras += [mesh("Bundle", "Sphere", "Reed", [0, 1.2, -0.32], [0.55, 0.5, 0.4]),
                   mesh("Pot", "Sphere", "Metal", [0.18, 1.5, -0.36], [0.22, 0.18, 0.22])]
    hat = c.get("hat")
    kind = hat[0] if hat else None
    if kind == "cap":
        head += [mesh("Cap", "Sphere", m("Hat"), [0, 0.15, -0.01], [0.43, 0.2, 0.43]),
                 mesh("Peak", "Box", m("Hat"), [0, 0.14, 0.18], [0.3, 0.03, 0.1])]
    elif kind == "bonnet":
        head.append(mesh("Bonnet", "Sphere", m("Hat"), [0, 0.14, -0.03], [0.44, 0.26, 0.42]))
    elif kind == "spikes":
        head += [mesh("Spike%d" % i, "Capsule", m("Hat"), [x, 0.2, -0.02], [0.07, 0.12, 0.07], [0, 0, t])
                 for i, (x, t) in enumerate([(-0.1, 25), (0.0, 0), (0.1, -25)])]
    elif kind == "feathered":
        head += [mesh("Brim", "Sphere", m("Hat"), [0, 0.17, 0], [0.46, 0.05, 0.46]),
                 mesh("Crown", "Sphere", m("Hat"), [0, 0.25, 0], [0.32, 0.2, 0.32]),
                 mesh("Feather", "Capsule", m("Accent"), [0.16, 0.34, -0.05], [0.05, 0.16, 0.05], [0, 0, -35])]
    elif kind == "plaits":
        head += [mesh("PlaitL", "Capsule", m("Hat"), [-0.17, -0.12, -0.08], [0.08, 0.2, 0.08]),
                 mesh("PlaitR", "Capsule", m("Hat"), [0.17, -0.12, -0.08], [0.08, 0.2, 0.08])]
    elif kind == "bun":
        head.append(mesh("Bun", "Sphere", m("Hat"), [0, 0.12, -0.2], [0.18, 0.18, 0.18]))
        if len(hat) > 2:
            head.append(mesh("Sprig", "Sphere", m("Accent"), [0.08, 0.2, -0.2], [0.07, 0.07, 0.07]))
    elif kind == "brim":
        head += [mesh("Brim", "Sphere", m("Hat"), [0, 0.17, 0], [0.62, 0.05, 0.62]),
                 mesh("Crown", "Sphere", m("Hat"), [0, 0.26, 0], [0.36, 0.2, 0.36])]
    elif kind == "knit":
        head += [mesh("Knit", "Sphere", m("Hat"), [0, 0.15, -0.01], [0.42, 0.3, 0.42]),
                 mesh("Bobble", "Sphere", m("Hat"), [0, 0.32, 0], [0.12, 0.12, 0.12])]
    elif kind == "hood":
        head.append(mesh("Hood", "Sphere", m("Hat"), [0, 0.02, -0.1], [0.46, 0.44, 0.36]))
    beard = "beard" in c
    if beard:
        head.append(mesh("Beard", "Sphere", m("Beard"), [0, -0.12, 0.11], [0.28, 0.22, 0.16]))
    fig = figure(m("Legs"), m("Body"), m("Arms"), m("Hair"), extras=extras, head_extras=head, sitting=sitting,
                 height=c["height"], build=c["build"], mouth=not beard, brow_tilt=c.get("brows", 0.0))
    if c.get("stoop"):
        for part in fig["children"]:
            if part["name"] == "Head":
                part["position"] = r([part["position"][0], part["position"][1] - 0.04, part["position"][2] + 0.08])
                part["rotation"] = [c["stoop"], 0, 0]
    if tool == "dog":  # Jožko's dog sits at his side
        fig["children"].append(obj("Dog", [0.55, 0, 0.1], children=[
            mesh("DogBody", "Capsule", "WoodDark", [0, 0.28, 0], [0.26, 0.22, 0.26], [90, 0, 0]),
            mesh("DogHead", "Sphere", "WoodDark", [0, 0.42, 0.24], [0.2, 0.2, 0.22]),
            mesh("DogEar", "Sphere", "Charcoal", [0, 0.5, 0.22], [0.22, 0.08, 0.1])]))
    return fig


# The animators' paces, so that nobody blinks in step with anybody else.
PACE = {"Mara": 1.0, "Zora": 0.9, "Ilja": 1.13, "Beno": 0.84, "Hedviga": 0.95, "Vendel": 1.07,
        "Tobias": 1.21, "Agnesa": 0.87, "Simon": 1.17, "Kamil": 0.81, "Fero": 1.04, "Lenka": 1.11,
        "Roza": 0.92, "Matej": 1.02, "Ondrej": 0.78, "Pavol": 0.97, "Dorota": 0.89, "Jozko": 1.15,
        "Vilma": 0.93, "Albin": 1.09}
FIGURES = {"Zora": lambda: zora_figure(), "Ilja": lambda: ilja_figure(), "Beno": lambda: beno_figure(),
           "Vendel": lambda: vendel_figure()}


def person(name, x, z, yaw, dialogue_id, sitting=False):
    """A character of the story standing (or sitting) at x, z with its dialogue point."""
    if name == "Hedviga":
        fig = hedviga_figure()
        sitting = True
    elif name in FIGURES:
        fig = FIGURES[name]()
    else:
        fig = cast_figure(name, sitting)
    return character(name, x, z, yaw, fig, dialogue_id, sitting=sitting, pace=PACE[name])


def dialogue_components(loca_id, character_id):
    """character_id: the character of Resources/Characters.json who speaks the pages that the
    dialogue's speaker list (Resources/Dialogues/<loca_id>.json) does not give to another."""
    return [{"type": "DialogueInteractable", "_locaId": loca_id, "_characterId": character_id},
            {"type": "InteractableRendererBehaviour"}]


def decision_point(name, x, z, yaw, decision_id, decor, marker, collider_size, collider_center):
    """A decision point: decor that keeps its colours, and the layer-9 point whose renderers
    (the marker: a lamp, a board) take the level's explored-decision look."""
    point = obj("Decision", layer=INTERACTABLE,
                components=[box_collider(collider_size, collider_center),
                            {"type": "DecisionNodeBehaviour", "_id": decision_id},
                            {"type": "NextLevelTriggerBehaviour"},
                            {"type": "InteractableRendererBehaviour"}],
                children=marker)
    return obj(name, [x, 0, z], [0, yaw, 0], children=decor + [point])


# --- the level frame ----------------------------------------------------------------------

# The camera rig stands on the player; the camera looks down at 45 degrees from the south-west
# (-x-z) with an orthographic size of 5 (half the visible height on a landscape window; on a
# portrait phone the view keeps 10 m across and shows more height instead). The collider
# scaling of taps holds for sizes up to 5, so a level is framed by where things stand, not by
# zooming out. LOOK_AHEAD moves the camera along the ground towards the far side: the view's
# centre lies this much (plus the 1.07 of the camera's own height) up the screen from the
# player, so that the far side, where a level's goal stands, is in view at 1280x720 and the
# near edge, where nothing waits, takes less of the screen.
ORTHOGRAPHIC_SIZE = 5
MIN_VISIBLE_WIDTH = 10
LOOK_AHEAD = 1.5
CAMERA_HEIGHT = 10


def camera_offset():
    return [r(-6 + LOOK_AHEAD), CAMERA_HEIGHT, r(-6 + LOOK_AHEAD)]


def level(level_id, children, player, sky, sun_rot, sun_color, intensity, ambient, info_color=None,
          screen="LevelScreenBehaviour", info_text=True, player_children=None):
    """The level frame. info_color: a colour for the level's information text where the
    scenery behind it at the start is dark (a light one over a deep dusk sky). screen: the
    screen component of the root; info_text: whether the canvas shows the level's information
    text; player_children: objects added to the placed player."""
    info = {"template": "templates/LevelInfoText", "name": "LevelInfoText"}
    if info_color:
        info["overrides"] = [{"path": "", "component": "Text", "color": info_color}]
    placed_player = {"template": "templates/Player", "name": "Player", "position": r([player[0], 0, player[1]]),
                     "rotation": [0, r(player[2]), 0]}
    if player_children:
        placed_player["children"] = player_children
    return {
        "name": level_id,
        "components": [{"type": screen}, {"type": "NavMeshSurface"}],
        "children": children + [
            placed_player,
            obj("CameraRig", components=[{"type": "CameraBehaviour"}], children=[
                obj("Main Camera", camera_offset(), [45, 45, 0], components=[
                    {"type": "Camera", "orthographic": True, "orthographicSize": ORTHOGRAPHIC_SIZE,
                     "minVisibleWidth": MIN_VISIBLE_WIDTH,
                     "isMain": True, "backgroundColor": sky}])]),
            obj("Sun", rot=sun_rot, components=[
                {"type": "DirectionalLight", "color": sun_color, "intensity": intensity, "ambient": ambient}]),
            obj("LevelCanvas", components=[
                {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortOrder": 0}],
                children=[info] if info_text else None),
        ],
    }


# --- Lvl_001A: the village square in the evening ------------------------------------------

def stall(name, x, z, yaw):
    parts = [mesh("Table", "Box", "Wood", [0, 0.75, 0], [1.6, 0.1, 0.8]),
             mesh("Front", "Box", "WoodDark", [0, 0.4, 0.38], [1.6, 0.7, 0.05])]
    for i, (px, pz) in enumerate([(-0.75, -0.35), (0.75, -0.35), (-0.75, 0.35), (0.75, 0.35)]):
        parts.append(mesh("Post%d" % i, "Box", "WoodDark", [px, 0.95, pz], [0.08, 1.9, 0.08]))
    for i in range(5):
        parts.append(mesh("Awning%d" % i, "Box", "Awning" if i % 2 == 0 else "AwningLight",
                          [-0.72 + i * 0.36, 1.95, 0.05], [0.36, 0.06, 1.1], [12, 0, 0]))
    for i, (bx, bz) in enumerate([(-0.5, 0.1), (-0.15, -0.1), (0.2, 0.12), (0.55, -0.05), (0.0, 0.2)]):
        parts.append(mesh("Loaf%d" % i, "Sphere", "Bread", [bx, 0.86, bz], [0.3, 0.16, 0.2], [0, 20 * i, 0]))
    parts.append(mesh("Basket", "Box", "Wood", [0.6, 0.2, 0.7], [0.4, 0.3, 0.3]))
    return obj(name, [x, 0, z], [0, yaw, 0], layer=OBSTACLE,
               components=[box_collider([1.7, 1.0, 0.9], [0, 0.5, 0])], children=parts)


def great_lantern(x, z):
    """The great lantern on its pole in the middle of the square: dark until the festival."""
    return obj("GreatLantern", [x, 0, z], layer=OBSTACLE, components=[post_collider(0.55, 1.0)], children=[
        mesh("Step", "Box", "StoneDark", [0, 0.1, 0], [1.3, 0.2, 1.3]),
        mesh("Base", "Box", "Stone", [0, 0.35, 0], [0.8, 0.4, 0.8]),
        mesh("Pole", "Box", "WoodDark", [0, 2.2, 0], [0.16, 3.4, 0.16]),
        mesh("Arm", "Box", "WoodDark", [0, 3.75, 0.25], [0.1, 0.1, 0.6]),
        obj("Lantern", [0, 0, 0.5], children=[lantern_head("Head", 3.3, "Charcoal", 0.5)]),
        mesh("Garland", "Box", "Awning", [0, 2.6, 0], [0.24, 0.08, 0.24]),
    ])


def well(x, z):
    return obj("Well", [x, 0, z], layer=OBSTACLE, components=[post_collider(0.55, 0.8)], children=[
        mesh("Ring", "Capsule", "Stone", [0, 0.3, 0], [1.0, 0.3, 1.0]),
        mesh("Water", "Sphere", "WaterRiver", [0, 0.55, 0], [0.7, 0.04, 0.7]),
        mesh("PostL", "Box", "WoodDark", [-0.45, 0.9, 0], [0.08, 1.2, 0.08]),
        mesh("PostR", "Box", "WoodDark", [0.45, 0.9, 0], [0.08, 1.2, 0.08]),
        mesh("Roof", "Box", "RoofTiles", [0, 1.55, 0], [1.1, 0.08, 0.8]),
    ])


def signpost_decor(boards):
    parts = [mesh("Post", "Box", "WoodDark", [0, 0.85, 0], [0.12, 1.7, 0.12])]
    for i, (y, yaw, mat) in enumerate(boards):
        parts.append(obj("Board%d" % i, [0, y, 0], [0, yaw, 0], children=[
            mesh("Plank", "Box", mat, [0.35, 0, 0], [0.7, 0.18, 0.05]),
            mesh("Tip", "Box", mat, [0.72, 0, 0], [0.13, 0.13, 0.05], [0, 0, 45])]))
    return parts


def lvl_001a():
    kids = [
        floor([14, 10], "Grass"),
        strip("Square", "Cobbles", [0.3, 0.3], [8.5, 6.5]),
        strip("SquareEdge", "StoneDark", [0.3, 0.3], [8.8, 6.8], height=0.003),
        strip("RoadIn", "Path", [-4.2, -3.8], [5.0, 1.4], yaw=-17),
        strip("ForestPath", "Path", [-1.6, 4.2], [1.2, 2.2], yaw=10),
        strip("RiverPath", "Path", [5.7, -3.6], [1.3, 3.0], yaw=110),
        great_lantern(0.3, 0.5),
        well(0.9, 2.6),
        house("HouseNorth", 4.6, 3.0, 225, w=2.8, d=2.2, h=1.9),
        house("HouseBakery", 5.6, -0.4, 270, w=2.4, d=2.2, h=1.7, windows=1),
        house("HouseWest", 1.6, 3.9, 180, w=2.6, d=1.8, h=1.8),
        house("HouseFar", -3.6, 4.0, 180, w=2.2, d=1.8, h=1.6, windows=1, chimney=False),
        stall("BakeryStall", 3.4, -2.2, 270),
        fence("FenceSouth", -3.4, -4.6, 0, 3.2),
        fence("FenceEast", 1.8, -4.6, 0, 2.6, posts=3),
        tree("Linden", -5.8, 0.6, height=3.0, crown=1.7),
        tree("Apple", 6.4, -4.2, height=2.4, crown=1.3, leaves="LeavesLight"),
        bush("Hedge1", -6.2, -2.2), bush("Hedge2", 6.3, 1.8, 0.7),
        flowers("Flowers", [(-3.6, -1.2, "Flower"), (-3.3, -1.5, "FlowerYellow"), (-3.9, -1.6, "Flower"),
                            (2.6, 2.2, "FlowerYellow"), (2.9, 2.0, "Flower"), (-0.8, -3.9, "FlowerYellow")]),
        # The inn U jaseňa is the big house at the back right, its sign over the door; Zora at it.
        obj("InnSign", [3.3, 0, 1.6], [0, 225, 0], children=[
            mesh("SignPost", "Box", "WoodDark", [0.5, 1.3, 0], [0.08, 2.6, 0.08]),
            mesh("SignArm", "Box", "WoodDark", [0.2, 2.45, 0], [0.7, 0.07, 0.07]),
            mesh("SignBoard", "Box", "Awning", [0.05, 2.1, 0], [0.45, 0.4, 0.05])]),
        person("Zora", 3.0, 1.1, 225, "loc_dialogue_zora_001A"),
        person("Agnesa", 2.3, -1.5, 235, "loc_dialogue_agnesa_001A"),
        person("Tobias", -0.6, -0.5, 200, "loc_dialogue_tobias_001A"),
        bell_frame("BellFrame", -0.3, 3.6, 20),
        person("Vendel", 0.1, 2.6, 215, "loc_dialogue_vendel_001A"),
        # North-west: the signpost where the forest path leaves the square.
        decision_point("ForestSignpost", -1.5, 3.1, 0, "dec_002",
                       signpost_decor([(1.45, 100, "Wood"), (1.15, -20, "WoodDark")]),
                       [lantern_head("Lamp", 1.95, size=0.26), mesh("Sign", "Box", "LanternGlass", [0, 1.45, 0.05], [0.16, 0.16, 0.06])],
                       [1.2, 2.3, 1.2], [0, 1.15, 0]),
        # East: the waymark where the path goes down to the river jetty.
        decision_point("RiverWaymark", 4.3, -3.2, 230, "dec_001",
                       signpost_decor([(1.3, 0, "Wood")]) + [mesh("Oar", "Box", "Wood", [0.25, 0.8, -0.1], [0.08, 1.4, 0.08], [0, 0, 20]),
                                                             mesh("Blade", "Box", "Wood", [0.45, 0.2, -0.1], [0.2, 0.45, 0.04], [0, 0, 20])],
                       [lantern_head("Lamp", 1.95, size=0.26)],
                       [1.2, 2.3, 1.2], [0, 1.15, 0]),
        backdrop_hill(),
    ]
    return level("Lvl_001A", kids, (-1.7, -3.2, 200), "#D7A488", [40, -60, 0], "#FFC89A", 0.95, "#6A6C8E")


def bell_frame(name, x, z, yaw):
    """The small wooden frame with the village's bell that Vendel rings."""
    return obj(name, [x, 0, z], [0, yaw, 0], layer=OBSTACLE, components=[box_collider([1.0, 1.9, 0.5], [0, 0.95, 0])],
               children=[mesh("PostL", "Box", "WoodDark", [-0.42, 0.95, 0], [0.1, 1.9, 0.1]),
                         mesh("PostR", "Box", "WoodDark", [0.42, 0.95, 0], [0.1, 1.9, 0.1]),
                         mesh("Beam", "Box", "Wood", [0, 1.85, 0], [1.0, 0.1, 0.14]),
                         mesh("Roof", "Box", "RoofTiles", [0, 2.0, 0], [1.1, 0.06, 0.5]),
                         mesh("Bell", "Sphere", "Ember", [0, 1.52, 0], [0.4, 0.46, 0.4]),
                         mesh("Rim", "Capsule", "Metal", [0, 1.32, 0], [0.46, 0.05, 0.46])])


def backdrop_hill():
    """The wooded hill with the watchtower beyond the far edge, a faint light at its top."""
    return obj("Hill", [13.0, -1.2, 8.0], children=[
        mesh("Slope", "Sphere", "HillFar", [0, 0, 0], [16, 7, 9], [0, -45, 0]),
        mesh("Woods1", "Sphere", "HillFarWoods", [-3, 2.2, 1.2], [3.5, 2.2, 3.0]),
        mesh("Woods2", "Sphere", "HillFarWoods", [2.5, 2.0, -2.0], [3.8, 2.0, 3.0]),
        mesh("Tower", "Box", "StoneDark", [0.8, 4.0, 0.8], [0.6, 1.6, 0.6]),
        mesh("Light", "Sphere", "LanternLit", [0.8, 4.95, 0.8], [0.3, 0.3, 0.3]),
    ])


# --- Lvl_002A: the forest path ------------------------------------------------------------

def kiln(x, z):
    """A charcoal burner's mound: earth over the stacked wood, embers at the vents, smoke."""
    parts = [mesh("Mound", "Sphere", "Moss", [0, 0.15, 0], [2.2, 1.4, 2.2]),
             mesh("Soot", "Sphere", "Charcoal", [0, 0.6, 0], [1.3, 0.55, 1.3]),
             mesh("Crown", "Sphere", "SoilDark", [0, 0.86, 0], [0.5, 0.2, 0.5])]
    for i, (a, y) in enumerate([(200, 0.35), (250, 0.55), (300, 0.4)]):
        vx, vz = 0.95 * math.sin(math.radians(a)), 0.95 * math.cos(math.radians(a))
        parts.append(mesh("Ember%d" % i, "Sphere", "Ember", [vx, y, vz], [0.18, 0.14, 0.18]))
    for i, (sx, sy, s) in enumerate([(0.0, 1.4, 0.5), (0.2, 2.0, 0.7), (0.05, 2.7, 0.9), (0.35, 3.4, 1.1)]):
        parts.append(mesh("Smoke%d" % i, "Sphere", "Smoke", [sx, sy, -sx], [s, s * 0.8, s]))
    return obj("Kiln", [x, 0, z], layer=OBSTACLE, components=[box_collider([2.0, 1.0, 2.0], [0, 0.5, 0])],
               children=parts)


def woodpile(name, x, z, yaw):
    parts = [mesh("Log%d" % i, "Capsule", "Bark", [(i % 3 - 1) * 0.22, 0.12 + (i // 3) * 0.2, 0],
                  [0.2, 0.5, 0.2], [90, 0, 0]) for i in range(5)]
    return obj(name, [x, 0, z], [0, yaw, 0], layer=OBSTACLE,
               components=[box_collider([0.8, 0.5, 1.0], [0, 0.25, 0])], children=parts)


def stone_steps(count=5, rise=0.22, run=0.38):
    """Steps climbing away along local +z between two banks of rock."""
    parts = [mesh("Step%d" % i, "Box", "Stone" if i % 2 == 0 else "StoneDark",
                  [0, (i + 1) * rise / 2, run * i], [1.4, (i + 1) * rise, run + 0.02]) for i in range(count)]
    top = count * rise
    for side in (-1, 1):
        parts.append(mesh("Bank%d" % (side + 1), "Box", "Rock", [side * 1.0, top / 2, run * (count - 1) / 2],
                          [0.6, top + 0.1, run * count + 0.2]))
        parts.append(mesh("BankMoss%d" % (side + 1), "Box", "Moss", [side * 1.0, top + 0.08, run * (count - 1) / 2],
                          [0.62, 0.08, run * count + 0.22]))
    return parts


def lvl_002a():
    trees = [pine("Pine%d" % i, x, z, h, w) for i, (x, z, h, w) in enumerate([
        (-6.4, -3.6, 3.6, 1.6), (-3.9, -4.4, 3.2, 1.4), (0.4, -3.0, 3.8, 1.6), (1.2, 4.3, 3.4, 1.5),
        (2.4, 3.2, 3.0, 1.3), (6.2, -1.0, 3.6, 1.6), (6.1, -3.4, 3.2, 1.4), (4.4, -4.3, 3.0, 1.3),
        (-6.3, 1.2, 3.0, 1.3), (-6.0, -1.8, 3.4, 1.5), (1.8, -4.2, 2.8, 1.2), (-3.0, -4.3, 3.0, 1.3)])]
    kids = [
        floor([14, 10], "GrassDark"),
        strip("PathNear", "Path", [-3.6, -2.6], [1.3, 4.0], yaw=60),
        strip("PathMiddle", "Path", [0.2, -1.0], [1.3, 4.2], yaw=80),
        strip("PathFar", "Path", [1.8, 2.6], [1.2, 2.2], yaw=20),
        strip("TrackDown", "Path", [3.4, -2.4], [0.8, 2.0], yaw=130),
        strip("Moss1", "Moss", [-3.0, 1.6], [2.0, 1.6], yaw=20),
        strip("Moss2", "Moss", [3.6, -2.6], [1.6, 1.2], yaw=-15),
        kiln(-1.2, 1.6),
        woodpile("Woodpile", 0.9, 2.2, 20),
        obj("Hut", [-4.2, 0, 1.0], [0, 120, 0], layer=OBSTACLE, components=[box_collider([1.4, 1.2, 1.2], [0, 0.6, 0])], children=[
            mesh("RoofLeft", "Box", "Bark", [-0.35, 0.6, 0], [0.1, 1.5, 1.3], [0, 0, -28]),
            mesh("RoofRight", "Box", "Bark", [0.35, 0.6, 0], [0.1, 1.5, 1.3], [0, 0, 28]),
            mesh("Back", "Box", "WoodDark", [0, 0.5, -0.6], [0.9, 1.0, 0.06])]),
        rock("Rock1", 2.3, -2.6, 0.9), rock("Rock2", -1.0, -3.4, 0.6), rock("Rock3", 4.2, 4.2, 1.1),
        bush("Fern1", -4.7, -0.6, 0.7, "Pine"), bush("Fern2", 3.8, -1.1, 0.6, "Moss"),
        bush("Fern3", -5.6, 3.8, 0.8, "Pine"), bush("Fern4", -3.4, 4.3, 0.7, "Moss"), bush("Fern5", -1.6, 4.0, 0.6, "Pine"),
        rock("Rock4", -4.6, 2.9, 0.7),
        person("Ilja", 0.4, 0.4, 200, "loc_dialogue_ilja_002A"),
        person("Simon", 1.6, 1.4, 215, "loc_dialogue_simon_002A"),
        obj("Handcart", [-2.2, 0, -0.2], [0, 30, 0], layer=OBSTACLE, components=[box_collider([1.2, 0.8, 0.8], [0, 0.4, 0])],
            children=[mesh("Bed", "Box", "Wood", [0, 0.45, 0], [1.1, 0.12, 0.7]),
                      mesh("Sack1", "Sphere", "Charcoal", [-0.25, 0.68, 0], [0.45, 0.4, 0.4]),
                      mesh("Sack2", "Sphere", "Charcoal", [0.25, 0.66, 0.05], [0.42, 0.36, 0.4]),
                      mesh("Wheel", "Capsule", "WoodDark", [0, 0.28, 0.42], [0.5, 0.05, 0.5], [90, 0, 0])]),
        person("Kamil", -1.1, -0.8, 215, "loc_dialogue_kamil_002A"),
        # Back left: the rack of resin torches with one left, where the path climbs into darker trees.
        decision_point("IljasTorch", 2.0, 3.2, 215,  "dec_005",
                       [mesh("RackL", "Box", "WoodDark", [-0.4, 0.6, 0], [0.08, 1.2, 0.08]),
                        mesh("RackR", "Box", "WoodDark", [0.4, 0.6, 0], [0.08, 1.2, 0.08]),
                        mesh("RackBar", "Box", "Wood", [0, 1.1, 0], [0.9, 0.07, 0.07])],
                       [mesh("Torch", "Box", "Wood", [0.15, 0.75, 0.06], [0.07, 0.8, 0.07], [0, 0, -12]),
                        mesh("Resin", "Sphere", "Ember", [0.22, 1.18, 0.06], [0.16, 0.2, 0.16])],
                       [1.2, 1.4, 0.8], [0, 0.7, 0]),
        # Front right: the marker post where the charcoal-burners' track goes down towards the water.
        decision_point("CharcoalTrack", 3.1, -1.4, 235, "dec_006",
                       [mesh("Glimpse", "Box", "WaterShallow", [0.0, 0.012, -1.0], [1.4, 0.01, 0.6])],
                       [mesh("Post", "Box", "WoodDark", [0, 0.6, 0], [0.14, 1.2, 0.14]),
                        mesh("Mark", "Box", "Ember", [0, 1.05, 0.08], [0.16, 0.16, 0.02]),
                        mesh("Sack", "Sphere", "Charcoal", [0.3, 0.18, 0.1], [0.36, 0.3, 0.32])],
                       [1.0, 1.3, 1.0], [0, 0.65, 0]),
    ] + trees
    return level("Lvl_002A", kids, (-2.4, -1.8, 200), "#56657A", [35, -50, 0], "#FFB98A", 0.75, "#4E5E78", "#F4EBDA")


# --- Lvl_002B: the river bank -------------------------------------------------------------

def reeds(name, x, z, count=5, seed=0):
    parts = []
    for i in range(count):
        a = (i * 137 + seed * 53) % 360
        d = 0.12 + (i % 3) * 0.1
        px, pz = d * math.sin(math.radians(a)), d * math.cos(math.radians(a))
        h = 0.5 + ((i * 7 + seed) % 4) * 0.12
        parts.append(mesh("Reed%d" % i, "Capsule", "Reed" if i % 2 else "ReedDark", [px, h * 0.5, pz], [0.05, h * 0.5, 0.05],
                          [((i * 13) % 10) - 5, 0, ((i * 11) % 12) - 6]))
        if i % 2 == 0:
            parts.append(mesh("Head%d" % i, "Capsule", "WoodDark", [px, h + 0.02, pz], [0.07, 0.1, 0.07]))
    return obj(name, [x, 0, z], children=parts)


def ferry(name):
    hull = [mesh("Bottom", "Box", "WoodDark", [0, -0.2, 0], [1.2, 0.2, 2.6]),
            mesh("SideL", "Box", "Wood", [-0.6, -0.02, 0], [0.1, 0.35, 2.6]),
            mesh("SideR", "Box", "Wood", [0.6, -0.02, 0], [0.1, 0.35, 2.6]),
            mesh("Bow", "Box", "Wood", [0, -0.02, 1.3], [1.3, 0.35, 0.1]),
            mesh("Stern", "Box", "Wood", [0, -0.02, -1.3], [1.3, 0.35, 0.1]),
            mesh("Bench", "Box", "Wood", [0, 0.0, -0.4], [1.1, 0.06, 0.35]),
            mesh("Pole", "Box", "Wood", [0.3, 0.3, 0.5], [0.06, 0.06, 2.4], [0, 10, 0]),
            mesh("LampPost", "Box", "WoodDark", [0, 0.55, 1.05], [0.08, 1.1, 0.08])]
    return hull


def lvl_002b():
    river = obj("River", children=[
        mesh("Water", "Box", "WaterRiver", [0, -0.28, 4.05], [16, 0.1, 3.3]),
        mesh("Shallows", "Box", "WaterShallow", [0, -0.26, 2.7], [16, 0.1, 0.6]),
        mesh("Bed", "Box", "SoilDark", [0, -0.9, 4.05], [16, 1.1, 3.3]),
        mesh("Ripple1", "Box", "WaterShallow", [-3.2, -0.22, 4.2], [1.6, 0.02, 0.08]),
        mesh("Ripple2", "Box", "WaterShallow", [1.0, -0.22, 3.7], [1.2, 0.02, 0.08]),
        mesh("Ripple3", "Box", "WaterShallow", [5.0, -0.22, 4.6], [1.8, 0.02, 0.08]),
        mesh("FarBankTurf", "Box", "GrassDark", [0, -0.15, 6.2], [16, 0.3, 1.0]),
        mesh("FarBankSoil", "Box", "Soil", [0, -0.7, 6.2], [16, 0.8, 1.0]),
    ])
    jetty = obj("Jetty", [1.6, 0, 2.95], components=[box_collider([1.2, 0.3, 2.5], [0, -0.15, 0])], children=[
        mesh("Planks", "Box", "Wood", [0, -0.06, 0], [1.2, 0.12, 2.5]),
        mesh("Beam", "Box", "WoodDark", [0, -0.16, 0], [1.0, 0.08, 2.5])] + [
        mesh("Pile%d" % i, "Box", "WoodDark", [px, -0.45, pz], [0.14, 0.9, 0.14])
        for i, (px, pz) in enumerate([(-0.55, -0.4), (0.55, -0.4), (-0.55, 1.15), (0.55, 1.15)])])
    far_trees = [tree("FarTree%d" % i, x, 6.3, h, c) for i, (x, h, c) in enumerate([(-5.5, 2.6, 1.4), (-2.0, 3.0, 1.6), (4.5, 2.4, 1.3)])]
    for t in far_trees:  # beyond the water, nothing to bump into
        t.pop("layer")
        t.pop("components")
    kids = [
        floor([14, 7.2], "Grass", center=(0, -1.4)),
        strip("Sand", "Sand", [0, 1.75], [14, 0.9]),
        strip("Path", "Path", [-2.0, -1.8], [1.2, 5.0], yaw=70),
        strip("PathToJetty", "Path", [1.0, 0.6], [1.2, 2.2], yaw=20),
        river, jetty,
        reeds("Reeds1", -5.6, 2.1, 7, 1), reeds("Reeds2", -3.4, 2.2, 5, 2), reeds("Reeds3", 3.0, 2.2, 6, 3),
        reeds("Reeds4", 5.8, 2.5, 7, 4), reeds("Reeds5", -1.2, 2.3, 4, 5),
        # The reeds keep the player off the water's edge, except where the jetty begins.
        obj("ReedBankWest", layer=OBSTACLE, components=[box_collider([7.8, 0.5, 0.3], [-3.1, 0.25, 2.45])]),
        obj("ReedBankEast", layer=OBSTACLE, components=[box_collider([2.0, 0.5, 0.3], [6.0, 0.25, 2.45])]),
        house("Boathouse", 5.2, -3.6, 250, w=2.2, d=2.0, h=1.5, walls="Wood", windows=1, chimney=False),
        obj("Barrels", [3.6, 0, -4.2], layer=OBSTACLE, components=[box_collider([1.3, 0.8, 0.7], [0, 0.4, 0])], children=[
            mesh("Barrel1", "Capsule", "Wood", [-0.35, 0.38, 0], [0.5, 0.38, 0.5]),
            mesh("Barrel2", "Capsule", "WoodDark", [0.35, 0.34, 0.05], [0.46, 0.34, 0.46]),
            mesh("Net", "Sphere", "Reed", [0.0, 0.75, 0.0], [0.5, 0.15, 0.4])]),
        tree("Willow", -5.8, -0.8, 3.0, 1.9, "LeavesLight"), tree("Alder", 6.2, -0.4, 2.6, 1.4),
        rock("Rock1", -2.8, -4.2, 0.7), bush("Bush1", 2.8, -4.3, 0.8),
        person("Beno", 0.2, 1.0, 210, "loc_dialogue_beno_002B"),
        obj("FiddlersBarrel", [-1.6, 0, 0.6], layer=OBSTACLE, components=[box_collider([0.6, 0.7, 0.6], [0, 0.35, 0])],
            children=[mesh("Barrel", "Capsule", "Wood", [0, 0.3, 0], [0.5, 0.3, 0.5])]),
        person("Fero", -1.6, 0.0, 200, "loc_dialogue_fero_002B"),
        person("Lenka", -2.6, 1.2, 190, "loc_dialogue_lenka_002B"),
        # Right: stepping stones and willow stakes across the shallow ford.
        decision_point("Ford", 4.2, 1.5, 0, "dec_004",
                       [mesh("Stone%d" % i, "Sphere", "Stone", [0.25 * i, 0.02 - 0.08 * i, 0.5 * i], [0.5, 0.2, 0.45])
                        for i in range(1, 5)],
                       [mesh("StakeL", "Box", "Wood", [-0.4, 0.5, 0.2], [0.08, 1.0, 0.08], [0, 0, 8]),
                        mesh("StakeR", "Box", "Wood", [0.5, 0.45, 0.1], [0.08, 0.9, 0.08], [0, 0, -8]),
                        mesh("FirstStone", "Sphere", "Rock", [0, 0.06, 0], [0.55, 0.22, 0.5])],
                       [1.2, 1.2, 1.0], [0, 0.5, 0]),
        # The ferry moored by the end of the jetty, its lantern on the bow post.
        decision_point("Ferry", 2.95, 3.6, 0, "dec_003", ferry("Hull"),
                       [lantern_head("Lamp", 1.2, size=0.28)], [1.4, 1.6, 2.8], [0, 0.5, 0]),
    ] + far_trees
    return level("Lvl_002B", kids, (-3.0, -2.2, 200), "#7E6274", [25, -70, 0], "#FFB27E", 0.95, "#5E6A8E", "#F8EEDC")


# --- Lvl_003A: the old watchtower ---------------------------------------------------------

def tower(x, z, beacon=None):
    """The old watchtower; beacon: the decision id of the beacon's iron basket on its top,
    whose point wraps the whole tower (a tap anywhere on it; in reach from its foot)."""
    w, h = 2.0, 4.2
    parts = [mesh("Walls", "Box", "Stone", [0, h / 2, 0], [w, h, w]),
             mesh("Base", "Box", "StoneDark", [0, 0.2, 0], [w + 0.2, 0.4, w + 0.2]),
             mesh("Ledge", "Box", "StoneDark", [0, h, 0], [w + 0.2, 0.15, w + 0.2]),
             mesh("Door", "Box", "WoodDark", [0, 0.6, -w / 2 - 0.02], [0.7, 1.2, 0.05]),
             mesh("Arch", "Box", "StoneDark", [0, 1.25, -w / 2 - 0.03], [0.9, 0.15, 0.06]),
             mesh("Slit1", "Box", "Charcoal", [0, 2.6, -w / 2 - 0.02], [0.14, 0.5, 0.04]),
             mesh("Slit2", "Box", "Charcoal", [-w / 2 - 0.02, 3.2, 0], [0.04, 0.5, 0.14])]
    for i in range(4):
        for j in range(3):
            a = -w / 2 + 0.2 + j * (w - 0.4) / 2
            pos = {0: [a, h + 0.3, -w / 2 + 0.15], 1: [a, h + 0.3, w / 2 - 0.15],
                   2: [-w / 2 + 0.15, h + 0.3, a], 3: [w / 2 - 0.15, h + 0.3, a]}[i]
            parts.append(mesh("Merlon%d%d" % (i, j), "Box", "Stone", pos, [0.35, 0.45, 0.35]))
    parts.append(mesh("Ivy", "Sphere", "Leaves", [w / 2 - 0.2, 1.0, -w / 2], [0.9, 1.6, 0.4]))
    if beacon:
        basket = [mesh("Basket", "Capsule", "Metal", [0, h + 0.45, 0], [0.9, 0.22, 0.9]),
                  mesh("BasketLegs", "Box", "Metal", [0, h + 0.2, 0], [0.5, 0.3, 0.5])]
        basket += [mesh("Log%d" % i, "Capsule", "Wood", [0, h + 0.68, 0], [0.1, 0.36, 0.1], rot)
                   for i, rot in enumerate([[0, 0, 60], [0, 0, -60], [60, 0, 0]])]
        parts.append(obj("Beacon", layer=INTERACTABLE,
                         components=[box_collider([w + 0.7, h + 1.2, w + 0.7], [0, (h + 1.2) / 2, 0]),
                                     {"type": "DecisionNodeBehaviour", "_id": beacon},
                                     {"type": "NextLevelTriggerBehaviour"},
                                     {"type": "InteractableRendererBehaviour"}],
                         children=basket))
    return obj("Tower", [x, 0, z], [0, 0, 0], layer=OBSTACLE, components=[box_collider([w + 0.2, h, w + 0.2], [0, h / 2, 0])],
               children=parts)


def valley():
    """The valley below the hill's near side: fields, the river, the village with its dark
    great lantern, and lit windows."""
    parts = [mesh("Fields", "Box", "ValleyGrass", [0, 0, 0], [34, 0.2, 34]),
             mesh("River", "Box", "WaterRiver", [3, 0.12, -2], [34, 0.04, 1.6], [0, 35, 0])]
    for i, (hx, hz) in enumerate([(-4, -3), (-2.8, -4.5), (-5.2, -5.2), (-3.4, -6.6), (-1.6, -6.0)]):
        parts.append(mesh("House%d" % i, "Box", "Plaster", [hx, 0.45, hz], [0.9, 0.7, 0.7], [0, 30 * i, 0]))
        parts.append(mesh("Roof%d" % i, "Box", "RoofTiles", [hx, 0.9, hz], [1.0, 0.25, 0.8], [0, 30 * i, 0]))
        parts.append(mesh("Window%d" % i, "Box", "LanternLit", [hx + 0.3, 0.5, hz + 0.36], [0.15, 0.15, 0.02], [0, 30 * i, 0]))
    parts.append(mesh("LanternPole", "Box", "WoodDark", [-3.3, 0.9, -5.0], [0.08, 1.6, 0.08]))
    for i, (tx, tz) in enumerate([(2, -7), (4, -5), (-7, -2), (6, -8), (-8, -7), (1, -10)]):
        parts.append(mesh("Tree%d" % i, "Sphere", "Pine", [tx, 0.6, tz], [1.2, 1.1, 1.2]))
    return obj("Valley", [-9, -5, -9], children=parts)


def lvl_003a():
    kids = [
        floor([14, 10], "GrassDark"),
        obj("HillSides", children=[
            mesh("Terrace1", "Box", "Moss", [0, -1.9, 0], [15.2, 1.6, 11.2]),
            mesh("Terrace1Soil", "Box", "SoilDark", [0, -2.75, 0], [15.22, 0.1, 11.22]),
            mesh("Terrace2", "Box", "ValleyGrass", [0, -3.5, 0], [17.0, 1.6, 13.0]),
            mesh("Terrace2Soil", "Box", "Soil", [0, -4.35, 0], [17.02, 0.1, 13.02]),
            mesh("Terrace3", "Box", "ValleyGrass", [0, -4.7, 0], [19.0, 0.8, 15.0])]),
        strip("Path", "Path", [-3.4, -2.6], [1.2, 4.2], yaw=55),
        strip("Trodden", "Path", [0.0, 0.2], [3.0, 2.4], yaw=20),
        strip("Moss", "Moss", [3.6, -2.4], [2.4, 1.6], yaw=10),
        tower(-3.8, 1.2, beacon="dec_015"),
        rock("Rock1", -5.6, 3.6, 1.2), rock("Rock2", 5.8, -3.8, 1.0), rock("Rock3", -1.8, 4.2, 0.8),
        rock("Rock4", 6.0, 3.6, 1.1), rock("Rock5", -6.0, -1.0, 0.7),
        pine("Pine1", -6.0, -2.6, 3.0, 1.3), pine("Pine2", 6.2, -1.2, 2.8, 1.2), pine("Pine3", 6.3, 1.4, 3.2, 1.3),
        bush("Heather1", 4.4, -4.4, 0.7, "Flower"), bush("Heather2", -4.6, -4.2, 0.6, "Moss"),
        obj("Bench", [-3.0, 0, -0.7], [0, 20, 0], layer=OBSTACLE, components=[box_collider([1.0, 0.45, 0.5], [0, 0.22, 0])],
            children=[mesh("Seat", "Box", "StoneDark", [0, 0.22, 0], [1.0, 0.44, 0.5])]),
        person("Hedviga", -3.0, -0.35, 200, "loc_dialogue_hedviga_003A"),
        person("Dorota", -1.3, 0.5, 215, "loc_dialogue_dorota_003A"),
        obj("PavolsStone", [1.0, 0, 0.6], layer=OBSTACLE, components=[box_collider([0.6, 0.4, 0.6], [0, 0.2, 0])],
            children=[mesh("Seat", "Box", "Rock", [0, 0.2, 0], [0.6, 0.4, 0.6])]),
        person("Pavol", 1.0, 0.95, 200, "loc_dialogue_pavol_003A", sitting=True),
        # Front left: the crest's edge with a low wall, the valley's few lights far below.
        decision_point("ValleyEdge", -5.4, -2.6, 45, "dec_017",
                       [mesh("Wall", "Box", "StoneDark", [0, 0.3, 0.3], [2.2, 0.6, 0.4])],
                       [mesh("Coping", "Box", "Stone", [0, 0.64, 0.3], [2.3, 0.1, 0.5]),
                        mesh("Light1", "Sphere", "LanternLit", [-0.6, 0.75, 0.3], [0.12, 0.12, 0.12]),
                        mesh("Light2", "Sphere", "LanternLit", [0.5, 0.75, 0.3], [0.12, 0.12, 0.12])],
                       [2.2, 1.0, 0.9], [0, 0.5, 0.3]),
        # Front right: the top of the path down, between two stones.
        decision_point("PathDown", 0.2, -3.6, 225, "dec_018",
                       [rock("StoneL", -0.8, 0.0, 0.7, collide=False), rock("StoneR", 0.8, 0.0, 0.7, collide=False)],
                       [mesh("Cairn", "Sphere", "Stone", [0, 0.2, 0], [0.4, 0.4, 0.4]),
                        mesh("CairnTop", "Sphere", "Stone", [0, 0.48, 0], [0.26, 0.24, 0.26])],
                       [1.2, 1.0, 1.0], [0, 0.5, 0]),
        # Hedviga's hand lamp, dry, on a stone beside her.
        decision_point("HandLamp", -1.9, -0.7, 0, "dec_016",
                       [mesh("Stone", "Box", "StoneDark", [0, 0.18, 0], [0.5, 0.36, 0.45], [0, 15, 0])],
                       [lantern_head("Lamp", 0.58, size=0.3),
                        mesh("Handle", "Box", "Metal", [0, 0.92, 0], [0.24, 0.04, 0.04])],
                       [1.2, 1.1, 1.2], [0, 0.55, 0]),
        valley(),
    ]
    return level("Lvl_003A", kids, (-3.4, -2.4, 200), "#262C48", [30, -40, 0], NIGHT_SUN, 0.9, NIGHT_AMBIENT, NIGHT_TEXT)


# --- chapter one's places on the way up (docs/STORY.md, "The places") --------------------
# Each is framed from its player start like the others (make_levels.py --framing): the two
# ways on at the back left and the back right, the people between.

NIGHT_SUN = "#C4CCEE"       # the moon's light
NIGHT_AMBIENT = "#4C5478"
NIGHT_TEXT = "#F4EBDA"      # the information text over a dark sky
LEVEL_MATERIALS = {"Wool": "#ECE8DC", "Whitewash": "#E6E0D2", "QuarryRock": "#B4ACA0", "QuarryRockDark": "#8E877C",
                   "Foam": "#C8D8E8", "Heather": "#8A5A8A"}


def stile(name, x, z, yaw, decision_id):
    """A wooden stile in a fence: the way out over it."""
    return decision_point(name, x, z, yaw, decision_id,
                          [fence("FenceL", -1.3, 0, 0, 1.6, posts=3), fence("FenceR", 1.3, 0, 0, 1.6, posts=3)],
                          [mesh("PostL", "Box", "WoodDark", [-0.4, 0.55, 0], [0.1, 1.1, 0.1]),
                           mesh("PostR", "Box", "WoodDark", [0.4, 0.55, 0], [0.1, 1.1, 0.1]),
                           mesh("Step", "Box", "Wood", [0, 0.3, 0.2], [0.8, 0.08, 0.3]),
                           mesh("Rail", "Box", "Wood", [0, 0.85, 0], [0.9, 0.08, 0.08])],
                          [1.0, 1.2, 0.8], [0, 0.6, 0])


def rock_gap(name, x, z, yaw, decision_id, marker=None):
    """A narrow path between two rocks."""
    return decision_point(name, x, z, yaw, decision_id,
                          [rock("RockL", -0.9, 0.2, 1.0, collide=False), rock("RockR", 0.9, 0.1, 0.9, collide=False),
                           mesh("Trail", "Box", "Path", [0, 0.006, 0.6], [0.7, 0.01, 1.4])],
                          marker or [mesh("Cairn", "Sphere", "Stone", [0, 0.18, 0], [0.36, 0.36, 0.36]),
                                     mesh("CairnTop", "Sphere", "StoneDark", [0, 0.42, 0], [0.24, 0.22, 0.24])],
                          [1.2, 1.0, 1.0], [0, 0.5, 0])


def wayside_cross(name, x, z, yaw):
    return obj(name, [x, 0, z], [0, yaw, 0], children=[
        mesh("Foot", "Box", "StoneDark", [0, 0.15, 0], [0.4, 0.3, 0.4]),
        mesh("Upright", "Box", "WoodDark", [0, 1.0, 0], [0.1, 1.5, 0.1]),
        mesh("Arm", "Box", "WoodDark", [0, 1.35, 0], [0.6, 0.1, 0.1])])


def campfire(name, x, z):
    return obj(name, [x, 0, z], layer=OBSTACLE, components=[post_collider(0.35, 0.4)], children=[
        mesh("Ring", "Capsule", "StoneDark", [0, 0.06, 0], [0.7, 0.06, 0.7]),
        mesh("Logs", "Capsule", "Bark", [0, 0.12, 0], [0.1, 0.3, 0.1], [0, 0, 80]),
        mesh("Flame", "Sphere", "Ember", [0, 0.28, 0], [0.3, 0.4, 0.3]),
        mesh("Glow", "Sphere", "LanternLit", [0, 0.26, 0], [0.14, 0.22, 0.14])])


def beech(name, x, z, height=3.2, crown=1.9):
    return tree(name, x, z, height, crown, "LeavesLight")


def lvl_004a():
    """Róza's hollow: a turf-roofed cottage among old beeches, its herb garden, the moon rising."""
    kids = [
        floor([14, 10], "GrassDark"),
        strip("Hollow", "Moss", [0.2, 0.4], [6.0, 4.6], yaw=20),
        strip("PathIn", "Path", [-3.2, -2.6], [1.2, 3.6], yaw=50),
        house("Cottage", 3.0, 2.6, 215, w=2.4, d=2.0, h=1.5, walls="Wood", roof="Moss", windows=1),
        obj("DoorLantern", [2.0, 0, 1.5], children=[mesh("Hook", "Box", "WoodDark", [0, 0.75, 0], [0.06, 1.5, 0.06]),
                                                    lantern_head("Lamp", 1.55, "LanternLit", 0.22)]),
        obj("CottageBench", [1.4, 0, 1.9], [0, 35, 0], layer=OBSTACLE, components=[box_collider([1.0, 0.45, 0.4], [0, 0.22, 0])],
            children=[mesh("Seat", "Box", "Wood", [0, 0.3, 0], [1.0, 0.08, 0.4]),
                      mesh("Legs", "Box", "WoodDark", [0, 0.13, 0], [0.9, 0.26, 0.3])]),
        person("Simon", 1.4, 2.15, 215, "loc_dialogue_simon_004A", sitting=True),
        fence("GardenFence", 0.2, -1.6, 0, 2.6, posts=4),
        fence("GardenSide", 1.5, -2.6, 90, 2.0, posts=3),
        flowers("Herbs", [(0.0, -2.2, "Flower"), (0.4, -2.5, "FlowerYellow"), (-0.4, -2.4, "Heather"),
                          (0.8, -2.1, "Flower"), (-0.8, -2.0, "FlowerYellow")]),
        obj("DryingRack", [0.9, 0, -3.1], layer=OBSTACLE, components=[box_collider([1.0, 1.2, 0.3], [0, 0.6, 0])],
            children=[mesh("PostL", "Box", "WoodDark", [-0.45, 0.6, 0], [0.06, 1.2, 0.06]),
                      mesh("PostR", "Box", "WoodDark", [0.45, 0.6, 0], [0.06, 1.2, 0.06]),
                      mesh("Bar", "Box", "Wood", [0, 1.15, 0], [1.0, 0.05, 0.05]),
                      mesh("Bunch1", "Sphere", "Heather", [-0.2, 0.98, 0], [0.16, 0.3, 0.16]),
                      mesh("Bunch2", "Sphere", "LeavesLight", [0.2, 0.98, 0], [0.16, 0.3, 0.16])]),
        person("Roza", -1.0, -1.2, 215, "loc_dialogue_roza_004A"),
        obj("Log", [-1.6, 0, 0.8], [0, 60, 0], layer=OBSTACLE, components=[box_collider([1.4, 0.4, 0.4], [0, 0.2, 0])],
            children=[mesh("Trunk", "Capsule", "Bark", [0, 0.2, 0], [0.36, 0.7, 0.36], [0, 0, 90])]),
        person("Tobias", -1.6, 1.25, 200, "loc_dialogue_tobias_004A", sitting=True),
        beech("Beech1", -5.6, 1.6), beech("Beech2", -4.4, 4.0, 3.4, 2.0), beech("Beech3", 5.8, -1.2, 3.0, 1.8),
        beech("Beech4", 5.6, 3.8, 3.4, 2.0), beech("Beech5", -6.0, -2.6, 2.8, 1.6), beech("Beech6", 4.6, -4.0, 2.8, 1.6),
        bush("Fern1", -3.8, 1.2, 0.7, "Pine"), bush("Fern2", 3.6, -2.2, 0.6, "Moss"),
        # Back left: the stile where the open meadow slope begins.
        stile("MeadowStile", -1.0, 3.4, 0, "dec_007"),
        # Back right: a narrow path between two rocks, towards the sound of water.
        rock_gap("GorgePath", 4.2, 0.4, 245, "dec_008"),
    ]
    return level("Lvl_004A", kids, (-2.8, -2.6, 200), "#2B3350", [35, -40, 0], NIGHT_SUN, 0.85, NIGHT_AMBIENT, NIGHT_TEXT)


def water_wheel(x, z, yaw):
    parts = [mesh("Rim", "Capsule", "WoodDark", [0, 1.1, 0], [2.2, 0.12, 2.2], [0, 0, 90]),
             mesh("Hub", "Capsule", "Metal", [0, 1.1, 0], [0.3, 0.3, 0.3], [0, 0, 90])]
    for i in range(6):
        a = math.radians(i * 30)
        parts.append(mesh("Paddle%d" % i, "Box", "Wood", [0, 1.1, 0], [0.3, 2.0, 0.12], [math.degrees(a), 0, 0]))
    return obj("WaterWheel", [x, 0, z], [0, yaw, 0], layer=OBSTACLE, components=[box_collider([0.5, 2.3, 2.3], [0, 1.1, 0])],
               children=parts)


def lvl_005a():
    """The mill on the far bank: the wheel on its race, the sluice, the landing stage."""
    kids = [
        floor([14, 10], "Grass"),
        strip("Yard", "Path", [0.4, 0.0], [5.0, 3.6], yaw=15),
        obj("MillRace", layer=OBSTACLE, components=[box_collider([1.2, 0.6, 9.0], [5.2, 0.3, 0.4])], children=[
            mesh("Race", "Box", "WaterRiver", [5.2, 0.005, 0.4], [1.2, 0.01, 9.0]),
            mesh("Foam", "Box", "Foam", [5.2, 0.012, 2.2], [1.0, 0.01, 0.4])]),
        house("Mill", 2.8, 3.0, 200, w=3.0, d=2.4, h=2.2, walls="Whitewash", windows=2),
        water_wheel(4.5, 2.6, 0),
        obj("Sluice", [5.2, 0, -0.6], children=[mesh("Gate", "Box", "WoodDark", [0, 0.5, 0], [1.4, 1.0, 0.14]),
                                               mesh("Wheel", "Capsule", "Metal", [0.5, 1.15, 0], [0.4, 0.04, 0.4])]),
        person("Matej", 3.9, -1.0, 250, "loc_dialogue_matej_005A"),
        person("Lenka", 1.4, 1.6, 205, "loc_dialogue_lenka_005A"),
        obj("Landing", [-1.2, 0, -1.0], [0, 15, 0], children=[
            mesh("Planks", "Box", "Wood", [0, 0.04, 0], [1.8, 0.08, 1.2]),
            mesh("Sack1", "Sphere", "Bread", [0.6, 0.28, 0.3], [0.45, 0.45, 0.4]),
            mesh("Sack2", "Sphere", "Bread", [0.7, 0.26, -0.2], [0.42, 0.4, 0.38])]),
        obj("Sacks", [-0.5, 0, -0.8], layer=OBSTACLE, components=[box_collider([0.6, 0.6, 0.9], [0, 0.3, 0])]),
        person("Tobias", -1.6, -0.6, 200, "loc_dialogue_tobias_005A"),
        tree("Willow", -5.6, 0.8, 3.0, 1.9, "LeavesLight"), tree("Alder", -4.6, 3.8, 2.6, 1.4),
        bush("Bush1", -5.8, -2.8, 0.8), reeds("Reeds1", 6.3, -3.8, 6, 2), rock("Rock1", 3.2, -4.2, 0.7),
        # Back left: the stile at the foot of the meadow slope.
        stile("MeadowStile", -1.2, 3.2, 0, "dec_007"),
        # Back right: the path along the race up into a rocky cleft.
        rock_gap("GorgePath", 2.8, -1.6, 245, "dec_008"),
    ]
    return level("Lvl_005A", kids, (-2.8, -2.8, 200), "#2F3A5A", [30, -50, 0], NIGHT_SUN, 0.9, NIGHT_AMBIENT, NIGHT_TEXT)


def lvl_006a():
    """The gorge: rock walls, the rushing stream, the old footbridge of rope and planks."""
    walls = [mesh("WallL%d" % i, "Box", "Rock" if i % 2 else "StoneDark", [-6.5 + 0.3 * i, 0.9 - 0.2 * i, 3.0 - 1.7 * i],
                  [1.0, 1.8 - 0.4 * i, 1.8]) for i in range(2)]
    walls += [mesh("WallR%d" % i, "Box", "Rock" if i % 2 else "StoneDark", [6.2 - 0.3 * i, 1.2 + 0.3 * i, -3.6 + 1.4 * i],
                   [1.4, 2.4 + 0.6 * i, 1.6]) for i in range(3)]
    planks = [mesh("Plank%d" % i, "Box", "StoneDark" if i == 5 else "Wood", [0, 0.3, 0.45 * i - 0.2], [1.0, 0.06, 0.36])
              for i in range(7)]
    kids = [
        floor([14, 6.4], "GrassDark", center=(0, -1.8)),
        obj("Stream", children=[
            mesh("Water", "Box", "WaterRiver", [0, -0.3, 3.2], [16, 0.1, 2.2]),
            mesh("Spray1", "Box", "Foam", [-2.0, -0.24, 3.0], [1.4, 0.02, 0.2]),
            mesh("Spray2", "Box", "Foam", [2.6, -0.24, 3.5], [1.8, 0.02, 0.2]),
            mesh("FarBank", "Box", "Rock", [0, -0.1, 5.0], [16, 0.6, 1.4])]),
        obj("StreamBank", layer=OBSTACLE, components=[box_collider([14, 0.5, 0.3], [0, 0.25, 1.45])]),
        obj("GorgeWalls", layer=OBSTACLE, components=[box_collider([1.2, 2.0, 3.6], [-6.4, 1.0, 2.2]),
                                                        box_collider([1.4, 3.0, 5.0], [6.0, 1.5, -2.2])],
            children=walls),
        campfire("CampFire", -2.6, 0.0),
        obj("Raft", [-4.2, 0, 0.8], [0, 70, 0], layer=OBSTACLE, components=[box_collider([1.4, 0.3, 2.2], [0, 0.15, 0])],
            children=[mesh("Log%d" % i, "Capsule", "Bark", [-0.5 + 0.25 * i, 0.14, 0], [0.24, 1.1, 0.24], [90, 0, 0])
                      for i in range(5)]),
        person("Ondrej", -2.7, 0.75, 160, "loc_dialogue_ondrej_006A", sitting=True),
        person("Tobias", 0.3, 0.6, 200, "loc_dialogue_tobias_006A"),
        person("Pavol", 2.6, -1.4, 230, "loc_dialogue_pavol_006A"),
        rock("Rock1", 3.6, -0.6, 0.9), rock("Rock2", -1.4, -3.8, 0.7), pine("Pine1", 4.6, -4.2, 3.0, 1.3),
        # The footbridge over the stream, its near end here; one plank darker.
        decision_point("OldFootbridge", 1.2, 1.9, 0, "dec_009",
                       [mesh("RopeL", "Box", "Reed", [-0.5, 0.75, 1.1], [0.04, 0.04, 3.4]),
                        mesh("RopeR", "Box", "Reed", [0.5, 0.75, 1.1], [0.04, 0.04, 3.4])],
                       planks + [mesh("PostL", "Box", "WoodDark", [-0.5, 0.45, -0.4], [0.1, 0.9, 0.1]),
                                 mesh("PostR", "Box", "WoodDark", [0.5, 0.45, -0.4], [0.1, 0.9, 0.1])],
                       [1.2, 1.0, 1.2], [0, 0.5, -0.2]),
        # Right: the raftsmen's trail along the stream, marked with a cairn.
        rock_gap("RaftsmenTrail", 4.2, 0.6, 255, "dec_010"),
    ]
    return level("Lvl_006A", kids, (-2.4, -3.2, 200), "#243048", [40, -30, 0], NIGHT_SUN, 0.85, NIGHT_AMBIENT, NIGHT_TEXT)


def sheep(name, x, z, yaw):
    return obj(name, [x, 0, z], [0, yaw, 0], children=[
        mesh("Fleece", "Sphere", "Wool", [0, 0.35, 0], [0.5, 0.38, 0.7]),
        mesh("Head", "Sphere", "Charcoal", [0, 0.4, 0.38], [0.2, 0.2, 0.24]),
        mesh("Legs", "Box", "Charcoal", [0, 0.1, 0], [0.3, 0.2, 0.4])])


def lvl_007a():
    """The high meadow: the sheep pen, Dorota's hut and its fire, the wind, the tower on the crest."""
    pen = [fence("PenN", 3.2, 3.2, 0, 3.0), fence("PenS", 3.2, 0.6, 0, 3.0), fence("PenE", 4.7, 1.9, 90, 2.6, posts=3)]
    kids = [
        floor([14, 10], "Grass"),
        strip("Track", "Path", [-2.6, -2.4], [1.2, 4.0], yaw=40),
        *pen,
        sheep("Sheep1", 2.6, 1.6, 30), sheep("Sheep2", 3.6, 2.4, 200), sheep("Sheep3", 3.9, 1.3, 110),
        sheep("Sheep4", 2.4, 2.6, 300),
        obj("PenBlock", layer=OBSTACLE, components=[box_collider([3.0, 0.7, 2.6], [3.2, 0.35, 1.9])]),
        house("Hut", -3.6, 2.8, 160, w=2.0, d=1.6, h=1.3, walls="Wood", roof="Moss", windows=1, chimney=False),
        campfire("HutFire", -2.0, 1.0),
        person("Dorota", -0.8, 1.4, 210, "loc_dialogue_dorota_007A"),
        person("Jozko", 0.8, -0.4, 215, "loc_dialogue_jozko_007A"),
        person("Pavol", -0.6, -1.8, 200, "loc_dialogue_pavol_007A"),
        rock("Rock1", 5.6, -2.8, 0.9), rock("Rock2", -5.8, -1.6, 0.8), bush("Heather1", 1.8, -3.6, 0.7, "Heather"),
        # Back left: the narrow sheep track between rocks towards the quarry.
        rock_gap("SheepTrack", -1.2, 3.8, 200, "dec_011"),
        # Back right: the wider pilgrims' road with its wayside cross.
        decision_point("PilgrimsRoad", 4.0, -1.4, 235, "dec_012",
                       [mesh("Road", "Box", "Path", [0, 0.006, 0.8], [1.4, 0.01, 2.0])],
                       [mesh("Foot", "Box", "StoneDark", [0, 0.15, 0], [0.4, 0.3, 0.4]),
                        mesh("Upright", "Box", "WoodDark", [0, 1.0, 0], [0.1, 1.5, 0.1]),
                        mesh("Arm", "Box", "WoodDark", [0, 1.35, 0], [0.6, 0.1, 0.1])],
                       [1.0, 1.8, 1.0], [0, 0.9, 0]),
        backdrop_crest(),
    ]
    return level("Lvl_007A", kids, (-2.8, -2.8, 200), "#34406A", [30, -60, 0], NIGHT_SUN, 0.9, NIGHT_AMBIENT, NIGHT_TEXT)


def backdrop_crest():
    """The crest above with the tower on it, dark, beyond the far edge."""
    return obj("Crest", [12.0, -1.2, 10.0], children=[
        mesh("Slope", "Sphere", "HillFar", [0, 0, 0], [12, 4.4, 7], [0, -45, 0]),
        mesh("Tower", "Box", "StoneDark", [0.4, 2.6, 0.4], [0.7, 1.8, 0.7])])


def lvl_008a():
    """The old quarry: pale rock faces, blocks, the derrick, Kamil's hut; the steps to the crest."""
    faces = [mesh("Face%d" % i, "Box", "QuarryRock" if i % 2 else "QuarryRockDark",
                  [-4.0 + 2.6 * i, 1.1, 4.6 - 1.2 * i if i < 3 else 4.6 - 1.2 * i], [2.7, 2.2, 1.0], [0, -20 * i + 20, 0])
             for i in range(4)]
    kids = [
        floor([14, 10], "Sand"),
        strip("Dust", "QuarryRockDark", [0.4, 0.2], [6.0, 4.0], yaw=15),
        obj("QuarryFaces", layer=OBSTACLE, components=[box_collider([12, 2.2, 1.0], [0.6, 1.1, 4.6])], children=faces[:2]),
        obj("Blocks", children=[obj("Block%d" % i, [bx, 0, bz], [0, 15 * i, 0], layer=OBSTACLE,
                                    components=[box_collider([0.9, 0.7, 0.7], [0, 0.35, 0])],
                                    children=[mesh("Stone", "Box", "QuarryRock", [0, 0.35, 0], [0.9, 0.7, 0.7])])
                                for i, (bx, bz) in enumerate([(3.8, -1.8), (4.6, -0.8), (-4.4, -0.4), (-3.6, 0.6)])]),
        obj("Derrick", [3.4, 0, 2.0], layer=OBSTACLE, components=[post_collider(0.3, 3.0)], children=[
            mesh("Mast", "Box", "WoodDark", [0, 1.5, 0], [0.14, 3.0, 0.14]),
            mesh("Boom", "Box", "Wood", [-0.8, 2.5, -0.6], [0.1, 0.1, 2.2], [0, 50, -20]),
            mesh("Hook", "Box", "Metal", [-1.4, 1.6, -1.2], [0.08, 1.4, 0.08])]),
        house("KamilsHut", -3.0, 2.4, 165, w=2.2, d=1.8, h=1.5, walls="StoneDark", windows=1),
        person("Vilma", -2.2, 1.0, 200, "loc_dialogue_vilma_008A"),
        person("Kamil", 0.8, -0.4, 215, "loc_dialogue_kamil_008A"),
        obj("KamilsLantern", [1.4, 0, -0.6], children=[lantern_head("Lamp", 0.2, "LanternLit", 0.24)]),
        # Back: the steps cut in the rock, climbing to the crest.
        decision_point("QuarrySteps", 0.9, 3.0, 200, "dec_013",
                       [obj("Steps", [0, 0, -0.4], rot=[0, 180, 0], children=stone_steps()),
                        rock("SideRock", -1.1, -0.6, 0.8, collide=False)],
                       [mesh("Pillar", "Box", "Stone", [0.9, 0.4, 0.1], [0.3, 0.8, 0.3]),
                        obj("LampHolder", [0.9, 0, 0.1], children=[lantern_head("Lamp", 1.0, size=0.26)])],
                       [2.0, 1.4, 1.4], [0.1, 0.7, -0.2]),
        backdrop_crest(),
    ]
    return level("Lvl_008A", kids, (-2.6, -2.6, 200), "#2C3452", [45, -35, 0], NIGHT_SUN, 0.95, NIGHT_AMBIENT, NIGHT_TEXT)


def chapel(x, z, yaw):
    """The small white chapel with its bell-cote and lit door; its front faces local +z."""
    w, d, h = 2.2, 2.8, 2.0
    parts = [mesh("Walls", "Box", "Whitewash", [0, h / 2, 0], [w, h, d]),
             mesh("RoofL", "Box", "RoofTiles", [-0.6, h + 0.35, 0], [1.4, 0.1, d + 0.3], [0, 0, 35]),
             mesh("RoofR", "Box", "RoofTilesDark", [0.6, h + 0.35, 0], [1.4, 0.1, d + 0.3], [0, 0, -35]),
             mesh("Gable", "Box", "Whitewash", [0, h + 0.3, d / 2 - 0.05], [w - 0.3, 0.6, 0.1]),
             mesh("Door", "Box", "LanternLit", [0, 0.6, d / 2 + 0.02], [0.6, 1.2, 0.05]),
             mesh("Step", "Box", "StoneDark", [0, 0.08, d / 2 + 0.35], [1.2, 0.16, 0.6]),
             mesh("Cote", "Box", "Whitewash", [0, h + 0.95, d / 2 - 0.3], [0.5, 0.6, 0.5]),
             mesh("CoteRoof", "Box", "RoofTiles", [0, h + 1.3, d / 2 - 0.3], [0.6, 0.1, 0.6]),
             mesh("Bell", "Sphere", "Ember", [0, h + 0.9, d / 2 - 0.05], [0.22, 0.26, 0.1])]
    return obj("Chapel", [x, 0, z], [0, yaw, 0], layer=OBSTACLE, components=[box_collider([w, h, d], [0, h / 2, 0])],
               children=parts)


def lvl_009a():
    """The chapel on the saddle: its lit door, the lime tree, the bench; the ridge path to the tower."""
    kids = [
        floor([14, 10], "Grass"),
        strip("Saddle", "Path", [-0.2, -0.6], [5.0, 2.4], yaw=25),
        chapel(2.8, 2.2, 215),
        tree("Lime", -3.8, 2.6, 3.2, 2.0),
        obj("Bench", [-1.8, 0, 0.6], [0, 30, 0], layer=OBSTACLE, components=[box_collider([1.2, 0.45, 0.45], [0, 0.22, 0])],
            children=[mesh("Seat", "Box", "Wood", [0, 0.3, 0], [1.2, 0.08, 0.45]),
                      mesh("Legs", "Box", "WoodDark", [0, 0.13, 0], [1.1, 0.26, 0.35])]),
        person("Agnesa", -1.8, 0.85, 200, "loc_dialogue_agnesa_009A", sitting=True),
        person("Albin", 1.2, 0.6, 215, "loc_dialogue_albin_009A"),
        person("Fero", 2.4, -0.6, 225, "loc_dialogue_fero_009A", sitting=True),
        obj("ChapelSteps", [2.4, 0, -0.95], layer=OBSTACLE, components=[box_collider([0.9, 0.35, 0.5], [0, 0.17, 0])],
            children=[mesh("Step", "Box", "StoneDark", [0, 0.17, 0], [0.9, 0.35, 0.5])]),
        wayside_cross("WaysideCross", -3.6, -1.2, 30),
        rock("Rock1", 5.6, -2.6, 0.8), bush("Bush1", -5.4, -3.4, 0.7), pine("Pine1", 5.8, 0.8, 3.0, 1.3),
        # Back: the ridge path with stones along it, climbing to the tower.
        decision_point("RidgePath", -0.4, 3.6, 200, "dec_014",
                       [mesh("Path", "Box", "Path", [0, 0.006, -0.6], [1.0, 0.01, 2.4])] +
                       [rock("Edge%d" % i, (-0.7 if i % 2 else 0.7), -1.2 + 0.6 * i, 0.4, collide=False) for i in range(4)],
                       [mesh("Marker", "Box", "Stone", [0, 0.35, 0], [0.3, 0.7, 0.3]),
                        mesh("MarkerTop", "Box", "StoneDark", [0, 0.74, 0], [0.36, 0.08, 0.36])],
                       [1.0, 1.0, 1.0], [0, 0.5, 0]),
        backdrop_crest(),
    ]
    return level("Lvl_009A", kids, (-2.6, -2.8, 200), "#2A3150", [35, -45, 0], NIGHT_SUN, 0.95, NIGHT_AMBIENT, NIGHT_TEXT)


# --- Lvl_001A_Tutorial: the orchard behind the square, where Vendel shows Mara the way ----

# Where the tutorial's steps happen (x, z). Each talk or decision step begins where the step
# before it ended, with the player stopped inside an area that lies within reach of the
# character or the signpost (the detector's 1.5 m), because while a step is armed every other
# tap is filtered out and nobody could walk any nearer.
TUTORIAL_WALK_AREA = (-1.0, 0.0)
TUTORIAL_VENDEL = (-1.8, 0.8)
TUTORIAL_RUN_AREA = (2.4, 1.4)
TUTORIAL_SIGNPOST = (3.2, 0.6)
TUTORIAL_PLAYER = (-3.5, -2.5, 45)


def tutorial_area(name, action, accent):
    """A trigger area the tutorial places for a step: a glowing ring on the ground. Its volume
    is a trigger on layer 2, so taps pass through it to the floor and it is no obstacle."""
    return obj(name, layer=TAPS_PASS,
               components=[{"type": "BoxCollider", "isTrigger": True, "size": [1.0, 1.0, 1.0], "center": [0, 0.5, 0]},
                           {"type": "TutorialTriggerableAreaBehaviour", "_actionToAchieve": action}],
               children=[mesh("Ring", "Sphere", "TutorialMark", [0, 0.012, 0], [1.15, 0.02, 1.15]),
                         mesh("Inner", "Sphere", "Cobbles", [0, 0.016, 0], [0.8, 0.02, 0.8]),
                         mesh("Accent", "Sphere", accent, [0, 0.02, 0], [0.3, 0.02, 0.3])])


def armed(components):
    """What makes a talk or decision point a key element of the tutorial: its input filter,
    off until its step begins, and the setup that switches it."""
    return components + [{"type": "InputFilterBehaviour", "enabled": False}, {"type": "TutorialClickableSetupBehaviour"}]


def find(o, name):
    for c in o.get("children", []):
        if c["name"] == name:
            return c
    raise KeyError(name)


def beehive(name, x, z):
    return obj(name, [x, 0, z], layer=OBSTACLE, components=[box_collider([0.6, 0.9, 0.6], [0, 0.45, 0])], children=[
        mesh("Stand", "Box", "WoodDark", [0, 0.15, 0], [0.6, 0.3, 0.6]),
        mesh("Skep", "Sphere", "Reed", [0, 0.58, 0], [0.55, 0.62, 0.55]),
        mesh("Band", "Sphere", "ReedDark", [0, 0.5, 0], [0.58, 0.1, 0.58]),
        mesh("Door", "Box", "Charcoal", [0, 0.36, 0.26], [0.12, 0.08, 0.04])])


def vegetable_bed(name, x, z, yaw, rows=3):
    parts = [mesh("Bed", "Box", "Soil", [0, 0.04, 0], [2.0, 0.08, 1.2])]
    for i in range(rows):
        for j in range(4):
            parts.append(mesh("Leaf%d%d" % (i, j), "Sphere", "GrassDark" if (i + j) % 2 else "Leaves",
                              [-0.72 + j * 0.48, 0.14, -0.36 + i * 0.36], [0.26, 0.16, 0.26]))
    return obj(name, [x, 0, z], [0, yaw, 0], layer=OBSTACLE, components=[box_collider([2.0, 0.3, 1.2], [0, 0.15, 0])],
               children=parts)


def lvl_001a_tutorial():
    vendel = character("Vendel", TUTORIAL_VENDEL[0], TUTORIAL_VENDEL[1], 135, vendel_figure(), "loc_dialogue_vendel", pace=PACE["Vendel"])
    talk = find(vendel, "Talk")
    talk["components"] = armed(talk["components"] + [{"type": "TutorialDialogueBehaviour", "_actionToAchieve": "InteractWithNpc"}])
    signpost = decision_point("ForestSignpost", TUTORIAL_SIGNPOST[0], TUTORIAL_SIGNPOST[1], 30, "dec_000",
                              signpost_decor([(1.45, 60, "Wood"), (1.15, -40, "WoodDark")]),
                              [lantern_head("Lamp", 1.95, size=0.26),
                               mesh("Sign", "Box", "LanternGlass", [0, 1.45, 0.05], [0.16, 0.16, 0.06])],
                              [1.2, 2.3, 1.2], [0, 1.15, 0])
    point = find(signpost, "Decision")
    point["components"] = armed(point["components"] + [{"type": "TutorialDecisionBehaviour", "_actionToAchieve": "InteractWithDecision"}])
    wx, wz = TUTORIAL_WALK_AREA
    rx, rz = TUTORIAL_RUN_AREA
    vx, vz = TUTORIAL_VENDEL
    sx, sz = TUTORIAL_SIGNPOST
    kids = [
        floor([14, 10], "Grass", layer=TUTORIAL_FLOOR),
        strip("Path", "Path", [0.4, -1.0], [1.3, 9.0], yaw=70),
        strip("ForestPath", "Path", [4.6, 2.0], [1.2, 3.2], yaw=45),
        strip("Clover", "GrassDark", [-2.6, 1.6], [3.0, 1.8], yaw=15),
        house("Cottage", -4.4, 3.4, 160, w=2.6, d=2.0, h=1.8),
        house("Shed", -1.0, 4.1, 180, w=1.8, d=1.4, h=1.4, walls="Wood", windows=1, chimney=False),
        fence("FenceWest", -5.6, -0.2, 90, 3.6),
        fence("FenceSouth", -1.0, -4.6, 0, 4.0),
        vegetable_bed("BedNear", -0.6, -3.0, 10),
        beehive("Hive1", 1.6, 3.6), beehive("Hive2", 2.4, 3.9),
        tree("Apple1", 0.8, 2.6, height=2.5, crown=1.4, leaves="LeavesLight"),
        tree("Apple2", -2.6, 2.8, height=2.3, crown=1.3),
        tree("Plum", 2.2, -3.8, height=2.4, crown=1.3),
        pine("Pine1", 5.8, 3.4, 3.6, 1.6), pine("Pine2", 6.3, 1.6, 3.2, 1.4), pine("Pine3", 3.8, 4.3, 3.4, 1.5),
        pine("Pine4", 6.2, -3.6, 3.0, 1.3),
        bush("Hedge1", 6.1, -1.8, 0.8), bush("Hedge2", -5.9, -3.8, 0.7),
        flowers("Flowers", [(-1.8, -1.4, "Flower"), (-1.5, -1.7, "FlowerYellow"), (1.4, 0.6, "Flower"),
                            (1.7, 0.9, "FlowerYellow"), (-3.9, 0.6, "Flower"), (2.9, -0.2, "FlowerYellow")]),
        vendel,
        signpost,
        # The step's areas appear where these stand, when the step begins.
        obj("WalkAreaSpawner", [wx, 0, wz], components=[
            {"type": "TutorialElementSpawnerBehaviour", "_actionToAchieve": "WalkingNearbyWindow",
             "_tutorialElementToSpawn": "templates/TutorialWalkArea"}]),
        obj("RunAreaSpawner", [rx, 0, rz], components=[
            {"type": "TutorialElementSpawnerBehaviour", "_actionToAchieve": "TriggerRunning",
             "_tutorialElementToSpawn": "templates/TutorialRunArea"}]),
        # Where the Tutorial scene's hints are placed on the screen (a hint named N goes to NSpawn).
        obj("WalkHintSpawn", [wx + 0.8, 0.6, wz - 0.8]),  # to the right, clear of Vendel
        obj("TalkHintSpawn", [vx, 2.3, vz]),
        obj("RunHintSpawn", [rx, 0.6, rz]),
        obj("DecisionHintSpawn", [sx, 2.6, sz]),
        backdrop_hill(),
    ]
    # The player's feet: a small trigger that enters the tutorial's areas where the player
    # stands (its detector sphere, 1.5 m wide, is off while an area is to be walked into).
    feet = obj("Feet", layer=TAPS_PASS,
               components=[{"type": "SphereCollider", "isTrigger": True, "center": [0, 0.3, 0], "radius": 0.15}])
    return level("Lvl_001A_Tutorial", kids, TUTORIAL_PLAYER, "#D7A488", [40, -60, 0], "#FFC89A", 0.95, "#6A6C8E",
                 screen="TutorialLevelScreenBehaviour", info_text=False, player_children=[feet])


def tutorial_areas():
    return [tutorial_area("TutorialWalkArea", "WalkingNearbyWindow", "LanternLit"),
            tutorial_area("TutorialRunArea", "TriggerRunning", "Ember")]


# --- the Tutorial scene: the begin hint, the window and its steps ------------------------

PAPER, INK, FRAME, INK_SOFT = "#F4E9D8", "#3A2A1C", "#6B5238", "#5A4630"


def rect(anchor_min, anchor_max, size, pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def ui(name, components, children=None, active=None):
    o = {"name": name, "components": components}
    if active is not None:
        o["active"] = active
    if children:
        o["children"] = children
    return o


def label(name, loca_id, rect_component, size, alignment="MiddleLeft", color=INK):
    return ui(name, [rect_component, {"type": "Text", "text": "", "fontSize": size, "color": color,
                                      "alignment": alignment, "lineSpacing": 1.1},
                     {"type": "LocaBehaviour", "_locaId": loca_id}])


def banner(title_id, text_id):
    """The step's instructions: a paper strip across the bottom (the pause button has the top
    left corner; what lies ahead of Mara is up the screen), on no interface layer and no tap
    target, so every tap outside the windows still reaches the level."""
    return ui("Banner", [rect((0, 0), (1, 0), (-32, 150), (0, 16), (0.5, 0)),
                         {"type": "Image", "color": FRAME, "raycastTarget": False}], [
        ui("Paper", [rect((0, 0), (1, 1), (-8, -8)), {"type": "Image", "color": PAPER, "raycastTarget": False}], [
            label("Title", title_id, rect((0, 1), (1, 1), (-40, 34), (0, -12), (0.5, 1)), 24, color=INK_SOFT),
            label("Text", text_id, rect((0, 0), (1, 1), (-40, -62), (0, -23)), 24, alignment="UpperLeft"),
        ])])


def hint(name, loca_id, width=230):
    """A small hint standing on its marker in the level, placed there when its step begins."""
    return ui(name, [rect((0, 0), (0, 0), (width, 58), pivot=(0.5, 0)), {"type": "Image", "color": FRAME, "raycastTarget": False},
                     {"type": "TutorialSpawnAttacherBehaviour"}], [
        ui("Paper", [rect((0, 0), (1, 1), (-6, -6)), {"type": "Image", "color": "#FFF4D6", "raycastTarget": False}], [
            label("Text", loca_id, rect((0, 0), (1, 1), (-16, -8)), 22, alignment="MiddleCenter")])])


def step(name, goal, preconditions, number, key, hint_name, hint_width=230):
    return ui(name, [rect((0, 0), (1, 1), (0, 0)),
                     {"type": "TutorialStepBeginBehaviour", "_stepGoal": goal,
                      "_playerComponentPreconditions": [{"PlayerComponent": c, "ComponentState": s} for c, s in preconditions]},
                     {"type": "TutorialEventHandlingProviderBehaviour"}], [
        banner("loc_tutorial_step_%d" % number, "loc_tutorial_%s_text" % key),
        hint(hint_name, "loc_tutorial_%s_hint" % key, hint_width)])


def tutorial_scene():
    on, off = "Enabled", "Disabled"
    steps = [
        # Walk into the ring beside Vendel: single taps walk; nothing else yet. Path finding
        # off and on again stops Mara where the tap that opened the window had sent her, so
        # that the camera stands still while the step's hint is placed.
        step("WalkStep", "WalkingNearbyWindow",
             [("InteractableDetection", off), ("Running", off), ("Pathfinding", off), ("Pathfinding", on), ("Walking", on)],
             1, "walk", "WalkHint", hint_width=170),
        # Talk to Vendel. Switching path finding off stops Mara inside the ring, beside him;
        # on again, she could walk, but he is the only thing a tap reaches now.
        step("TalkStep", "InteractWithNpc",
             [("Pathfinding", off), ("Pathfinding", on), ("Walking", on), ("Running", off), ("InteractableDetection", on)],
             2, "talk", "TalkHint"),
        # Double tap to run into the ring by the signpost: single taps do not walk now.
        step("RunStep", "TriggerRunning",
             [("InteractableDetection", off), ("Walking", off), ("Running", on), ("Pathfinding", on)], 3, "run", "RunHint"),
        # Stopped beside the signpost the same way, take the way into the forest.
        step("DecisionStep", "InteractWithDecision",
             [("Pathfinding", off), ("Pathfinding", on), ("Running", off), ("Walking", on), ("InteractableDetection", on)],
             4, "decision", "DecisionHint"),
    ]
    canvas = ui("TutorialCanvas", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.75,
                                    "sortOrder": 10}], [
        ui("Begin", [rect((0, 0), (1, 1), (0, 0)),
                     {"type": "TutorialBeginBehaviour", "_tutorialWindow": {"ref": "TutorialCanvas/Window",
                                                                           "component": "TutorialWindowBehaviour"}}],
           [banner("loc_tutorial_begin_title", "loc_tutorial_begin_text")]),
        ui("Window", [rect((0, 0), (1, 1), (0, 0)), {"type": "TutorialWindowBehaviour"}], steps, active=False),
    ])
    return {"objects": [canvas]}


# --- the figures' motion -------------------------------------------------------------------
# The clips of content/animation that every figure shares (paths from the animated object: the
# player or a character, whose child "Figure" is the figure). Every state names the same parts,
# so that entering one leaves nothing posed by another; transitions cross-fade for a fifth of a
# second. Legs and arms turn about x: a negative angle swings them forward.

CYCLE_KEYS = 8  # keys per walking or running cycle, enough for a smooth swing


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"time": r(t), "vector": r(list(v))} for t, v in keys]}


def cycle(length, f):
    """Keys of f(phase 0..1) over one cycle, the last equal to the first so the loop closes."""
    return [(length * i / CYCLE_KEYS, f(i / CYCLE_KEYS)) for i in range(CYCLE_KEYS)] + [(length, f(0))]


def stride_clip(length, legs, arms, bob, lean, twist):
    """A walking or running cycle: legs and arms swing in opposition, the figure rises at
    each step, the body leans forward and twists against the arms, the head keeps level."""
    sin = lambda ph: math.sin(2 * math.pi * ph)
    return {"length": length, "loop": True, "tracks": [
        track("Figure", "Position", cycle(length, lambda ph: (0, bob * abs(sin(ph)), 0))),
        track("Figure/Body", "Rotation", cycle(length, lambda ph: (lean, twist * sin(ph), 0))),
        track("Figure/Head", "Rotation", cycle(length, lambda ph: (-lean * 0.5, -twist * 0.6 * sin(ph), 0))),
        track("Figure/Head/Eyes", "Scale", [(0, (1, 1, 1)), (length, (1, 1, 1))]),
        track("Figure/LeftLeg", "Rotation", cycle(length, lambda ph: (-legs * sin(ph), 0, 0))),
        track("Figure/RightLeg", "Rotation", cycle(length, lambda ph: (legs * sin(ph), 0, 0))),
        track("Figure/LeftArm", "Rotation", cycle(length, lambda ph: (arms * sin(ph), 0, -4))),
        track("Figure/RightArm", "Rotation", cycle(length, lambda ph: (-arms * sin(ph), 0, 4))),
    ]}


IDLE_LENGTH = 4.8
BLINKS = (1.9, 4.25)  # seconds into the idle loop; the animators' paces spread them apart


def blink_keys(length, blinks):
    """The eyes shut for about a tenth of a second at each blink: squashed on y, then open."""
    keys = [(0, (1, 1, 1))]
    for at in blinks:
        keys += [(at, (1, 1, 1)), (at + 0.05, (1, 0.1, 1)), (at + 0.1, (1, 0.1, 1)), (at + 0.18, (1, 1, 1))]
    return keys + [(length, (1, 1, 1))]


def idle_clip(seated=False):
    """Standing (or seated) still: breathing, the arms easing, a look round, two blinks."""
    length = IDLE_LENGTH
    breath = lambda ph: 0.5 - 0.5 * math.cos(4 * math.pi * ph)  # two breaths a loop
    look = [(0, (0, 0, 0)), (0.9, (0, 0, 0)), (1.4, (3, 8, 0)), (2.4, (3, 8, 0)), (2.9, (0, 0, 0)),
            (3.4, (-2, -6, 0)), (4.0, (-2, -6, 0)), (4.5, (0, 0, 0)), (length, (0, 0, 0))]
    tracks = [
        track("Figure", "Position", cycle(length, lambda ph: (0, (0.006 if seated else 0.012) * breath(ph), 0))),
        track("Figure/Body", "Rotation", cycle(length, lambda ph: (1.5 * breath(ph), 0, 0))),
        track("Figure/Head", "Rotation", look),
        track("Figure/Head/Eyes", "Scale", blink_keys(length, BLINKS)),
        track("Figure/LeftArm", "Rotation", cycle(length, lambda ph: (-2 * breath(ph), 0, -2 - 2 * breath(ph)))),
        track("Figure/RightArm", "Rotation", cycle(length, lambda ph: (-2 * breath(ph), 0, 2 + 2 * breath(ph)))),
    ]
    if not seated:
        tracks += [track("Figure/LeftLeg", "Rotation", [(0, (0, 0, 0)), (length, (0, 0, 0))]),
                   track("Figure/RightLeg", "Rotation", [(0, (0, 0, 0)), (length, (0, 0, 0))])]
    return {"length": length, "loop": True, "tracks": tracks}


def animations():
    """content/animation files by name. The movement controller follows the float "Speed" that
    the player's movement sets (0 standing, 3 walking, 6 running): above 0.1 it walks, above
    4.5 it runs."""
    fade = 0.2

    def to(frm, dst, mode, threshold):
        return {"from": frm, "to": dst, "conditions": [{"parameter": "Speed", "mode": mode, "threshold": threshold}],
                "duration": fade}
    return {
        "FigureIdle": idle_clip(),
        "FigureSeatedIdle": idle_clip(seated=True),
        "FigureWalk": stride_clip(0.5, legs=32, arms=28, bob=0.04, lean=4, twist=5),
        "FigureRun": stride_clip(0.36, legs=50, arms=55, bob=0.08, lean=12, twist=8),
        "FigureMovement": {
            "entryState": "Idle",
            "parameters": [{"name": "Speed", "defaultValue": 0}],
            "states": [{"name": "Idle", "clip": "animation/FigureIdle"},
                       {"name": "Walk", "clip": "animation/FigureWalk"},
                       {"name": "Run", "clip": "animation/FigureRun"}],
            "transitions": [to("Idle", "Run", "Greater", 4.5), to("Idle", "Walk", "Greater", 0.1),
                            to("Walk", "Run", "Greater", 4.5), to("Walk", "Idle", "Less", 0.1),
                            to("Run", "Idle", "Less", 0.1), to("Run", "Walk", "Less", 4.5)],
        },
        "FigureSeated": {"entryState": "Idle", "states": [{"name": "Idle", "clip": "animation/FigureSeatedIdle"}]},
    }


def player_template():
    """templates/Player with Mara's figure and the movement controller; the rest of the
    template (the agent, the states, the detector) is kept as written."""
    with open(os.path.join(TEMPLATES, "Player.json"), encoding="utf-8") as f:
        player = json.load(f)
    player["children"] = [mara_figure() if c.get("name") == "Figure" else c for c in player.get("children", [])]
    for c in player["components"]:
        if c["type"] == "Animator":
            c["controller"] = "animation/FigureMovement"
    return player


def lineup():
    """A line-up of the cast for the story's notes (tools/levels/make_lineup.sh): every
    speaking character side by side on a plain floor, in rows of five across the screen, standing
    in for the test level and framed like every level, the player (Mara) in the middle of the
    third row where the camera follows her. Hedviga sits on a stool."""
    rows = [["Hedviga", "Zora", "Tobias", "Vendel", "Agnesa"],
            ["Fero", "Lenka", "Roza", "Matej", "Ondrej"],
            ["Ilja", "Simon", "Mara", "Kamil", "Beno"],
            ["Pavol", "Dorota", "Jozko", "Vilma", "Albin"]]
    kids = [floor((22, 22), "Grass")]
    right, up = (math.sqrt(0.5), -math.sqrt(0.5)), (math.sqrt(0.5), math.sqrt(0.5))
    for row, names in enumerate(rows):
        for col, name in enumerate(names):
            if name == "Mara":
                continue
            along, depth = (col - 2) * 1.75, (2 - row) * 2.9
            x, z = right[0] * along + up[0] * depth, right[1] * along + up[1] * depth
            seated = name == "Hedviga"
            fig = hedviga_figure() if seated else FIGURES[name]() if name in FIGURES else cast_figure(name)
            parts = [fig] + ([mesh("Stool", "Box", "Wood", [0, 0.2, 0.2], [0.5, 0.4, 0.5])] if seated else [])
            kids.append(obj(name, [x, 0, z], [0, 225, 0], components=[figure_animator(seated, PACE[name])], children=parts))
    return level("Lvl_999A", kids, (0.0, 0.0, 225), "#8FA6C8", [50, -30, 0], "#FFF4E0", 1.0, "#7C88A8",
                 info_text=False)


# --- framing --------------------------------------------------------------------------------
# What must be in view when a level starts, at both window shapes we design for: every
# decision and dialogue point with its look, and the level's landmarks (LANDMARKS). The check
# (make_levels.py --framing) projects the meshes' boxes with the level camera at the player's
# start; the screenshots (tools/levels/make_screenshots.sh --check DIR) show the same.

LANDMARKS = {"Lvl_001A": ["GreatLantern", "Well"], "Lvl_002A": ["Kiln"], "Lvl_002B": ["Jetty"], "Lvl_003A": ["Tower"]}
WINDOWS = ((1280, 720), (390, 844))
FRAME_MARGIN = 0.2  # world units kept clear of the window's edge


def yaw_turn(v, yaw):
    a = math.radians(yaw)
    return [v[0] * math.cos(a) + v[2] * math.sin(a), v[1], -v[0] * math.sin(a) + v[2] * math.cos(a)]


def mesh_points(o, at=(0, 0, 0), yaw=0.0):
    """The corners of the boxes round every mesh under o, in level space (positions and turns
    about y; a part tilted otherwise counts with its largest extent on every axis)."""
    pos = o.get("position", [0, 0, 0])
    here = [a + b for a, b in zip(at, yaw_turn(pos, yaw))]
    rot = o.get("rotation", [0, 0, 0])
    turn = yaw + rot[1]
    points = []
    for c in o.get("components", []):
        if c.get("type") != "MeshRenderer":
            continue
        sc = o.get("scale", [1, 1, 1])
        sc = [sc] * 3 if not isinstance(sc, list) else sc
        half = [sc[0] / 2, sc[1] * (1.0 if c["mesh"] == "Capsule" else 0.5), sc[2] / 2]
        if rot[0] or rot[2]:
            half = [max(half)] * 3
        for dx in (-1, 1):
            for dy in (-1, 1):
                for dz in (-1, 1):
                    corner = yaw_turn([dx * half[0], dy * half[1], dz * half[2]], turn)
                    points.append([a + b for a, b in zip(here, corner)])
    for child in o.get("children", []):
        points += mesh_points(child, here, turn)
    return points


def framed_parts(level_data):
    """(name, points) of what the level's start must show."""
    wanted = set(LANDMARKS.get(level_data["name"], []))
    parts = []
    for child in level_data["children"]:
        if "template" in child:
            continue
        has_point = any(c.get("type") in ("DecisionNodeBehaviour", "DialogueInteractable")
                        for o in walk(child) for c in o.get("components", []))
        if has_point or child["name"] in wanted:
            parts.append((child["name"], mesh_points(child)))
    return parts


def walk(o):
    yield o
    for c in o.get("children", []):
        yield from walk(c)


def framing_report(level_data):
    """Lines naming each part out of view at each window size; empty when all is in view."""
    player = next(c for c in level_data["children"] if c.get("name") == "Player")["position"]
    eye = camera_offset()
    up, right = (0.5, math.sqrt(0.5), 0.5), (math.sqrt(0.5), 0, -math.sqrt(0.5))
    centre_up = sum(a * b for a, b in zip(eye, up))
    problems = []
    for width, height in WINDOWS:
        half_h = max(ORTHOGRAPHIC_SIZE, MIN_VISIBLE_WIDTH / 2 * height / width)
        half_w = half_h * width / height
        for name, points in framed_parts(level_data):
            xs = [sum((p[i] - player[i]) * right[i] for i in range(3)) for p in points]
            ys = [sum((p[i] - player[i]) * up[i] for i in range(3)) - centre_up for p in points]
            over = max(max(xs) - half_w, -half_w - min(xs), max(ys) - half_h, -half_h - min(ys)) + FRAME_MARGIN
            if over > 0:
                problems.append("%s %dx%d: %s is %.2f m out of view" % (level_data["name"], width, height, name, over))
    return problems


# --- writing ------------------------------------------------------------------------------

def dump(o, indent=0):
    """One line per object without children; an object with children opens a block."""
    pad = " " * indent
    if "children" not in o:
        return pad + json.dumps(o, ensure_ascii=False)
    head = {k: v for k, v in o.items() if k != "children"}
    inner = json.dumps(head, ensure_ascii=False)[:-1]
    kids = ",\n".join(dump(c, indent + 4) for c in o["children"])
    return "%s%s, \"children\": [\n%s\n%s]}" % (pad, inner, kids, pad)


def dump_data(data):
    """An animation file with one line per key, state or transition."""
    lines = []
    for key, value in data.items():
        if isinstance(value, list) and value and key == "tracks":
            items = []
            for t in value:
                keys = ",\n".join("      " + json.dumps(k) for k in t["keys"])
                items.append('    { "path": %s, "property": %s, "keys": [\n%s\n    ] }'
                             % (json.dumps(t["path"]), json.dumps(t["property"]), keys))
            lines.append('  "%s": [\n%s\n  ]' % (key, ",\n".join(items)))
        elif isinstance(value, list) and value:
            lines.append('  "%s": [\n%s\n  ]' % (key, ",\n".join("    " + json.dumps(v, ensure_ascii=False) for v in value)))
        else:
            lines.append("  %s: %s" % (json.dumps(key), json.dumps(value)))
    return "{\n" + ",\n".join(lines) + "\n}"


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    print("wrote", os.path.relpath(path, ROOT))


def write_all():
    for make in STORY_LEVELS:
        data = make()
        write(os.path.join(TEMPLATES, data["name"] + ".json"), dump(data))
    for name, colour in sorted({**cast_materials(), **LEVEL_MATERIALS}.items()):
        write(os.path.join(MATERIALS, name + ".json"), json.dumps({"color": colour}, indent=2))
    for area in tutorial_areas():
        write(os.path.join(TEMPLATES, area["name"] + ".json"), dump(area))
    write(os.path.join(SCENES, "Tutorial.json"), json.dumps(tutorial_scene(), ensure_ascii=False, indent=2))
    write(os.path.join(TEMPLATES, "Player.json"), json.dumps(player_template(), ensure_ascii=False, indent=2))
    for name, data in animations().items():
        write(os.path.join(ANIMATION, name + ".json"), dump_data(data))


STORY_LEVELS = (lvl_001a, lvl_002a, lvl_002b, lvl_004a, lvl_005a, lvl_006a, lvl_007a, lvl_008a, lvl_009a, lvl_003a,
                lvl_001a_tutorial)


def main():
    if sys.argv[1:2] == ["--framing"]:
        # Checks that every level's start shows its points and landmarks; writes nothing.
        problems = [line for make in STORY_LEVELS for line in framing_report(make())]
        print("\n".join(problems) if problems else "every level's points and landmarks are in view")
        sys.exit(1 if problems else 0)
    if sys.argv[1:2] == ["--lineup"]:
        # The line-up level only, to the file given (tools/levels/make_lineup.sh).
        write(sys.argv[2], dump(lineup()))
        return
    write_all()


if __name__ == "__main__":
    main()
