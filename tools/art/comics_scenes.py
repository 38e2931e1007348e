#!/usr/bin/env python3
"""Writes the drawings of chapter one's new comics slides (docs/STORY.md, "Comics") as SVG,
tools/art/comics/<comics id>_<k>.svg (960 x 540), in the flat style and dusk-to-night palette
of the first slides: a small kit of shapes (sky bands, hills, pines, houses, the tower, the
people in their story colours, lanterns and their glow) and one short function per slide
that places them. The SVGs are the sources tools/art/make_comics.sh renders, like the
hand-drawn ones; edit a slide here and run this again, or draw over the written SVG by hand
and drop its entry here. Keep faces and hands above the lowest quarter, where the text band
lies in a landscape window. Run from anywhere:
  tools/art/comics_scenes.py [SLIDE...]     (no SLIDE: all of them)
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 960, 540
SKIN = "#F2C9A0"
INK = "#1B1F2A"

# The people's colours in the pictures, as on their levels.
PEOPLE = {
    "mara": dict(coat="#D9644A", legs="#3F5A7A", hair="#4A3426", ponytail=True),
    "hedviga": dict(coat="#6A5B7A", legs="#6A5B7A", hair="#EFEDE8", shawl="#4C8A52", bun=True, skirt=True),
    "zora": dict(coat="#B5302B", legs="#B5302B", hair="#6E4527", apron="#F5F1E7", bun=True, skirt=True),
    "tobias": dict(coat="#3F6FB8", legs="#3A3A4A", hair="#5A3A22", cap="#7A5230", child=True),
    "vendel": dict(coat="#5E7358", legs="#5A4A3C", hair="#DCD6CB", hat="#4A3B2E", beard="#DCD6CB", tall=True),
    "ilja": dict(coat="#716F76", legs="#3E3B3A", hair="#2A221E", cap="#34302E", beard="#2A221E", tall=True),
    "agnesa": dict(coat="#D8C6A6", legs="#D8C6A6", hair="#6A4A32", apron="#7A5236", bonnet="#F4F0E8", skirt=True),
    "beno": dict(coat="#2E5E93", legs="#4A4238", hair="#A3A29C", hat="#6A5234", beard="#A3A29C"),
    "dorota": dict(coat="#D9CBB0", legs="#5A4A3A", arms="#6A5A48", hair="#B8B8B0", hat="#7A7A7A", skirt=True, tall=True),
    "pavol": dict(coat="#7A5A3A", legs="#4A4036", hair="#4A3A2A", knit="#4A7A3A"),
    "villager1": dict(coat="#6A6A8A", legs="#2E2E3A", hair="#3A2A22"),
    "villager2": dict(coat="#8A5A3A", legs="#3A3430", hair="#8A6A4A", skirt=True),
    "villager3": dict(coat="#4A6A80", legs="#2E2E3A", hair="#2A1E16"),
}


class Drawing:
    def __init__(self):
        self.parts = []

    def add(self, text):
        self.parts.append(text)

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (W, H, W, H)
                + "\n".join(self.parts) + "\n</svg>\n")

    # --- the world -------------------------------------------------------------------------
    def sky(self, bands):
        self.add('<rect width="%d" height="%d" fill="%s"/>' % (W, H, INK))
        step = H / len(bands) * 0.62
        for i, colour in enumerate(bands):
            self.add('<rect y="%.1f" width="%d" height="%.1f" fill="%s"/>' % (i * step, W, step + 1, colour))

    def stars(self, spots):
        for x, y in spots:
            self.add('<circle cx="%d" cy="%d" r="1.6" fill="#F4E9D8"/>' % (x, y))

    def moon(self, x, y, r=26):
        self.glow(x, y, r * 3.2, "#E8E4D0", 0.08, rings=3)
        self.add('<circle cx="%d" cy="%d" r="%d" fill="#ECE6CC"/>' % (x, y, r))

    def glow(self, x, y, r, colour="#F2C46D", opacity=0.18, rings=4):
        for i in range(rings):
            self.add('<circle cx="%d" cy="%d" r="%.1f" fill="%s" opacity="%.2f"/>'
                     % (x, y, r * (rings - i) / rings, colour, opacity))

    def hill(self, points, colour):
        d = "M" + " L".join("%d,%d" % p for p in points) + " Z"
        self.add('<path d="%s" fill="%s"/>' % (d, colour))

    def curve(self, d, colour, opacity=1.0):
        self.add('<path d="%s" fill="%s" opacity="%.2f"/>' % (d, colour, opacity))

    def ground(self, y, colour):
        self.add('<rect y="%d" width="%d" height="%d" fill="%s"/>' % (y, W, H - y, colour))

    def pine(self, x, y, s, colour="#2B2F45"):
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#2A2420"/>' % (x - s * 0.06, y - s * 0.1, s * 0.12, s * 0.2))
        self.add('<path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" fill="%s"/>'
                 % (x - s * 0.38, y - s * 0.08, x, y - s, x + s * 0.38, y - s * 0.08, colour))

    def trunk(self, x, w, colour="#1A1E28", top=0, bottom=440):
        self.add('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x, top, w, bottom - top, colour))

    def house(self, x, y, w, h, wall="#F4E9D8", roof="#A33B32", lit=True):
        self.add('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>' % (x, y, w, h, wall))
        self.add('<path d="M%d,%d L%d,%d L%d,%d Z" fill="%s"/>' % (x - 8, y, x + w / 2, y - h * 0.7, x + w + 8, y, roof))
        self.add('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                 % (x + w * 0.2, y + h * 0.3, w * 0.22, h * 0.26, "#F2C46D" if lit else "#2B2F45"))
        self.add('<rect x="%d" y="%d" width="%d" height="%d" fill="#6B4A3A"/>' % (x + w * 0.6, y + h * 0.45, w * 0.2, h * 0.55))

    def tower(self, x, y, s, colour="#5A5F6A", flame=False, dark="#3D3A5C"):
        """The watchtower, its foot at (x, y), s pixels wide."""
        h = s * 2.4
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x - s / 2, y - h, s, h, colour))
        for i in range(4):
            self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>'
                     % (x - s / 2 + i * s / 3.5, y - h - s * 0.22, s * 0.18, s * 0.24, colour))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x - s * 0.07, y - h * 0.6, s * 0.14, s * 0.3, dark))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x - s * 0.16, y - s * 0.5, s * 0.32, s * 0.5, dark))
        if flame:
            self.flame(x, y - h - s * 0.2, s * 0.5)

    def flame(self, x, y, s):
        self.glow(x, y - s * 0.4, s * 2.2, "#E89A5B", 0.16)
        self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="#E8704A"/>'
                 % (x - s * 0.5, y, x - s * 0.6, y - s * 0.8, x, y - s * 1.4, x + s * 0.6, y - s * 0.8, x + s * 0.5, y))
        self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="#F2C46D"/>'
                 % (x - s * 0.28, y, x - s * 0.3, y - s * 0.5, x, y - s * 0.9, x + s * 0.3, y - s * 0.5, x + s * 0.28, y))

    def lantern(self, x, y, s=1.0, lit=True):
        """A hand lantern hanging at (x, y): its ring on top."""
        if lit:
            self.glow(x, y + 14 * s, 34 * s, "#F2C46D", 0.2, rings=3)
        self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" stroke="#2A2420" stroke-width="%.1f" fill="none"/>'
                 % (x - 5 * s, y + 4 * s, x, y - 4 * s, x + 5 * s, y + 4 * s, 2 * s))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#6B4A3A"/>' % (x - 8 * s, y + 4 * s, 16 * s, 4 * s))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>'
                 % (x - 7 * s, y + 8 * s, 14 * s, 16 * s, "#F2C46D" if lit else "#3D3A5C"))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#6B4A3A"/>' % (x - 8 * s, y + 24 * s, 16 * s, 4 * s))

    def great_lantern(self, x, y, s=1.0, lit=False):
        """The great lantern on its pole, the pole's foot at (x, y)."""
        if lit:
            self.glow(x, y - 300 * s, 150 * s, "#F2C46D", 0.14, rings=5)
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x - 28 * s, y - 14 * s, 56 * s, 14 * s, INK))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x - 8 * s, y - 270 * s, 16 * s, 260 * s, INK))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x - 44 * s, y - 360 * s, 88 * s, 92 * s, INK))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>'
                 % (x - 34 * s, y - 350 * s, 68 * s, 74 * s, "#F2C46D" if lit else "#2B2F45"))
        if lit:
            self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="#F4E9D8"/>'
                     % (x, y - 290 * s, x - 12 * s, y - 315 * s, x, y - 344 * s, x + 12 * s, y - 315 * s, x, y - 290 * s))

    def reeds(self, x, y, n=6, s=1.0):
        for i in range(n):
            px = x + (i - n / 2) * 9 * s
            h = (60 + (i * 17) % 30) * s
            self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#3A4A2E"/>' % (px, y - h, 3 * s, h))
            if i % 2 == 0:
                self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="#5A3C2E"/>'
                         % (px - 2 * s, y - h - 14 * s, 7 * s, 16 * s, 3 * s))

    # --- people --------------------------------------------------------------------------
    def person(self, who, x, y, s=1.0, back=False, arm=None, carry=None, seated=False):
        """Somebody standing with feet at (x, y); s: 1 is a grown-up about 200 px tall.
        back: seen from behind; arm: "up" raises the right arm (x + side), "out" stretches it;
        carry: "lantern", "lamp" (the keeper's small hand lamp, lit), "torch" (a resin torch,
        burning), "flask" (Beňo's oil flask, tipped) or "pot" (a clay pot of embers) in the
        right hand; seated: sitting on something about 40 px high at s 1, knees to the front."""
        p = PEOPLE[who]
        if p.get("child"):
            s *= 0.66
        if p.get("tall"):
            s *= 1.08
        body_top, hip = y - 150 * s, y - 80 * s
        if seated:
            body_top, hip = y - 112 * s, y - 42 * s
        arms = p.get("arms", p["coat"])
        self.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" opacity="0.35"/>' % (x, y + 4 * s, 32 * s, 6 * s, INK))
        if p.get("skirt"):
            self.add('<path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" fill="%s"/>'
                     % (x - 22 * s, body_top + 40 * s, x - 32 * s, y - 8 * s, x + 32 * s, y - 8 * s, x + 22 * s, body_top + 40 * s, p["coat"]))
            self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x - 14 * s, y - 10 * s, 10 * s, 12 * s, INK))
            self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x + 4 * s, y - 10 * s, 10 * s, 12 * s, INK))
        else:
            self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x - 16 * s, hip, 13 * s, y - hip, p["legs"]))
            self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x + 3 * s, hip, 13 * s, y - hip, p["legs"]))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s"/>'
                 % (x - 26 * s, body_top, 52 * s, 78 * s, 10 * s, p["coat"]))
        if "apron" in p and not back:
            self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>'
                     % (x - 15 * s, body_top + 22 * s, 30 * s, (y - body_top - 30 * s) if seated else 100 * s, p["apron"]))
        if "shawl" in p:
            self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" fill="%s"/>'
                     % (x - 30 * s, body_top + 26 * s, x - 30 * s, body_top - 4 * s, x, body_top - 2 * s,
                        x + 30 * s, body_top - 4 * s, x + 30 * s, body_top + 26 * s, x, body_top + 46 * s, p["shawl"]))
        # arms
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s"/>'
                 % (x - 36 * s, body_top + 4 * s, 12 * s, 60 * s, 6 * s, arms))
        if arm == "up":
            self.add('<path d="M%.1f,%.1f L%.1f,%.1f" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>'
                     % (x + 28 * s, body_top + 8 * s, x + 48 * s, body_top - 48 * s, arms, 12 * s))
            self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x + 50 * s, body_top - 54 * s, 7 * s, SKIN))
        elif arm == "out":
            self.add('<path d="M%.1f,%.1f L%.1f,%.1f" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>'
                     % (x + 28 * s, body_top + 10 * s, x + 66 * s, body_top + 22 * s, arms, 12 * s))
            self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x + 70 * s, body_top + 24 * s, 7 * s, SKIN))
        else:
            self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s"/>'
                     % (x + 24 * s, body_top + 4 * s, 12 * s, 60 * s, 6 * s, arms))
        hand = ((x + 50 * s, body_top - 54 * s) if arm == "up" else (x + 70 * s, body_top + 24 * s) if arm == "out"
                else (x + 30 * s, body_top + 64 * s))
        if carry == "lamp":
            self.hand_lamp(hand[0], hand[1] - 2 * s, s)
        elif carry == "torch":
            self.add('<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#6B4A3A" stroke-width="%.1f" stroke-linecap="round"/>'
                     % (hand[0] - 8 * s, hand[1] + 14 * s, hand[0] + 14 * s, hand[1] - 30 * s, 6 * s))
            self.flame(hand[0] + 15 * s, hand[1] - 28 * s, 22 * s)
        elif carry == "flask":
            self.add('<g transform="rotate(-70 %.1f %.1f)"><rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="#8A8A94"/>'
                     '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#5A5A64"/></g>'
                     % (hand[0], hand[1], hand[0] - 9 * s, hand[1] - 14 * s, 18 * s, 28 * s, 3 * s,
                        hand[0] - 4 * s, hand[1] - 22 * s, 8 * s, 9 * s))
        elif carry == "pot":
            self.glow(hand[0], hand[1] + 4 * s, 40 * s, "#E89A5B", 0.18, rings=3)
            self.add('<path d="M%.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Z" fill="#8A5A3A"/>'
                     % (hand[0] - 14 * s, hand[1], hand[0] - 10 * s, hand[1] + 22 * s, hand[0], hand[1] + 26 * s,
                        hand[0] + 10 * s, hand[1] + 22 * s, hand[0] + 14 * s, hand[1]))
            for dx in (-7, 0, 7):
                self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>'
                         % (hand[0] + dx * s, hand[1] - 1 * s, 4 * s, "#E8704A" if dx else "#F2C46D"))
        if carry == "lantern":
            self.lantern(x + 50 * s if arm == "up" else x + 70 * s if arm == "out" else x + 32 * s,
                         body_top - 50 * s if arm == "up" else body_top + 26 * s if arm == "out" else body_top + 64 * s, s * 0.9)
        # head
        hy = body_top - 28 * s
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x - 6 * s, hy + 14 * s, 12 * s, 16 * s, SKIN))
        self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x, hy, 24 * s, p["hair"] if back else SKIN))
        if not back:
            self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="%s"/>'
                     % (x - 24 * s, hy - 2 * s, x - 22 * s, hy - 28 * s, x, hy - 26 * s, x + 22 * s, hy - 28 * s, x + 24 * s, hy - 2 * s, p["hair"]))
            if "beard" in p:
                self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="%s"/>'
                         % (x - 20 * s, hy + 4 * s, x, hy + 40 * s, x + 20 * s, hy + 4 * s, p["beard"]))
            self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#2A2A2A"/><circle cx="%.1f" cy="%.1f" r="%.1f" fill="#2A2A2A"/>'
                     % (x - 8 * s, hy + 2 * s, 2.6 * s, x + 8 * s, hy + 2 * s, 2.6 * s))
        if p.get("ponytail"):
            if back:
                self.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"/>' % (x, hy + 26 * s, 7 * s, 16 * s, p["hair"]))
            else:
                self.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"/>' % (x + 25 * s, hy + 4 * s, 7 * s, 16 * s, p["hair"]))
        if p.get("bun"):
            self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x, hy - 26 * s, 10 * s, p["hair"]))
        if "cap" in p:
            self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="%s"/>' % (x - 25 * s, hy - 6 * s, x, hy - 40 * s, x + 25 * s, hy - 6 * s, p["cap"]))
            self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x, hy - 10 * s, 34 * s, 5 * s, p["cap"]))
        if "hat" in p:
            self.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"/>' % (x, hy - 16 * s, 40 * s, 6 * s, p["hat"]))
            self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="%s"/>' % (x - 20 * s, hy - 16 * s, x, hy - 52 * s, x + 20 * s, hy - 16 * s, p["hat"]))
        if "bonnet" in p:
            self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="%s"/>' % (x - 27 * s, hy, x, hy - 46 * s, x + 27 * s, hy, p["bonnet"]))
        if "knit" in p:
            self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="%s"/>' % (x - 25 * s, hy - 4 * s, x, hy - 44 * s, x + 25 * s, hy - 4 * s, p["knit"]))
            self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x, hy - 30 * s, 6 * s, p["knit"]))

    def hand_lamp(self, x, y, s=1.0):
        """Hedviga's hand lamp, its small flame lit, held by its ring at (x, y)."""
        self.glow(x, y + 16 * s, 30 * s, "#F2C46D", 0.22, rings=3)
        self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" stroke="#2A2420" stroke-width="%.1f" fill="none"/>'
                 % (x - 6 * s, y + 6 * s, x, y - 4 * s, x + 6 * s, y + 6 * s, 2 * s))
        self.add('<path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" fill="#C98A3A"/>'
                 % (x - 9 * s, y + 6 * s, x + 9 * s, y + 6 * s, x + 12 * s, y + 28 * s, x - 12 * s, y + 28 * s))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#F2C46D"/>' % (x - 6 * s, y + 10 * s, 12 * s, 14 * s))
        self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="#E8704A"/>'
                 % (x - 3 * s, y + 22 * s, x - 3 * s, y + 16 * s, x, y + 12 * s, x + 3 * s, y + 16 * s, x + 3 * s, y + 22 * s))

    def carried(self, x, y, s=1.0, carry=None):
        """Mara coming towards us with Hedviga on her back: Hedviga's head and shawl over Mara's
        shoulder, her arms round Mara's neck; carry: what Hedviga holds in front ("lamp")."""
        m, h = PEOPLE["mara"], PEOPLE["hedviga"]
        body_top = y - 150 * s
        # Hedviga behind: her skirt hanging at Mara's hips, her shoulders and head above Mara's.
        self.add('<path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" fill="%s"/>'
                 % (x - 30 * s, body_top + 30 * s, x - 44 * s, y - 50 * s, x + 44 * s, y - 50 * s, x + 30 * s, body_top + 30 * s, h["coat"]))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s"/>'
                 % (x - 26 * s, body_top - 50 * s, 52 * s, 70 * s, 12 * s, h["coat"]))
        self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Z" fill="%s"/>'
                 % (x - 30 * s, body_top - 20 * s, x, body_top - 60 * s, x + 30 * s, body_top - 20 * s, x, body_top + 4 * s, h["shawl"]))
        hy = body_top - 74 * s
        self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x + 4 * s, hy, 20 * s, SKIN))
        self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="%s"/>'
                 % (x - 16 * s, hy - 2 * s, x - 14 * s, hy - 24 * s, x + 4 * s, hy - 22 * s, x + 22 * s, hy - 24 * s, x + 24 * s, hy - 2 * s, h["hair"]))
        self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x + 4 * s, hy - 22 * s, 8 * s, h["hair"]))
        self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#2A2A2A"/><circle cx="%.1f" cy="%.1f" r="%.1f" fill="#2A2A2A"/>'
                 % (x - 3 * s, hy + 2 * s, 2.2 * s, x + 11 * s, hy + 2 * s, 2.2 * s))
        # Mara in front, bent a little under the weight, her hands under Hedviga's knees.
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x - 16 * s, y - 80 * s, 13 * s, 80 * s, m["legs"]))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x + 3 * s, y - 80 * s, 13 * s, 80 * s, m["legs"]))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s"/>' % (x - 26 * s, body_top, 52 * s, 78 * s, 10 * s, m["coat"]))
        for side in (-1, 1):
            self.add('<path d="M%.1f,%.1f L%.1f,%.1f" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>'
                     % (x + side * 30 * s, body_top + 8 * s, x + side * 42 * s, body_top + 62 * s, m["coat"], 12 * s))
            self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x + side * 42 * s, body_top + 66 * s, 7 * s, SKIN))
        # Hedviga's arms over Mara's shoulders, her hands together at Mara's chest.
        for side in (-1, 1):
            self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" stroke="%s" stroke-width="%.1f" fill="none" stroke-linecap="round"/>'
                     % (x + side * 22 * s, body_top - 30 * s, x + side * 30 * s, body_top + 2 * s, x + side * 4 * s, body_top + 26 * s, h["coat"], 10 * s))
        self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x, body_top + 28 * s, 7 * s, SKIN))
        hy = body_top - 28 * s
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x - 6 * s, hy + 14 * s, 12 * s, 16 * s, SKIN))
        self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x, hy, 24 * s, SKIN))
        self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="%s"/>'
                 % (x - 24 * s, hy - 2 * s, x - 22 * s, hy - 28 * s, x, hy - 26 * s, x + 22 * s, hy - 28 * s, x + 24 * s, hy - 2 * s, m["hair"]))
        self.add('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"/>' % (x - 25 * s, hy + 4 * s, 7 * s, 16 * s, m["hair"]))
        self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#2A2A2A"/><circle cx="%.1f" cy="%.1f" r="%.1f" fill="#2A2A2A"/>'
                 % (x - 8 * s, hy + 2 * s, 2.6 * s, x + 8 * s, hy + 2 * s, 2.6 * s))
        if carry == "lamp":
            self.hand_lamp(x, body_top + 30 * s, s)
        elif carry == "pot":
            px, py = x + 42 * s, body_top + 62 * s
            self.glow(px, py + 4 * s, 40 * s, "#E89A5B", 0.2, rings=3)
            self.add('<path d="M%.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Z" fill="#8A5A3A"/>'
                     % (px - 14 * s, py, px - 10 * s, py + 22 * s, px, py + 26 * s, px + 10 * s, py + 22 * s, px + 14 * s, py))
            for dx in (-7, 0, 7):
                self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (px + dx * s, py - 1 * s, 4 * s, "#E8704A" if dx else "#F2C46D"))

    def mirrored(self, x, draw):
        """Whatever draw() adds, mirrored about the upright through x (someone facing the other way)."""
        self.add('<g transform="translate(%.1f,0) scale(-1,1)">' % (2 * x))
        draw()
        self.add('</g>')

    def wind(self, streaks, colour="#8A90B0"):
        for x, y in streaks:
            self.add('<path d="M%d,%d Q%d,%d %d,%d" stroke="%s" stroke-width="3" fill="none" opacity="0.5"/>'
                     % (x, y, x + 80, y - 18, x + 170, y + 4, colour))

    def peeking_cap(self, x, y, s=1.0):
        """Tobiáš's cap and one eye, peeping round something at (x, y)."""
        p = PEOPLE["tobias"]
        self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x, y, 16 * s, SKIN))
        self.add('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" fill="%s"/>' % (x - 18 * s, y - 4 * s, x, y - 30 * s, x + 18 * s, y - 4 * s, p["cap"]))
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>' % (x - 28 * s, y - 8 * s, 24 * s, 4 * s, p["cap"]))
        self.add('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#2A2A2A"/>' % (x - 5 * s, y + 1 * s, 2.4 * s))


NIGHT = ["#12161C", "#1B1F2A", "#232B3F", "#2B2F45", "#3D3A5C"]
DUSK = ["#2B2F45", "#3D3A5C", "#5B4A6E", "#8A5A6B", "#C9705A", "#E89A5B"]
MORNING = ["#8AA6C8", "#A8BCD8", "#D8C8C0", "#F2D9A0", "#F2E6CC"]


def com_002_forest_3(d):
    d.sky(["#1A1E28"])
    d.curve("M0,0 L960,0 L960,90 Q700,130 480,110 Q240,130 0,80 Z", "#232B2A")
    for x, w in [(60, 36), (180, 28), (300, 24), (620, 26), (760, 30)]:
        d.trunk(x, w, "#20252F")
    d.curve("M0,440 Q480,410 960,440 L960,540 L0,540 Z", "#2E3B2F")
    d.curve("M380,540 Q440,470 520,440 L560,440 Q520,480 520,540 Z", "#6B5A40")
    d.person("mara", 520, 430, 0.55, back=True)
    d.trunk(800, 110, "#15181F", top=0, bottom=460)
    d.peeking_cap(806, 250, 1.6)
    d.add('<rect x="806" y="262" width="14" height="60" fill="#3F6FB8"/>')


def com_003_river_1(d):
    d.sky(DUSK)
    d.hill([(0, 260), (220, 220), (480, 250), (760, 215), (960, 240), (960, 300), (0, 300)], "#5B4A6E")
    d.ground(300, "#3A5670")
    for y in (320, 345, 372):
        d.add('<rect x="%d" y="%d" width="%d" height="3" fill="#6A8AA0" opacity="0.6"/>' % (120 + y % 7 * 40, y, 180))
    d.curve("M0,400 Q300,360 560,380 Q800,400 960,380 L960,540 L0,540 Z", "#4A5D3A")
    d.curve("M240,540 Q420,470 520,400 L560,398 Q500,470 420,540 Z", "#8A6A4A")
    d.reeds(700, 400, 8), d.reeds(130, 410, 6)
    d.person("mara", 470, 452, 0.9, back=True)


def com_003_river_2(d):
    d.sky(["#2B2F45", "#3D3A5C", "#5B4A6E", "#8A5A6B"])
    d.ground(250, "#2E4A66")
    for x, y in [(80, 300), (620, 290), (300, 340), (720, 360)]:
        d.add('<rect x="%d" y="%d" width="150" height="3" fill="#6A8AA0" opacity="0.5"/>' % (x, y))
    d.add('<rect x="0" y="380" width="520" height="30" fill="#7A5A3A"/>')
    for x in (40, 200, 360, 500):
        d.add('<rect x="%d" y="405" width="14" height="70" fill="#5A3C2E"/>' % x)
    d.curve("M520,350 L880,350 L840,405 L560,405 Z", "#7A5A3A")
    d.add('<rect x="700" y="250" width="6" height="100" fill="#5A3C2E"/>')
    d.lantern(703, 240, 1.6)
    d.person("beno", 620, 352, 0.85)
    d.person("mara", 300, 382, 0.9)


def com_003_river_3(d):
    d.sky(["#2B2F45", "#3D3A5C", "#5B4A6E"])
    d.ground(260, "#2E4A66")
    d.add('<rect x="520" y="250" width="200" height="14" fill="#7A5A3A"/>')
    d.person("mara", 600, 252, 0.45, back=True)
    d.curve("M0,330 Q480,300 960,330 L960,540 L0,540 Z", "#3A4A2E")
    for x in range(30, 960, 70):
        d.reeds(x, 540, 5, 2.4)
    d.peeking_cap(300, 330, 1.7)


def com_004_steps_1(d):
    d.sky(NIGHT)
    d.stars([(90, 40), (300, 70), (520, 30), (840, 60)])
    d.moon(760, 90)
    d.hill([(0, 540), (0, 120), (260, 160), (330, 540)], "#5A5F6A")
    d.hill([(960, 540), (960, 140), (700, 180), (640, 540)], "#4C505A")
    for i in range(7):
        y = 500 - i * 50
        x = 360 + (i % 2) * 60
        d.add('<rect x="%d" y="%d" width="220" height="26" fill="%s"/>' % (x, y, "#9A968C" if i % 2 else "#8A867C"))
        d.add('<rect x="%d" y="%d" width="220" height="24" fill="#6A665E"/>' % (x, y + 26))
    d.person("mara", 500, 300, 0.7, back=True)


def com_004_steps_2(d):
    d.sky(NIGHT)
    d.moon(180, 110)
    d.curve("M0,360 Q480,300 960,340 L960,540 L0,540 Z", "#2E3B2F")
    for i, (x, y) in enumerate([(80, 140), (260, 210), (560, 160), (720, 250), (420, 280)]):
        d.add('<path d="M%d,%d Q%d,%d %d,%d" stroke="#8A90B0" stroke-width="3" fill="none" opacity="0.6"/>'
              % (x, y, x + 80, y - 20, x + 170, y + 4))
    for x in range(20, 960, 36):
        d.add('<path d="M%d,%d Q%d,%d %d,%d" stroke="#4A6A3A" stroke-width="4" fill="none"/>' % (x, 380, x + 10, 350, x + 26, 345))
    d.person("mara", 480, 400, 1.0)
    d.add('<path d="M470,240 Q560,230 620,250 Q560,250 480,262 Z" fill="#3E7A4A"/>')  # her scarf in the wind


def com_004_steps_3(d):
    d.sky(NIGHT)
    d.stars([(60, 60), (250, 40), (700, 50), (900, 90)])
    d.moon(820, 70, 22)
    d.curve("M0,440 Q480,400 960,440 L960,540 L0,540 Z", "#232B2A")
    d.tower(480, 440, 160, "#4C505A")
    d.add('<ellipse cx="600" cy="430" rx="30" ry="18" fill="#3E7A4A"/><circle cx="600" cy="404" r="12" fill="#F4F0E8"/>')
    d.person("mara", 180, 470, 0.8, back=True)


def com_005_ridge_1(d):
    d.sky(NIGHT)
    d.moon(160, 80)
    d.stars([(400, 50), (600, 30), (820, 70)])
    d.hill([(0, 420), (300, 300), (640, 260), (960, 220), (960, 540), (0, 540)], "#2E3B2F")
    d.curve("M0,470 Q300,360 640,300 Q800,270 960,250 L960,266 Q800,290 640,318 Q300,380 0,500 Z", "#8A6A4A")
    for x, y in [(120, 450), (250, 400), (400, 355), (560, 322), (720, 296), (860, 272)]:
        d.add('<ellipse cx="%d" cy="%d" rx="14" ry="9" fill="#8A867C"/>' % (x, y - 4))
    d.person("mara", 420, 358, 0.7, back=True)


def com_005_ridge_2(d):
    d.sky(NIGHT)
    d.hill([(0, 300), (400, 250), (960, 290), (960, 540), (0, 540)], "#2E3B2F")
    d.glow(260, 350, 90, "#F2C46D", 0.14)
    d.add('<rect x="210" y="320" width="100" height="70" fill="#E6E0D2"/>')
    d.add('<path d="M200,320 L260,280 L320,320 Z" fill="#A33B32"/>')
    d.add('<rect x="248" y="350" width="24" height="40" fill="#F2C46D"/>')
    d.add('<rect x="250" y="262" width="20" height="22" fill="#E6E0D2"/>')
    d.person("mara", 640, 430, 1.0, back=False)


def com_005_ridge_3(d):
    d.sky(NIGHT)
    d.moon(120, 90, 20)
    d.hill([(0, 460), (300, 400), (600, 360), (960, 380), (960, 540), (0, 540)], "#232B2A")
    d.curve("M0,520 Q300,430 560,380 L580,384 Q320,440 40,540 Z", "#8A6A4A")
    d.tower(700, 380, 120, "#4C505A")
    for x, c in [(780, "#3E7A4A"), (810, "#D9CBB0"), (840, "#7A5A3A")]:
        d.add('<rect x="%d" y="356" width="16" height="24" fill="%s"/><circle cx="%d" cy="350" r="7" fill="%s"/>' % (x, c, x + 8, SKIN))
    d.person("mara", 260, 460, 0.75, back=True)


def end_003_bell_1(d):
    d.sky(["#1B1F2A", "#2B2F45", "#3D3A5C"])
    d.house(40, 230, 180, 120, "#F2D9A0", "#6B4A3A")
    d.house(740, 220, 190, 130, "#F4E9D8", "#A33B32")
    d.ground(350, "#5A5F6A")
    for y in (380, 420, 460):
        d.add('<rect x="0" y="%d" width="960" height="3" fill="#4C505A"/>' % y)
    d.add('<rect x="400" y="120" width="14" height="240" fill="#5A3C2E"/><rect x="560" y="120" width="14" height="240" fill="#5A3C2E"/>')
    d.add('<rect x="390" y="110" width="194" height="16" fill="#7A5A3A"/><path d="M380,110 L487,70 L594,110 Z" fill="#A33B32"/>')
    d.add('<g transform="rotate(-18 487 130)"><path d="M452,200 Q452,130 487,128 Q522,130 522,200 Z" fill="#C98A3A"/>'
          '<rect x="446" y="196" width="82" height="10" rx="5" fill="#A86A2A"/></g>')
    for r in (60, 80, 100):
        d.add('<path d="M%d,150 Q%d,180 %d,210" stroke="#F2D9A0" stroke-width="3" fill="none" opacity="0.7"/>' % (540 + r, 560 + r, 540 + r))
    d.add('<path d="M470,205 L440,300" stroke="#C8B080" stroke-width="4"/>')
    d.person("vendel", 430, 420, 0.95, arm="up")
    d.person("tobias", 620, 420, 1.0, arm="up")


def end_003_bell_2(d):
    d.sky(NIGHT)
    d.stars([(100, 40), (280, 80), (640, 50), (880, 30)])
    d.tower(720, 150, 46, "#3D3A5C")
    d.hill([(0, 540), (0, 420), (300, 330), (560, 220), (720, 150), (960, 200), (960, 540)], "#232B2A")
    path = [(60, 500), (180, 460), (250, 420), (330, 400), (380, 360), (460, 330), (520, 290), (580, 260), (630, 220), (680, 190)]
    for i, (x, y) in enumerate(path):
        d.glow(x, y, 26, "#F2C46D", 0.2, rings=2)
        d.add('<circle cx="%d" cy="%d" r="%d" fill="#F2C46D"/>' % (x, y, 5 if i > 5 else 7))


def end_003_bell_3(d):
    d.sky(["#1B1F2A", "#2B2F45", "#3D3A5C"])
    d.house(0, 220, 170, 120, "#F2D9A0", "#6B4A3A")
    d.house(790, 200, 170, 140, "#F4E9D8", "#A33B32")
    d.ground(340, "#5A5F6A")
    d.great_lantern(480, 420, 0.95, lit=True)
    for who, x, s in [("zora", 150, 0.8), ("villager1", 250, 0.75), ("vendel", 340, 0.8), ("tobias", 620, 0.9),
                      ("agnesa", 710, 0.78), ("villager2", 810, 0.75)]:
        d.person(who, x, 430, s, arm="up", carry="lantern")


def end_004_dark_1(d):
    d.sky(NIGHT)
    d.moon(800, 80, 28)
    d.stars([(80, 60), (300, 30), (520, 70)])
    d.hill([(0, 180), (960, 420), (960, 540), (0, 540)], "#232B2A")
    d.curve("M0,240 L960,470 L960,490 L0,262 Z", "#5A5A6A", 0.6)
    d.person("tobias", 560, 386, 1.0, arm="out")
    d.person("mara", 300, 330, 0.95)
    d.add('<ellipse cx="300" cy="182" rx="30" ry="34" fill="#3E7A4A"/><circle cx="290" cy="150" r="17" fill="%s"/>'
          '<circle cx="286" cy="136" r="10" fill="#F4F0E8"/>' % SKIN)


def end_004_dark_2(d):
    d.sky(["#0E1118", "#12161C", "#1B1F2A"])
    d.house(20, 230, 180, 120, "#3A3A4A", "#2B2F45", lit=False)
    d.house(760, 220, 180, 130, "#3A3A4A", "#2B2F45", lit=True)
    d.ground(350, "#2E3038")
    d.great_lantern(480, 430, 0.9, lit=False)
    d.person("mara", 330, 440, 0.7)
    d.person("tobias", 640, 440, 0.9)


def end_004_dark_3(d):
    d.sky(MORNING)
    d.add('<circle cx="160" cy="150" r="50" fill="#F2D9A0"/>')
    d.add('<rect x="0" y="0" width="960" height="540" fill="#6B4A3A" opacity="0.15"/>')
    d.add('<rect x="580" y="80" width="220" height="160" fill="#C8D8E8"/><rect x="686" y="80" width="8" height="160" fill="#6B4A3A"/>')
    d.ground(400, "#7A5A3A")
    d.add('<rect x="480" y="330" width="200" height="30" fill="#6B4A3A"/>')
    d.person("hedviga", 580, 400, 0.95, arm="out")
    d.add('<circle cx="652" cy="280" r="7" fill="#C98A3A"/><rect x="657" y="277" width="22" height="5" fill="#C98A3A"/>')
    d.person("mara", 760, 410, 1.0)


def end_001_beacon_1(d):
    d.sky(NIGHT)
    d.stars([(70, 50), (240, 90), (820, 40), (900, 130)])
    d.wind([(40, 200), (660, 150), (760, 260), (120, 330)])
    d.curve("M0,540 L0,470 Q300,430 480,440 Q700,430 960,470 L960,540 Z", "#232B2A")
    d.tower(430, 476, 140, "#5A5F6A")
    # The beacon's iron basket on the top, blazing from Mara's torch.
    d.flame(430, 116, 70)
    d.add('<path d="M390,108 L470,108 L455,138 L405,138 Z" fill="#2A2420"/><rect x="424" y="138" width="12" height="6" fill="#2A2420"/>')
    d.person("mara", 352, 140, 0.42, arm="out", carry="torch")
    d.add('<rect x="590" y="430" width="110" height="40" rx="8" fill="#6A665E"/>')
    d.person("hedviga", 645, 440, 0.8, arm="up", seated=True)
    d.person("dorota", 760, 460, 0.72)
    d.add('<rect x="830" y="452" width="80" height="30" rx="8" fill="#6A665E"/>')
    d.person("pavol", 870, 462, 0.62, seated=True)


def end_001_beacon_2(d):
    d.sky(NIGHT)
    d.stars([(60, 40), (420, 30), (900, 50)])
    d.hill([(0, 330), (0, 200), (160, 150), (300, 190), (480, 230), (640, 200), (960, 260), (960, 330)], "#232B2A")
    d.tower(200, 150, 34, "#3D3A5C")
    d.flame(200, 64, 26)
    # The chapel on the saddle, its door lit, the fiddle's tune rising from its steps.
    d.glow(560, 200, 40, "#F2C46D", 0.14, rings=2)
    d.add('<rect x="536" y="190" width="48" height="30" fill="#E6E0D2"/><path d="M530,190 L560,170 L590,190 Z" fill="#A33B32"/>'
          '<rect x="554" y="202" width="12" height="18" fill="#F2C46D"/>')
    for i, (x, y) in enumerate([(600, 170), (620, 150), (646, 160)]):
        d.add('<circle cx="%d" cy="%d" r="4" fill="#F4E9D8"/><rect x="%d" y="%d" width="2" height="14" fill="#F4E9D8"/>' % (x, y, x + 2, y - 14))
    d.ground(330, "#3A3A4A")
    for i, x in enumerate(range(10, 960, 150)):
        lit = i < 4
        d.house(x, 290, 110, 70, "#F4E9D8" if lit else "#8A8690", "#A33B32" if lit else "#5A4A4A", lit=lit)
        d.lantern(x + 105, 300, 0.8, lit=lit)
    d.ground(360, "#5A5F6A")
    d.person("zora", 560, 440, 0.85, arm="out", carry="lantern")
    d.person("vendel", 720, 440, 0.85, arm="up")


def end_001_beacon_3(d):
    d.sky(MORNING)
    d.add('<circle cx="860" cy="120" r="46" fill="#F2D9A0"/>')
    d.ground(330, "#7A8A6A")
    d.hill([(0, 540), (0, 200), (240, 240), (520, 330), (960, 420), (960, 540)], "#4A5D3A")
    d.tower(130, 214, 56, "#5A5F6A")
    for i in range(5):
        d.add('<circle cx="%d" cy="%d" r="%d" fill="#C8C0B8" opacity="0.5"/>' % (140 + i * 22, 70 - i * 14, 10 + i * 4))
    d.curve("M0,250 Q300,300 560,380 Q760,440 960,470 L960,490 Q760,462 560,402 Q300,322 0,272 Z", "#8A6A4A")
    # The village below, the great lantern waiting dark on its square.
    for x in (700, 790, 880):
        d.house(x, 480, 60, 40, "#F4E9D8", "#A33B32", lit=False)
    d.great_lantern(850, 520, 0.28)
    d.carried(440, 400, 0.95, carry="pot")


def end_002_lantern_1(d):
    d.sky(["#2B2F45"])
    for row in range(7):
        for i in range(9):
            x = i * 120 - (60 if row % 2 else 0)
            d.add('<rect x="%d" y="%d" width="112" height="52" fill="#3D3A5C"/>' % (x, row * 60))
    d.ground(420, "#232B2A")
    d.wind([(40, 60), (700, 40), (820, 150)])
    d.add('<rect x="510" y="372" width="150" height="52" rx="10" fill="#6A665E"/>')
    d.mirrored(640, lambda: d.person("hedviga", 640, 390, 1.0, arm="out", seated=True))
    d.hand_lamp(570, 302, 1.2)
    d.person("mara", 430, 440, 1.0, arm="out", carry="flask")
    d.add('<path d="M516,318 Q540,318 562,322" stroke="#C9A84A" stroke-width="3" fill="none"/>')


def end_002_lantern_2(d):
    d.sky(NIGHT)
    d.moon(820, 80, 24)
    d.stars([(80, 40), (300, 60), (560, 30)])
    d.wind([(400, 120), (600, 200)])
    d.hill([(0, 540), (0, 200), (960, 430), (960, 540)], "#232B2A")
    d.curve("M0,250 L960,470 L960,490 L0,272 Z", "#5A5A6A", 0.6)
    d.person("pavol", 120, 300, 0.72, carry=None)
    d.add('<rect x="72" y="200" width="30" height="44" rx="6" fill="#8A7A60"/>')
    d.person("dorota", 250, 330, 0.78)
    d.add('<path d="M290,340 L290,200 Q290,184 304,186" stroke="#6B4A3A" stroke-width="5" fill="none"/>')
    d.carried(520, 396, 0.95, carry="lamp")


def end_002_lantern_3(d):
    d.sky(["#1B1F2A", "#2B2F45", "#3D3A5C"])
    d.house(0, 220, 170, 120, "#F2D9A0", "#6B4A3A")
    d.house(790, 200, 170, 140, "#F4E9D8", "#A33B32")
    d.ground(340, "#5A5F6A")
    d.great_lantern(480, 420, 0.95, lit=True)
    # The small flame carried up to the great one: the spark's way from Hedviga's lamp.
    for i, (x, y) in enumerate([(430, 210), (446, 180), (460, 150), (472, 122)]):
        d.add('<circle cx="%d" cy="%d" r="%d" fill="#F2C46D"/>' % (x, y, 3 + i))
    d.add('<rect x="210" y="398" width="80" height="36" rx="6" fill="#6B4A3A"/>')
    d.person("hedviga", 250, 410, 0.72, seated=True)
    d.person("mara", 390, 430, 0.78, arm="up", carry="lamp")
    d.person("vendel", 110, 430, 0.72)
    d.person("zora", 610, 430, 0.8)
    # A corner of her apron lifted to her eyes.
    d.add('<path d="M598,330 L614,330 L604,294 L590,290 Z" fill="#F5F1E7"/><circle cx="596" cy="296" r="6" fill="%s"/>' % SKIN)
    d.person("beno", 700, 430, 0.75)
    d.add('<rect x="670" y="360" width="10" height="16" rx="2" fill="#3E3E44"/>')  # the flask at his belt
    d.person("dorota", 800, 430, 0.7)
    d.person("pavol", 890, 430, 0.68)


SLIDES = {f.__name__: f for f in (
    com_002_forest_3, com_003_river_1, com_003_river_2, com_003_river_3, com_004_steps_1, com_004_steps_2,
    com_004_steps_3, com_005_ridge_1, com_005_ridge_2, com_005_ridge_3, end_003_bell_1, end_003_bell_2,
    end_003_bell_3, end_004_dark_1, end_004_dark_2, end_004_dark_3, end_001_beacon_1, end_001_beacon_2,
    end_001_beacon_3, end_002_lantern_1, end_002_lantern_2, end_002_lantern_3)}


def main():
    for name in sys.argv[1:] or SLIDES:
        d = Drawing()
        SLIDES[name](d)
        path = os.path.join(HERE, "comics", name + ".svg")
        with open(path, "w", encoding="utf-8") as f:
            f.write(d.svg())
        print("wrote", os.path.relpath(path, os.path.join(HERE, "..", "..")))


if __name__ == "__main__":
    main()
