#!/usr/bin/env python3
"""Cuts Debian's fonts down to the characters the game shows, for the browser build.

The label font (Noto Sans CJK, its Simplified Chinese face, regular and bold) keeps printable
Latin and punctuation and every other character written in the game's sources and level texts;
the colour emoji font keeps the faces the sources name. The results keep the file names and,
for the collection, the face numbers the front end opens, so the game reads them unchanged.
Run again, it rewrites nothing whose sources did not change.
"""
import argparse
import hashlib
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-{}.ttc"
CJK_FACE = 2  # Simplified Chinese in Debian's collection; the front end opens this face
EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
ESCAPE = re.compile(r"\\U([0-9A-Fa-f]{8})|\\u([0-9A-Fa-f]{4})")


def is_emoji(cp):
    return cp >= 0x1F000 or 0x2600 <= cp <= 0x27BF or cp in (0x200D, 0xFE0F)


def characters(folders):
    found = set()
    for folder in folders:
        for base, _, files in os.walk(folder):
            for name in files:
                if not name.endswith((".cpp", ".h", ".txt", ".po")):
                    continue
                with open(os.path.join(base, name), encoding="utf-8", errors="ignore") as f:
                    text = f.read()
                found.update(ord(c) for c in text if ord(c) > 0x7E)
                for m in ESCAPE.finditer(text):
                    found.add(int(m.group(1) or m.group(2), 16))
    return found


def options(keep_colour):
    o = subset.Options()
    o.layout_features = ["*"]
    o.name_IDs = ["*"]
    o.notdef_outline = True
    o.hinting = False
    o.desubroutinize = False
    if keep_colour:
        o.drop_tables = [t for t in o.drop_tables if t not in ("CBDT", "CBLC")]
    return o


def cut(font, codepoints, keep_colour=False):
    s = subset.Subsetter(options(keep_colour))
    s.populate(unicodes=codepoints)
    s.subset(font)
    return font


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True)
    ap.add_argument("--sources", nargs="+", required=True)
    args = ap.parse_args()

    used = characters(args.sources)
    text = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | set(range(0x2010, 0x2027)) | set(range(0x3000, 0x3020))
    text |= {0xFF01, 0xFF08, 0xFF09, 0xFF0C, 0xFF1A, 0xFF1B, 0xFF1F, 0x00D7, 0x2192, 0x2190, 0x2191, 0x2193}
    text |= {c for c in used if not is_emoji(c)}
    faces = sorted(c for c in used if is_emoji(c))

    key = hashlib.sha256(repr((sorted(text), faces, open(__file__, "rb").read())).encode()).hexdigest()
    os.makedirs(args.out, exist_ok=True)
    stamp = os.path.join(args.out, "key")
    if os.path.exists(stamp) and open(stamp).read() == key:
        return 0

    for weight in ("Regular", "Bold"):
        face = cut(TTFont(CJK.format(weight), fontNumber=CJK_FACE, lazy=False), text)
        # The same cut face under every number up to the one opened: the tables are shared, so
        # the copies cost nothing.
        collection = TTCollection()
        collection.fonts = [face] * (CJK_FACE + 1)
        collection.save(os.path.join(args.out, os.path.basename(CJK.format(weight))), shareTables=True)
    emoji = cut(TTFont(EMOJI), set(faces) | {0x20}, keep_colour=True)
    emoji.save(os.path.join(args.out, os.path.basename(EMOJI)))
    with open(stamp, "w") as f:
        f.write(key)
    for name in sorted(os.listdir(args.out)):
        print(f"{name}: {os.path.getsize(os.path.join(args.out, name))} bytes")
    print(f"{len(text)} characters for labels, {len(faces)} emoji faces")
    return 0


if __name__ == "__main__":
    sys.exit(main())
