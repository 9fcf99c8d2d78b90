#!/usr/bin/env python3
"""Draws the program icon (app/icons/main_icon.bmp): a gauge dial on a rounded
blue square. Plain Python, no imaging library needed."""
import math
import struct
import sys

SIZE = 64
SS = 4  # supersampling per axis


def inside_rounded(x, y, r=12):
    cx = min(max(x, r), SIZE - r)
    cy = min(max(y, r), SIZE - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def seg_dist(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - ax - t * vx, py - ay - t * vy)


def colour(x, y):
    if not inside_rounded(x, y, 12):
        return None
    base = (28, 86, 160)
    cx, cy = 32.0, 38.0
    d = math.hypot(x - cx, y - cy)
    ang = math.degrees(math.atan2(cy - y, x - cx))
    # dial arc from 200 deg to -20 deg
    on_arc = 19 <= d <= 23 and (ang >= -20 or ang <= -160)
    if on_arc:
        return (255, 170, 40) if ang < 30 and ang > -20 else (240, 244, 250)
    # ticks
    for k in range(7):
        a = math.radians(200 - k * 220 / 6)
        tx, ty = cx + 17 * math.cos(a), cy - 17 * math.sin(a)
        ux, uy = cx + 13 * math.cos(a), cy - 13 * math.sin(a)
        if seg_dist(x, y, tx, ty, ux, uy) <= 1.2:
            return (240, 244, 250)
    # needle
    a = math.radians(55)
    if seg_dist(x, y, cx, cy, cx + 18 * math.cos(a), cy - 18 * math.sin(a)) <= 1.6:
        return (255, 255, 255)
    if d <= 3.5:
        return (255, 170, 40)
    if 50 <= y <= 54 and 20 <= x <= 44:
        return (240, 244, 250)
    return base


def main(path):
    rows = []
    for y in range(SIZE):
        row = bytearray()
        for x in range(SIZE):
            acc = [0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    c = colour(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS) or (255, 255, 255)
                    for i in range(3):
                        acc[i] += c[i]
            r, g, b = (v // (SS * SS) for v in acc)
            row += bytes((b, g, r))
        rows.append(bytes(row))
    pixels = b"".join(reversed(rows))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "app/icons/main_icon.bmp")
