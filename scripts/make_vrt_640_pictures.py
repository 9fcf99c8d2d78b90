#!/usr/bin/env python3
"""Draws the VRT-640 plug-in's pictures into plugins/vrt_640/pictures:

- the two backplanes the place picture is drawn under (background8 for the
  8-place carrier, 600 x 700; background16 for the 16-place one, 1000 x 700):
  thin light grey lines on a transparent ground and dark place numbers ("M"
  over the number, under each place), with a white clip outline above and
  below every place, so that they cover the middle of the drawn
  latches; the places lie at x = 175 + 47 p (p = 0..7) and 586 + 47 (p - 8)
  (p = 8..15), y = 170;
- the series picture (group) and the two model pictures, as SVG sources
  rasterised to PNG with rsvg-convert (Debian package librsvg2-bin).

Files are UTF-8 with LF. Run from anywhere; needs rsvg-convert on the PATH.
Names on the command line draw only the pictures whose names start with them
(e.g. "background").
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "plugins", "vrt_640", "pictures")

GREY = "#D6D6D6"
# The place numbers are read, not only seen: dark, and large enough for the
# size the page gives the picture on a 1366 x 768 screen.
LABEL = "#333333"
WHITE = "#FFFFFF"
BLUE = "#42A4FF"
HOUSING = "#F4F6F8"
DARK = "#2B3A4A"
GREEN = "#3BB273"
FONT = 'font-family="sans-serif"'


ONLY = sys.argv[1:]


def wanted(name):
    return not ONLY or any(name.startswith(only) for only in ONLY)


def write(name, text):
    if not wanted(name):
        return
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def svg_head(w, h):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')


def place_x(p):
    return 175 + 47 * p if p < 8 else 586 + 47 * (p - 8)


def thin(extra=""):
    return f'fill="none" stroke="{GREY}" stroke-width="1"{extra}'


def clips(x, y):
    # Above the place: down, across, up, and back along an arc bulging
    # upwards; below it the mirror image.
    top = f"M{x + 8},{y - 18} V{y + 2} H{x + 37} V{y - 18} A18,18 0 0 0 {x + 8},{y - 18} Z"
    bottom = f"M{x + 8},{y + 453} V{y + 433} H{x + 37} V{y + 453} A18,18 0 0 1 {x + 8},{y + 453} Z"
    return [f'<path d="{d}" fill="{WHITE}" stroke="{GREY}" stroke-width="1"/>' for d in (top, bottom)]


def terminal_block(x, y, count):
    # A screw terminal block: a body with one square screw per terminal.
    parts = [f'<rect x="{x}" y="{y}" width="{count * 14 + 4}" height="26" {thin()}/>']
    for i in range(count):
        parts.append(f'<rect x="{x + 4 + i * 14}" y="{y + 4}" width="10" height="10" {thin()}/>')
        parts.append(f'<line x1="{x + 5 + i * 14}" y1="{y + 13}" x2="{x + 13 + i * 14}" y2="{y + 5}" '
                     f'stroke="{GREY}" stroke-width="1"/>')
    return parts


def switches(x, y):
    # The bank of four bus address switches.
    parts = [f'<rect x="{x}" y="{y}" width="92" height="44" {thin()}/>']
    for i in range(4):
        sx = x + 8 + i * 21
        parts.append(f'<rect x="{sx}" y="{y + 8}" width="13" height="28" {thin()}/>')
        parts.append(f'<rect x="{sx + 2}" y="{y + 10}" width="9" height="11" {thin()}/>')
    return parts


def backplane(places):
    w = 1000 if places == 16 else 600
    right = w - 25
    parts = [f'<rect x="25" y="40" width="{right - 25}" height="650" {thin()}/>']
    # Power and bus connectors along the top edge, left of the places.
    parts += terminal_block(40, 60, 4)
    parts += terminal_block(105, 60, 4)
    parts += terminal_block(40, 100, 4)
    parts += switches(45, 300)
    for p in range(places):
        x = place_x(p)
        # The place's socket along the top edge.
        parts.append(f'<rect x="{x + 5}" y="110" width="35" height="20" {thin()}/>')
        parts += clips(x, 170)
        # "M" over the number: two-digit numbers fit the place's width at a
        # size whose capitals stand 9 pixels high where the page gives the
        # picture least room (the 16-place carrier beside the Russian
        # settings on a 1366 x 768 screen).
        parts.append(f'<text x="{x + 24}" y="651" {FONT} font-size="30" fill="{LABEL}" '
                     f'text-anchor="middle">M</text>')
        parts.append(f'<text x="{x + 24}" y="680" {FONT} font-size="30" fill="{LABEL}" '
                     f'text-anchor="middle">{p + 1}</text>')
    return svg_head(w, 700) + "\n".join(parts) + "\n</svg>\n"


def carrier(places, x0=0, y0=0, width=None):
    # A carrier seen from the front: the housing with a terminal strip on the
    # left and one slim module per place, the second group set apart.
    slot_w, gap = 12, 2
    groups = places // 8
    inner = places * (slot_w + gap) + (groups - 1) * 8
    w = width or inner + 58
    h = 150
    parts = [f'<rect x="{x0}" y="{y0}" width="{w}" height="{h}" rx="8" fill="{HOUSING}" stroke="{DARK}" '
             'stroke-width="3"/>']
    for i in range(3):
        parts.append(f'<rect x="{x0 + 10}" y="{y0 + 18 + i * 16}" width="12" height="12" rx="2" fill="{DARK}"/>')
        parts.append(f'<circle cx="{x0 + 16}" cy="{y0 + 24 + i * 16}" r="3" fill="#9AA7B4"/>')
    parts.append(f'<circle cx="{x0 + 16}" cy="{y0 + 125}" r="5" fill="{GREEN}"/>')
    x = x0 + 36
    for p in range(places):
        if p and p % 8 == 0:
            x += 8
        parts.append(f'<rect x="{x}" y="{y0 + 14}" width="{slot_w}" height="{h - 28}" rx="2" fill="{WHITE}" '
                     f'stroke="{DARK}" stroke-width="1.5"/>')
        parts.append(f'<rect x="{x + 1}" y="{y0 + h - 40}" width="{slot_w - 2}" height="24" fill="{BLUE}"/>')
        parts.append(f'<rect x="{x + 3}" y="{y0 + 24}" width="{slot_w - 6}" height="6" fill="{DARK}"/>')
        x += slot_w + gap
    return parts, w


def picture(w, h, parts):
    return (svg_head(w, h).replace(' version="1.2" baseProfile="tiny"', "") + "\n".join(parts) + "\n</svg>\n")


def raster(name, svg_text, width):
    if not wanted(name):
        return
    src = os.path.join(OUT, name + ".svg")
    write(name + ".svg", svg_text)
    subprocess.run(["rsvg-convert", "--format", "png", "--background-color", "none", "--width", str(width),
                    "--keep-aspect-ratio", "--output", os.path.join(OUT, name + ".png"), src],
                   check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("background8.svg", backplane(8))
    write("background16.svg", backplane(16))
    for name, places in (("vrt-640-102", 8), ("vrt-640-202", 16)):
        parts, w = carrier(places, 2, 2)
        raster(name, picture(w + 4, 154, parts), w + 4)
    small, w8 = carrier(8, 2, 2)
    large, w16 = carrier(16, 2, 66)
    raster("group", picture(w16 + 4, 218, small + large), w16 + 4)


if __name__ == "__main__":
    main()
