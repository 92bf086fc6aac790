#!/usr/bin/env python3
"""The web edition's icons: data/fokorama.svg drawn into PNGs of the sizes
a web app manifest asks for, with the standard library alone (the web build
has no Qt to render it as the desktop's build does). Knows the shapes the
icon is drawn with: rect (rounded), line (butt or round caps), circle and
polygon, with fill, stroke and stroke-width, inherited from a <g>. Each
pixel is sampled on a grid and the samples averaged (antialiasing).

    scripts/web_icons.py ICON.svg OUT_DIR SIZE...
"""
import math
import os
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

NS = "{http://www.w3.org/2000/svg}"


def colour(text):
    text = text.strip()
    if text in ("none", ""):
        return None
    if text.startswith("#") and len(text) == 7:
        return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))
    raise ValueError("unknown colour " + text)


def shapes(svg_path):
    """(inside(x, y), bbox, rgb) in the icon's units, in drawing order."""
    out = []

    def walk(node, inherited):
        style = dict(inherited)
        for key in ("fill", "stroke", "stroke-width", "stroke-linecap"):
            if key in node.attrib:
                style[key] = node.attrib[key]
        tag = node.tag.replace(NS, "")
        a = {k: float(v) for k, v in node.attrib.items()
             if k in ("x", "y", "width", "height", "rx", "ry", "x1", "y1", "x2", "y2",
                      "cx", "cy", "r")}
        fill, stroke = colour(style.get("fill", "#000000")), colour(style.get("stroke", "none"))
        sw = float(style.get("stroke-width", "1"))
        if tag == "rect":
            x, y, w, h, r = a["x"], a["y"], a["width"], a["height"], a.get("rx", 0)

            def rounded(px, py, grow):
                # Distance outside the rounded rectangle grown by `grow`.
                cx = min(max(px, x + r), x + w - r)
                cy = min(max(py, y + r), y + h - r)
                return math.hypot(px - cx, py - cy) <= r + grow

            box = (x - sw, y - sw, x + w + sw, y + h + sw)
            if fill:
                out.append((lambda px, py: rounded(px, py, 0), box, fill))
            if stroke:
                out.append((lambda px, py: rounded(px, py, sw / 2) and not rounded(px, py, -sw / 2),
                            box, stroke))
        elif tag == "line":
            x1, y1, x2, y2 = a["x1"], a["y1"], a["x2"], a["y2"]
            cap = style.get("stroke-linecap", "butt")
            dx, dy = x2 - x1, y2 - y1
            length2 = dx * dx + dy * dy

            def on_line(px, py, x1=x1, y1=y1, dx=dx, dy=dy, length2=length2, cap=cap, sw=sw):
                t = ((px - x1) * dx + (py - y1) * dy) / length2
                if cap == "round":
                    t = min(max(t, 0.0), 1.0)
                elif t < 0 or t > 1:
                    return False
                return math.hypot(px - (x1 + t * dx), py - (y1 + t * dy)) <= sw / 2

            box = (min(x1, x2) - sw, min(y1, y2) - sw, max(x1, x2) + sw, max(y1, y2) + sw)
            if stroke:
                out.append((on_line, box, stroke))
        elif tag == "circle":
            cx, cy, r = a["cx"], a["cy"], a["r"]
            box = (cx - r, cy - r, cx + r, cy + r)
            if fill:
                out.append((lambda px, py: math.hypot(px - cx, py - cy) <= r, box, fill))
        elif tag == "polygon":
            points = [tuple(map(float, p.split(","))) for p in node.attrib["points"].split()]

            def inside(px, py, points=points):
                crossing = False
                for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                    if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                        crossing = not crossing
                return crossing

            xs, ys = [p[0] for p in points], [p[1] for p in points]
            if fill:
                out.append((inside, (min(xs), min(ys), max(xs), max(ys)), fill))
        for child in node:
            walk(child, style)

    root = ET.parse(svg_path).getroot()
    view = [float(v) for v in root.attrib["viewBox"].split()]
    walk(root, {})
    return out, view


def render(svg_path, size, samples):
    drawn, view = shapes(svg_path)
    scale = view[2] / size
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    # Per pixel: the samples covered by each shape, the last shape on top.
    for py in range(size):
        row = pixels[py]
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = view[0] + (px + (sx + 0.5) / samples) * scale
                    y = view[1] + (py + (sy + 0.5) / samples) * scale
                    top = None
                    for inside, box, rgb in drawn:
                        if box[0] <= x <= box[2] and box[1] <= y <= box[3] and inside(x, y):
                            top = rgb
                    if top:
                        r, g, b, a = r + top[0], g + top[1], b + top[2], a + 1
            n = samples * samples
            if a:
                row[px] = (round(r / a), round(g / a), round(b / a), round(255 * a / n))
    return pixels


def png(pixels):
    size = len(pixels)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    svg_path, out_dir, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
    os.makedirs(out_dir, exist_ok=True)
    for size in sizes:
        samples = 4 if size <= 256 else 2
        with open(os.path.join(out_dir, "fokorama-%d.png" % size), "wb") as f:
            f.write(png(render(svg_path, size, samples)))


if __name__ == "__main__":
    main()
