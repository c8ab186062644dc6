#!/usr/bin/env python3
"""Draws the pictures of the notices into resources/:

  keygreen.ico, keyred.ico  32x32, 16 colours: a green key, a red key
  keyboth.ico               32x32, 16 colours: a red and a green key side by side
  biotoken.png              154x140, 8-bit palette: the biometric token, a silver
                            USB key with its fingerprint sensor, the yellow light
                            beside it and a lanyard loop; palette entry 0 is the
                            background and fully transparent

Pure Python (struct, zlib); the PNG carries gAMA but no colour-profile chunk.
Run it again after changing a drawing; the build embeds whatever files it finds.
"""
import math
import os

from draw_pin_images import DARK_GREEN, LIME, MAROON, OUT, RED, icon_pixels, write_icon, write_png

# ---- the key icons -------------------------------------------------------------


def circle(cx, cy, r, steps=40):
    return [(cx + r * math.cos(2 * math.pi * k / steps), cy + r * math.sin(2 * math.pi * k / steps))
            for k in range(steps + 1)]


def key_strokes(ring, radius, shaft, teeth, dark, light):
    """A key: a ring, a shaft and its teeth, outlined in dark and filled in light."""
    lines = [circle(ring[0], ring[1], radius), shaft] + teeth
    return [(points, 2.2, dark) for points in lines] + [(points, 1.1, light) for points in lines]


def diagonal_key(dark, light):
    return key_strokes((10.0, 10.0), 6.0, [(14.5, 14.5), (28.0, 28.0)],
                       [[(21.0, 21.0), (24.5, 17.5)], [(25.5, 25.5), (29.0, 22.0)]], dark, light)


def upright_key(x, dark, light):
    return key_strokes((x, 7.5), 4.5, [(x, 12.0), (x, 29.5)],
                       [[(x, 21.5), (x + 4.0, 21.5)], [(x, 26.5), (x + 4.0, 26.5)]], dark, light)


def draw_icons():
    write_icon(os.path.join(OUT, "keygreen.ico"), icon_pixels(diagonal_key(DARK_GREEN, LIME), 32))
    write_icon(os.path.join(OUT, "keyred.ico"), icon_pixels(diagonal_key(MAROON, RED), 32))
    write_icon(os.path.join(OUT, "keyboth.ico"),
               icon_pixels(upright_key(8.5, MAROON, RED) + upright_key(22.5, DARK_GREEN, LIME), 32))


# ---- the token picture -----------------------------------------------------------

W, H = 154, 140
SS = 4  # samples per pixel in each direction

BACKGROUND = (240, 240, 240)  # palette entry 0, transparent
OUTLINE = (70, 74, 82)
SILVER_LIGHT, SILVER_DARK = (236, 238, 242), (150, 156, 166)
CONNECTOR, CONNECTOR_DARK, CONTACT = (205, 208, 214), (120, 124, 132), (40, 42, 48)
SENSOR, RIDGE = (52, 56, 66), (130, 138, 152)
LIGHT, LIGHT_RIM = (255, 214, 0), (170, 120, 0)

# The token lies diagonally: from its loop at the lower left up to its plug at the upper right.
ANGLE = math.radians(-32.0)
CENTRE = (74.0, 72.0)
HALF_LENGTH, HALF_WIDTH, CORNER = 46.0, 19.0, 9.0
PLUG_LENGTH, PLUG_HALF_WIDTH = 24.0, 13.0
LOOP_CENTRE_U, LOOP_OUTER, LOOP_INNER = -HALF_LENGTH - 5.0, 13.0, 7.0


def to_token(px, py):
    """A point in token coordinates: u along the token towards the plug, v across."""
    x, y = px - CENTRE[0], py - CENTRE[1]
    c, s = math.cos(ANGLE), math.sin(ANGLE)
    return x * c + y * s, -x * s + y * c


def rounded_box_distance(u, v, half_u, half_v, corner):
    """Signed distance to a rounded rectangle centred on the origin (negative inside)."""
    du, dv = abs(u) - (half_u - corner), abs(v) - (half_v - corner)
    outside = math.hypot(max(du, 0.0), max(dv, 0.0))
    return outside + min(max(du, dv), 0.0) - corner


def silver(v, half):
    t = max(0.0, min(1.0, (v + half) / (2 * half)))
    return tuple(int(SILVER_LIGHT[i] + (SILVER_DARK[i] - SILVER_LIGHT[i]) * t) for i in range(3))


def sensor_colour(u, v):
    su, sv = u + 8.0, v
    if rounded_box_distance(su, sv, 11.0, 12.0, 3.0) > 0:
        return None
    if rounded_box_distance(su, sv, 11.0, 12.0, 3.0) > -1.2:
        return OUTLINE
    # the ridges of a fingerprint: nested ellipses, centre low on the pad
    r = math.hypot(su / 0.8, sv + 3.0)
    return RIDGE if (r % 3.0) < 1.0 else SENSOR


def sample(px, py):
    u, v = to_token(px, py)
    # the light beside the sensor
    d = math.hypot(u - 16.0, v + 9.0)
    if d < 4.5:
        return LIGHT if d < 3.3 else LIGHT_RIM
    colour = sensor_colour(u, v)
    if colour:
        return colour
    body = rounded_box_distance(u, v, HALF_LENGTH, HALF_WIDTH, CORNER)
    if body <= 0:
        return OUTLINE if body > -1.5 else silver(v, HALF_WIDTH)
    # the plug, metal with its two contact windows
    pu = u - HALF_LENGTH - PLUG_LENGTH / 2 + 2.0
    plug = rounded_box_distance(pu, v, PLUG_LENGTH / 2, PLUG_HALF_WIDTH, 1.5)
    if plug <= 0:
        if plug > -1.2:
            return CONNECTOR_DARK
        for cv in (-5.0, 5.0):
            if rounded_box_distance(pu - 3.0, v - cv, 3.5, 2.5, 0.5) <= 0:
                return CONTACT
        return CONNECTOR
    # the lanyard loop at the other end
    r = math.hypot(u - LOOP_CENTRE_U, v)
    if LOOP_INNER <= r <= LOOP_OUTER and u < -HALF_LENGTH + 4.0:
        edge = min(r - LOOP_INNER, LOOP_OUTER - r)
        return OUTLINE if edge < 1.3 else silver(v, LOOP_OUTER)
    return None


def render():
    """Each pixel: the mean of the samples that hit the token, or None (transparent)
    when fewer than half of them do, so that no edge blends into a background colour."""
    pixels = []
    for y in range(H):
        row = []
        for x in range(W):
            hits = [sample(x + (i + 0.5) / SS, y + (j + 0.5) / SS) for j in range(SS) for i in range(SS)]
            hits = [c for c in hits if c]
            if len(hits) * 2 < SS * SS:
                row.append(None)
            else:
                row.append(tuple(sum(c[k] for c in hits) // len(hits) for k in range(3)))
        pixels.append(row)
    return pixels


def quantise(pixels):
    """Palette: entry 0 the transparent background, then the picture's colours,
    the most frequent first; the rest go to their nearest entry."""
    counts = {}
    for row in pixels:
        for c in row:
            if c:
                counts[c] = counts.get(c, 0) + 1
    palette = [BACKGROUND] + [c for c, _ in sorted(counts.items(), key=lambda item: -item[1])][:255]
    cache = {}
    rows = []
    for row in pixels:
        line = bytearray()
        for c in row:
            if c is None:
                line.append(0)
                continue
            index = cache.get(c)
            if index is None:
                index = min(range(1, len(palette)), key=lambda k: sum((palette[k][i] - c[i]) ** 2 for i in range(3)))
                cache[c] = index
            line.append(index)
        rows.append(bytes(line))
    return rows, palette


def main():
    draw_icons()
    rows, palette = quantise(render())
    write_png(os.path.join(OUT, "biotoken.png"), rows, palette, transparent=0)


if __name__ == "__main__":
    main()
