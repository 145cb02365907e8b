#!/usr/bin/env python3
"""Generates src/graphics/stroke_font_data.h, the strokes of the program's vector font.

Letters, digits and punctuation are taken from the public-domain Hershey simplex
roman font and the planet and sign symbols from the Hershey astrology font (both in
Debian's hershey-fonts-data); the aspect symbols (the minor ones too), Libra, the
monograms of the Ascendant, MC, East point and Vertex, the three hypothetical points,
Chiron, Lilith and the retrograde mark are drawn here by hand. Every shape is scaled
into the extents of its class and placed within the advance the report layouts rely on.

Run by hand:  python3 tools/make_stroke_font.py src/graphics/stroke_font_data.h
(or without the argument, to standard output).

Without hershey-fonts-data installed, the characters taken from the Hershey fonts
are read back from the committed src/graphics/stroke_font_data.h (they never change
there) and only the shapes drawn here are drawn anew; the table is read whole before
the file is written, so name it as the argument rather than redirecting into it.
"""
import io
import math
import os
import re
import sys

HERSHEY = "/usr/share/hershey-fonts"

ADVANCES = {
    32: 6, 33: 5, 34: 8, 35: 12, 36: 11, 37: 10, 38: 15, 39: 4, 40: 8, 41: 8, 42: 9, 43: 14, 44: 5, 45: 14,
    46: 5, 47: 13, 48: 12, 49: 7, 50: 11, 51: 11, 52: 12, 53: 11, 54: 11, 55: 11, 56: 11, 57: 11, 58: 5,
    59: 5, 60: 9, 61: 14, 62: 9, 63: 10,
    64: 10, 65: 13, 66: 13, 67: 12, 68: 14, 69: 12, 70: 14, 71: 13, 72: 16, 73: 9, 74: 9, 75: 16, 76: 12,
    77: 20, 78: 15, 79: 13, 80: 16, 81: 12, 82: 15, 83: 11, 84: 13, 85: 15, 86: 13, 87: 19, 88: 15, 89: 13,
    90: 12, 91: 6, 92: 10, 93: 5, 94: 7, 95: 5,
    97: 10, 98: 8, 99: 7, 100: 10, 101: 6, 102: 8, 103: 9, 104: 9, 105: 4, 106: 6, 107: 8, 108: 5, 109: 15,
    110: 11, 111: 8, 112: 11, 113: 9, 114: 8, 115: 7, 116: 5, 117: 9, 118: 9, 119: 13, 120: 10, 121: 9,
    122: 8, 123: 5, 125: 5, 127: 14,
    128: 14, 129: 10, 130: 14, 131: 14, 132: 15, 133: 12, 134: 11, 135: 10, 136: 12, 137: 13, 138: 14,
    139: 11, 140: 14, 141: 12, 142: 11, 143: 11, 144: 10, 145: 10, 146: 14, 147: 12, 148: 12,
    150: 14, 151: 13, 152: 11, 153: 15, 154: 13, 155: 19, 156: 15, 157: 20, 158: 16, 159: 14, 160: 15,
    161: 13,
    165: 7, 166: 9, 167: 12, 168: 13, 169: 12, 170: 7, 171: 9, 172: 8, 173: 11, 174: 12, 175: 13, 176: 6,
    178: 10, 179: 10, 180: 11, 181: 12, 182: 11, 183: 14,
}

# Vertical extents of each class (virtual units above the pen).
TEXT_BASE, TEXT_CAP = 8, 19
PLANET_LOW, PLANET_HIGH = 4, 22
SIGN_LOW, SIGN_HIGH = 6, 19
ASPECT_LOW, ASPECT_HIGH = 8, 19


def parse_jhf(path):
    """The glyphs of a Hershey file in file order: (left, right, strokes), y downwards."""
    glyphs = []
    for line in open(path, encoding="latin-1").read().split("\n"):
        if not line.strip():
            continue
        data = line[8:]
        left, right = ord(data[0]) - 82, ord(data[1]) - 82
        strokes, current = [], []
        for i in range(2, len(data) - 1, 2):
            a, b = data[i], data[i + 1]
            if a == " " and b == "R":
                if current:
                    strokes.append(current)
                current = []
                continue
            current.append((ord(a) - 82, ord(b) - 82))
        if current:
            strokes.append(current)
        glyphs.append((left, right, strokes))
    return glyphs


def rnd(v):
    return int(math.floor(v + 0.5))


def clean(strokes):
    """Rounds to whole units, drops repeated points and points on a straight run."""
    out = []
    for s in strokes:
        pts = []
        for x, y in s:
            p = (rnd(x), rnd(y))
            if not pts or pts[-1] != p:
                pts.append(p)
        simplified = []
        for p in pts:
            while len(simplified) >= 2:
                (ax, ay), (bx, by) = simplified[-2], simplified[-1]
                if (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax) == 0 and \
                        (bx - ax) * (p[0] - bx) + (by - ay) * (p[1] - by) >= 0:
                    simplified.pop()
                else:
                    break
            simplified.append(p)
        if len(simplified) == 1:
            simplified.append(simplified[0])
        out.append(simplified)
    return out


def ink_box(strokes):
    xs = [x for s in strokes for x, _ in s]
    ys = [y for s in strokes for _, y in s]
    return min(xs), max(xs), min(ys), max(ys)


def text_glyph(hershey, code):
    """A letter, digit or sign: cap height 9..-12 of the Hershey font onto 8..19."""
    left, right, strokes = hershey[code - 32]
    adv = ADVANCES[code]
    if not strokes:
        return []
    x0, x1, y0, y1 = ink_box(strokes)
    # Cap height 21 onto 11 units, less for shapes that would reach above the
    # capitals or below the descenders.
    k = (TEXT_CAP - TEXT_BASE) / 21.0
    if y0 < -12:
        k = min(k, (TEXT_CAP - TEXT_BASE) / (9.0 - y0))
    if y1 > 9:
        k = min(k, (TEXT_BASE - 1) / (y1 - 9.0))
    ink = x1 - x0
    gap = 1.0 if adv <= 6 else 2.0
    # Wider than the Hershey shapes where the advance leaves room, narrower where it
    # does not, so that the spacing of the fixed advances stays even.
    kx = k * 1.15
    if ink > 0:
        kx = max(min((adv - gap) / ink, k * 1.45), min(kx, (adv - gap) / ink))
    offset = (adv - ink * kx) / 2.0
    return clean([[(offset + (x - x0) * kx, TEXT_BASE + (9 - y) * k) for x, y in s] for s in strokes])


def symbol_glyph(strokes, adv, low, high, margin=1.0):
    """A symbol scaled to fit low..high and the advance, keeping its proportions."""
    x0, x1, y0, y1 = ink_box(strokes)
    w, h = max(x1 - x0, 1), max(y1 - y0, 1)
    s = min((high - low) / h, (adv - 2 * margin) / w)
    ox = (adv - w * s) / 2.0
    oy = low + ((high - low) - h * s) / 2.0
    return clean([[(ox + (x - x0) * s, oy + (y1 - y) * s) for x, y in st] for st in strokes])


def arc(cx, cy, rx, ry, a0, a1, steps):
    """Points of an elliptic arc, angles in degrees counter-clockwise from the right."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def ring(cx, cy, r, steps=8):
    return arc(cx, cy, r, r, 90, 450, steps)


# Aspect shapes, y upwards, drawn in 8..19; bar: a short horizontal stroke at
# mid-height, on the right for the outgoing and on the left for the incoming rows.
def conjunction(x):
    return [ring(x + 2.5, 10.5, 2.5), [(x + 4.3, 12.3), (x + 6.5, 19)]]


def opposition(x):
    return [ring(x + 2, 10, 2, 6), ring(x + 5, 17, 2, 6), [(x + 2.8, 11.9), (x + 4.2, 15.1)]]


def sextile(x, w=7):
    cx, cy = x + w / 2.0, 13.5
    return [[(cx, 8), (cx, 19)], [(cx - 3.5, 10.5), (cx + 3.5, 16.5)], [(cx - 3.5, 16.5), (cx + 3.5, 10.5)]]


def square(x, w=8):
    return [[(x, 9), (x + w, 9), (x + w, 18), (x, 18), (x, 9)]]


def trine(x, w=8):
    return [[(x, 9), (x + w, 9), (x + w / 2.0, 19), (x, 9)]]


def bar(x0, x1):
    return [[(x0, 13.5), (x1, 13.5)]]


def aspects():
    g = {}
    g[165] = conjunction(0.5)
    g[166] = conjunction(0) + bar(7, 9)
    g[167] = sextile(0.5) + bar(9, 12)
    g[168] = square(0.5) + bar(10, 13)
    g[169] = trine(0.5) + bar(10, 12)
    g[170] = opposition(0)
    g[171] = opposition(0) + bar(7.5, 9)
    g[172] = bar(0, 1.5) + opposition(1)
    g[173] = bar(0, 2) + trine(3)
    g[174] = bar(0, 3) + square(4)
    g[175] = bar(0, 3) + sextile(5)
    g[176] = bar(0, 1) + [ring(3.5, 10.5, 2), [(5, 12), (6.5, 19)]]
    return {k: clean(v) for k, v in g.items()}


def minor_aspects():
    """The minor aspects 178..183, in the aspects' extents 8..19, y upwards."""
    g = {}
    # Semi-sextile: a fork standing on a line.
    g[178] = [[(0.5, 9), (8.5, 9)], [(4.5, 9), (4.5, 14.5)], [(1, 19), (4.5, 14.5), (8, 19)]]
    # Quincunx: the same fork hanging from a line.
    g[179] = [[(0.5, 19), (8.5, 19)], [(4.5, 19), (4.5, 13.5)], [(1, 9), (4.5, 13.5), (8, 9)]]
    # Semi-square: an angle of 45 degrees.
    g[180] = [[(9.5, 9), (1, 9), (9, 18)]]
    # Sesquiquadrate: a square with a stroke out of its upper corner.
    g[181] = [[(0.5, 9), (6.5, 9), (6.5, 15), (0.5, 15), (0.5, 9)], [(6.5, 15), (10.5, 19)]]
    # Quintile: a Q.
    g[182] = [ring(5, 14, 4, 10), [(5.5, 11.5), (9.5, 8)]]
    # Bi-quintile: a small b before the Q.
    g[183] = [[(0.5, 17), (0.5, 9)], ring(2.5, 11.5, 2, 8), ring(9, 14, 4, 10), [(9.5, 11.5), (13.5, 8)]]
    return {k: clean(v) for k, v in g.items()}


def chiron():
    # Chiron: a K on a stem that stands on a small circle.
    return clean([ring(5, 7, 3, 8), [(5, 10), (5, 22)], [(10, 22), (5, 16), (10, 10.5)]])


def lilith():
    # Lilith, the black moon: a crescent with its horns to the right, filled with
    # strokes so that it reads as dark, over a cross.
    cx, cy, r = 6.5, 16, 5.5
    horn = math.radians(62)
    hx, hy = cx + r * math.cos(horn), r * math.sin(horn)

    def through_horns(d, steps=8):
        # The arc from horn to horn around a centre d to the right of the outer one.
        ox = cx + d
        a = math.degrees(math.atan2(hy, hx - ox))
        rr = math.hypot(hx - ox, hy)
        return arc(ox, cy, rr, rr, a, 360 - a, steps)

    outline = through_horns(0, 10) + list(reversed(through_horns(3.0)))
    fill = [through_horns(0.75), through_horns(1.5), through_horns(2.25)]
    return clean([outline] + fill + [[(6, 10.5), (6, 3.5)], [(3, 7), (9, 7)]])


def libra():
    # Two horizontal strokes, the upper one rising into an arch in the middle.
    top = [(1, 11), (4.5, 11)] + arc(7.5, 13.5, 3.5, 4.5, 225, -45, 8)[1:-1] + [(10.5, 11), (14, 11)]
    return clean([[(1, 7), (14, 7)], top])


def monogram(big, small):
    """A capital and a small letter side by side, planet extents, y upwards."""
    return clean(big + small)


def monograms():
    g = {}
    # A with s
    a = [[(0, 7), (3, 19), (6, 7)], [(1.2, 11), (4.8, 11)]]
    s = [arc(9, 11.5, 1.6, 1.5, 30, 270, 4) + arc(9, 8.5, 1.6, 1.5, 90, -150, 4)]
    g[142] = monogram(a, s)
    # M with c
    m = [[(0, 7), (0, 19), (3, 11), (6, 19), (6, 7)]]
    c = [arc(9, 9.5, 1.8, 2.5, 50, 310, 6)]
    g[143] = monogram(m, c)
    # E with p
    e = [[(4.5, 19), (0, 19), (0, 7), (4.5, 7)], [(0, 13), (3.5, 13)]]
    p = [[(6, 4), (6, 12)], arc(7.5, 9.5, 1.8, 2.5, 180, -180, 8)]
    g[144] = monogram(e, p)
    # V with x
    v = [[(0, 19), (3, 7), (6, 19)]]
    x = [[(6.5, 12), (9.5, 7)], [(6.5, 7), (9.5, 12)]]
    g[145] = monogram(v, x)
    return g


def hypotheticals():
    g = {}
    # Persephone: a crescent cupping a small circle over a cross.
    g[138] = clean([arc(7, 16.5, 5, 4.5, 180, 360, 8), ring(7, 16, 2.5), [(7, 13.5), (7, 5)], [(4, 8.5), (10, 8.5)]])
    # Hermes: a staff with two wings and a circle on top.
    g[139] = clean([[(5.5, 5), (5.5, 16)], ring(5.5, 18.5, 2.5), [(1.5, 15), (5.5, 12), (9.5, 15)],
                    [(2.5, 10), (5.5, 8), (8.5, 10)]])
    # Demeter: an ear of corn, a stem with three pairs of grains.
    g[140] = clean([[(7, 4), (7, 21)], [(7, 9), (3, 12)], [(7, 9), (11, 12)], [(7, 13), (3.5, 16)],
                    [(7, 13), (10.5, 16)], [(7, 17), (4.5, 20)], [(7, 17), (9.5, 20)]])
    return g


def retrograde(hershey):
    r = text_glyph(hershey, ord("R"))
    # The R with a short stroke across its leg.
    x0, x1, _, _ = ink_box(r)
    return clean(r + [[(x1 - 3, 5), (x1 + 1, 10)]])


def encode(strokes):
    """The stored point list: a move (x < 128) to each stroke's start, then lines (x + 128)."""
    pts = []
    for s in strokes:
        pts.append((s[0][0], s[0][1]))
        for x, y in s[1:]:
            pts.append((x + 128, y))
    for x, y in pts:
        assert 0 <= x < 256 and 0 <= y < 256, (x, y)
    return pts


PLANETS = {128: "#", 129: ";", 130: "$", 131: "%", 132: "'", 133: "*", 134: "+", 135: "-", 136: "/",
           137: ":", 141: ">", 146: "&"}
SIGNS = {150: "@", 151: "[", 152: "]", 153: "^", 154: "_", 155: "`", 157: "{", 158: "|", 159: "}",
         160: "~", 161: "!"}
COMMITTED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "graphics",
                         "stroke_font_data.h")


def hershey_glyphs():
    """The characters taken from the Hershey fonts: text, the retrograde mark, planets, signs."""
    roman = parse_jhf(f"{HERSHEY}/rowmans.jhf")
    astro = parse_jhf(f"{HERSHEY}/astrology.jhf")

    def astro_char(ch):
        return astro[ord(ch) - 32][2]

    glyphs = {}
    for code in range(33, 126):
        if code in ADVANCES:
            glyphs[code] = encode(text_glyph(roman, code))
    glyphs[127] = encode(retrograde(roman))
    for code, ch in PLANETS.items():
        glyphs[code] = encode(symbol_glyph(astro_char(ch), ADVANCES[code], PLANET_LOW, PLANET_HIGH))
    for code, ch in SIGNS.items():
        glyphs[code] = encode(symbol_glyph(astro_char(ch), ADVANCES[code], SIGN_LOW, SIGN_HIGH))
    return glyphs


def committed_glyphs():
    """The same characters as the committed table holds them."""
    glyphs = {}
    for line in open(COMMITTED, encoding="ascii"):
        m = re.match(r"\s+(\d+), (\d+), (\d+), (.*),$", line)
        if not m:
            continue
        code, count = int(m.group(1)), int(m.group(3))
        numbers = [int(v) for v in re.split(r"[ ,]+", m.group(4).strip())]
        assert len(numbers) == 2 * count, code
        if code in PLANETS or code in SIGNS or code == 127 or 33 <= code < 126:
            glyphs[code] = list(zip(numbers[0::2], numbers[1::2]))
    return glyphs


def build():
    glyphs = hershey_glyphs() if os.path.exists(f"{HERSHEY}/rowmans.jhf") else committed_glyphs()
    # A caret in place of the Hershey arrow.
    glyphs[94] = encode(clean([[(1, 15), (3.5, 19), (6, 15)]]))
    for code, strokes in {**monograms(), **hypotheticals()}.items():
        glyphs[code] = encode(strokes)
    glyphs[147] = encode(chiron())
    glyphs[148] = encode(lilith())
    glyphs[156] = encode(libra())
    for code, strokes in {**aspects(), **minor_aspects()}.items():
        glyphs[code] = encode(strokes)

    # The fixed example entries.
    glyphs[32] = [(6, 0)]
    glyphs[45] = [(4, 13), (142, 13)]
    glyphs[49] = [(2, 17), (131, 18), (133, 19), (133, 8)]
    assert sorted(glyphs) == sorted(ADVANCES), set(ADVANCES) ^ set(glyphs)
    return glyphs


def main():
    glyphs = build()
    out = io.StringIO()
    out.write("#pragma once\n// Generated by tools/make_stroke_font.py; do not edit by hand.\n")
    out.write("// Per character: code, advance, number of points, then the points (x, y).\n")
    out.write("#include <cstdint>\n\nnamespace velmaroon::strokedata {\n\n")
    out.write("inline constexpr std::uint8_t glyphs[] = {\n")
    total = 0
    for code in sorted(glyphs):
        pts = glyphs[code]
        flat = ", ".join(f"{x},{y}" for x, y in pts)
        out.write(f"    {code}, {ADVANCES[code]}, {len(pts)}, {flat},\n")
        total += 3 + 2 * len(pts)
    out.write("};\n\n")
    out.write(f"inline constexpr int glyphCount = {len(glyphs)};\n\n}}  // namespace velmaroon::strokedata\n")
    if len(sys.argv) > 1:
        with open(sys.argv[1], "w", encoding="ascii") as f:
            f.write(out.getvalue())
    else:
        sys.stdout.write(out.getvalue())


if __name__ == "__main__":
    main()
