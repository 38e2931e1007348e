#!/usr/bin/env python3
"""Splits the game's content into the start pack and the packs of levels and comics.

  content_packs.py CONTENT START_DIR PACKS_DIR [NAME=PATH=FILE ...]

START_DIR receives a copy of what the first screens need, with packs.json, the table of the
other packs; the web build preloads it as /content. PACKS_DIR receives one file per level and
per comics, named by a hash of its bytes (so a build that leaves a pack unchanged leaves its
name, and the browsers' copies, as they are); files of packs no longer built are removed.

What goes where:
- the start pack: every JSON file (scenes, templates, story files, level list, comics data),
  the text table as its compact tables, one per language, and every file those reach, except through a level template, a comics data
  asset, the level list, the in-game scene's level rows or a scene's SCENE_LATER keys;
- a level's pack ("level-" + its template's name): the files its template reaches, its sound
  and picture in the level list and its sound in the level rows, less what the start holds;
- a comics' pack ("comics-" + its id): the pictures and sounds of its slides;
- a scene's pack ("scene-" + its name): what it names under a key of SCENE_LATER (the
  credits' pictures), less what the start holds.
A file that two levels use is in both packs: each pack is whole on its own. A file that
nothing names stays in the start pack.

- each NAME=PATH=FILE given: a pack NAME of its own holding FILE as PATH under the content
  root (the reading font, fetched only when a player chooses it: "font-opendyslexic").
A pack file is one line of JSON, {"files": [[path, bytes], ...]}, then the files' bytes in
that order.
"""
import hashlib
import json
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools', 'strings'))
import compact_texts  # noqa: E402

TEXT_TABLE = 'Resources/loca.json'
TEXTS_DIR = 'Resources/texts'
LEVEL_ID = re.compile(r'^[Ll]vl_[0-9]{3}[A-Z]?')
EXTENSIONS = ['', '.json', '.png', '.ogg', '.wav', '.ttf']
# JSON keys whose values belong to the levels, not to the screen that holds them.
LEVEL_TABLES = {'Levels', '_levelDataInspectorView'}
# JSON keys of a scene whose files the scene loads later, from a pack of its own (the
# credits' pictures: "scene-Credits").
SCENE_LATER = {'_screenSpriteList'}


def main(content, start_dir, packs_dir, *extras):
    files = sorted(os.path.relpath(os.path.join(d, f), content).replace(os.sep, '/')
                   for d, _, names in os.walk(content) for f in names)
    present = set(files)

    def resolve(text):
        if not isinstance(text, str) or not text or text.startswith('/') or '..' in text:
            return None
        for ext in EXTENSIONS:
            if text + ext in present and (ext or '.' in os.path.basename(text)):
                return text + ext
        return None

    json_cache = {}

    def load(path):
        if path not in json_cache:
            try:
                with open(os.path.join(content, path), encoding='utf-8') as f:
                    json_cache[path] = json.load(f)
            except (OSError, ValueError):
                json_cache[path] = None
        return json_cache[path]

    def is_level_template(path):
        return path.startswith('templates/') and LEVEL_ID.match(os.path.basename(path)) is not None

    def is_pack_root(path):
        return is_level_template(path) or path.startswith('Resources/Comics/')

    def names_in(value, skip_level_tables):
        if isinstance(value, dict):
            for key, item in value.items():
                if skip_level_tables and (key in LEVEL_TABLES or key in SCENE_LATER):
                    continue
                yield from names_in(item, skip_level_tables)
        elif isinstance(value, list):
            for item in value:
                yield from names_in(item, skip_level_tables)
        else:
            found = resolve(value)
            if found:
                yield found

    def reach(roots, stop):
        """Every file reached from `roots`, following JSON files but not into `stop` ones."""
        seen, todo = set(), list(roots)
        while todo:
            path = todo.pop()
            if path in seen:
                continue
            seen.add(path)
            if path.endswith('.json'):
                for name in names_in(load(path), skip_level_tables=True):
                    if name not in seen and not stop(name):
                        todo.append(name)
        return seen

    start_roots = [f for f in files if f.endswith('.json') and not is_pack_root(f)]
    start = reach(start_roots, is_pack_root)

    packs = {}
    for path in files:
        if is_level_template(path):
            packs['level-' + os.path.splitext(os.path.basename(path))[0]] = reach([path], is_pack_root)
        elif path.startswith('Resources/Comics/') and path.endswith('.json'):
            packs['comics-' + os.path.splitext(os.path.basename(path))[0]] = reach([path], lambda name: False)

    def add_to_levels(level_id, names):
        for name, members in packs.items():
            if name.startswith('level-') and LEVEL_ID.match(name[6:]).group(0) == level_id:
                members.update(n for n in names if n)

    for scene in (f for f in files if f.startswith('scenes/') and f.endswith('.json')):
        later = [name for key in SCENE_LATER for value in find_key(load(scene), key)
                 for name in names_in(value, skip_level_tables=False)]
        if later:
            packs['scene-' + os.path.splitext(os.path.basename(scene))[0]] = reach(later, is_pack_root)
    level_list = load('Resources/LevelList.json') or {}
    for entry in level_list.get('Levels') or []:
        level = resolve(entry.get('Level'))
        if level and is_level_template(level):
            level_id = LEVEL_ID.match(os.path.basename(level)).group(0)
            add_to_levels(level_id, [resolve(entry.get('Sound')), resolve(entry.get('Screenshot'))])
    for scene in (f for f in files if f.startswith('scenes/')):
        for rows in find_key(load(scene), '_levelDataInspectorView'):
            for row in rows if isinstance(rows, list) else []:
                if isinstance(row, dict) and isinstance(row.get('LevelName'), str):
                    add_to_levels(row['LevelName'], [resolve(row.get('Sound'))])

    # JSON stays in the start pack whatever reaches it: the story looks templates and comics
    # up at once. The rest of a pack is what the start does not hold.
    packed = set()
    for name in packs:
        packs[name] = sorted(f for f in packs[name] if not f.endswith('.json') and f not in start)
        packed.update(packs[name])
    start_files = [f for f in files if f not in packed or f.endswith('.json') or f in start]

    # The text table goes as its compact tables, one per language, which the game reads in
    # one pass (tools/strings/compact_texts.py); only a table they cannot be made from (the
    # game then reports its fault) goes as it is.
    start_files = [f for f in start_files if not f.startswith(TEXTS_DIR + '/')]
    shutil.rmtree(start_dir, ignore_errors=True)
    if TEXT_TABLE in start_files:
        texts = os.path.join(start_dir, TEXTS_DIR)
        compact_texts.main(os.path.join(content, TEXT_TABLE), texts)
        if os.listdir(texts):
            start_files.remove(TEXT_TABLE)
    for path in start_files:
        target = os.path.join(start_dir, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(content, path), target)

    os.makedirs(packs_dir, exist_ok=True)
    sources = {}
    for extra in extras:
        name, path, source = extra.split('=', 2)
        packs[name] = [path]
        sources[path] = source
    table = {}
    written = set()
    for name in sorted(packs):
        members = packs[name]
        if not members:
            continue
        blobs = [open(sources.get(m, os.path.join(content, m)), 'rb').read() for m in members]
        header = json.dumps({'files': [[m, len(b)] for m, b in zip(members, blobs)]},
                            separators=(',', ':')).encode() + b'\n'
        data = header + b''.join(blobs)
        file_name = hashlib.sha256(data).hexdigest()[:20] + '.pack'
        target = os.path.join(packs_dir, file_name)
        if not os.path.exists(target):
            with open(target + '.part', 'wb') as f:
                f.write(data)
            os.replace(target + '.part', target)
        written.add(file_name)
        table[name] = {'file': 'packs/' + file_name, 'bytes': len(data)}
    for old in os.listdir(packs_dir):
        if old not in written:
            os.remove(os.path.join(packs_dir, old))
    with open(os.path.join(start_dir, 'packs.json'), 'w', encoding='utf-8') as f:
        json.dump({'packs': table}, f, indent=1, sort_keys=True)
        f.write('\n')
    print('content packs: start %d files, %d packs' % (len(start_files), len(table)))


def find_key(value, key):
    if isinstance(value, dict):
        for k, item in value.items():
            if k == key:
                yield item
            else:
                yield from find_key(item, key)
    elif isinstance(value, list):
        for item in value:
            yield from find_key(item, key)


if __name__ == '__main__':
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
