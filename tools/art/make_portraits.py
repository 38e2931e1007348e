#!/usr/bin/env python3
"""Writes the portraits of chapter one's new people as SVG (tools/art/portraits/<Name>.svg,
256 x 256), in the style of the hand-drawn ones beside them: a round frame, the place they
are met in behind them, head and shoulders in flat shapes. Their colours and what they wear
on the head come from the same table the level figures are built from (CAST in
tools/levels/make_levels.py), so a portrait and its figure always agree. tools/render-art.sh
converts every portrait to content/art/portraits/<Name>.png. Run from anywhere:
  tools/art/make_portraits.py
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_levels", os.path.join(HERE, "..", "levels", "make_levels.py"))
levels = importlib.util.module_from_spec(spec)
spec.loader.exec_module(levels)

SKIN = "#EDBE98"
FRAME = "#6B5238"
# Behind each: the place they are met in (sky, ground) and a word on it for the file's note.
PLACES = {
    "village": ("#D79A7A", "#8A6A5A"), "forest": ("#3E5248", "#2E3B2F"), "river": ("#4A6A80", "#3A5670"),
    "hollow": ("#3A4A5A", "#2E3B2F"), "meadow": ("#4A5A86", "#4A6A3A"), "quarry": ("#5A5E78", "#9A9488"),
    "chapel": ("#3A4268", "#4A5A3A"), "gorge": ("#2E3A52", "#5A5E66"),
}
WHERE = {"Tobias": "village", "Agnesa": "village", "Simon": "forest", "Kamil": "quarry", "Fero": "river",
         "Lenka": "river", "Roza": "hollow", "Matej": "river", "Ondrej": "gorge", "Pavol": "gorge",
         "Dorota": "meadow", "Jozko": "meadow", "Vilma": "quarry", "Albin": "chapel"}
NOTES = {
    "Tobias": "Tobiáš, Zora's son: a brown wool cap too big for him, a blue jacket.",
    "Agnesa": "Agnesa the baker: a white cap, a brown apron over a floury dress.",
    "Simon": "Šimon, Ilja's apprentice: straw hair sticking up, a soot-grey shirt.",
    "Kamil": "Kamil the quarryman: stone-grey clothes, a red neckerchief.",
    "Fero": "Fero the fiddler: a feathered hat, a green waistcoat over white sleeves.",
    "Lenka": "Lenka, the miller's daughter: plaits, a blue dress, a white shawl.",
    "Roza": "Róza the herb woman: grey hair in a bun with heather, a purple shawl.",
    "Matej": "Matej the miller: floury white from cap to collar, a worried frown.",
    "Ondrej": "Ondrej the raftsman: a black wide-brimmed hat, a white beard, a red waistcoat.",
    "Pavol": "Pavol the tinker: a knitted green cap, a brown coat.",
    "Dorota": "Dorota the shepherdess: a grey felt hat, a sheepskin vest.",
    "Jozko": "Jožko, Dorota's grandson: a sheepskin cap too big for him, a red jacket.",
    "Vilma": "Vilma, Kamil's wife: dark hair in a bun, a dark blue dress, a white apron.",
    "Albin": "Albín the hermit: a brown hood, bald with a white fringe, a rope belt.",
}


def head_wear(kind, hat, hair, accent):
    """Shapes drawn over the head (centre 128,120, radius 50)."""
    if kind == "cap":
        return ('<path d="M78,112 Q80,62 128,60 Q176,62 178,112 Z" fill="%s"/>'
                '<path d="M118,104 Q160,96 196,110 Q160,118 118,112 Z" fill="%s"/>' % (hat, hat))
    if kind == "bonnet":
        return '<path d="M72,130 Q70,58 128,56 Q186,58 184,130 Q176,96 128,92 Q80,96 72,130 Z" fill="%s"/>' % hat
    if kind == "spikes":
        return ('<path d="M80,112 L86,70 L100,90 L110,58 L124,86 L136,56 L146,86 L160,62 L166,92 L180,76 L176,112 '
                'Q128,92 80,112 Z" fill="%s"/>' % hat)
    if kind == "feathered":
        return ('<ellipse cx="128" cy="84" rx="76" ry="12" fill="%s"/>'
                '<path d="M90,84 Q92,44 128,44 Q164,44 166,84 Z" fill="%s"/>'
                '<path d="M150,60 Q178,20 196,28 Q180,48 156,70 Z" fill="%s"/>' % (hat, hat, accent))
    if kind == "plaits":
        return ('<path d="M78,118 Q78,66 128,64 Q178,66 178,118 Q160,92 128,92 Q96,92 78,118 Z" fill="%s"/>'
                '<rect x="70" y="116" width="16" height="70" rx="8" fill="%s"/>'
                '<rect x="170" y="116" width="16" height="70" rx="8" fill="%s"/>' % (hat, hat, hat))
    if kind == "bun":
        out = ('<circle cx="128" cy="62" r="20" fill="%s"/>'
               '<path d="M78,116 Q78,66 128,64 Q178,66 178,116 Q160,90 128,90 Q96,90 78,116 Z" fill="%s"/>'
               % (hat, hat))
        if accent:
            out += '<circle cx="144" cy="52" r="6" fill="%s"/><circle cx="152" cy="58" r="5" fill="%s"/>' % (accent, accent)
        return out
    if kind == "brim":
        return ('<ellipse cx="128" cy="86" rx="92" ry="14" fill="%s"/>'
                '<path d="M86,86 Q88,38 128,38 Q168,38 170,86 Z" fill="%s"/>' % (hat, hat))
    if kind == "knit":
        return ('<path d="M76,110 Q74,52 128,50 Q182,52 180,110 Z" fill="%s"/>'
                '<rect x="76" y="98" width="104" height="14" rx="6" fill="%s" opacity="0.8"/>'
                '<circle cx="128" cy="46" r="12" fill="%s"/>' % (hat, hat, hat))
    if kind == "hood":
        return ('<path d="M60,190 Q54,60 128,54 Q202,60 196,190 L176,190 Q182,92 128,88 Q74,92 80,190 Z" fill="%s"/>'
                % hat)
    return '<path d="M80,112 Q80,66 128,64 Q176,66 176,112 Q160,88 128,88 Q96,88 80,112 Z" fill="%s"/>' % hair


def portrait(name):
    c = levels.CAST[name]
    sky, ground = PLACES[WHERE[name]]
    body, arms, hair = c["body"], c.get("arms", c["body"]), c["hair"]
    hat = c.get("hat")
    kind = hat[0] if hat else None
    hat_colour = hat[1] if hat else hair
    accent = hat[2] if hat and len(hat) > 2 else None
    build = c["build"]
    half = 78 + 30 * (build - 1.0)  # the shoulders' half width follows the figure's build
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
             "<!-- %s Written by tools/art/make_portraits.py from the figures' table. -->" % NOTES[name],
             '<defs><clipPath id="c"><circle cx="128" cy="128" r="122"/></clipPath></defs>',
             '<circle cx="128" cy="128" r="125" fill="%s"/>' % FRAME,
             '<g clip-path="url(#c)">',
             '<rect width="256" height="256" fill="%s"/>' % sky,
             '<rect y="184" width="256" height="72" fill="%s"/>' % ground]
    if kind == "hood":  # the hood falls behind the shoulders
        parts.append(head_wear(kind, hat_colour, hair, accent))
    # Shoulders: sleeves in the arms' colour, the body over them (a waistcoat shows white sleeves).
    parts.append('<path d="M%.0f,256 Q%.0f,196 128,188 Q%.0f,196 %.0f,256 Z" fill="%s"/>'
                 % (128 - half - 14, 128 - half - 10, 128 + half + 10, 128 + half + 14, arms))
    parts.append('<path d="M%.0f,256 Q%.0f,200 128,190 Q%.0f,200 %.0f,256 Z" fill="%s"/>'
                 % (128 - half + 8, 128 - half + 12, 128 + half - 12, 128 + half - 8, body))
    if "apron" in c:
        parts.append('<path d="M100,256 L104,214 Q128,208 152,214 L156,256 Z" fill="%s"/>' % c["apron"])
    if "shawl" in c:
        parts.append('<path d="M%.0f,230 Q128,250 %.0f,230 Q160,196 128,194 Q96,196 %.0f,230 Z" fill="%s"/>'
                     % (128 - half + 4, 128 + half - 4, 128 - half + 4, c["shawl"]))
    parts.append('<rect x="114" y="156" width="28" height="38" rx="6" fill="%s"/>' % SKIN)
    if "neckerchief" in c:
        parts.append('<path d="M104,186 L152,186 L128,214 Z" fill="%s"/>' % c["neckerchief"])
    if "belt" in c:
        parts.append('<rect x="70" y="244" width="116" height="8" fill="%s"/>' % c["belt"])
    parts.append('<circle cx="128" cy="120" r="50" fill="%s"/>' % SKIN)
    if name == "Albin":  # bald with a white fringe
        parts.append('<path d="M80,126 Q82,104 94,98 L98,118 Z M176,126 Q174,104 162,98 L158,118 Z" fill="%s"/>' % hair)
    elif kind not in ("cap", "bonnet", "knit", "brim", "feathered", "hood"):
        pass  # the hair is the head wear's own shape
    else:
        parts.append('<path d="M80,118 Q80,80 128,78 Q176,80 176,118 Q160,100 128,100 Q96,100 80,118 Z" fill="%s"/>'
                     % hair)
    if "beard" in c:
        parts.append('<path d="M82,128 Q80,190 128,192 Q176,190 174,128 Q162,152 128,154 Q94,152 82,128 Z" fill="%s"/>'
                     % c["beard"])
        parts.append('<path d="M110,150 Q128,142 146,150 Q128,158 110,150 Z" fill="%s"/>' % SKIN)
    else:
        parts.append('<path d="M114,146 Q128,154 142,146" stroke="#8A4A3A" stroke-width="4" fill="none" '
                     'stroke-linecap="round"/>')
    if kind != "hood":
        parts.append(head_wear(kind, hat_colour, hair, accent))
    tilt = c.get("brows", 0)
    parts.append('<path d="M100,%d L120,%d M136,%d L156,%d" stroke="#3A2A1C" stroke-width="4" stroke-linecap="round"/>'
                 % (108 - tilt // 3, 108 + tilt // 3, 108 + tilt // 3, 108 - tilt // 3))
    parts.append('<circle cx="110" cy="124" r="5" fill="#2A2A2A"/><circle cx="146" cy="124" r="5" fill="#2A2A2A"/>')
    young = c["height"] < 0.75
    parts.append('<circle cx="98" cy="138" r="%d" fill="#E08F80" opacity="0.6"/>'
                 '<circle cx="158" cy="138" r="%d" fill="#E08F80" opacity="0.6"/>' % ((9, 9) if young else (7, 7)))
    parts += ["</g>", "</svg>"]
    return "\n".join(parts) + "\n"


def main():
    for name in levels.CAST:
        path = os.path.join(HERE, "portraits", name + ".svg")
        with open(path, "w", encoding="utf-8") as f:
            f.write(portrait(name))
        print("wrote", os.path.relpath(path, os.path.join(HERE, "..", "..")))


if __name__ == "__main__":
    main()
