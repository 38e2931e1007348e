#!/usr/bin/env python3
"""The game's music scores: reads a text score (tools/audio/scores/*.score), writes it as a
Standard MIDI File, and the helpers that tools/audio/render_music.sh uses to cut the rendered
sound into a seamless loop and to check the result. Standard library only.

  music.py midi SCORE OUT.mid [--passes N]   the score's loop played N times (default 1)
  music.py info SCORE                        key=value lines: loop length, ambience, ...
  music.py splice RENDER.wav FRAMES OUT.wav  the second pass of a render, its tail folded
                                             over its head so the loop has no seam
  music.py tile AMBIENCE.wav FRAMES OUT.wav  an ambience repeated to FRAMES, seam folded too
  music.py notes OUT.mid PROGRAM TEMPO NOTES  a short sound (an interface or comics effect):
                                             NOTES in the score's notation, no bar lines
  music.py check DECODED.wav OGG MIN_SECONDS MAX_BYTES
                                             length, seam and size of a rendered loop

The score format is described in docs/CONTENT.md ("Music").
"""

import array
import math
import os
import re
import shlex
import sys
import wave

# General MIDI level 1 programs, in program order (program number = index).
GM_PROGRAMS = [
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavinet",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "Synth Strings 1", "Synth Strings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
    "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bagpipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
]
assert len(GM_PROGRAMS) == 128

TICKS_PER_QUARTER = 480
NOTE_STEPS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
MODES = {"major": 0, "ionian": 0, "dorian": 2, "phrygian": 4, "lydian": 5, "mixolydian": 7,
         "minor": 9, "aeolian": 9, "locrian": 11}
MODE_STEPS = [0, 2, 4, 5, 7, 9, 11]  # the major scale; a mode starts it elsewhere
# Sharps (+) or flats (-) of each major key by its tonic's pitch class.
MAJOR_SIGNATURE = {0: 0, 7: 1, 2: 2, 9: 3, 4: 4, 11: 5, 6: 6, 1: -5, 8: -4, 3: -3, 10: -2, 5: -1}
DYNAMICS = {"ppp": 24, "pp": 36, "p": 50, "mp": 64, "mf": 80, "f": 96, "ff": 112}


class ScoreError(Exception):
    pass


def parse_pitch(text):
    """'f#4' -> MIDI note number (c4 = 60); octave required."""
    m = re.fullmatch(r"([a-g])(#|b)?(-?\d)", text)
    if not m:
        raise ScoreError(f"'{text}' is not a pitch (a letter a-g, # or b, an octave: f#4)")
    letter, accidental, octave = m.groups()
    value = (int(octave) + 1) * 12 + NOTE_STEPS[letter]
    value += {"#": 1, "b": -1, None: 0}[accidental]
    if not 0 <= value <= 127:
        raise ScoreError(f"'{text}' is outside the MIDI range")
    return value


def parse_duration(text):
    """'4' quarter, '8.' dotted eighth, '2.' dotted half, '1' whole -> length in quarters."""
    m = re.fullmatch(r"(1|2|4|8|16|32)(\.?)", text)
    if not m:
        raise ScoreError(f"':{text}' is not a duration (1, 2, 4, 8, 16 or 32, maybe dotted: 4.)")
    quarters = 4.0 / int(m.group(1))
    return quarters * 1.5 if m.group(2) else quarters


class Part:
    def __init__(self, name, fields, line):
        self.name = name
        program = fields.pop("program", None)
        if program is None:
            raise ScoreError(f"line {line}: part {name} names no program")
        if program not in GM_PROGRAMS:
            raise ScoreError(f"line {line}: '{program}' is not a General MIDI program name")
        self.program = GM_PROGRAMS.index(program)
        self.program_name = program
        try:
            self.channel = int(fields.pop("channel"))
        except KeyError:
            raise ScoreError(f"line {line}: part {name} names no channel") from None
        if not 1 <= self.channel <= 16 or self.channel == 10:
            raise ScoreError(f"line {line}: channel {self.channel}: use 1 to 16 but not 10 (drums)")
        self.volume = int(fields.pop("volume", 100))
        self.pan = int(fields.pop("pan", 64))
        self.reverb = int(fields.pop("reverb", 40))
        self.gate = float(fields.pop("gate", 0.9))
        self.velocity = DYNAMICS[fields.pop("dynamic", "mf")]
        if fields:
            raise ScoreError(f"line {line}: unknown field(s) of part {name}: {', '.join(fields)}")


class Score:
    """A parsed score: header values, parts, and per section per part a list of bars, each bar
    a list of events (start in quarters from the bar, length, [pitches], velocity)."""

    def __init__(self, path):
        self.path = path
        self.title = os.path.splitext(os.path.basename(path))[0]
        self.key = None
        self.tempo = None  # quarter notes a minute
        self.time = None  # (beats, unit)
        self.ambience = None
        self.ambience_gain = 0.2
        self.form = []
        self.parts = {}
        self.part_order = []
        self.sections = {}
        self.warnings = []
        self._parse()

    @property
    def bar_quarters(self):
        beats, unit = self.time
        return beats * 4.0 / unit

    @property
    def loop_bars(self):
        return sum(len(self.sections[s][self.part_order[0]]) for s in self.form)

    @property
    def loop_seconds(self):
        return self.loop_bars * self.bar_quarters * 60.0 / self.tempo

    def scale(self):
        tonic, mode = self.key
        start = MODES[mode]
        return {(tonic - start + step) % 12 for step in MODE_STEPS}

    def _parse(self):
        with open(self.path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        section = None
        for number, raw in enumerate(lines, 1):
            # '#' also writes a sharp: only a '#' after a space starts a comment.
            text = re.split(r"\s#", raw, maxsplit=1)[0].strip() if not raw.lstrip().startswith("#") else ""
            if not text:
                continue
            word, _, rest = text.partition(" ")
            rest = rest.strip()
            try:
                if word == "key":
                    self._parse_key(rest)
                elif word == "tempo":
                    self._parse_tempo(rest)
                elif word == "time":
                    m = re.fullmatch(r"(\d+)/(2|4|8)", rest)
                    if not m:
                        raise ScoreError(f"time '{rest}' is not a time signature like 3/4")
                    self.time = (int(m.group(1)), int(m.group(2)))
                elif word == "ambience":
                    fields = rest.split()
                    self.ambience = fields[0]
                    if len(fields) > 1:
                        self.ambience_gain = float(fields[1])
                elif word == "form":
                    self.form = rest.split()
                elif word == "part":
                    name, _, fields = rest.partition(" ")
                    values = {}
                    for item in shlex.split(fields):
                        k, eq, v = item.partition("=")
                        if not eq:
                            raise ScoreError(f"'{item}' is not field=value")
                        values[k] = v
                    if name in self.parts:
                        raise ScoreError(f"part {name} is declared twice")
                    self.parts[name] = Part(name, values, number)
                    self.part_order.append(name)
                elif word == "section":
                    section = rest
                    if section in self.sections:
                        raise ScoreError(f"section {section} is written twice")
                    self.sections[section] = {p: [] for p in self.part_order}
                elif word.rstrip(":") in self.parts:
                    if section is None:
                        raise ScoreError("notes before the first section")
                    self._parse_notes(section, word.rstrip(":"), rest)
                else:
                    raise ScoreError(f"'{word}' is neither a header word nor a part")
            except ScoreError as e:
                raise ScoreError(f"{self.path}:{number}: {e}") from None
        self._check()

    def _parse_key(self, rest):
        m = re.fullmatch(r"([A-G])(#|b)? (\w+)", rest)
        if not m or m.group(3) not in MODES:
            raise ScoreError(f"key '{rest}' is not a tonic and a mode (D mixolydian, E dorian, A minor)")
        tonic = (NOTE_STEPS[m.group(1).lower()] + {"#": 1, "b": -1, None: 0}[m.group(2)]) % 12
        self.key = (tonic, m.group(3))
        self.key_text = rest

    def _parse_tempo(self, rest):
        # "tempo 72" (quarters a minute) or "tempo 72 4." (dotted quarters a minute)
        fields = rest.split()
        bpm = float(fields[0])
        unit = parse_duration(fields[1]) if len(fields) > 1 else 1.0
        self.tempo = bpm * unit

    def _parse_notes(self, section, part, text):
        bars = self.sections[section][part]
        prev_len = 1.0
        velocity = self.parts[part].velocity
        # A bar opened on this line; bars end at '|'.
        cells = text.split("|")
        if cells and cells[0].strip() == "":
            cells = cells[1:]
        if cells and cells[-1].strip() == "":
            cells = cells[:-1]
        for cell in cells:
            tokens = re.findall(r"\[[^\]]*\](?::\S+)?|\S+", cell)
            if tokens == ["%"]:
                if not bars:
                    raise ScoreError(f"'%' repeats the bar before, but {part} has none in {section}")
                bars.append(list(bars[-1]))
                continue
            events = []
            at = 0.0
            for token in tokens:
                if token.startswith("!"):
                    if token[1:] not in DYNAMICS:
                        raise ScoreError(f"'{token}' is not a dynamic ({', '.join(DYNAMICS)})")
                    velocity = DYNAMICS[token[1:]]
                    continue
                body, colon, dur = token.rpartition(":") if ":" in token else (token, "", "")
                length = parse_duration(dur) if colon else prev_len
                prev_len = length
                if body == "r":
                    pitches = []
                elif body == "-":
                    # holds the previous note or chord on, across a bar line too
                    target = events[-1] if events else (bars[-1][-1] if bars and bars[-1] else None)
                    if target is None or not target[2]:
                        raise ScoreError("'-' holds a note, but nothing sounds before it")
                    target[1] += length
                    at += length
                    continue
                elif body.startswith("["):
                    pitches = [parse_pitch(p) for p in body[1:-1].split()]
                else:
                    pitches = [parse_pitch(body)]
                events.append([at, length, pitches, velocity])
                at += length
            if abs(at - self.bar_quarters) > 1e-6:
                raise ScoreError(f"bar {len(bars) + 1} of {part} in section {section} lasts "
                                 f"{at:g} quarters, not the {self.bar_quarters:g} of {self.time[0]}/{self.time[1]}")
            bars.append(events)

    def _check(self):
        for what, value in (("key", self.key), ("tempo", self.tempo), ("time", self.time)):
            if value is None:
                raise ScoreError(f"{self.path}: the score states no {what}")
        if not self.form:
            raise ScoreError(f"{self.path}: the score has no form (the order of its sections)")
        for name in ("melody", "bass", "harmony"):
            if name not in self.parts:
                raise ScoreError(f"{self.path}: the score has no {name} part")
        channels = [p.channel for p in self.parts.values()]
        if len(set(channels)) != len(channels):
            raise ScoreError(f"{self.path}: two parts share a channel")
        for s in self.form:
            if s not in self.sections:
                raise ScoreError(f"{self.path}: the form names section {s}, which is not written")
        if len(set(self.form)) < 2:
            raise ScoreError(f"{self.path}: the loop needs two sections of different material")
        scale = self.scale()
        for s, parts in self.sections.items():
            counts = {p: len(b) for p, b in parts.items()}
            if len(set(counts.values())) != 1:
                raise ScoreError(f"{self.path}: section {s}: the parts have different numbers of bars: {counts}")
            for p in ("melody", "bass"):
                for i, bar in enumerate(parts[p], 1):
                    for _, _, pitches, _ in bar:
                        for pitch in pitches:
                            if pitch % 12 not in scale:
                                self.warnings.append(f"section {s} bar {i} {p}: a note outside {self.key_text}")

    def melody_signature(self):
        """The melody's pitch-and-rhythm sequence, for telling two pieces' tunes apart."""
        out = []
        for s in dict.fromkeys(self.form):
            for bar in self.sections[s]["melody"]:
                for at, length, pitches, _ in bar:
                    if pitches:
                        out.append((max(pitches), round(length * 4)))
        return out


# ---------------------------------------------------------------- MIDI

def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track_chunk(events):
    """events: (tick, order, bytes); returns an MTrk chunk with delta times."""
    events.sort(key=lambda e: (e[0], e[1]))
    data = bytearray()
    last = 0
    for tick, _, payload in events:
        data += vlq(tick - last) + payload
        last = tick
    data += vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + len(data).to_bytes(4, "big") + bytes(data)


def to_midi(score, passes=1):
    tpq = TICKS_PER_QUARTER
    bar_ticks = round(score.bar_quarters * tpq)
    tracks = []
    head = []
    micros = round(60_000_000 / score.tempo)
    head.append((0, 0, b"\xff\x51\x03" + micros.to_bytes(3, "big")))
    beats, unit = score.time
    head.append((0, 0, bytes([0xFF, 0x58, 0x04, beats, int(math.log2(unit)), 24, 8])))
    tonic, mode = score.key
    sharps = MAJOR_SIGNATURE[(tonic - MODES[mode]) % 12]
    head.append((0, 0, bytes([0xFF, 0x59, 0x02, sharps & 0xFF, 1 if mode in ("minor", "aeolian") else 0])))
    title = score.title.encode("utf-8")
    head.append((0, 0, b"\xff\x03" + vlq(len(title)) + title))
    tracks.append(track_chunk(head))
    for name in score.part_order:
        part = score.parts[name]
        ch = part.channel - 1
        ev = []
        label = f"{name}: {part.program_name}".encode("utf-8")
        ev.append((0, 0, b"\xff\x03" + vlq(len(label)) + label))
        ev.append((0, 1, bytes([0xC0 | ch, part.program])))
        ev.append((0, 1, bytes([0xB0 | ch, 7, part.volume])))
        ev.append((0, 1, bytes([0xB0 | ch, 10, part.pan])))
        ev.append((0, 1, bytes([0xB0 | ch, 91, part.reverb])))
        ev.append((0, 1, bytes([0xB0 | ch, 93, 0])))
        bar_index = 0
        for _ in range(passes):
            for s in score.form:
                for bar in score.sections[s][name]:
                    start = bar_index * bar_ticks
                    for at, length, pitches, velocity in bar:
                        on = start + round(at * tpq)
                        off = on + max(1, round(length * tpq * part.gate))
                        # the first beat of a bar a little stronger, as a player leans on it
                        v = min(127, velocity + (6 if at == 0 else 0))
                        for pitch in pitches:
                            ev.append((on, 2, bytes([0x90 | ch, pitch, v])))
                            ev.append((off, 0, bytes([0x80 | ch, pitch, 0])))
                    bar_index += 1
        tracks.append(track_chunk(ev))
    header = b"MThd" + (6).to_bytes(4, "big") + (1).to_bytes(2, "big") + len(tracks).to_bytes(2, "big") + \
        tpq.to_bytes(2, "big")
    return header + b"".join(tracks)


# ---------------------------------------------------------------- sound helpers

def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise SystemExit(f"{path}: expected 16-bit samples")
        channels, rate = w.getnchannels(), w.getframerate()
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    return channels, rate, samples


def write_wav(path, channels, rate, samples):
    out = array.array("h", samples)
    if sys.byteorder == "big":
        out.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(out.tobytes())


def fold(channels, samples, frames, fade_frames, equal_power):
    """The first `frames` frames of `samples`, with the `fade_frames` after them faded out over
    the faded-in head: the end then runs into the beginning as it did in `samples`."""
    need = (frames + fade_frames) * channels
    if len(samples) < need:
        raise SystemExit(f"the sound has {len(samples) // channels} frames, {frames + fade_frames} needed")
    out = array.array("h", samples[: frames * channels])
    for i in range(fade_frames):
        t = (i + 0.5) / fade_frames
        if equal_power:
            head, tail = math.sin(t * math.pi / 2), math.cos(t * math.pi / 2)
        else:
            head, tail = t, 1.0 - t
        for c in range(channels):
            a = out[i * channels + c]
            b = samples[(frames + i) * channels + c]
            out[i * channels + c] = max(-32768, min(32767, round(a * head + b * tail)))
    return out


def cmd_splice(render, frames, target):
    channels, rate, samples = read_wav(render)
    frames = int(frames)
    # the second pass: the first one's reverb still rings into its start, as it will when looping
    second = samples[frames * channels:]
    write_wav(target, channels, rate, fold(channels, second, frames, rate // 20, equal_power=False))


def cmd_tile(ambience, frames, target):
    channels, rate, samples = read_wav(ambience)
    frames = int(frames)
    fade = rate // 2
    total = (frames + fade) * channels
    tiled = array.array("h")
    while len(tiled) < total:
        tiled.extend(samples)
    # noise is not correlated across the joint: keep its power while crossing over
    write_wav(target, channels, rate, fold(channels, tiled[:total], frames, fade, equal_power=True))


def seam_report(channels, samples):
    """(largest step between neighbouring frames inside, step from the last frame to the first)."""
    largest = 0
    for c in range(channels):
        ch = samples[c::channels]
        steps = max(abs(ch[i + 1] - ch[i]) for i in range(len(ch) - 1))
        largest = max(largest, steps)
    seam = max(abs(samples[c] - samples[len(samples) - channels + c]) for c in range(channels))
    return largest, seam


def cmd_check(decoded, ogg, min_seconds, max_bytes):
    channels, rate, samples = read_wav(decoded)
    seconds = len(samples) / channels / rate
    size = os.path.getsize(ogg)
    largest, seam = seam_report(channels, samples)
    faults = []
    if seconds < float(min_seconds):
        faults.append(f"lasts {seconds:.1f} s, under {min_seconds} s")
    if seam > largest:
        faults.append(f"the step across the loop point ({seam}) is larger than any inside ({largest})")
    if size > int(max_bytes):
        faults.append(f"is {size} bytes, over {max_bytes}")
    print(f"{os.path.basename(ogg)}: {seconds:.1f} s, {size // 1024} KB, seam step {seam} "
          f"(largest inside {largest})")
    if faults:
        raise SystemExit(f"{ogg}: " + "; ".join(faults))


def cmd_notes(target, program, tempo, notes):
    """One part on channel 1, no bars: for the effects, which are a few notes each."""
    if program not in GM_PROGRAMS:
        raise ScoreError(f"'{program}' is not a General MIDI program name")
    tpq = TICKS_PER_QUARTER
    ev = [(0, 0, b"\xff\x51\x03" + round(60_000_000 / float(tempo)).to_bytes(3, "big")),
          (0, 1, bytes([0xC0, GM_PROGRAMS.index(program)])), (0, 1, bytes([0xB0, 91, 70])),
          (0, 1, bytes([0xB0, 93, 0]))]
    at, length, velocity = 0.0, 1.0, DYNAMICS["mf"]
    for token in re.findall(r"\[[^\]]*\](?::\S+)?|\S+", notes):
        if token.startswith("!"):
            velocity = DYNAMICS[token[1:]]
            continue
        body, colon, dur = token.rpartition(":") if ":" in token else (token, "", "")
        if colon:
            length = parse_duration(dur)
        pitches = [] if body == "r" else [parse_pitch(p) for p in body.strip("[]").split()]
        for pitch in pitches:
            ev.append((round(at * tpq), 2, bytes([0x90, pitch, velocity])))
            ev.append((round((at + length) * tpq), 0, bytes([0x80, pitch, 0])))
        at += length
    header = b"MThd" + (6).to_bytes(4, "big") + (0).to_bytes(2, "big") + (1).to_bytes(2, "big") + tpq.to_bytes(2, "big")
    with open(target, "wb") as f:
        f.write(header + track_chunk(ev))


def cmd_info(path):
    score = Score(path)
    for w in score.warnings:
        print(f"warning={w}")
    print(f"title={score.title}")
    print(f"key={score.key_text}")
    print(f"tempo={score.tempo:g}")
    print(f"bars={score.loop_bars}")
    print(f"seconds={score.loop_seconds:.3f}")
    print(f"ambience={score.ambience or ''}")
    print(f"ambience_gain={score.ambience_gain:g}")


def cmd_distinct(paths):
    """Fails when two scores share a melody: the same run of eight notes (pitch and length)."""
    seen = {}
    clash = []
    for p in paths:
        sig = Score(p).melody_signature()
        for i in range(len(sig) - 7):
            run = tuple(sig[i:i + 8])
            other = seen.setdefault(run, p)
            if other != p:
                clash.append(f"{os.path.basename(other)} and {os.path.basename(p)} share a run of eight melody notes")
                break
    if clash:
        raise SystemExit("\n".join(sorted(set(clash))))


def main(argv):
    if len(argv) < 2:
        raise SystemExit(__doc__)
    cmd, args = argv[1], argv[2:]
    try:
        if cmd == "midi":
            passes = 1
            if "--passes" in args:
                i = args.index("--passes")
                passes = int(args[i + 1])
                del args[i:i + 2]
            score = Score(args[0])
            for w in score.warnings:
                print(f"{args[0]}: warning: {w}", file=sys.stderr)
            with open(args[1], "wb") as f:
                f.write(to_midi(score, passes))
        elif cmd == "info":
            cmd_info(args[0])
        elif cmd == "splice":
            cmd_splice(*args)
        elif cmd == "tile":
            cmd_tile(*args)
        elif cmd == "notes":
            cmd_notes(*args)
        elif cmd == "check":
            cmd_check(*args)
        elif cmd == "distinct":
            cmd_distinct(args)
        else:
            raise SystemExit(__doc__)
    except ScoreError as e:
        raise SystemExit(str(e)) from None


if __name__ == "__main__":
    main(sys.argv)
