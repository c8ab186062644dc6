#!/usr/bin/env python3
"""Draws the traffic lights of the policed PIN change into resources/:

  tlgreen.ico   32x32, 256 colours: a shaded green ball (a rule that holds)
  tlred.ico     32x32, 256 colours: a shaded red ball (a rule that is broken)
  tlyellow.ico  32x32, 256 colours: a shaded yellow ball (checked by the token)
  tloff.ico     32x32, 256 colours: a shaded dark grey ball (rule switched off)

Each ball is lit from the upper left, with a soft highlight and a darker rim;
the corners are transparent. Every icon has a palette of its own that runs from
black through the ball's colour to white. Pure Python (struct); run it again
after changing a drawing.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources")

SIZE = 32
SAMPLES = 4  # samples per pixel in each direction, for the ball's outline
CENTRE = 16.0
RADIUS = 14.6

BALLS = {
    "tlgreen.ico": (24, 178, 40),
    "tlred.ico": (214, 28, 24),
    "tlyellow.ico": (236, 196, 0),
    "tloff.ico": (78, 78, 82),
}

# The light: from the upper left and a little towards the viewer.
LIGHT = (-0.45, -0.55, 0.70)


def normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def palette(base):
    """256 colours: index 0 is unused (transparent pixels), 1..255 run from
    black through the base colour (at the middle) to white."""
    colours = [(0, 0, 0)]
    for i in range(1, 256):
        t = (i - 1) / 254.0 * 2.0
        if t <= 1.0:
            colours.append(tuple(round(c * t) for c in base))
        else:
            colours.append(tuple(round(c + (255 - c) * (t - 1.0)) for c in base))
    return colours


def brightness(x, y):
    """The shade at a point of the ball: 0 black, 1 the ball's colour, 2 white;
    None outside the ball."""
    dx, dy = (x - CENTRE) / RADIUS, (y - CENTRE) / RADIUS
    r2 = dx * dx + dy * dy
    if r2 > 1.0:
        return None
    dz = math.sqrt(1.0 - r2)
    light = normalised(LIGHT)
    diffuse = max(0.0, dx * light[0] + dy * light[1] + dz * light[2])
    # Reflection towards the viewer (0, 0, 1) for the highlight.
    half = normalised((light[0], light[1], light[2] + 1.0))
    specular = max(0.0, dx * half[0] + dy * half[1] + dz * half[2]) ** 24
    rim = 1.0 - 0.35 * max(0.0, math.sqrt(r2) - 0.82) / 0.18
    shade = (0.30 + 0.80 * diffuse) * rim + 0.85 * specular
    return max(0.05, min(2.0, shade))


def ball_pixels():
    """32 rows of 32 shades (None: transparent)."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            inside = 0
            total = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    shade = brightness(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if shade is not None:
                        inside += 1
                        total += shade
            if inside * 2 < SAMPLES * SAMPLES:
                row.append(None)
            else:
                row.append(total / inside)
        rows.append(row)
    return rows


def write_icon(path, base, rows):
    xor = b""
    mask = b""
    for row in reversed(rows):  # bottom-up
        xor += bytes(0 if s is None else 1 + round(s / 2.0 * 254) for s in row)
        bits = 0
        for s in row:
            bits = (bits << 1) | (1 if s is None else 0)
        mask += struct.pack(">I", bits)
    colours = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette(base))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, len(xor) + len(mask), 0, 0, 256, 0)
    image = header + colours + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + image)


def main():
    rows = ball_pixels()
    for name, base in BALLS.items():
        write_icon(os.path.join(OUT, name), base, rows)


if __name__ == "__main__":
    main()
