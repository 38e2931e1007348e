#!/usr/bin/env bash
# Writes the fuzzers' seed files: short sounds made with sox (tools/debian-packages.txt) and
# small PNG pictures of every colour type, bit depth and filter written byte by byte by the
# Python below. Seeds stay small, since the fuzzer mutates them whole. Run it by hand after a
# change; the files are kept in the repository. Files ending in .fuzz are inputs the fuzzers
# once found faults with; they stay as seeds and are not rewritten here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/wav" "$here/ogg" "$here/png"

cd "$here/wav"
rm -f ./*.wav
sox -n -r 8000 -c 1 -b 16 mono16.wav synth 0.01 sine 440
sox -n -r 11025 -c 2 -b 8 -e unsigned-integer stereo8.wav synth 0.01 square 300
sox -n -r 8000 -c 1 -b 32 -e floating-point float32.wav synth 0.01 sine 440
sox -n -r 8000 -c 2 -b 24 stereo24.wav synth 0.005 sine 440       # extensible, refused
# Chunks sox does not write: an odd-sized LIST chunk with its pad byte before the data, and
# an extensible format whose sub-format is plain 16-bit PCM.
python3 - <<'PY'
import struct
samples = b"".join(struct.pack("<h", (i * 2000) % 30000 - 15000) for i in range(40))
fmt = struct.pack("<HHIIHH", 1, 1, 8000, 16000, 2, 16)
listed = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"LIST" + struct.pack("<I", 9) + b"INFOICMT\x00\x00" + b"data" + struct.pack("<I", len(samples)) + samples
open("listed.wav", "wb").write(b"RIFF" + struct.pack("<I", len(listed)) + listed)
guid = struct.pack("<H", 1) + bytes.fromhex("000000001000800000aa00389b71")
ext = struct.pack("<HHIIHHHHI", 0xFFFE, 2, 8000, 32000, 4, 16, 22, 16, 3) + guid
extensible = b"WAVE" + b"fmt " + struct.pack("<I", len(ext)) + ext + b"data" + struct.pack("<I", len(samples)) + samples
open("extensible.wav", "wb").write(b"RIFF" + struct.pack("<I", len(extensible)) + extensible)
PY

cd "$here/ogg"
rm -f ./*.ogg
sox -n -r 8000 -c 1 -C -1 mono8k.ogg synth 0.05 sine 440
sox -n -r 11025 -c 2 -C 0 stereo11k.ogg synth 0.05 sine 440 sine 660
sox -n -r 22050 -c 1 -C 6 mono22k.ogg synth 0.02 pluck 220

cd "$here/png"
rm -f ./*.png
python3 - <<'PY'
import struct, zlib

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

def rows(width, height, channels, depth, seed):
    # Each row gets a different filter type (0..4), so unfiltering is reached in every way.
    row_bytes = (width * channels * depth + 7) // 8
    data = b""
    for y in range(height):
        data += bytes([y % 5]) + bytes((seed + 37 * y + 11 * x) & 255 for x in range(row_bytes))
    return data

def png(name, width, height, color, depth, channels, interlace=0, extra=b""):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, color, 0, 0, interlace)
    if interlace:
        # Adam7: seven sub-images, each with its own filtered rows.
        passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
        raw = b""
        for i, (x0, y0, dx, dy) in enumerate(passes):
            w = (width - x0 + dx - 1) // dx if width > x0 else 0
            h = (height - y0 + dy - 1) // dy if height > y0 else 0
            if w and h:
                raw += rows(w, h, channels, depth, 17 * i)
    else:
        raw = rows(width, height, channels, depth, 5)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(name, "wb").write(data)

palette = chunk(b"PLTE", bytes(range(0, 48)))
alpha = chunk(b"tRNS", bytes([0, 128, 255]))
png("gray8.png", 5, 4, 0, 8, 1)
png("gray1.png", 9, 3, 0, 1, 1)
png("gray16_trns.png", 3, 3, 0, 16, 1, extra=chunk(b"tRNS", b"\x00\x10"))
png("rgb8.png", 4, 5, 2, 8, 3)
png("rgb16.png", 3, 2, 2, 16, 3)
png("palette2.png", 7, 3, 3, 2, 1, extra=palette + alpha)
png("palette8.png", 4, 4, 3, 8, 1, extra=palette)
png("gray_alpha8.png", 3, 3, 4, 8, 2)
png("rgba8_adam7.png", 9, 9, 6, 8, 4, interlace=1)
png("rgba16.png", 2, 3, 6, 16, 4)
PY
ls -l "$here"/wav "$here"/ogg "$here"/png
