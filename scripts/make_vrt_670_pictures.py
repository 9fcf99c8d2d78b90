#!/usr/bin/env python3
"""Draws the VRT-670 plug-in's pictures into plugins/vrt_670/diagram/pictures:

- the two data-path diagram templates (1xx: one channel, 2xx: two channels),
  which define their symbols in <defs> and draw nothing; the plug-in inserts
  "use" lines right after "</defs>" and its line feed;
- the channel selection bands s1 and s2;
- the series picture (group) and the five model pictures, as SVG sources
  rasterised to PNG with ImageMagick's convert.

Qt's SVG module knows no <symbol>, so symbols are plain groups, and every
referenced element is defined before it is used. Files are UTF-8 with LF.
Run from anywhere; needs convert on the PATH.
"""
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "plugins", "vrt_670", "diagram", "pictures")

BLUE = "#42A4FF"
GREY = "#E6E6E6"
BAND = "#FFF9DB"
WHITE = "#FFFFFF"
BLACK = "#000000"
FONT = 'font-family="sans-serif"'


def write(name, text):
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def line(x1, y1, x2, y2, colour=BLACK, width=4):
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" '
            f'stroke="{colour}" stroke-width="{width}"/>')


def wire(d, width=6):
    return (f'<path d="{d}" fill="none" stroke="{WHITE}" stroke-width="{width}" '
            f'stroke-linejoin="round"/>')


def square(colour=BLUE, w=200, h=200):
    return f'<rect x="0" y="0" width="{w}" height="{h}" fill="{colour}" stroke="{BLACK}" stroke-width="2"/>'


def label(x, y, text, size=40, colour=BLACK, weight="normal"):
    return (f'<text x="{x}" y="{y}" {FONT} font-size="{size}" font-weight="{weight}" '
            f'fill="{colour}" text-anchor="middle">{text}</text>')


def group(gid, parts):
    return f'<g id="{gid}">\n' + "\n".join("  " + p for p in parts) + "\n</g>"


def resistor(three_wire, thermo):
    # A vertical resistor with its leads running out to the right edge.
    parts = [square(),
             f'<rect x="61" y="67" width="34" height="66" fill="none" stroke="{WHITE}" stroke-width="6"/>',
             wire("M78,67 V40 H200"),
             wire("M78,133 V160 H200")]
    if three_wire:
        parts.append(wire("M78,160 V180 H200"))
        parts.append(f'<circle cx="78" cy="160" r="7" fill="{WHITE}"/>')
    if thermo:
        parts.append(wire("M38,150 L114,56", 5))
        parts.append(f'<path d="M122,46 L104,54 L116,64 Z" fill="{WHITE}"/>')
        parts.append(label(150, 118, "t°", 40, WHITE, "bold"))
    return parts


def thermocouple():
    return [square(),
            wire("M41,100 L110,55 H200"),
            wire("M41,100 L110,145 H200"),
            f'<circle cx="41" cy="100" r="10" fill="{WHITE}"/>']


def battery():
    return [square(),
            wire("M88,56 V144"),
            f'<rect x="104" y="76" width="14" height="48" fill="{WHITE}"/>',
            wire("M111,100 H200"),
            wire("M88,100 H50 V170 H200"),
            wire("M58,40 H86 M72,26 V54", 5)]


ARROWHEAD = "M0,0 10,-4 c -1.8,2.4 -1.8,5.6 0,8 z"


def defs(two_channels):
    items = [
        group("r2", resistor(False, False)),
        group("r2t", resistor(False, True)),
        group("r3", resistor(True, False)),
        group("r3t", resistor(True, True)),
        group("tc", thermocouple()),
        group("battery", battery()),
        f'<path id="arrowhead" d="{ARROWHEAD}" fill="{BLACK}"/>',
        group("arrowRight", [line(-100, 0, -5, 0),
                             '<use xlink:href="#arrowhead" transform="rotate(180) scale(2)"/>']),
    ]
    if two_channels:
        items += [
            group("arrowRightHalf", [line(-50, 0, -5, 0),
                                     '<use xlink:href="#arrowhead" transform="rotate(180) scale(2)"/>']),
            group("arrowUp", [line(0, 5, 0, 40),
                              '<use xlink:href="#arrowhead" transform="rotate(90) scale(2)"/>']),
            group("arrowDown", [line(0, -5, 0, -40),
                                '<use xlink:href="#arrowhead" transform="rotate(270) scale(2)"/>']),
            group("split1", ['<use xlink:href="#arrowRight" x="0" y="0"/>',
                             '<use xlink:href="#arrowRightHalf" x="0" y="270"/>',
                             line(-50, 0, -50, 272)]),
            group("split2", ['<use xlink:href="#arrowRightHalf" x="0" y="0"/>',
                             '<use xlink:href="#arrowRight" x="0" y="270"/>',
                             line(-50, -2, -50, 272)]),
            group("conn1to2", ['<use xlink:href="#arrowRightHalf" x="0" y="270"/>',
                               line(-50, 0, -50, 272),
                               line(-100, 0, -49, 0)]),
        ]
    items.append(group("dsp", [square(GREY), label(100, 114, "ЦОС")]))
    if two_channels:
        items.append(group("tcComp", [
            f'<rect x="0" y="0" width="80" height="50" fill="none" stroke="{BLACK}" stroke-width="2"/>',
            label(40, 36, "ТК", 30)]))
    for n in (1, 2):
        items.append(group(f"out{n}", [square(GREY, 280, 200), label(140, 114, f"$$out{n}Text")]))
    return "\n".join(items)


def svg_head(w, h, tiny=True):
    prof = ' version="1.2" baseProfile="tiny"' if tiny else ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"{prof} '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')


def template(two_channels):
    h = 540 if two_channels else 270
    return svg_head(1080, h) + "<defs>\n" + defs(two_channels) + "\n</defs>\n\n</svg>\n"


def band(y):
    return svg_head(1080, 540) + f'<rect x="0" y="{y}" width="1080" height="270" fill="{BAND}"/>\n</svg>\n'


# Device pictures: a DIN-rail housing seen from the front, with a terminal
# block per input on top and per output at the bottom.
HOUSING = "#F4F6F8"
DARK = "#2B3A4A"
GREEN = "#3BB273"


def terminals(x0, y, count):
    out = []
    for i in range(count):
        x = x0 + i * 14
        out.append(f'<rect x="{x}" y="{y}" width="12" height="12" rx="2" fill="{DARK}"/>')
        out.append(f'<circle cx="{x + 6}" cy="{y + 6}" r="3" fill="#9AA7B4"/>')
    return out


def device(inputs, outputs, x=0):
    w, h = 120, 200
    parts = [f'<rect x="{x}" y="10" width="{w}" height="{h}" rx="8" fill="{HOUSING}" stroke="{DARK}" stroke-width="3"/>',
             f'<rect x="{x + 10}" y="60" width="{w - 20}" height="90" rx="4" fill="{BLUE}"/>',
             f'<text x="{x + w / 2}" y="100" {FONT} font-size="20" font-weight="bold" fill="{WHITE}" text-anchor="middle">VRT</text>',
             f'<text x="{x + w / 2}" y="126" {FONT} font-size="18" fill="{WHITE}" text-anchor="middle">670</text>',
             f'<circle cx="{x + 22}" cy="164" r="5" fill="{GREEN}"/>']
    # Inputs: one block of three terminals each, on the upper edge.
    for i in range(inputs):
        parts += terminals(x + 14 + i * 50, 20, 3)
    for i in range(outputs):
        parts += terminals(x + 14 + i * 50, 188, 2)
    # The RS-485 terminals sit on the lower edge, to the right.
    parts += terminals(x + 78, 172, 2) if outputs < 2 else []
    return parts


def picture(w, h, parts):
    return svg_head(w, h, False) + "\n".join(parts) + "\n</svg>\n"


MODELS = {
    "vrt-670-2o": (2, 2),
    "vrt-670-2": (2, 0),
    "vrt-670-12o": (1, 2),
    "vrt-670-1o": (1, 1),
    "vrt-670-1": (1, 0),
}


def raster(name, svg_text, width):
    src = os.path.join(OUT, name + ".svg")
    write(name + ".svg", svg_text)
    subprocess.run(["convert", "-background", "none", "-density", "192", src,
                    "-resize", f"{width}x", "-strip", os.path.join(OUT, name + ".png")],
                   check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("1xx.svg", template(False))
    write("2xx.svg", template(True))
    write("s1.svg", band(0))
    write("s2.svg", band(270))
    for name, (i, o) in MODELS.items():
        raster(name, picture(124, 220, [f'<g transform="translate(2,0)">'] + device(i, o) + ["</g>"]), 124)
    group_parts = ['<g transform="translate(2,0)">'] + device(2, 2) + ["</g>",
                   '<g transform="translate(130,0)">'] + device(1, 1) + ["</g>"]
    raster("group", picture(254, 220, group_parts), 254)


if __name__ == "__main__":
    main()
