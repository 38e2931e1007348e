#!/usr/bin/env python3
"""Writes a copy of a content folder whose story is N times the story in it, to measure how the
game's start, memory and web download hold up as the story grows (`make bench`).

    tools/story/grow_story.py [--content DIR] --out DIR [--times N]

Copy 0 is the story as it is; copies 1..N-1 repeat it under new ids (Lvl_001A -> Lvl_101A,
dec_000 -> dec_100, com_002_forest -> com_102_forest, loc_dialogue_zora -> loc_dialogue_zora_1):
a level template, a level list entry with its own load-screen picture, and a level row in the
in-game scene per level; the decisions and their screens; a comics file per comics (its
pictures and sounds are the shipped ones, named again); every story text in every language.
The copies are played one after the other: an ending decision of a copy leads to the next
copy's first level instead of ending the game, through its ending comics renamed from
"end_..." to "fin_..." (an "end" comics would end the story). Only the last copy ends it.
So the level list, the story files, the comics and the story's texts hold N times as many
entries; the front-end, the tutorial and the test levels stay as they are.

Standard library only. The output folder is replaced if an earlier run wrote it and refused
otherwise, so a mistyped path never loses anything.
"""
import argparse
import json
import re
import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "strings"))
import compact_texts  # noqa: E402

MARK = ".grown-story"
LEVEL_ID = re.compile(r"^(Lvl_)(\d{3})(.*)$")
NUMBERED_ID = re.compile(r"^([a-z]+_)(\d{3})(.*)$")


def read(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def write(path, data):
    """Every file in the form the content's own files have (the text table must be in it:
    two-space indent, UTF-8 unescaped, one newline at the end)."""
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=2)
        f.write("\n")


def renumbered(identifier, copy, pattern):
    """The id of `identifier` in copy `copy`: the first of its three digits becomes the copy's."""
    if copy == 0:
        return identifier
    m = pattern.match(identifier)
    if not m or m.group(2)[0] != "0":
        sys.exit(f"grow_story: cannot number {identifier!r} for a copy (expected three digits, the first 0)")
    return m.group(1) + str(copy) + m.group(2)[1:] + m.group(3)


def level_text_id(level):
    return "loc_" + level[0].lower() + level[1:] + "_info_text"


def level_name_id(level):
    """The chapters' name of a level."""
    return "loc_" + level[0].lower() + level[1:] + "_name"


class Story:
    """The story of one content folder: what a copy repeats."""

    def __init__(self, root):
        self.root = root
        self.level_list = read(root / "Resources/LevelList.json")
        self.levels = [e for e in self.level_list["Levels"] if not e.get("TestLevel", False)]
        self.level_ids = [Path(e["Level"]).name for e in self.levels]
        self.decisions = read(root / "Resources/DecisionData/decisions_stage1.json")
        self.screens = read(root / "Resources/ScreenData/screens_stage1.json")
        self.comics_ids = sorted(p.stem for p in (root / "Resources/Comics").glob("*.json"))
        self.loca = read(root / "Resources/loca.json")
        self.ingame = read(root / "scenes/Ingame.json")
        self.decision_ids = [d["Id"] for d in self.decisions["DecisionData"]]
        start = self.definitions()["InitialLevelDefinitions"]["InitialLevelStage1"]
        self.first_level = Path(start).name

    def definitions(self):
        for obj in self.ingame["objects"]:
            for component in obj.get("components", []):
                if component.get("type") == "Definitions":
                    return component
        sys.exit("grow_story: scenes/Ingame.json has no Definitions")

    def level_rows(self):
        for obj in self.ingame["objects"]:
            for component in obj.get("components", []):
                if component.get("type") == "LevelDefinitions":
                    return component["_levelDataInspectorView"]
        sys.exit("grow_story: scenes/Ingame.json has no LevelDefinitions")


class Copy:
    """The ids of one copy of the story."""

    def __init__(self, story, number, last):
        self.story = story
        self.number = number
        self.last = last
        self.levels = {i: renumbered(i, number, LEVEL_ID) for i in story.level_ids}
        self.decisions = {i: renumbered(i, number, NUMBERED_ID) for i in story.decision_ids}
        self.comics = {}
        for i in story.comics_ids:
            new = renumbered(i, number, NUMBERED_ID)
            if not last and new.startswith("end"):
                new = "fin" + new[3:]
            self.comics[i] = new
        self.texts = {}  # static text ids the levels name, renamed

    def text(self, identifier):
        if self.number == 0:
            return identifier
        return self.texts.setdefault(identifier, f"{identifier}_{self.number}")

    def level_template(self, data):
        """A level template with this copy's level name, decision points and texts."""
        def walk(value, key=None):
            if isinstance(value, dict):
                return {k: walk(v, k) for k, v in value.items()}
            if isinstance(value, list):
                return [walk(v) for v in value]
            if isinstance(value, str):
                if key == "name" and value in self.levels:
                    return self.levels[value]
                if key == "_id" and value in self.decisions:
                    return self.decisions[value]
                if key is not None and (key == "_locaId" or key.endswith("LocaId")):
                    return self.text(value)
            return value
        return walk(data)


def comics_texts(comics_id, slides):
    count = len(slides or []) + (1 if comics_id.startswith("end") else 0)
    return [f"loc_{comics_id}_slide_{k}" for k in range(1, count + 1)]


def grow(source, out, times):
    story = Story(source)
    copies = [Copy(story, n, n == times - 1) for n in range(times)]
    for n, copy in enumerate(copies):
        taken = set(story.level_ids) if n else set()
        if n and taken & set(copy.levels.values()):
            sys.exit("grow_story: a copy's level ids clash with the story's")

    if out.exists():
        if not (out / MARK).exists():
            sys.exit(f"grow_story: {out} exists and was not written by grow_story; remove it first")
        shutil.rmtree(out)
    shutil.copytree(source, out)
    (out / MARK).write_text("written by tools/story/grow_story.py\n")

    comics = {i: read(source / "Resources/Comics" / f"{i}.json") for i in story.comics_ids}
    for old in story.comics_ids:
        (out / "Resources/Comics" / f"{old}.json").unlink()

    static = dict(story.loca["static_loca"])
    dynamic = {k: v for k, v in story.loca["dynamic_loca"].items()}
    written_comics = set()
    story_texts = set()
    for i in story.level_ids:
        story_texts.add(level_text_id(i))
    for i in story.decision_ids:
        for look in ("allowed", "blocked"):
            for part in (1, 2):
                story_texts.add(f"loc_{i}_{look}_part_{part}")
    for i in story.comics_ids:
        story_texts.update(comics_texts(i, comics[i].get("Slides")))
    for t in story_texts:
        dynamic.pop(t, None)

    new_levels, new_rows, decisions, screens = [], [], [], []
    rows = {row["LevelName"]: row for row in story.level_rows()}
    for n, copy in enumerate(copies):
        following = copies[n + 1] if n + 1 < len(copies) else None
        # Levels: the template, the list entry with its picture, the row.
        for entry, old in zip(story.levels, story.level_ids):
            new = copy.levels[old]
            template = read(source / (entry["Level"] + ".json"))
            if n:
                write(out / "templates" / f"{new}.json", copy.level_template(template))
                added = dict(entry, Level=str(Path(entry["Level"]).parent / new))
                if "Screenshot" in entry:
                    picture = Path(entry["Screenshot"])
                    shutil.copyfile(source / (entry["Screenshot"] + ".png"), out / (str(picture.parent / new) + ".png"))
                    added["Screenshot"] = str(picture.parent / new)
                new_levels.append(added)
                new_rows.append(dict(rows[old], LevelName=new))
            else:
                copy.level_template(template)  # collects the texts it names
            dynamic[level_text_id(new)] = story.loca["dynamic_loca"][level_text_id(old)]
            if level_name_id(old) in story.loca["dynamic_loca"]:
                dynamic[level_name_id(new)] = story.loca["dynamic_loca"][level_name_id(old)]
        for old, new in copy.texts.items():
            static[new] = story.loca["static_loca"][old]
        # Decisions and their screens; an ending leads on to the next copy.
        for d in story.decisions["DecisionData"]:
            mapped = {k: ([copy.decisions[x] for x in v] if isinstance(v, list) else v) for k, v in d.items()}
            mapped["Id"] = copy.decisions[d["Id"]]
            decisions.append(mapped)
            for look in ("allowed", "blocked"):
                for part in (1, 2):
                    dynamic[f"loc_{mapped['Id']}_{look}_part_{part}"] = story.loca["dynamic_loca"][
                        f"loc_{d['Id']}_{look}_part_{part}"]
        for s in story.screens["DecisionScreensData"]:
            mapped = dict(s)
            mapped["Id"] = copy.decisions[s["Id"]]
            if s.get("CurrentLevelScreenId"):
                mapped["CurrentLevelScreenId"] = copy.levels[s["CurrentLevelScreenId"]]
            if s.get("NextComicsScreenId"):
                mapped["NextComicsScreenId"] = copy.comics[s["NextComicsScreenId"]]
            if s.get("NextLevelScreenId"):
                mapped["NextLevelScreenId"] = copy.levels[s["NextLevelScreenId"]]
            elif following:
                mapped["NextLevelScreenId"] = following.levels[story.first_level]
            screens.append(mapped)
        # Comics: the same slides under the copy's id, with their texts.
        for old, new in copy.comics.items():
            write(out / "Resources/Comics" / f"{new}.json", comics[old])
            old_texts = comics_texts(old, comics[old].get("Slides"))
            new_texts = comics_texts(new, comics[old].get("Slides"))
            for k, text_id in enumerate(new_texts):
                dynamic[text_id] = story.loca["dynamic_loca"][old_texts[k]]
            # The chapters' title of an ending (a copy whose ending leads on has none).
            title = story.loca["dynamic_loca"].get(f"loc_{old}_title")
            if title is not None and new.startswith("end_"):
                dynamic[f"loc_{new}_title"] = title
            written_comics.add(new)

    for old in story.comics_ids:
        if old.startswith("end_") and old not in written_comics:
            dynamic.pop(f"loc_{old}_title", None)
    story.level_list["Levels"] = story.level_list["Levels"] + new_levels
    write(out / "Resources/LevelList.json", story.level_list)
    story.level_rows().extend(new_rows)
    write(out / "scenes/Ingame.json", story.ingame)
    write(out / "Resources/DecisionData/decisions_stage1.json", {"DecisionData": decisions})
    write(out / "Resources/ScreenData/screens_stage1.json", {"DecisionScreensData": screens})
    loca = dict(story.loca)
    loca["static_loca"] = static
    loca["dynamic_loca"] = dynamic
    write(out / "Resources/loca.json", loca)
    # Its compact text tables, as the build derives them for the game's own content.
    compact_texts.main(str(out / "Resources/loca.json"), str(out / "Resources/texts"))
    return {
        "levels": len(story.level_ids) * times,
        "decisions": len(decisions),
        "comics": len(story.comics_ids) * times,
        "texts": len(static) + len(dynamic),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--content", default=str(Path(__file__).resolve().parents[2] / "content"))
    parser.add_argument("--out", required=True)
    parser.add_argument("--times", type=int, default=10, help="how many times the story (1 to 10)")
    args = parser.parse_args()
    if not 1 <= args.times <= 10:
        sys.exit("grow_story: --times is 1 to 10 (a copy's number is the first digit of its ids)")
    counts = grow(Path(args.content).resolve(), Path(args.out).resolve(), args.times)
    print(f"grow_story: {args.out}: {args.times} times the story: {counts['levels']} levels, "
          f"{counts['decisions']} decisions, {counts['comics']} comics, {counts['texts']} texts")


if __name__ == "__main__":
    main()
