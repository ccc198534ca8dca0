#!/usr/bin/env python3
"""Writes a 24-bit bitmap file of the given size for the dialog tests: make_bitmap.py out w h"""
import struct
import sys

out, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
row = (w * 3 + 3) & ~3
pixels = bytearray()
for y in range(h):
    line = bytearray()
    for x in range(w):
        line += bytes((200, 80, 40)) if (x // 10 + y // 10) % 2 else bytes((255, 255, 255))
    line += bytes(row - len(line))
    pixels += line
header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open(out, 'wb') as f:
    f.write(header + info + pixels)
