#!/usr/bin/env python3
"""Draws the VRT-820 plug-in's pictures into plugins/vrt_820/diagram/pictures:

- the diagram layers, all on one canvas of 1000 x 700 so that the page can
  stack them: the device frame with the two port boxes (background), the
  guide lines of the optics (bg_optical_rx, bg_optical_tx, bg_optical_both)
  and of the interface part (bg_uart, bg_no_uart_spi, bg_spi), the
  isolation marks (iso1, iso2), the optics blocks (optical_inp,
  optical_out), the interface blocks (uart, spi), the data paths (comm_*)
  and the pin arrows (port1_in, port1_out, port2_in, port2_out);
- the series picture (group) and the six model pictures, as SVG sources
  rasterised to PNG with ImageMagick's convert;
- the two resource files beside the folder: vrt_820_pictures.qrc (the
  series and model pictures, both editions) and vrt_820_layers.qrc (the
  layers as ":/vrt820/modes/<name>", the full edition only).

The geometry, in canvas units: port 2's box at (50, 50) and port 1's at
(50, 430), 400 x 220 each, with two rows of eight 50-unit pins along the
outer edge; the pin arrows lie outside the boxes (y 0..50 and 650..700);
isolation marks 80 x 80 at (350, 170) and (350, 450); the receiver block
150 x 150 at (550, 430), the transmitter at (800, 430), each with its
connector below; the interface block 150 x 150 at (550, 120). Data into the
transmitter runs up a riser at x = 480 and along y = 350; data from the
receiver leaves its top at x = 625, runs along y = 390 and down a riser at
x = 520. Transmitter paths carry a white halo: they are stacked above the
receiver's, so where the two cross the receiver's line passes under.

Labels that change with the language are Russian and among those the
diagram widget swaps for English ("Порт", "ВОЛС"); every other label is the
same in both. The optics blocks name the fibre-optic link in a textArea,
which Qt's SVG module wraps: one line in Russian, two in English. Qt's SVG
module draws no markers, so arrowheads are polygons. Files are UTF-8 with
LF. Run from anywhere; convert on the PATH is needed only to redraw a series
or model picture whose SVG source changed (the others are left as they are).
"""
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "plugins", "vrt_820", "diagram", "pictures")

W, H = 1000, 700

BLUE = "#42A4FF"
GREY = "#E6E6E6"
GUIDE = "#B8BEC4"
HOUSING = "#F4F6F8"
DARK = "#2B3A4A"
WHITE = "#FFFFFF"
BLACK = "#000000"
TX = "#E8590C"      # data on its way into the fibre: into the device's pins
RX = "#1C7ED6"      # data taken from the fibre: out of the device's pins
GREEN = "#3BB273"
FONT = 'font-family="sans-serif"'

PORT_BOX = {1: (50, 430), 2: (50, 50)}
PORT_W, PORT_H = 400, 220
ISO = {1: (350, 450), 2: (350, 170)}
RX_BLOCK = (550, 430)
TX_BLOCK = (800, 430)
IF_BLOCK = (550, 120)
BLOCK = 150

# Where the paths meet the ports' right edges.
TX_FROM_PORT = {1: 470, 2: 230}
RX_TO_PORT = {1: 540, 2: 160}
TX_RISER, TX_LANE = 480, 350
RX_RISER, RX_LANE = 520, 390
RX_TOP = (625, 430)
TX_TOP = (875, 430)

PATH_W = 10
GUIDE_W = 2


def write(name, text):
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def svg_head(w, h, tiny=True):
    prof = ' version="1.2" baseProfile="tiny"' if tiny else ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg"{prof} '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')


def layer(parts):
    return svg_head(W, H) + "\n".join(parts) + "\n</svg>\n"


# No text of the layers is smaller than 22 units: the page draws the diagram
# wide enough for that size to be readable (plugins/vrt_820/kvrt820diagram.cpp).
def text(x, y, s, size=30, colour=BLACK, weight="normal", anchor="middle"):
    return (f'<text x="{x}" y="{y}" {FONT} font-size="{size}" font-weight="{weight}" '
            f'fill="{colour}" text-anchor="{anchor}">{s}</text>')


def text_area(x, y, w, h, s, size, colour=BLACK, weight="normal"):
    """Text that Qt's SVG module wraps at the area's width, each line centred."""
    return (f'<textArea x="{x}" y="{y}" width="{w}" height="{h}" {FONT} font-size="{size}" '
            f'font-weight="{weight}" fill="{colour}" text-anchor="middle">{s}</textArea>')


def rect(x, y, w, h, fill, stroke=DARK, width=3, rx=0, extra=""):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="{width}"{extra}/>')


def polyline(points, colour, width):
    d = "M" + " L".join(f"{x},{y}" for x, y in points)
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linejoin="round" stroke-linecap="butt"/>')


def arrowhead(tip, direction, colour, length=26, half=15):
    # direction: the unit step the path takes when it reaches the tip.
    x, y = tip
    dx, dy = direction
    bx, by = x - dx * length, y - dy * length
    px, py = -dy * half, dx * half
    return (f'<polygon points="{x},{y} {bx + px},{by + py} {bx - px},{by - py}" '
            f'fill="{colour}"/>')


def unit(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = abs(dx) + abs(dy)
    return (dx // n, dy // n)


def arrow_path(points, colour, halo=False, length=26):
    """A thick path ending in an arrowhead at its last point."""
    d = unit(points[-2], points[-1])
    tip = points[-1]
    end = (tip[0] - d[0] * (length - 2), tip[1] - d[1] * (length - 2))
    line_pts = points[:-1] + [end]
    parts = []
    if halo:
        parts.append(polyline(line_pts, WHITE, PATH_W + 10))
    parts.append(polyline(line_pts, colour, PATH_W))
    parts.append(arrowhead(tip, d, colour, length))
    return parts


def dot(p, colour, r=9):
    return f'<circle cx="{p[0]}" cy="{p[1]}" r="{r}" fill="{colour}"/>'


# The routes, first point the source, last point the arrow's tip.
def route_port_to_tx(port):
    y = TX_FROM_PORT[port]
    return [(450, y), (TX_RISER, y), (TX_RISER, TX_LANE), (TX_TOP[0], TX_LANE), TX_TOP]


def route_rx_to_port(port):
    y = RX_TO_PORT[port]
    return [RX_TOP, (RX_TOP[0], RX_LANE), (RX_RISER, RX_LANE), (RX_RISER, y), (450, y)]


def route_if_to_tx():
    y = IF_BLOCK[1] + BLOCK // 2
    return [(IF_BLOCK[0] + BLOCK, y), (TX_TOP[0], y), TX_TOP]


def route_rx_to_if():
    return [RX_TOP, (RX_TOP[0], IF_BLOCK[1] + BLOCK)]


# --- the layers -------------------------------------------------------------

def pins(port):
    x0, y0 = PORT_BOX[port]
    parts = []
    # The outer row lies on the box's outer edge: the top of port 2's box,
    # the bottom of port 1's.
    rows = [(y0, 1), (y0 + 50, 9)] if port == 2 else [(y0 + PORT_H - 50, 1), (y0 + PORT_H - 100, 9)]
    for y, first in rows:
        for i in range(8):
            x = x0 + 50 * i
            parts.append(rect(x + 5, y + 5, 40, 40, WHITE, DARK, 2, 4))
            parts.append(text(x + 25, y + 34, str(first + i), 22, DARK))
    return parts


def background():
    parts = [rect(20, 36, 960, 628, HOUSING, DARK, 4, 18)]
    for port in (1, 2):
        x, y = PORT_BOX[port]
        parts.append(rect(x, y, PORT_W, PORT_H, WHITE, DARK, 3))
        parts += pins(port)
        name_y = y + 185 if port == 2 else y + 75
        parts.append(text(x + 150, name_y, f"Порт {port}", 40, DARK, "bold"))
    return layer(parts)


def guides(routes):
    parts = []
    for r in routes:
        parts.append(polyline(r, GUIDE, GUIDE_W))
    return parts


def bg_optical(rx, tx):
    routes = []
    if rx:
        routes += [route_rx_to_port(1), route_rx_to_port(2), route_rx_to_if()]
    if tx:
        routes += [route_port_to_tx(1), route_port_to_tx(2), route_if_to_tx()]
    return layer(guides(routes))


# The interface's wire to the housing's terminal at the top edge.
IF_TERMINAL = (IF_BLOCK[0] + BLOCK // 2, 36)


def bg_interface(used, caption):
    x, y = IF_BLOCK
    cx = IF_TERMINAL[0]
    parts = [rect(cx - 20, 24, 40, 24, WHITE, GUIDE, GUIDE_W, 3)]
    if used:
        parts.append(polyline([(cx, 48), (cx, y)], GUIDE, GUIDE_W))
        parts.append(text(cx + 30, 80, caption, 22, GUIDE, anchor="start"))
    else:
        # The slot stays empty; the guides of the optics still lead to it.
        parts.append(rect(x, y, BLOCK, BLOCK, "none", GUIDE, GUIDE_W, 8, ' stroke-dasharray="10,8"'))
    return layer(parts)


def iso(port):
    x, y = ISO[port]
    s = 80
    parts = [rect(x, y, s, s, WHITE, DARK, 3, 6),
             # The barrier: two bars with light crossing between them.
             f'<line x1="{x + 36}" y1="{y + 12}" x2="{x + 36}" y2="{y + 68}" stroke="{DARK}" stroke-width="4"/>',
             f'<line x1="{x + 44}" y1="{y + 12}" x2="{x + 44}" y2="{y + 68}" stroke="{DARK}" stroke-width="4"/>',
             polyline([(x + 12, y + 30), (x + 26, y + 30)], GREEN, 4),
             polyline([(x + 54, y + 50), (x + 68, y + 50)], GREEN, 4),
             arrowhead((x + 32, y + 30), (1, 0), GREEN, 10, 6),
             arrowhead((x + 74, y + 50), (1, 0), GREEN, 10, 6)]
    return layer(parts)


def optics(block, caption, into_device):
    x, y = block
    cx = x + BLOCK // 2
    colour = RX if into_device else TX
    # The fibre-optic link's name wraps within the block: "ВОЛС" takes one
    # line, its English form two.
    parts = [rect(x, y, BLOCK, BLOCK, BLUE, DARK, 3, 8),
             text_area(x + 5, y + 8, BLOCK - 10, 60, "ВОЛС", 22, WHITE, "bold"),
             text(cx, y + 138, caption, 28, WHITE, "bold")]
    # A diode with its light: arriving for the receiver, leaving for the
    # transmitter.
    dx, dy = cx - 10, y + 90
    parts.append(f'<polygon points="{dx - 16},{dy - 14} {dx + 16},{dy - 14} {dx},{dy + 12}" fill="{WHITE}"/>')
    parts.append(f'<line x1="{dx - 18}" y1="{dy + 13}" x2="{dx + 18}" y2="{dy + 13}" stroke="{WHITE}" stroke-width="4"/>')
    for k in (0, 12):
        if into_device:
            a, b = (dx + 44, dy - 22 + k), (dx + 22, dy - 8 + k)
        else:
            a, b = (dx + 22, dy - 8 + k), (dx + 44, dy - 22 + k)
        parts.append(f'<line x1="{a[0]}" y1="{a[1]}" x2="{b[0]}" y2="{b[1]}" stroke="{WHITE}" stroke-width="3"/>')
        ux, uy = b[0] - a[0], b[1] - a[1]
        n = (ux * ux + uy * uy) ** 0.5
        tipx, tipy = b[0] + ux / n * 6, b[1] + uy / n * 6
        px, py = -uy / n * 5, ux / n * 5
        parts.append(f'<polygon points="{tipx:.1f},{tipy:.1f} {b[0] - ux / n * 4 + px:.1f},{b[1] - uy / n * 4 + py:.1f} '
                     f'{b[0] - ux / n * 4 - px:.1f},{b[1] - uy / n * 4 - py:.1f}" fill="{WHITE}"/>')
    # The connector below the block and the fibre leaving the housing.
    cy = y + BLOCK
    parts += [rect(cx - 18, cy, 36, 22, GREY, DARK, 3),
              f'<polygon points="{cx - 28},{cy + 22} {cx + 28},{cy + 22} {cx + 28},{cy + 52} {cx - 28},{cy + 52}" '
              f'fill="{DARK}"/>',
              rect(cx - 8, cy + 52, 16, 20, GREY, DARK, 2)]
    fibre_top, fibre_bottom = cy + 72, H - 4
    parts.append(polyline([(cx, fibre_top), (cx, fibre_bottom)], colour, 6))
    if into_device:
        parts.append(arrowhead((cx + 26, fibre_top + 4), (0, -1), colour, 18, 9))
        parts.append(polyline([(cx + 26, fibre_top + 22), (cx + 26, fibre_bottom - 10)], colour, 3))
    else:
        parts.append(arrowhead((cx + 26, fibre_bottom - 4), (0, 1), colour, 18, 9))
        parts.append(polyline([(cx + 26, fibre_top + 4), (cx + 26, fibre_bottom - 22)], colour, 3))
    return layer(parts)


def interface(caption, lines):
    x, y = IF_BLOCK
    cx = x + BLOCK // 2
    parts = [rect(x, y, BLOCK, BLOCK, GREY, DARK, 3, 8),
             text(cx, y + 62, caption, 36, DARK, "bold")]
    for i, s in enumerate(lines):
        parts.append(text(cx, y + 98 + 28 * i, s, 22, DARK))
    return layer(parts)


def comm(routes_tx, routes_rx):
    parts = []
    for r in routes_rx:
        parts += arrow_path(r, RX)
    for r in routes_tx:
        parts += arrow_path(r, TX, halo=True)
    return parts


def comm_out_out():
    parts = []
    # Both ports join at the riser; the joint is marked.
    for port in (1, 2):
        parts += arrow_path(route_port_to_tx(port), TX, halo=True)
    parts.append(dot((TX_RISER, TX_LANE), TX, 10))
    return layer(parts)


def comm_in_in():
    parts = []
    for port in (1, 2):
        parts += arrow_path(route_rx_to_port(port), RX)
    parts.append(dot((RX_RISER, RX_LANE), RX, 10))
    return layer(parts)


def pin_arrows(port, into_device):
    x0 = PORT_BOX[port][0]
    colour = TX if into_device else RX
    parts = []
    for i in range(8):
        x = x0 + 25 + 50 * i
        outer, inner = (2, 48) if port == 2 else (H - 2, H - 48)
        if into_device:
            pts = [(x, outer), (x, inner)]
        else:
            pts = [(x, inner), (x, outer)]
        d = unit(pts[0], pts[1])
        end = (pts[1][0] - d[0] * 16, pts[1][1] - d[1] * 16)
        parts.append(polyline([pts[0], end], colour, 6))
        parts.append(arrowhead(pts[1], d, colour, 18, 10))
    return layer(parts)


LAYERS = {
    "background": background,
    "bg_optical_rx": lambda: bg_optical(True, False),
    "bg_optical_tx": lambda: bg_optical(False, True),
    "bg_optical_both": lambda: bg_optical(True, True),
    "bg_uart": lambda: bg_interface(True, "RS-232 / RS-485"),
    "bg_no_uart_spi": lambda: bg_interface(False, ""),
    "bg_spi": lambda: bg_interface(True, "SPI"),
    "iso1": lambda: iso(1),
    "iso2": lambda: iso(2),
    "optical_inp": lambda: optics(RX_BLOCK, "Rx", True),
    "optical_out": lambda: optics(TX_BLOCK, "Tx", False),
    "uart": lambda: interface("UART", ["RS-232", "RS-485"]),
    "spi": lambda: interface("SPI", []),
    "comm_out1": lambda: layer(comm([route_port_to_tx(1)], [])),
    "comm_out2": lambda: layer(comm([route_port_to_tx(2)], [])),
    "comm_out_out": comm_out_out,
    "comm_uart_o": lambda: layer(comm([route_if_to_tx()], [])),
    "comm_in1": lambda: layer(comm([], [route_rx_to_port(1)])),
    "comm_in2": lambda: layer(comm([], [route_rx_to_port(2)])),
    "comm_in_in": comm_in_in,
    "comm_uart_i": lambda: layer(comm([], [route_rx_to_if()])),
    "comm_uart_io": lambda: layer(comm([route_if_to_tx()], [route_rx_to_if()])),
    "comm_spi_o": lambda: layer(comm([route_if_to_tx()], [])),
    "comm_spi_i": lambda: layer(comm([], [route_rx_to_if()])),
    "comm_spi_io": lambda: layer(comm([route_if_to_tx()], [route_rx_to_if()])),
    "port1_in": lambda: pin_arrows(1, True),
    "port1_out": lambda: pin_arrows(1, False),
    "port2_in": lambda: pin_arrows(2, True),
    "port2_out": lambda: pin_arrows(2, False),
}


# --- the series and model pictures ------------------------------------------
# A DIN-rail housing seen from the front, as the other series draw it: port 2's
# eight terminals on the upper edge, port 1's on the lower edge, a stripe under
# an isolated port's row (orange: inputs only, blue: outputs only) and the
# fibre connectors the model has (receiver blue, transmitter orange).

def terminals(x0, y, count):
    out = []
    for i in range(count):
        x = x0 + i * 13
        out.append(f'<rect x="{x}" y="{y}" width="11" height="12" rx="2" fill="{DARK}"/>')
        out.append(f'<circle cx="{x + 5.5}" cy="{y + 6}" r="2.5" fill="#9AA7B4"/>')
    return out


def isolation_stripe(x, y, galv):
    colour = TX if galv == 2 else RX
    return [f'<rect x="{x + 8}" y="{y}" width="104" height="4" rx="2" fill="{colour}"/>']


def connector(cx, cy, colour):
    return [f'<circle cx="{cx}" cy="{cy}" r="10" fill="{DARK}"/>',
            f'<circle cx="{cx}" cy="{cy}" r="6" fill="{colour}"/>',
            f'<circle cx="{cx}" cy="{cy}" r="2" fill="{WHITE}"/>']


def device(port1, port2, optics_code, x=0):
    w, h = 120, 200
    parts = [f'<rect x="{x}" y="10" width="{w}" height="{h}" rx="8" fill="{HOUSING}" stroke="{DARK}" stroke-width="3"/>',
             f'<rect x="{x + 10}" y="52" width="{w - 20}" height="80" rx="4" fill="{BLUE}"/>',
             f'<text x="{x + w / 2}" y="86" {FONT} font-size="20" font-weight="bold" fill="{WHITE}" text-anchor="middle">VRT</text>',
             f'<text x="{x + w / 2}" y="112" {FONT} font-size="18" fill="{WHITE}" text-anchor="middle">820</text>',
             f'<circle cx="{x + 18}" cy="148" r="5" fill="{GREEN}"/>']
    parts += terminals(x + 8, 20, 8)
    parts += terminals(x + 8, 188, 8)
    if port2:
        parts += isolation_stripe(x, 36, port2)
    if port1:
        parts += isolation_stripe(x, 180, port1)
    # Receiver on the left, transmitter on the right; a model without one
    # has a blank there.
    if optics_code in (0, 2):
        parts += connector(x + 50, 160, RX)
    if optics_code in (1, 2):
        parts += connector(x + 88, 160, TX)
    return parts


def picture(w, h, parts):
    return svg_head(w, h, False) + "\n".join(parts) + "\n</svg>\n"


# model: (port 1 isolation, port 2 isolation, optics)
MODELS = {
    "vrt-820-003": (0, 0, 2),
    "vrt-820-023": (0, 2, 2),
    "vrt-820-103": (1, 0, 2),
    "vrt-820-111": (1, 1, 0),
    "vrt-820-123": (1, 2, 2),
    "vrt-820-222": (2, 2, 1),
}


def raster(name, svg_text, width):
    src = os.path.join(OUT, name + ".svg")
    png = os.path.join(OUT, name + ".png")
    # A picture whose source is unchanged stays as it was drawn: another
    # rasteriser, or another version of it, would redraw every pixel.
    if os.path.exists(png) and os.path.exists(src):
        with open(src, encoding="utf-8") as f:
            if f.read() == svg_text:
                return
    write(name + ".svg", svg_text)
    subprocess.run(["convert", "-background", "none", "-density", "192", src,
                    "-resize", f"{width}x", "-strip", png],
                   check=True)


def qrc(name, entries):
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/vrt820">']
    lines += [f'  <file alias="{alias}">pictures/{file}</file>' for alias, file in entries]
    lines += ['</qresource>', '</RCC>', '']
    with open(os.path.join(os.path.dirname(OUT), name), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in LAYERS.items():
        write(name + ".svg", make())
    qrc("vrt_820_layers.qrc", [("modes/" + n, n + ".svg") for n in sorted(LAYERS)])
    qrc("vrt_820_pictures.qrc", [("group", "group.png")] + [(n, n + ".png") for n in MODELS])
    for name, (p1, p2, opt) in MODELS.items():
        raster(name, picture(124, 220, ['<g transform="translate(2,0)">'] + device(p1, p2, opt) + ["</g>"]), 124)
    group_parts = (['<g transform="translate(2,0)">'] + device(0, 0, 2) + ["</g>",
                   '<g transform="translate(130,0)">'] + device(1, 2, 2) + ["</g>"])
    raster("group", picture(254, 220, group_parts), 254)


if __name__ == "__main__":
    main()
