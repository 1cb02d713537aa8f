#!/usr/bin/env python3
"""Draws the window's background picture: 800 x 600, 24-bit, a dark brown wood grain
of horizontal planks, with no text or figure. Run it to remake assets/wood.bmp; the
picture is built into the program, which reads no file at run time."""
import math
import random
import struct
import sys

WIDTH, HEIGHT = 800, 600
PLANK = 120          # plank height in pixels
BASE = (69, 50, 42)  # the average colour aimed at


def smooth_noise(rng, n, step):
    """A 1-D value noise of n samples, knots every `step` samples, cosine-interpolated."""
    knots = [rng.uniform(-1, 1) for _ in range(n // step + 2)]
    out = []
    for i in range(n):
        k, f = divmod(i, step)
        t = (1 - math.cos(math.pi * f / step)) / 2
        out.append(knots[k] * (1 - t) + knots[k + 1] * t)
    return out


def main(path):
    rng = random.Random(1984)
    rows = []
    planks = []
    for p in range(HEIGHT // PLANK + 1):
        planks.append({
            "wave": smooth_noise(rng, WIDTH, 160),
            "fine": smooth_noise(rng, WIDTH, 23),
            "shade": rng.uniform(-6, 6),
            "freq": rng.uniform(0.22, 0.34),
            "phase": rng.uniform(0, math.tau),
            "knot": (rng.uniform(80, WIDTH - 80), rng.uniform(25, PLANK - 25), rng.uniform(12, 22)),
        })
    for y in range(HEIGHT):
        p = planks[y // PLANK]
        yy = y % PLANK
        row = bytearray()
        kx, ky, kr = p["knot"]
        for x in range(WIDTH):
            # Grain lines run along the plank and bend around a knot.
            dx, dy = x - kx, yy - ky
            d = math.hypot(dx * 0.35, dy)
            bend = 14 * math.exp(-d / kr) * (1 if dy >= 0 else -1)
            g = math.sin((yy + 22 * p["wave"][x] + bend) * p["freq"] + p["phase"] + 1.2 * p["fine"][x] + 0.8 * math.sin(x * 0.011 + yy * 0.05))
            ring = 0.5 + 0.5 * g
            v = -13.5 + 34 * ring ** 3 + p["shade"] + rng.uniform(-4, 4)
            if yy < 2:  # the dark seam between two planks
                v -= 30
            if d < kr * 0.5:
                v -= 18 * (1 - d / (kr * 0.5))
            r = max(0, min(255, round(BASE[0] + v * 1.0)))
            gg = max(0, min(255, round(BASE[1] + v * 0.75)))
            b = max(0, min(255, round(BASE[2] + v * 0.6)))
            row += bytes((b, gg, r))  # BMP keeps blue, green, red
        rows.append(bytes(row))

    stride = WIDTH * 3  # 2400, already a multiple of 4
    pixels = b"".join(reversed(rows))  # BMP rows run bottom to top
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)
    n = WIDTH * HEIGHT
    avg = [sum(pixels[i::3]) / n for i in (2, 1, 0)]
    print("average colour: %.1f, %.1f, %.1f" % tuple(avg), "stride", stride)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "wood.bmp")
