#!/usr/bin/env python3
"""Draws the ZKV-3xx plug-in's pictures into plugins/zkv/zkv_3xx/pictures:
the series picture (group) and the model picture (zkv_3xx), as SVG sources
rasterised to PNG with ImageMagick's convert.

A block is a DIN-rail housing seen from the front: four input terminal pairs
on the upper edge, two relay outputs and the RS-485 pair on the lower edge,
a status light per channel. Files are UTF-8 with LF. Run from anywhere;
needs convert on the PATH.
"""
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "plugins", "zkv", "zkv_3xx", "pictures")

HOUSING = "#F4F6F8"
DARK = "#2B3A4A"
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


def block(x=0, caption="3xx"):
    w, h = 120, 200
    parts = [f'<rect x="{x}" y="10" width="{w}" height="{h}" rx="8" fill="{HOUSING}" stroke="{DARK}" stroke-width="3"/>',
             f'<rect x="{x + 10}" y="48" width="{w - 20}" height="70" rx="4" fill="{ORANGE}"/>',
             f'<text x="{x + w / 2}" y="80" {FONT} font-size="20" font-weight="bold" fill="{WHITE}" text-anchor="middle">ZKV</text>',
             f'<text x="{x + w / 2}" y="106" {FONT} font-size="18" fill="{WHITE}" text-anchor="middle">{caption}</text>']
    # Inputs: four pairs along the upper edge.
    for i in range(4):
        parts += terminals(x + 8 + i * 27, 20, 2)
    # Status lights: four inputs, then the two outputs.
    for i in range(4):
        parts.append(f'<circle cx="{x + 22 + i * 15}" cy="134" r="4.5" fill="{GREEN}"/>')
    for i in range(2):
        parts.append(f'<circle cx="{x + 22 + i * 15}" cy="152" r="4.5" fill="{YELLOW}"/>')
    # Relay outputs (three terminals each) and the RS-485 pair.
    parts += terminals(x + 8, 186, 3)
    parts += terminals(x + 46, 186, 3)
    parts += terminals(x + 88, 186, 2)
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
    raster("zkv_3xx", picture(124, 220, ['<g transform="translate(2,0)">'] + block() + ["</g>"]), 124)
    group_parts = (['<g transform="translate(2,0)">'] + block(caption="314") + ["</g>",
                   '<g transform="translate(130,0)">'] + block(caption="325") + ["</g>"])
    raster("group", picture(254, 220, group_parts), 254)


if __name__ == "__main__":
    main()
