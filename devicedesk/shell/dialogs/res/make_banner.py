#!/usr/bin/env python3
"""Draws the printer selection dialog's banner, a 24-bit bitmap: make_banner.py out"""
import struct
import sys

out = sys.argv[1]
w, h = 480, 45
row = (w * 3 + 3) & ~3
pixels = bytearray()
for y in range(h):  # bottom row first
    line = bytearray()
    for x in range(w):
        if y < 3:
            b, g, r = 0x8B, 0x21, 0x10          # the panes' rule colour along the bottom
        else:
            t = x / (w - 1)
            r = int(0x10 + (0xF0 - 0x10) * t)
            g = int(0x21 + (0xF0 - 0x21) * t)
            b = int(0x8B + (0xF0 - 0x8B) * t)
        line += bytes((b, g, r))
    line += bytes(row - len(line))
    pixels += line
header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open(out, 'wb') as f:
    f.write(header + info + pixels)
