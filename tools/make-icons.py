#!/usr/bin/env python3
"""Draws the icon groups from resources/icons/icon-art.json into .ico files.

Every shape is a signed distance in design units; a pixel's coverage is its
distance in pixels clamped to one pixel of soft edge, so every size is
anti-aliased from the same art. The output depends on nothing but the art:
running this again gives the same bytes.

Usage: tools/make-icons.py [--check] [ART_JSON [OUTPUT_DIR]]
With --check nothing is written: the exit status is 1 when an .ico file in
OUTPUT_DIR differs from what the art draws.
"""

import json
import math
import os
import struct
import sys
import zlib

# Sizes up to this are stored as 32-bit DIBs; larger ones as PNG, which
# keeps the 256-pixel image small.
LARGEST_DIB_SIZE = 128


def parse_colour(text):
    value = int(text.lstrip("#"), 16)
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


def rounded_square_distance(x, y, layer, design):
    half = design / 2 - layer["inset"]
    radius = layer["radius"]
    qx = abs(x - design / 2) - (half - radius)
    qy = abs(y - design / 2) - (half - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment_distance(x, y, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = ((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(x - a[0] - t * dx, y - a[1] - t * dy)


def stroke_distance(x, y, layer, _design):
    points = layer["points"]
    nearest = min(segment_distance(x, y, points[i], points[i + 1]) for i in range(len(points) - 1))
    return nearest - layer["width"] / 2


def ring_distance(x, y, layer, _design):
    cx, cy = layer["centre"]
    return abs(math.hypot(x - cx, y - cy) - layer["radius"]) - layer["width"] / 2


SHAPES = {
    "roundedSquare": rounded_square_distance,
    "stroke": stroke_distance,
    "ring": ring_distance,
}


def render(layers, design, size):
    """Returns rows top to bottom of (r, g, b, a) tuples, straight alpha."""
    scale = size / design
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            x = (px + 0.5) / scale
            y = (py + 0.5) / scale
            # Premultiplied "over" compositing, layer by layer.
            r = g = b = a = 0.0
            for layer in layers:
                coverage = 0.5 - SHAPES[layer["shape"]](x, y, layer, design) * scale
                coverage = min(max(coverage, 0.0), 1.0)
                if coverage == 0.0:
                    continue
                cr, cg, cb = layer["rgb"]
                keep = 1.0 - coverage
                r = cr * coverage + r * keep
                g = cg * coverage + g * keep
                b = cb * coverage + b * keep
                a = coverage + a * keep
            if a > 0.0:
                row.append((round(r / a), round(g / a), round(b / a), round(a * 255)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def dib_image(rows, size):
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            colour += bytes((b, g, r, a))
    mask_stride = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for px, (_r, _g, _b, a) in enumerate(row):
            if a == 0:
                line[px // 8] |= 0x80 >> (px % 8)
        mask += line
    return header + bytes(colour) + bytes(mask)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_image(rows, size):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + png_chunk(b"IEND", b""))


def icon_file(layers, design, sizes):
    images = []
    for size in sizes:
        rows = render(layers, design, size)
        images.append((size, dib_image(rows, size) if size <= LARGEST_DIB_SIZE else png_image(rows, size)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, data in images:
        dimension = size if size < 256 else 0
        entries += struct.pack("<BBBBHHII", dimension, dimension, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return directory + entries + b"".join(data for _size, data in images)


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    art_path = args[0] if args else os.path.join(root, "resources", "icons", "icon-art.json")
    output_dir = args[1] if len(args) > 1 else os.path.dirname(art_path)
    with open(art_path, encoding="utf-8") as art_file:
        art = json.load(art_file)
    stale = False
    for name, layers in art["icons"].items():
        for layer in layers:
            layer["rgb"] = parse_colour(layer["colour"])
        path = os.path.join(output_dir, name + ".ico")
        drawn = icon_file(layers, art["design"], art["sizes"])
        if check:
            with open(path, "rb") as existing:
                if existing.read() != drawn:
                    print(path + " differs from its art; run tools/make-icons.py", file=sys.stderr)
                    stale = True
            continue
        with open(path, "wb") as out:
            out.write(drawn)
        print(path)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
