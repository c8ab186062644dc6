#!/usr/bin/env python3
"""Draws the pictures of the PIN dialogs into resources/:

  check.ico      16x16, 16 colours: a green tick (a rule that holds)
  cross.ico      16x16, 16 colours: a red cross (a rule that is broken)
  signature.png  300x248, 8-bit palette: a hand signing a letter with a pen,
                 a yellow warning triangle in the upper left corner

Pure Python (struct, zlib); the PNG carries no colour-profile chunk. Run it
again after changing a drawing; the build embeds whatever files it finds.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources")

# ---- geometry -----------------------------------------------------------------


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    cx, cy = ax + t * dx, ay + t * dy
    return math.hypot(px - cx, py - cy)


def polyline_distance(px, py, points):
    return min(segment_distance(px, py, *points[i], *points[i + 1]) for i in range(len(points) - 1))


def inside_polygon(px, py, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


# ---- icons --------------------------------------------------------------------

# The standard 16-colour palette.
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
DARK_GREEN, MAROON, RED, LIME = 2, 1, 9, 10


def icon_pixels(strokes, size=16):
    """strokes: list of (points, radius, colour index), drawn in order.
    Returns size rows of size entries, None for transparent."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            colour = None
            for points, radius, index in strokes:
                if polyline_distance(x + 0.5, y + 0.5, points) <= radius:
                    colour = index
            row.append(colour)
        rows.append(row)
    return rows


def write_icon(path, rows):
    """A 16-colour icon of one square image (16 or 32 pixels wide)."""
    size = len(rows)
    mask_stride = (size + 31) // 32 * 4  # mask rows are padded to 32 bits
    xor = b""
    mask = b""
    for row in reversed(rows):  # bottom-up
        nibbles = [0 if c is None else c for c in row]
        xor += bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
        bits = 0
        for c in row:
            bits = (bits << 1) | (1 if c is None else 0)
        mask += bits.to_bytes(size // 8, "big").ljust(mask_stride, b"\0")
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE16)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + image)


def draw_icons():
    tick = [(3.0, 8.0), (6.5, 11.5), (13.0, 4.0)]
    write_icon(os.path.join(OUT, "check.ico"),
               icon_pixels([(tick, 2.1, DARK_GREEN), (tick, 1.0, LIME)]))
    a, b = [(3.5, 3.5), (12.5, 12.5)], [(12.5, 3.5), (3.5, 12.5)]
    write_icon(os.path.join(OUT, "cross.ico"),
               icon_pixels([(a, 2.0, MAROON), (b, 2.0, MAROON), (a, 1.1, RED), (b, 1.1, RED)]))


# ---- the signature picture -----------------------------------------------------

W, H = 300, 248
SS = 3  # samples per pixel in each direction

PAPER = (250, 246, 232)
TEXT = (120, 120, 130)
INK = (20, 40, 150)
DESK_TOP, DESK_BOTTOM = (96, 110, 128), (58, 66, 80)
SKIN, SKIN_SHADE = (231, 183, 150), (201, 148, 117)
PEN, PEN_LIGHT, STEEL = (22, 26, 48), (70, 80, 120), (180, 184, 190)
YELLOW, BLACK = (255, 204, 0), (0, 0, 0)

# The letter, a sheet turned slightly on the desk.
SHEET = [(44, 18), (262, 8), (276, 236), (58, 246)]
# The pen from its tip to its end, and the hand around it.
PEN_TIP = (168.0, 178.0)
PEN_END = (292.0, 60.0)
TRIANGLE = [(34.0, 8.0), (62.0, 58.0), (6.0, 58.0)]


def sheet_point(u, v):
    """A point on the sheet: u across, v down, both 0..1."""
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = SHEET
    top = (x0 + (x1 - x0) * u, y0 + (y1 - y0) * u)
    bottom = (x3 + (x2 - x3) * u, y3 + (y2 - y3) * u)
    return (top[0] + (bottom[0] - top[0]) * v, top[1] + (bottom[1] - top[1]) * v)


TEXT_LINES = []
for i in range(9):
    v = 0.30 + i * 0.055
    end = 0.88 if i % 4 != 3 else 0.55
    TEXT_LINES.append([sheet_point(0.12, v), sheet_point(end, v)])
# A written name that runs into the pen's tip.
SIGNATURE = []
for k in range(80):
    t = k / 79.0
    x = 92.0 + (PEN_TIP[0] - 92.0) * t
    y = 212.0 + (PEN_TIP[1] - 212.0) * t + 9.0 * math.sin(t * math.pi * 6.0) * (1.0 - t)
    SIGNATURE.append((x, y))


def pen_colour(px, py):
    d = segment_distance(px, py, *PEN_TIP, *PEN_END)
    ax, ay = PEN_END[0] - PEN_TIP[0], PEN_END[1] - PEN_TIP[1]
    t = ((px - PEN_TIP[0]) * ax + (py - PEN_TIP[1]) * ay) / (ax * ax + ay * ay)
    if t < 0 or t > 1:
        return None
    radius = 1.0 + min(t, 0.09) / 0.09 * 4.5
    if d > radius:
        return None
    if t < 0.09:
        return STEEL
    # the side that faces the light
    side = (px - PEN_TIP[0]) * ay - (py - PEN_TIP[1]) * ax
    return PEN_LIGHT if side < 0 and d > radius * 0.3 else PEN


def in_ellipse(px, py, cx, cy, rx, ry, angle):
    c, s = math.cos(angle), math.sin(angle)
    x, y = px - cx, py - cy
    u, v = x * c + y * s, -x * s + y * c
    return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0


def hand_colour(px, py):
    # palm and back of the hand, thumb above the pen, fingers below it
    if in_ellipse(px, py, 252, 178, 46, 34, -0.55):
        return SKIN
    if in_ellipse(px, py, 208, 150, 26, 9, -0.75):
        return SKIN
    for cx, cy in ((200, 184), (214, 198), (232, 208)):
        if in_ellipse(px, py, cx, cy, 18, 8, -0.5):
            return SKIN_SHADE
    return None


def triangle_colour(px, py):
    if not inside_polygon(px, py, TRIANGLE):
        return None
    edge = min(segment_distance(px, py, *TRIANGLE[i], *TRIANGLE[(i + 1) % 3]) for i in range(3))
    if edge < 3.0:
        return BLACK
    if segment_distance(px, py, 34.0, 24.0, 34.0, 41.0) < 3.2:
        return BLACK
    if math.hypot(px - 34.0, py - 49.0) < 3.4:
        return BLACK
    return YELLOW


def sample(px, py):
    colour = triangle_colour(px, py)
    if colour:
        return colour
    colour = pen_colour(px, py)
    hand = hand_colour(px, py)
    if hand and not (colour and segment_distance(px, py, *PEN_TIP, *PEN_END) < 2.5 and py < 160):
        return hand
    if colour:
        return colour
    if inside_polygon(px, py, SHEET):
        if polyline_distance(px, py, SIGNATURE) < 1.3:
            return INK
        for line in TEXT_LINES:
            if segment_distance(px, py, *line[0], *line[1]) < 1.4:
                return TEXT
        return PAPER
    t = py / H
    return tuple(int(DESK_TOP[i] + (DESK_BOTTOM[i] - DESK_TOP[i]) * t) for i in range(3))


def render():
    pixels = []
    for y in range(H):
        row = []
        for x in range(W):
            acc = [0, 0, 0]
            for j in range(SS):
                for i in range(SS):
                    c = sample(x + (i + 0.5) / SS, y + (j + 0.5) / SS)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            n = SS * SS
            row.append((acc[0] // n, acc[1] // n, acc[2] // n))
        pixels.append(row)
    return pixels


def make_palette(pixels):
    """The picture's own colours first (most frequent), then a colour cube."""
    counts = {}
    for row in pixels:
        for c in row:
            counts[c] = counts.get(c, 0) + 1
    keys = [PAPER, TEXT, INK, SKIN, SKIN_SHADE, PEN, PEN_LIGHT, STEEL, YELLOW, BLACK]
    palette = list(dict.fromkeys(keys))
    for c, _ in sorted(counts.items(), key=lambda item: -item[1]):
        if len(palette) >= 40:
            break
        if c not in palette:
            palette.append(c)
    steps = [0, 51, 102, 153, 204, 255]
    for r in steps:
        for g in steps:
            for b in steps:
                if len(palette) < 256 and (r, g, b) not in palette:
                    palette.append((r, g, b))
    while len(palette) < 256:
        palette.append((0, 0, 0))
    return palette


def quantise(pixels, palette):
    cache = {}
    out = []
    for row in pixels:
        line = bytearray()
        for c in row:
            index = cache.get(c)
            if index is None:
                index = min(range(256), key=lambda k: (palette[k][0] - c[0]) ** 2 * 3 +
                            (palette[k][1] - c[1]) ** 2 * 4 + (palette[k][2] - c[2]) ** 2 * 2)
                cache[c] = index
            line.append(index)
        out.append(bytes(line))
    return out


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(path, rows, palette, transparent=None):
    """An 8-bit palette PNG of the given rows; transparent names the one palette
    entry that is fully transparent, if any."""
    raw = b"".join(b"\0" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 3, 0, 0, 0))
    png += chunk(b"gAMA", struct.pack(">I", 45455))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if transparent is not None:
        png += chunk(b"tRNS", b"\xff" * transparent + b"\0")
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    draw_icons()
    pixels = render()
    palette = make_palette(pixels)
    write_png(os.path.join(OUT, "signature.png"), quantise(pixels, palette), palette)


if __name__ == "__main__":
    main()
