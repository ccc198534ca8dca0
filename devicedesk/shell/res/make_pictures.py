#!/usr/bin/env python3
"""Draws the program's built-in pictures: the tree menu's background, item and heading
bitmaps, the program icon. Usage: make_pictures.py <output folder>."""
import os
import struct
import sys


def bmp(path, width, height, pixel):
    """A 24-bit bottom-up bitmap; pixel(x, y) gives (r, g, b) with y counted from the top."""
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += bytes(row - len(line))
        data += line
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + data)


def icon(path):
    """A 32 x 32 icon of one 32-bit image: a blue device with a light paper slot."""
    w = h = 32
    pixels = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            inside = 3 <= x < 29 and 6 <= y < 28
            slot = 8 <= x < 24 and 10 <= y < 13
            if slot:
                pixels += bytes((240, 240, 240, 255))
            elif inside:
                pixels += bytes((139, 33, 16, 255))
            else:
                pixels += bytes((0, 0, 0, 0))
    mask = bytes(((w + 31) // 32) * 4 * h)
    info = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + pixels + mask
    head = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', w, h, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(head + entry + image)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    # Menu pane background: light at the top, a little darker towards the bottom.
    bmp(os.path.join(out, 'menu_background.bmp'), 200, 600,
        lambda x, y: (244 - y // 40, 246 - y // 40, 250 - y // 60))
    # Item under the pointer, current item and pressed item: bands of the pane's width.
    bmp(os.path.join(out, 'menu_pointed.bmp'), 200, 24,
        lambda x, y: (222, 232, 246))
    bmp(os.path.join(out, 'menu_selected.bmp'), 200, 24,
        lambda x, y: (16, 33, 139) if x < 4 else (196, 212, 240))
    bmp(os.path.join(out, 'menu_selecting.bmp'), 200, 24,
        lambda x, y: (170, 190, 230))
    # Heading glyphs, 12 x 12, white background taken as transparent.
    def collapsed(x, y):
        return (0, 0, 160) if 3 <= x <= 8 and abs(y - 6) <= (x - 3) // 1 and x - 3 <= 5 and abs(y - 6) <= 8 - x else (255, 255, 255)
    def expanded(x, y):
        return (0, 0, 160) if 3 <= y <= 8 and abs(x - 6) <= 8 - y else (255, 255, 255)
    bmp(os.path.join(out, 'heading_collapsed.bmp'), 12, 12, collapsed)
    bmp(os.path.join(out, 'heading_expanded.bmp'), 12, 12, expanded)
    icon(os.path.join(out, 'devicedesk.ico'))


if __name__ == '__main__':
    main()
