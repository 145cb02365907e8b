#!/usr/bin/env python3
"""Generates src/pictures/start_picture_data.h, the start-screen picture (bitmap 1010).

The picture is a zodiac wheel under a night sky: a maroon ring with the twelve sign
symbols, degree ticks and golden circles, a few aspect lines across the inner disc
and a sun at the centre, on a square of dark blue sky with stars whose rounded
corners fade into the grey of the start screen. The sign symbols are the program's
own, read from src/graphics/stroke_font_data.h, so the picture matches the views.

Everything is drawn with analytic antialiasing into an RGB canvas, reduced to 256
colours by median cut and written as an OS/2 bitmap file (12-byte header, 8 bits
per pixel), the format the program's image reader takes.

Run by hand:  python3 tools/make_start_picture.py > src/pictures/start_picture_data.h
"""
import math
import os
import random
import re
import struct
import sys

SIZE = 340        # the drawing canvas
OUT = 280         # the picture: small enough to stand whole in the window's first size
CENTRE = SIZE / 2.0
SCREEN_GREY = (0xEE, 0xEE, 0xEE)
SKY_CENTRE = (0x24, 0x2E, 0x62)
SKY_EDGE = (0x08, 0x0C, 0x24)
GOLD = (0xE8, 0xC0, 0x60)
PALE_GOLD = (0xF6, 0xE2, 0xA8)
MAROON = (0x6A, 0x1C, 0x3C)
MAROON_DARK = (0x44, 0x10, 0x28)

R_OUTER = 156.0   # outer edge of the ring
R_RING_IN = 120.0  # inner edge of the ring
R_DISC = 116.0    # inner disc
R_ASPECT = 104.0  # where the aspect lines end

canvas = [[0.0, 0.0, 0.0] for _ in range(SIZE * SIZE)]


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def blend(x, y, colour, alpha):
    if alpha <= 0 or x < 0 or y < 0 or x >= SIZE or y >= SIZE:
        return
    p = canvas[y * SIZE + x]
    for i in range(3):
        p[i] += (colour[i] - p[i]) * alpha


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def fill_background():
    # Sky: a radial gradient inside a rounded square, grey outside it.
    corner = 34.0
    half = SIZE / 2.0
    for y in range(SIZE):
        for x in range(SIZE):
            px, py = x + 0.5 - CENTRE, y + 0.5 - CENTRE
            r = math.hypot(px, py) / (half * 1.414)
            sky = mix(SKY_CENTRE, SKY_EDGE, clamp(r * 1.25))
            # Signed distance to the rounded square.
            qx, qy = abs(px) - (half - corner), abs(py) - (half - corner)
            outside = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - corner
            a = clamp(0.5 - outside)
            canvas[y * SIZE + x] = list(mix(SCREEN_GREY, sky, a))


def disc(cx, cy, radius, colour, alpha=1.0):
    x0, x1 = int(cx - radius - 2), int(cx + radius + 2)
    y0, y1 = int(cy - radius - 2), int(cy + radius + 2)
    for y in range(max(y0, 0), min(y1, SIZE - 1) + 1):
        for x in range(max(x0, 0), min(x1, SIZE - 1) + 1):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            blend(x, y, colour, alpha * clamp(radius + 0.5 - d))


def annulus(inner, outer, colour_in, colour_out):
    # A ring filled with a radial gradient from colour_in to colour_out.
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - CENTRE, y + 0.5 - CENTRE)
            a = clamp(d - inner + 0.5) * clamp(outer + 0.5 - d)
            if a > 0:
                blend(x, y, mix(colour_in, colour_out, clamp((d - inner) / (outer - inner))), a)


def circle(radius, width, colour, alpha=1.0):
    for y in range(SIZE):
        for x in range(SIZE):
            d = abs(math.hypot(x + 0.5 - CENTRE, y + 0.5 - CENTRE) - radius)
            if d < width:
                blend(x, y, colour, alpha * clamp(width / 2 + 0.5 - d))


def segment(x1, y1, x2, y2, width, colour, alpha=1.0):
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy
    pad = width + 2
    for y in range(max(int(min(y1, y2) - pad), 0), min(int(max(y1, y2) + pad), SIZE - 1) + 1):
        for x in range(max(int(min(x1, x2) - pad), 0), min(int(max(x1, x2) + pad), SIZE - 1) + 1):
            px, py = x + 0.5, y + 0.5
            t = 0.0 if length2 == 0 else clamp(((px - x1) * dx + (py - y1) * dy) / length2)
            d = math.hypot(px - (x1 + t * dx), py - (y1 + t * dy))
            blend(x, y, colour, alpha * clamp(width / 2 + 0.5 - d))


def polar(angle_degrees, radius):
    # Image coordinates with y downwards; angle 0 at the left, counter-clockwise.
    a = math.radians(angle_degrees)
    return CENTRE - radius * math.cos(a), CENTRE + radius * math.sin(a)


def read_stroke_font():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "src", "graphics", "stroke_font_data.h")
    text = open(path).read()
    body = text[text.index("glyphs[] = {") + 12:text.index("};")]
    numbers = [int(n) for n in re.findall(r"\d+", body)]
    glyphs, i = {}, 0
    while i + 2 < len(numbers):
        code, advance, count = numbers[i], numbers[i + 1], numbers[i + 2]
        pts = [(numbers[i + 3 + 2 * k], numbers[i + 4 + 2 * k]) for k in range(count)]
        glyphs[code] = (advance, pts)
        i += 3 + 2 * count
    return glyphs


def glyph(font, code, cx, cy, scale, width, colour):
    # The stroke-font character centred on (cx, cy): its strokes' bounding box
    # is centred there, y of the font upwards.
    advance, pts = font[code]
    strokes, prev, cur = [], (0, 0), (0, 0)
    for (x, y) in pts:
        prev = cur
        if x >= 128:
            cur = (x - 128, y)
            strokes.append((prev, cur))
        else:
            cur = (x, y)
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    mx, my = (min(xs) + max(xs)) / 2.0, (min(ys) + max(ys)) / 2.0
    for (a, b) in strokes:
        segment(cx + (a[0] - mx) * scale, cy - (a[1] - my) * scale,
                cx + (b[0] - mx) * scale, cy - (b[1] - my) * scale, width, colour)


def draw():
    random.seed(1010)
    fill_background()
    # Stars in the sky around the wheel, a few of them with a sparkle.
    for _ in range(170):
        x, y = random.uniform(6, SIZE - 6), random.uniform(6, SIZE - 6)
        if math.hypot(x - CENTRE, y - CENTRE) < R_OUTER + 3:
            continue
        if min(x, SIZE - x) < 18 and min(y, SIZE - y) < 18:
            continue
        b = random.random()
        disc(x, y, 0.5 + 0.9 * b, mix((0x9A, 0xA8, 0xE0), (0xFF, 0xFF, 0xF4), b), 0.55 + 0.45 * b)
        if b > 0.93:
            for (ex, ey) in ((5, 0), (0, 5)):
                segment(x - ex, y - ey, x + ex, y + ey, 0.7, PALE_GOLD, 0.6)
    # A soft glow behind the wheel.
    for i in range(10):
        circle(R_OUTER + 2 + i * 1.2, 1.4, (0x50, 0x40, 0x80), 0.05 * (10 - i) / 10)
    # The ring and the inner disc.
    annulus(R_RING_IN, R_OUTER, MAROON_DARK, MAROON)
    annulus(0, R_RING_IN, (0x1A, 0x22, 0x50), (0x10, 0x16, 0x3A))
    circle(R_OUTER, 2.2, GOLD)
    circle(R_OUTER - 4, 0.8, GOLD, 0.8)
    circle(R_RING_IN, 1.6, GOLD)
    circle(R_DISC - 10, 0.8, GOLD, 0.35)
    # Degree ticks: long at the sign boundaries, middling every 10, short every 5.
    for d in range(0, 360, 5):
        if d % 30 == 0:
            a, b = polar(d, R_RING_IN), polar(d, R_OUTER - 4)
            segment(a[0], a[1], b[0], b[1], 1.4, GOLD)
        else:
            length = 8 if d % 10 == 0 else 4
            a, b = polar(d, R_OUTER - 4), polar(d, R_OUTER - 4 - length)
            segment(a[0], a[1], b[0], b[1], 0.9, PALE_GOLD, 0.85)
    # The sign symbols, Aries at the left, counter-clockwise.
    font = read_stroke_font()
    for s in range(12):
        cx, cy = polar(s * 30 + 15, (R_RING_IN + R_OUTER - 10) / 2)
        glyph(font, 150 + s, cx, cy, 1.25, 1.5, PALE_GOLD)
    # House lines across the disc, faint, and a few aspect lines: a grand trine,
    # a square and two sextiles.
    for h in range(12):
        a, b = polar(h * 30 + 8, R_DISC - 10), polar(h * 30 + 8, 26)
        segment(a[0], a[1], b[0], b[1], 0.7, GOLD, 0.25)
    aspects = [
        ((20, 140), (0xE0, 0x50, 0x50)), ((140, 260), (0xE0, 0x50, 0x50)), ((260, 20), (0xE0, 0x50, 0x50)),
        ((65, 155), (0x50, 0x90, 0xF0)), ((155, 245), (0x50, 0x90, 0xF0)),
        ((200, 320), (0x50, 0xC8, 0x70)), ((320, 20), (0x50, 0xC8, 0x70)),
    ]
    for (a1, a2), colour in aspects:
        p, q = polar(a1, R_ASPECT), polar(a2, R_ASPECT)
        segment(p[0], p[1], q[0], q[1], 1.3, colour, 0.85)
    for a1 in sorted({a for (pair, _) in aspects for a in pair}):
        x, y = polar(a1, R_ASPECT)
        disc(x, y, 2.6, PALE_GOLD)
    # The sun at the centre: a glow, rays, a golden disc with a dot.
    for i in range(12):
        disc(CENTRE, CENTRE, 30 - i * 1.5, (0xF0, 0xC8, 0x70), 0.04)
    for i in range(16):
        a = i * 22.5
        r = 27 if i % 2 == 0 else 21
        p, q = polar(a, 16), polar(a, r)
        segment(p[0], p[1], q[0], q[1], 1.6, GOLD)
    disc(CENTRE, CENTRE, 13, GOLD)
    disc(CENTRE, CENTRE, 11, (0xF8, 0xDC, 0x88))
    disc(CENTRE, CENTRE, 2.6, MAROON)


def quantise(pixels, colours=256):
    # Median cut over the distinct colours, weighted by how often they occur.
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    boxes = [list(counts.items())]
    while len(boxes) < colours:
        best, best_range = None, -1
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for c in range(3):
                values = [col[c] for col, _ in box]
                spread = (max(values) - min(values)) * math.sqrt(sum(n for _, n in box))
                if spread > best_range:
                    best, best_range, channel = i, spread, c
        if best is None:
            break
        box = sorted(boxes.pop(best), key=lambda item: item[0][channel])
        total, run, cut = sum(n for _, n in box), 0, 1
        for k, (_, n) in enumerate(box):
            run += n
            if run * 2 >= total:
                cut = max(1, min(k + 1, len(box) - 1))
                break
        boxes.extend([box[:cut], box[cut:]])
    palette, index = [], {}
    for box in boxes:
        total = sum(n for _, n in box)
        palette.append(tuple(int(round(sum(col[c] * n for col, n in box) / total)) for c in range(3)))
        for col, _ in box:
            index[col] = len(palette) - 1
    # Exact colours that matter (the screen grey outside the sky) keep their value.
    if SCREEN_GREY in index:
        palette[index[SCREEN_GREY]] = SCREEN_GREY
    while len(palette) < colours:
        palette.append((0, 0, 0))
    return palette, [index[p] for p in pixels]


def weights(n_in, n_out):
    # For each output index, the input indices it covers and how much of each.
    scale = n_in / n_out
    result = []
    for o in range(n_out):
        lo, hi = o * scale, (o + 1) * scale
        row = []
        for i in range(int(lo), min(n_in, int(math.ceil(hi)))):
            w = min(hi, i + 1) - max(lo, i)
            if w > 0:
                row.append((i, w / scale))
        result.append(row)
    return result


def reduced(pixels):
    # Area averaging from SIZE x SIZE to OUT x OUT, rows then columns.
    ws = weights(SIZE, OUT)
    rows = []
    for y in range(SIZE):
        line = pixels[y * SIZE:(y + 1) * SIZE]
        rows.append([[sum(line[i][c] * w for i, w in ws[x]) for c in range(3)] for x in range(OUT)])
    out = []
    for y in range(OUT):
        for x in range(OUT):
            out.append([sum(rows[i][x][c] * w for i, w in ws[y]) for c in range(3)])
    return out


def bitmap_file():
    draw()
    pixels = [tuple(int(round(clamp(v, 0, 255))) for v in p) for p in reduced(canvas)]
    palette, indices = quantise(pixels)
    row_bytes = (OUT * 8 + 31) // 32 * 4
    bits = bytearray()
    for y in range(OUT - 1, -1, -1):  # bottom row first
        row = bytes(indices[y * OUT:(y + 1) * OUT])
        bits += row + bytes(row_bytes - len(row))
    table = b"".join(bytes((b, g, r)) for (r, g, b) in palette)
    offset = 14 + 12 + len(table)
    header = b"BM" + struct.pack("<IhhI", offset + len(bits), 0, 0, offset)
    info = struct.pack("<IHHHH", 12, OUT, OUT, 1, 8)
    return header + info + table + bytes(bits)


def main():
    data = bitmap_file()
    out = sys.stdout
    out.write("#pragma once\n")
    out.write("// Generated by tools/make_start_picture.py; do not edit by hand.\n")
    out.write("// The start-screen picture: an OS/2 bitmap file, %d x %d pixels, 8 bits per pixel.\n" % (OUT, OUT))
    out.write("#include <cstdint>\n\nnamespace velmaroon::startpicture {\n\n")
    out.write("inline constexpr std::uint8_t file[%d] = {\n" % len(data))
    for i in range(0, len(data), 32):
        out.write(",".join(str(b) for b in data[i:i + 32]) + ",\n")
    out.write("};\n\n}  // namespace velmaroon::startpicture\n")


if __name__ == "__main__":
    main()
