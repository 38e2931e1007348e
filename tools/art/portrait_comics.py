#!/usr/bin/env python3
"""Writes the portrait picture of a comics slide (540 x 720, 3:4: what a phone held upright
shows, the slide's text under it) as SVG, recomposed from the slide's landscape drawing
tools/art/comics/<slide>.svg (960 x 540) as comics pages are: one to three panels stacked
from top to bottom, each a part of the same drawing scaled to the page's width, with a dark
gutter between them. A single panel is the part of the scene that carries the slide; a scene
whose point is spread across its width (a crowd, a flame far from the people who see it)
gets a panel for each part, so nothing the slide is about is cut away. A slide that needs
more than panels can be drawn by hand as tools/art/comics/<slide>_portrait.svg, which
tools/art/make_comics.sh renders instead. Usage:
  portrait_comics.py SLIDE        the SVG on standard output (SLIDE: com_001_opening_1)
  portrait_comics.py --list       the slides that have panels here
"""
import os
import re
import sys

WIDTH, HEIGHT = 540, 720
SOURCE_WIDTH, SOURCE_HEIGHT = 960, 540
GUTTER = 8
PAPER = "#1B1F2A"  # the comics screen's dark, between panels

# Per slide, its panels from top to bottom: (x, y, width) of the part of the landscape drawing,
# and the panel's height on the page; the part's height follows from the page's width.
PANELS = {
    # Mara above the valley at dusk: the hill with the watchtower and the sun, then Mara on
    # the path with the village below her.
    "com_001_opening_1": [(0, 20, 700, 354), (420, 182, 540, 358)],
    # The square: Zora and the baker's lad by the dark great lantern, then the others and Mara.
    "com_001_opening_2": [(0, 110, 540, 354), (420, 110, 540, 358)],
    # Mara looks up at the light on the hill.
    "com_001_opening_3": [(150, 0, 405, 720)],
    # From the lit house into the dark forest.
    "com_002_forest_1": [(90, 0, 405, 720)],
    # The charcoal kiln and Ilja beside it.
    "com_002_forest_2": [(350, 0, 405, 720)],
    # Mara's torch in the beacon's basket, Hedviga laughing at the tower's foot.
    "end_001_beacon_1": [(300, 0, 405, 720)],
    # The beacon on the hill and the fiddle at the chapel, then Zora lighting Vendel's lantern.
    "end_001_beacon_2": [(60, 20, 620, 354), (480, 190, 400, 358)],
    # The beacon's smoke over the tower at dawn, then Mara carrying Hedviga down.
    "end_001_beacon_3": [(0, 20, 400, 354), (260, 120, 400, 358)],
    # Mara pours Beňo's oil into Hedviga's lamp.
    "end_002_lantern_1": [(300, 0, 405, 720)],
    # Mara carrying Hedviga and the lamp down, then Dorota and Pavol behind.
    "end_002_lantern_2": [(360, 120, 360, 354), (40, 140, 360, 358)],
    # Tobiáš's cap peeping from behind a trunk as Mara goes into the wood.
    "com_002_forest_3": [(450, 0, 405, 720)],
    # The path down to the river at dusk.
    "com_003_river_1": [(270, 0, 405, 720)],
    # Beňo and the ferry's lamp, then Mara on the jetty.
    "com_003_river_2": [(400, 80, 520, 354), (100, 150, 480, 358)],
    # Tobiáš's cap behind the reeds, Mara far off on the jetty.
    "com_003_river_3": [(250, 0, 405, 720)],
    # The steps in the rock in the moonlight.
    "com_004_steps_1": [(300, 0, 405, 720)],
    # The wind at the top.
    "com_004_steps_2": [(280, 0, 405, 720)],
    # The tower right above, Hedviga's shape at its foot.
    "com_004_steps_3": [(320, 0, 405, 720)],
    # The ridge path and its stones.
    "com_005_ridge_1": [(220, 0, 405, 720)],
    # The chapel's light behind, then Mara on the ridge.
    "com_005_ridge_2": [(100, 220, 360, 354), (440, 180, 400, 358)],
    # The tower ahead with figures at its foot.
    "com_005_ridge_3": [(480, 0, 405, 720)],
    # The bell rung on the square by Vendel and Tobiáš.
    "end_003_bell_1": [(340, 0, 405, 720)],
    # The river of lanterns climbing the hill to the tower.
    "end_003_bell_2": [(380, 0, 405, 720)],
    # The great lantern lit from all their flames, then the people beneath it, left and right.
    "end_003_bell_3": [(300, 60, 340, 184), (90, 250, 380, 260), (560, 250, 380, 260)],
    # Tobiáš leading down by moonlight, Mara carrying Hedviga.
    "end_004_dark_1": [(220, 0, 405, 720)],
    # The dark square after one, the great lantern unlit.
    "end_004_dark_2": [(290, 0, 405, 720)],
    # Morning: Hedviga gives Mara the keeper's key.
    "end_004_dark_3": [(480, 0, 405, 720)],
    # The great lantern lit from the small flame, then the square's people beneath it, left and right.
    "end_002_lantern_3": [(300, 40, 340, 184), (60, 240, 420, 260), (500, 240, 420, 260)],
}


def drawing(slide):
    """The landscape drawing's content, without its outer svg element."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "comics", slide + ".svg")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    inner = re.search(r"<svg[^>]*>(.*)</svg>\s*$", text, re.S)
    if not inner:
        sys.exit("%s: not an svg drawing" % path)
    return inner.group(1)


def page(slide):
    panels = PANELS[slide]
    total = sum(h for _, _, _, h in panels) + GUTTER * (len(panels) - 1)
    if total != HEIGHT:
        sys.exit("%s: the panels are %d px high with their gutters, not %d" % (slide, total, HEIGHT))
    content = drawing(slide)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (WIDTH, HEIGHT, WIDTH, HEIGHT),
           '<rect width="%d" height="%d" fill="%s"/>' % (WIDTH, HEIGHT, PAPER)]
    y = 0
    for sx, sy, sw, h in panels:
        sh = sw * h / WIDTH
        if sx < 0 or sy < 0 or sx + sw > SOURCE_WIDTH or sy + sh > SOURCE_HEIGHT + 0.5:
            sys.exit("%s: the panel at %d reaches past the drawing (%d,%d %dx%.0f)" % (slide, y, sx, sy, sw, sh))
        out.append('<svg x="0" y="%d" width="%d" height="%d" viewBox="%g %g %g %g" preserveAspectRatio="none">'
                   % (y, WIDTH, h, sx, sy, sw, sh))
        out.append(content)
        out.append("</svg>")
        y += h + GUTTER
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(sorted(PANELS)))
    elif len(sys.argv) == 2 and sys.argv[1] in PANELS:
        sys.stdout.write(page(sys.argv[1]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
