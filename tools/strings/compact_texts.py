#!/usr/bin/env python3
"""Derives the compact text tables from the authored text table.

  compact_texts.py LOCA_JSON OUT_DIR

Writes OUT_DIR/<language code>.txt for every language that every entry of both sheets has
(game/loca/CompactTexts.h gives the format), and removes the tables of languages no longer
there. A table the game would refuse (not an object of sheets, an entry that is no object of
texts, a text that is no string) gets no compact tables at all: the game then reads, and
reports on, the authored table itself. Exit status 0 either way; 2 on a wrong command line.
"""
import json
import os
import sys

SHEETS = ('static_loca', 'dynamic_loca')


def fnv1a64(data):
    h = 14695981039346656037
    for b in data:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def escape(text):
    return text.replace('\\', '\\\\').replace('\n', '\\n').replace('\r', '\\r').replace('\t', '\\t')


def sheets_of(raw):
    try:
        table = json.loads(raw.decode('utf-8'))
    except (UnicodeDecodeError, ValueError):
        return None
    if not isinstance(table, dict):
        return None
    sheets = {}
    for name in SHEETS:
        sheet = table.get(name)
        if not isinstance(sheet, dict):
            return None
        for text_id, entry in sheet.items():
            if not isinstance(entry, dict) or not all(isinstance(t, str) for t in entry.values()):
                return None
            # A line per entry: an id with a line break or tab cannot be one.
            if any(c in text_id for c in '\t\n\r'):
                return None
        sheets[name] = sheet
    return sheets


def main(loca_json, out_dir):
    with open(loca_json, 'rb') as f:
        raw = f.read()
    sheets = sheets_of(raw)
    languages = set()
    if sheets:
        entries = [entry for name in SHEETS for entry in sheets[name].values()]
        if entries:
            languages = set(entries[0]).intersection(*entries[1:])
    os.makedirs(out_dir, exist_ok=True)
    hash_text = '%016x' % fnv1a64(raw)
    for code in sorted(languages):
        lines = ['yandrel-texts 1 %s %s' % (code, hash_text)]
        for name in SHEETS:
            lines.append('%s %d' % (name, len(sheets[name])))
            lines.extend('%s\t%s' % (text_id, escape(entry[code])) for text_id, entry in sheets[name].items())
        data = ('\n'.join(lines) + '\n').encode('utf-8')
        target = os.path.join(out_dir, code + '.txt')
        try:
            with open(target, 'rb') as f:
                if f.read() == data:
                    continue  # left as it is, with its time, so that nothing rebuilds for it
        except OSError:
            pass
        # Two builds of one checkout (the normal and the sanitizer one) may write at once.
        part = '%s.%d.part' % (target, os.getpid())
        with open(part, 'wb') as f:
            f.write(data)
        os.replace(part, target)
    for old in os.listdir(out_dir):
        if old.endswith('.txt') and old[:-4] not in languages:
            os.remove(os.path.join(out_dir, old))


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        sys.exit(2)
    main(sys.argv[1], sys.argv[2])
