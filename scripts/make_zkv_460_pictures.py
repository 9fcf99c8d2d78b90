#!/usr/bin/env python3
"""Draws the ZKV-460 plug-in's pictures into plugins/zkv_460/pictures: the
series picture (group: a communication block with two ZKV-3xx blocks on its
bus) and the model picture (zkv_460), as SVG sources rasterised to PNG with
ImageMagick's convert.

A block is a DIN-rail housing seen from the front, in the ZKV-3xx manner: the
PLC link's RS-485 pair and power on the upper edge, the ZKV bus pair on the
lower edge, a status light per link. Files are UTF-8 with LF. Run from
anywhere; needs convert on the PATH.
"""
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "plugins", "zkv_460", "pictures")

HOUSING = "#F4F6F8"
DARK = "#2B3A4A"
BLUE = "#2F80ED"
ORANGE = "#F08A24"
GREEN = "#3BB273"
YELLOW = "#F2C94C"
WHITE = "#FFFFFF"
FONT = 'font-family="sans-serif"'


def write(name, text):
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def terminals(x0, y, count):
    out = []
    for i in range(count):
        x = x0 + i * 12
        out.append(f'<rect x="{x}" y="{y}" width="10" height="12" rx="2" fill="{DARK}"/>')
        out.append(f'<circle cx="{x + 5}" cy="{y + 6}" r="2.5" fill="#9AA7B4"/>')
    return out


def block(x, y, w, h, face, number, lights):
    parts = [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="{HOUSING}" stroke="{DARK}" stroke-width="3"/>',
             f'<rect x="{x + 10}" y="{y + 38}" width="{w - 20}" height="{h * 0.35:.0f}" rx="4" fill="{face}"/>',
             f'<text x="{x + w / 2}" y="{y + 38 + h * 0.16:.0f}" {FONT} font-size="{w / 6:.0f}" font-weight="bold" fill="{WHITE}" text-anchor="middle">ZKV</text>',
             f'<text x="{x + w / 2}" y="{y + 38 + h * 0.29:.0f}" {FONT} font-size="{w / 6.7:.0f}" fill="{WHITE}" text-anchor="middle">{number}</text>']
    ly = y + 38 + h * 0.35 + 16
    for i, colour in enumerate(lights):
        parts.append(f'<circle cx="{x + 22 + i * 15}" cy="{ly:.0f}" r="4.5" fill="{colour}"/>')
    return parts


def communication_block(x=0, y=10):
    parts = block(x, y, 120, 200, BLUE, "460", [GREEN, YELLOW, YELLOW])
    # Power and the PLC link above, the ZKV bus below.
    parts += terminals(x + 8, y + 10, 2)
    parts += terminals(x + 76, y + 10, 3)
    parts += terminals(x + 8, y + 176, 3)
    parts += terminals(x + 88, y + 176, 2)
    return parts


def picture(w, h, parts):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + "\n".join(parts) + "\n</svg>\n")


def raster(name, svg_text, width):
    src = os.path.join(OUT, name + ".svg")
    write(name + ".svg", svg_text)
    subprocess.run(["convert", "-background", "none", "-density", "192", src,
                    "-resize", f"{width}x", "-strip", os.path.join(OUT, name + ".png")],
                   check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    raster("zkv_460", picture(124, 220, ['<g transform="translate(2,0)">'] + communication_block() + ["</g>"]), 124)
    # The block and two of its slaves, joined by the bus.
    parts = ['<g transform="translate(2,0)">'] + communication_block() + ["</g>"]
    for i in range(2):
        x = 136 + i * 60
        parts += block(x, 70, 54, 120, ORANGE, "3xx", [GREEN, GREEN])
    parts.append(f'<path d="M 101 198 L 101 214 L 223 214 L 223 190" fill="none" stroke="{DARK}" stroke-width="2"/>')
    parts.append(f'<path d="M 163 190 L 163 214" fill="none" stroke="{DARK}" stroke-width="2"/>')
    raster("group", picture(254, 220, parts), 254)


if __name__ == "__main__":
    main()
