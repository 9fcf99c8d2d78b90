#!/usr/bin/env python3
"""Draws the VRT-271 plug-in's pictures into plugins/vrt_271/modes:

- the data-path layers the model policies load (input, DSP and output
  layers, "101-" for the one-channel models on a 1000 x 350 canvas, "201-"
  for the two-channel models on 1000 x 700, channel 2 drawn 350 below
  channel 1); every layer is transparent and draws only its own part, so the
  stacked layers make one drawing;
- the channel selection layers sel/s1 and sel/s2;
- the series picture (tiles/group) and the four model pictures, as SVG
  sources rasterised to PNG with rsvg-convert;
- the resource file vrt_271_modes.qrc that names the data-path layers under
  /vrt271/modes (the plug-in's picture resources name the rest).

Russian labels ("Канал", "ЦОС", "ТК", "мА") stay literal text: the diagram
widget swaps them for English ones while loading. Qt's SVG module draws SVG
Tiny: no markers, so arrowheads are plain paths. Files are UTF-8 with LF.
Run from anywhere; needs rsvg-convert on the PATH.
"""
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "plugins", "vrt_271", "modes")

BLUE = "#42A4FF"
GREY = "#E6E6E6"
BAND = "#FFF9DB"
WHITE = "#FFFFFF"
BLACK = "#000000"
FONT = 'font-family="sans-serif"'

W = 1000          # canvas width
ROW = 350         # height of one channel's row
BOX = 200         # side of every box
TOP = 110         # box top within a row
MID = TOP + BOX // 2
X_IN, X_DSP, X_OUT = 50, 400, 750
X_FORK = (X_DSP + BOX + X_OUT) // 2   # where a split output branches

OUTPUT_TEXT = {
    "d": "4..20 мА", "r": "20..4 мА",
    "qd": "4/20 мА", "qr": "20/4 мА",
    "i": "1,3 мА",
}


def head(h, tiny=True):
    prof = ' version="1.2" baseProfile="tiny"' if tiny else ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg"{prof} '
            f'width="{W}" height="{h}" viewBox="0 0 {W} {h}">\n')


def doc(h, parts, tiny=True):
    return head(h, tiny) + "\n".join(parts) + "\n</svg>\n"


def write(name, text):
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def text(x, y, s, size=40, colour=BLACK, weight="normal"):
    return (f'<text x="{x}" y="{y}" {FONT} font-size="{size}" font-weight="{weight}" '
            f'fill="{colour}" text-anchor="middle">{s}</text>')


def rect(x, y, w, h, fill, stroke=BLACK, width=2, extra=""):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="{width}"{extra}/>')


def stroke(d, colour=BLACK, width=4, dashed=False):
    dash = ' stroke-dasharray="14,8"' if dashed else ""
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linejoin="round"{dash}/>')


def head_right(x, y):
    return f'<path d="M{x},{y} L{x - 22},{y - 10} L{x - 22},{y + 10} Z" fill="{BLACK}"/>'


def head_up(x, y):
    return f'<path d="M{x},{y} L{x - 10},{y + 22} L{x + 10},{y + 22} Z" fill="{BLACK}"/>'


def head_down(x, y):
    return f'<path d="M{x},{y} L{x - 10},{y - 22} L{x + 10},{y - 22} Z" fill="{BLACK}"/>'


def arrow_right(x1, x2, y, dashed=False):
    return [stroke(f"M{x1},{y} H{x2 - 20}", dashed=dashed), head_right(x2, y)]


# ---- inputs: a blue box with a white sensor symbol, leads to the right edge

def wire(d, width=6):
    return stroke(d, WHITE, width)


def resistor(x, y, wires, thermo):
    # A vertical resistor; the leads leave it at the top and bottom nodes and
    # run out to the box's right edge, one more per extra wire.
    rx, top, bottom = x + 70, y + 62, y + 138
    right = x + BOX
    parts = [rect(x, y, BOX, BOX, BLUE),
             f'<rect x="{rx - 17}" y="{top}" width="34" height="{bottom - top}" fill="none" '
             f'stroke="{WHITE}" stroke-width="6"/>',
             wire(f"M{rx},{top} V{y + 40} H{right}"),
             wire(f"M{rx},{bottom} V{y + 160} H{right}")]
    if wires >= 3:
        parts.append(wire(f"M{rx},{y + 160} V{y + 182} H{right}"))
        parts.append(f'<circle cx="{rx}" cy="{y + 160}" r="7" fill="{WHITE}"/>')
    if wires >= 4:
        parts.append(wire(f"M{rx},{y + 40} V{y + 18} H{right}"))
        parts.append(f'<circle cx="{rx}" cy="{y + 40}" r="7" fill="{WHITE}"/>')
    if thermo:
        parts.append(wire(f"M{rx - 38},{y + 150} L{rx + 34},{y + 58}", 5))
        parts.append(f'<path d="M{rx + 42},{y + 46} L{rx + 24},{y + 54} L{rx + 36},{y + 64} Z" fill="{WHITE}"/>')
        parts.append(text(x + 146, y + 114, "t°", 40, WHITE, "bold"))
    else:
        parts.append(text(x + 146, y + 114, "R", 40, WHITE, "bold"))
    return parts


def thermocouple(x, y):
    return [rect(x, y, BOX, BOX, BLUE),
            wire(f"M{x + 41},{y + 100} L{x + 110},{y + 55} H{x + BOX}"),
            wire(f"M{x + 41},{y + 100} L{x + 110},{y + 145} H{x + BOX}"),
            f'<circle cx="{x + 41}" cy="{y + 100}" r="10" fill="{WHITE}"/>']


def battery(x, y):
    return [rect(x, y, BOX, BOX, BLUE),
            wire(f"M{x + 88},{y + 56} V{y + 144}"),
            f'<rect x="{x + 104}" y="{y + 76}" width="14" height="48" fill="{WHITE}"/>',
            wire(f"M{x + 111},{y + 100} H{x + BOX}"),
            wire(f"M{x + 88},{y + 100} H{x + 50} V{y + 170} H{x + BOX}"),
            wire(f"M{x + 58},{y + 40} H{x + 86} M{x + 72},{y + 26} V{y + 54}", 5)]


def sensor(kind, oy):
    y = oy + TOP
    if kind == "tc":
        return thermocouple(X_IN, y)
    if kind == "b":
        return battery(X_IN, y)
    wires = int(kind[1])
    return resistor(X_IN, y, wires, kind.endswith("t"))


def channel_caption(channel, oy):
    return text(X_IN + BOX // 2, oy + 70, f"Канал {channel}", 40)


# ---- DSP: grey boxes, the arrows from the inputs and to the outputs

def dsp_box(oy, comp_from=None):
    parts = [rect(X_DSP, oy + TOP, BOX, BOX, GREY), text(X_DSP + BOX // 2, oy + MID + 14, "ЦОС")]
    if comp_from is not None:
        # The cold-junction mark sits on the side the compensating channel is on.
        my = oy + TOP + (BOX - 62) if comp_from > oy else oy + TOP + 12
        parts += [rect(X_DSP + 60, my, 80, 50, WHITE),
                  text(X_DSP + BOX // 2, my + 37, "ТК", 30)]
    return parts


def input_arrow(oy):
    return arrow_right(X_IN + BOX, X_DSP, oy + MID)


def output_arrow(oy, kind="direct"):
    if kind == "idle":
        return []
    parts = arrow_right(X_DSP + BOX, X_OUT, oy + MID, dashed=(kind == "binary"))
    if kind == "binary":
        # A pulse above the dashed line: the output only switches.
        x, y = X_DSP + BOX + 42, oy + MID - 16
        parts.append(stroke(f"M{x},{y} h16 v-30 h26 v30 h16", width=3))
    return parts


def split_arrows(from_oy, other_oy):
    y1, y2 = from_oy + MID, other_oy + MID
    return ([stroke(f"M{X_DSP + BOX},{y1} H{X_FORK} V{y2}")]
            + arrow_right(X_FORK - 2, X_OUT, y1) + arrow_right(X_FORK - 2, X_OUT, y2)
            + [f'<circle cx="{X_FORK}" cy="{y1}" r="8" fill="{BLACK}"/>'])


def comp_arrow(to_oy, from_oy):
    x = X_DSP + BOX // 2
    if from_oy > to_oy:
        y1, y2 = from_oy + TOP, to_oy + TOP + BOX
        return [stroke(f"M{x},{y1} V{y2 + 20}"), head_up(x, y2)]
    y1, y2 = from_oy + TOP + BOX, to_oy + TOP
    return [stroke(f"M{x},{y1} V{y2 - 20}"), head_down(x, y2)]


ROWS = (0, ROW)


def dsp_two(outs=("direct", "direct"), split=None, comp=None):
    """outs: each channel's own output arrow; split: the splitting channel
    index (its output branches to both outputs, the other's output arrow is
    left out); comp: the compensated channel index."""
    parts = []
    for c, oy in enumerate(ROWS):
        parts += dsp_box(oy, ROWS[1 - c] if comp == c else None)
        parts += input_arrow(oy)
    if comp is not None:
        parts += comp_arrow(ROWS[comp], ROWS[1 - comp])
    if split is not None:
        parts += split_arrows(ROWS[split], ROWS[1 - split])
    else:
        for c, oy in enumerate(ROWS):
            parts += output_arrow(oy, outs[c])
    return doc(2 * ROW, parts)


# ---- outputs: a grey box with the output's current

def out_box(oy, key):
    return [rect(X_OUT, oy + TOP, BOX, BOX, GREY), text(X_OUT + BOX // 2, oy + MID + 13, OUTPUT_TEXT[key], 36)]


def layers():
    files = {}
    # One channel.
    for kind in ("r2t", "r3t", "r4t", "r2", "r3", "r4", "tc", "b"):
        files[f"101-{kind}"] = doc(ROW, sensor(kind, 0))
    files["101-direct"] = doc(ROW, [channel_caption(1, 0)] + dsp_box(0) + input_arrow(0) + output_arrow(0))
    files["101-out"] = doc(ROW, out_box(0, "d"))
    files["101-outr"] = doc(ROW, out_box(0, "r"))
    # Two channels.
    for ch, oy in ((1, 0), (2, ROW)):
        for kind in ("r2t", "r3t", "r4t", "r2", "r3", "r4", "tc", "b"):
            files[f"201-{kind}{ch}"] = doc(2 * ROW, [channel_caption(ch, oy)] + sensor(kind, oy))
        for key in ("d", "qd", "i", "r", "qr"):
            files[f"201-outs{ch}{key}"] = doc(2 * ROW, out_box(oy, key))
    files["201-direct"] = dsp_two()
    files["201-split1"] = dsp_two(split=0)
    files["201-split2"] = dsp_two(split=1)
    for comp in (1, 2):
        other = 3 - comp
        for action, kind in (("direct", "direct"), ("binary", "binary"), ("idle", "idle")):
            outs = ["direct", "direct"]
            outs[other - 1] = kind
            files[f"201-comp{comp}-{action}{other}"] = dsp_two(tuple(outs), comp=comp - 1)
        files[f"201-comp{comp}-split{comp}"] = dsp_two(split=comp - 1, comp=comp - 1)
        files[f"201-comp{comp}-split{other}e"] = dsp_two(split=other - 1, comp=comp - 1)
    files["sel/s1"] = doc(2 * ROW, [f'<rect x="0" y="0" width="{W}" height="{ROW}" fill="{BAND}"/>'])
    files["sel/s2"] = doc(2 * ROW, [f'<rect x="0" y="{ROW}" width="{W}" height="{ROW}" fill="{BAND}"/>'])
    return files


# ---- device pictures: the VRT-670's housing, with a four-terminal block per
# input on top and a two-terminal block per output at the bottom.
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


def device(channels, model, x=0):
    w, h = 120, 200
    parts = [f'<rect x="{x}" y="10" width="{w}" height="{h}" rx="8" fill="{HOUSING}" stroke="{DARK}" stroke-width="3"/>',
             f'<rect x="{x + 10}" y="60" width="{w - 20}" height="90" rx="4" fill="{BLUE}"/>',
             f'<text x="{x + w / 2}" y="92" {FONT} font-size="20" font-weight="bold" fill="{WHITE}" text-anchor="middle">VRT</text>',
             f'<text x="{x + w / 2}" y="116" {FONT} font-size="18" fill="{WHITE}" text-anchor="middle">271</text>',
             f'<text x="{x + w / 2}" y="138" {FONT} font-size="14" fill="{WHITE}" text-anchor="middle">{model}</text>',
             f'<circle cx="{x + 22}" cy="164" r="5" fill="{GREEN}"/>']
    for i in range(channels):
        parts += terminals(x + 6 + i * 58, 20, 4)
        parts += terminals(x + 14 + i * 50, 188, 2)
    return parts


MODELS = {
    "vrt-271-101": (1, "101"),
    "vrt-271-111": (1, "111"),
    "vrt-271-201": (2, "201"),
    "vrt-271-211": (2, "211"),
}


def picture(w, h, parts):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + "\n".join(parts) + "\n</svg>\n")


def raster(name, svg_text, width):
    write(f"tiles/{name}.svg", svg_text)
    src = os.path.join(OUT, "tiles", name + ".svg")
    subprocess.run(["rsvg-convert", "-w", str(width), "-o", os.path.join(OUT, "tiles", name + ".png"), src],
                   check=True)


def qrc(names):
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/vrt271">']
    for name in names:
        if not name.startswith("sel/"):
            lines.append(f'  <file alias="modes/{name}">{name}.svg</file>')
    lines += ['</qresource>', '</RCC>', '']
    return "\n".join(lines)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = layers()
    for name, svg in files.items():
        write(name + ".svg", svg)
    write("vrt_271_modes.qrc", qrc(files))
    for name, (channels, model) in MODELS.items():
        raster(name, picture(124, 220, ['<g transform="translate(2,0)">'] + device(channels, model) + ["</g>"]), 124)
    group_parts = (['<g transform="translate(2,0)">'] + device(2, "201") + ["</g>",
                   '<g transform="translate(130,0)">'] + device(1, "101") + ["</g>"])
    raster("group", picture(254, 220, group_parts), 254)


if __name__ == "__main__":
    main()
