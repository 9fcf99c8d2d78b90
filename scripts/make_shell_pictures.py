#!/usr/bin/env python3
"""Draws the main program's pictures into app/shell/pictures: the button
icons, the link pictures, the address switch banks and the difference mark.

Each picture is written as SVG (the source, kept in the repository) and
rasterised to PNG with rsvg-convert (Debian package librsvg2-bin), so the
program needs no SVG support at run time. Run from anywhere; needs
rsvg-convert on the PATH. Names on the command line draw only the pictures
whose names start with them (e.g. "switches").
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "app", "shell", "pictures")

BLUE = "#025aa0"      # the program's dark blue
LIGHT = "#e6edf6"     # the program's light blue
MID = "#b8d0e5"
ORANGE = "#ff8301"
RED = "#d22d2d"
WHITE = "#ffffff"


def svg(w, h, body, vw=None, vh=None):
    vw = vw or w
    vh = vh or h
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {vw} {vh}">\n{body}\n</svg>\n')


def stroke(d, colour=BLUE, width=2.2):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def fill(d, colour=BLUE):
    return f'<path d="{d}" fill="{colour}" stroke="none"/>'


def chip(x=4, y=9, w=12, h=10):
    """A device body with pins on both long sides (in a 24 x 24 box)."""
    parts = [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="1.5" fill="{BLUE}"/>']
    for i in range(3):
        px = x + 2.5 + i * 3.5
        parts.append(stroke(f"M{px} {y} V{y - 2.5}", BLUE, 1.4))
        parts.append(stroke(f"M{px} {y + h} V{y + h + 2.5}", BLUE, 1.4))
    return "\n".join(parts)


def arrow_down(x, y0, y1, colour=ORANGE):
    return stroke(f"M{x} {y0} V{y1} M{x - 3.5} {y1 - 3.5} L{x} {y1} L{x + 3.5} {y1 - 3.5}", colour, 2.4)


def arrow_up(x, y0, y1, colour=ORANGE):
    return stroke(f"M{x} {y0} V{y1} M{x - 3.5} {y1 + 3.5} L{x} {y1} L{x + 3.5} {y1 + 3.5}", colour, 2.4)


# Button icons: 24 x 24 drawings shown at 16 x 16.
ICONS = {
    "exit": "\n".join([
        stroke("M13 4 H5 V20 H13", BLUE, 2.2),
        stroke("M10 12 H21 M17 8 L21 12 L17 16", ORANGE, 2.4),
    ]),
    "back": "\n".join([
        stroke("M20 18 C20 11 16 8 10 8 H4 M8 4 L4 8 L8 12", BLUE, 2.6),
    ]),
    "read_file": "\n".join([
        fill("M2 6 Q2 4 4 4 H9 L11 6 H19 Q21 6 21 8 V19 H2 Z", MID),
        fill("M2 19 L5 10 H23 L20 19 Z", BLUE),
    ]),
    "save_to_file": "\n".join([
        fill("M3 3 H17 L21 7 V21 H3 Z", BLUE),
        f'<rect x="7" y="3" width="9" height="6" fill="{LIGHT}"/>',
        f'<rect x="13" y="4" width="2" height="4" fill="{BLUE}"/>',
        f'<rect x="6" y="13" width="12" height="8" fill="{WHITE}"/>',
        stroke("M8 16 H16 M8 18.5 H14", MID, 1.2),
    ]),
    "defaults": "\n".join([
        stroke("M19 12 A7 7 0 1 1 16.5 6.6", BLUE, 2.6),
        fill("M13 2.5 L20 4.5 L15.5 10 Z", ORANGE),
    ]),
    "advanced": "\n".join([
        stroke("M4 6 H20 M4 12 H20 M4 18 H20", MID, 2.2),
        f'<circle cx="9" cy="6" r="2.8" fill="{BLUE}"/>',
        f'<circle cx="16" cy="12" r="2.8" fill="{ORANGE}"/>',
        f'<circle cx="7" cy="18" r="2.8" fill="{BLUE}"/>',
    ]),
    "compare": "\n".join([
        f'<rect x="2" y="4" width="9" height="16" rx="1.5" fill="{BLUE}"/>',
        f'<rect x="13" y="4" width="9" height="16" rx="1.5" fill="{MID}"/>',
        stroke("M4.5 8 H8.5 M4.5 11 H8.5 M4.5 14 H8.5", WHITE, 1.3),
        stroke("M15.5 8 H19.5 M15.5 14 H19.5", BLUE, 1.3),
        stroke("M15.5 11 H19.5", ORANGE, 1.6),
    ]),
    "read_device": "\n".join([
        chip(2, 4, 13, 9),
        arrow_down(18, 4, 21),
        stroke("M3 21 H13", MID, 2.2),
    ]),
    "save_to_device": "\n".join([
        chip(2, 11, 13, 9),
        arrow_down(18, 2, 19),
        stroke("M3 4 H13", MID, 2.2),
    ]),
    "fw_upgrade": "\n".join([
        chip(2, 11, 13, 9),
        arrow_up(18, 21, 3),
        stroke("M3 4 H13", MID, 2.2),
    ]),
}


def usb_picture():
    # The USB trident on a light rounded square.
    body = [
        f'<rect x="1" y="1" width="30" height="30" rx="6" fill="{LIGHT}" stroke="{BLUE}" stroke-width="1.2"/>',
        stroke("M16 26 V7", BLUE, 2.2),
        fill("M16 3 L19.5 8.5 H12.5 Z", BLUE),
        stroke("M16 21 L9.5 16 V12.5", BLUE, 2.0),
        f'<circle cx="9.5" cy="11" r="2.4" fill="{BLUE}"/>',
        stroke("M16 18 L22.5 14 V11", BLUE, 2.0),
        f'<rect x="20.3" y="7.5" width="4.4" height="4.4" fill="{BLUE}"/>',
        f'<circle cx="16" cy="26.5" r="2.6" fill="{BLUE}"/>',
    ]
    return svg(32, 32, "\n".join(body))


def modbus_picture():
    # A two-wire bus with three stations hanging on it.
    body = [
        f'<rect x="1" y="1" width="30" height="30" rx="6" fill="{LIGHT}" stroke="{BLUE}" stroke-width="1.2"/>',
        stroke("M4 11 H28", BLUE, 1.8),
        stroke("M4 15 H28", BLUE, 1.8),
    ]
    for x in (8, 16, 24):
        body.append(stroke(f"M{x} 11 V20", BLUE, 1.4))
        body.append(f'<rect x="{x - 3.5}" y="20" width="7" height="7" rx="1.2" fill="{ORANGE if x == 16 else BLUE}"/>')
    return svg(32, 32, "\n".join(body))


def exclam_picture():
    body = [
        f'<circle cx="8" cy="8" r="7.3" fill="{RED}"/>',
        stroke("M8 3.8 V9", WHITE, 2.2),
        f'<circle cx="8" cy="12" r="1.3" fill="{WHITE}"/>',
    ]
    return svg(16, 16, "\n".join(body))


# Digit strokes on a 6 x 10 cell, drawn as paths so that no font is needed.
DIGITS = {
    "0": "M3 0 C0 0 0 3 0 5 C0 7 0 10 3 10 C6 10 6 7 6 5 C6 3 6 0 3 0 Z",
    "1": "M1.2 2.2 L3.8 0 V10",
    "2": "M0.3 2.3 C0.8 0.5 2 0 3.2 0 C5 0 6 1.2 6 2.8 C6 5 2 7 0 10 H6",
    "3": "M0.4 1.2 C1.2 0.3 2 0 3 0 C4.8 0 5.8 1 5.8 2.5 C5.8 4 4.6 4.8 2.6 4.8 "
         "C4.8 4.8 6 5.8 6 7.4 C6 9 4.8 10 3 10 C1.8 10 0.8 9.6 0 8.6",
    "4": "M4.5 10 V0 L0 7 H6",
    "5": "M5.6 0 H1 L0.5 4.5 C1.2 4 2 3.8 3 3.8 C5 3.8 6 5 6 6.8 C6 8.8 4.7 10 2.9 10 "
         "C1.8 10 0.8 9.6 0 8.8",
    "6": "M5.4 0.8 C4.8 0.3 4 0 3.2 0 C1 0 0 2.5 0 5.5 C0 8.5 1.2 10 3 10 C4.9 10 6 8.7 6 6.9 "
         "C6 5.1 4.9 3.9 3.2 3.9 C1.8 3.9 0.6 4.7 0.1 6",
    "7": "M0 0 H6 L2 10",
    "8": "M3 4.7 C1.3 4.7 0.4 3.8 0.4 2.4 C0.4 1 1.4 0 3 0 C4.6 0 5.6 1 5.6 2.4 C5.6 3.8 4.7 4.7 3 4.7 "
         "C1.2 4.7 0 5.7 0 7.3 C0 9 1.3 10 3 10 C4.7 10 6 9 6 7.3 C6 5.7 4.8 4.7 3 4.7 Z",
    "9": "M0.6 9.2 C1.2 9.7 2 10 2.8 10 C5 10 6 7.5 6 4.5 C6 1.5 4.8 0 3 0 C1.1 0 0 1.3 0 3.1 "
         "C0 4.9 1.1 6.1 2.8 6.1 C4.2 6.1 5.4 5.3 5.9 4",
}


def text_path(text, x, y, scale, colour, width):
    out = []
    for i, ch in enumerate(text):
        out.append(f'<g transform="translate({x + i * 8.2 * scale} {y}) scale({scale})">'
                   f'<path d="{DIGITS[ch]}" fill="none" stroke="{colour}" stroke-width="{width / scale}" '
                   f'stroke-linecap="round" stroke-linejoin="round"/></g>')
    return "\n".join(out)


def switches_picture(addr):
    """A bank of four slide switches; switch k (1..4) is on when bit k-1 of
    the address is set. The address is also written beside the bank."""
    body = [f'<rect x="0.5" y="0.5" width="51" height="31" rx="3" fill="{BLUE}"/>']
    for k in range(4):
        x = 5 + k * 11.5
        on = (addr >> k) & 1
        body.append(f'<rect x="{x}" y="4" width="7" height="18" rx="1" fill="{WHITE}"/>')
        knob_y = 5 if on else 14
        body.append(f'<rect x="{x + 0.8}" y="{knob_y}" width="5.4" height="7" rx="0.8" '
                    f'fill="{ORANGE if on else MID}"/>')
        # switch number under the slot, as small digit strokes
        body.append(text_path(str(k + 1), x + 1.7, 24.5, 0.55, WHITE, 1.1))
    # The address beside the bank, centred in the room right of it; two
    # digits stay whole inside the picture, stroke included.
    digits = str(addr)
    scale = 1.5
    width = (len(digits) - 1) * 8.2 * scale + 6 * scale
    tx = round(66.5 - width / 2, 2)
    body.append(text_path(digits, tx, 8.5, scale, BLUE, 2.4))
    return svg(80, 32, "\n".join(body))


ONLY = sys.argv[1:]


def write(name, content, size=None):
    if ONLY and not any(name.startswith(only) for only in ONLY):
        return
    path_svg = os.path.join(OUT, "src", name + ".svg")
    os.makedirs(os.path.dirname(path_svg), exist_ok=True)
    with open(path_svg, "w") as f:
        f.write(content)
    png = os.path.join(OUT, name + ".png")
    os.makedirs(os.path.dirname(png), exist_ok=True)
    cmd = ["rsvg-convert", "--format", "png", "--background-color", "none"]
    if size:
        cmd += ["--width", str(size[0]), "--height", str(size[1])]
    cmd += ["--output", png, path_svg]
    subprocess.run(cmd, check=True)


def main():
    for name, body in ICONS.items():
        write(name, svg(16, 16, body, 24, 24), (16, 16))
    write("usb", usb_picture(), (32, 32))
    write("modbus", modbus_picture(), (32, 32))
    write("exclam", exclam_picture(), (16, 16))
    for addr in range(8, 16):
        write(f"switches/addr{addr}", switches_picture(addr), (80, 32))


if __name__ == "__main__":
    sys.exit(main())
