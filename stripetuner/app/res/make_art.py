#!/usr/bin/env python3
# Draws the program's plain bitmaps and icon (logo, reader, connectors, radio images).
import struct, math

def bmp(path, w, h, pixel):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b'\0' * (row - len(line))
        data += line
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(path, 'wb').write(header + info + data)

def logo(x, y):
    if 4 <= y < 36 and 4 <= x < 36:
        return (0x56, 0xB9, 0x8C)
    return (255, 255, 255)

def reader(x, y):
    if 20 <= y < 80 and 10 <= x < 150:
        return (80, 90, 100) if not (45 <= y < 52) else (20, 20, 20)
    return (0xCC, 0xE6, 0xD6)

def connector(shape):
    def f(x, y):
        inside = {'ps2': (x - 16) ** 2 + (y - 12) ** 2 < 100,
                  'rs232': 4 <= x < 28 and 6 <= y < 18 and abs(x - 16) < 12 - (y - 6) // 3,
                  'usb': 6 <= x < 26 and 8 <= y < 16}[shape]
        return (60, 60, 60) if inside else (0xCC, 0xE6, 0xD6)
    return f

def radio(size, fill, ring, dot):
    c = (size - 1) / 2.0
    rad = size / 2.0 - 0.5
    def f(x, y):
        d = math.hypot(x - c, y - c)
        if d > rad:
            return (255, 255, 255)
        if d > rad - 1.5:
            return ring
        if dot and d < rad / 2.2:
            return dot
        return fill
    return f

def mask(size):
    c = (size - 1) / 2.0
    rad = size / 2.0 - 0.5
    return lambda x, y: (255, 255, 255) if math.hypot(x - c, y - c) > rad else (0, 0, 0)

bmp('logo.bmp', 40, 40, logo)
bmp('reader.bmp', 160, 100, reader)
bmp('connector_ps2.bmp', 32, 24, connector('ps2'))
bmp('connector_rs232.bmp', 32, 24, connector('rs232'))
bmp('connector_usb.bmp', 32, 24, connector('usb'))
green, orange, grey = (0x21, 0xA2, 0x21), (0xE5, 0x97, 0x00), (0xA5, 0xA2, 0x94)
for size, prefix in ((13, 'radio_small'), (24, 'radio_large')):
    bmp(prefix + '_disabled.bmp', size, size, radio(size, (0xEA, 0xEA, 0xEA), grey, None))
    bmp(prefix + '_normal.bmp', size, size, radio(size, (0xF7, 0xF7, 0xF7), (0x18, 0x51, 0x84), None))
    bmp(prefix + '_hot.bmp', size, size, radio(size, (0xFF, 0xF0, 0xCF), orange, None))
    bmp(prefix + '_checked.bmp', size, size, radio(size, (0xF7, 0xF7, 0xF7), (0x18, 0x51, 0x84), green))
    bmp(prefix + '_checked_hot.bmp', size, size, radio(size, (0xFF, 0xF0, 0xCF), orange, green))
    bmp(prefix + '_mask.bmp', size, size, mask(size))

# A 32x32 icon: one 24-bit image with its AND mask.
w = h = 32
xor = bytearray()
for y in range(h - 1, -1, -1):
    for x in range(w):
        r, g, b = logo(x + 4, y + 4)
        xor += bytes((b, g, r))
andmask = b'\0' * (4 * h)
dib = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 24, 0, len(xor) + len(andmask), 0, 0, 0, 0) + xor + andmask
ico = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', w, h, 0, 0, 1, 24, len(dib), 22) + dib
open('Stripetuner.ico', 'wb').write(ico)
