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
    # Mara lights the beacon on the tower.
    "end_001_beacon_1": [(290, 0, 405, 720)],
    # The beacon burning on the hill, then Zora and her neighbour seeing it from the village.
    "end_001_beacon_2": [(540, 0, 420, 354), (220, 160, 500, 358)],
    # The beacon's flame above the slope, then Mara and Hedviga coming down.
    "end_001_beacon_3": [(0, 0, 380, 354), (250, 130, 500, 358)],
    # Mara gives Hedviga the filled lamp.
    "end_002_lantern_1": [(255, 0, 405, 720)],
    # Across the river on Beňo's ferry.
    "end_002_lantern_2": [(290, 0, 405, 720)],
    # The great lantern lit, then the square's people beneath it, left and right.
    "end_002_lantern_3": [(280, 30, 400, 184), (120, 250, 400, 260), (500, 250, 400, 260)],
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
