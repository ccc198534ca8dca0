#!/usr/bin/env python3
"""Writes the communication-state dialog's animations as uncompressed 8-bit AVI clips.

148: a band that sweeps from the computer to the printer; 149: dots that travel from the
computer to the printer. Both loop without end in the dialog.
Usage: make_avi.py <148|149> <output.avi>
"""
import struct
import sys

WIDTH, HEIGHT, FRAMES, FPS = 192, 40, 12, 8

# Palette: 0 background, 1 outline, 2 computer screen, 3 printer body, 4 paper, 5 signal.
PALETTE = [(240, 240, 240), (64, 64, 64), (70, 130, 200), (160, 160, 160), (255, 255, 255), (40, 170, 70)]


def blank():
    return [[0] * WIDTH for _ in range(HEIGHT)]


def box(img, x0, y0, x1, y1, colour, outline=1):
    for y in range(y0, y1):
        for x in range(x0, x1):
            edge = y in (y0, y1 - 1) or x in (x0, x1 - 1)
            img[y][x] = outline if edge and outline is not None else colour


def scene():
    img = blank()
    box(img, 6, 6, 40, 28, 2)          # the computer's screen
    box(img, 16, 28, 30, 32, 3)        # its stand
    box(img, 8, 32, 38, 35, 3)         # its keyboard
    box(img, 150, 14, 186, 34, 3)      # the printer
    box(img, 158, 4, 178, 15, 4)       # its paper
    return img


def frame(kind, n):
    img = scene()
    left, right = 46, 144
    span = right - left
    if kind == 148:
        x = left + (span - 16) * n // (FRAMES - 1)
        box(img, x, 18, x + 16, 24, 5, None)
    else:
        for k in range(3):
            x = left + ((n * span // FRAMES) + k * span // 3) % (span - 6)
            box(img, x, 18, x + 6, 24, 5, None)
    return img


def chunk(fourcc, data):
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def lst(kind, data):
    return chunk(b"LIST", kind + data)


def main():
    kind, out = int(sys.argv[1]), sys.argv[2]
    stride = (WIDTH + 3) & ~3
    size = stride * HEIGHT
    frames = []
    for n in range(FRAMES):
        img = frame(kind, n)
        rows = b"".join(bytes(img[y]) + b"\0" * (stride - WIDTH) for y in reversed(range(HEIGHT)))
        frames.append(rows)

    avih = struct.pack("<14I", 1000000 // FPS, size * FPS, 0, 0x10, FRAMES, 0, 1, size, WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = b"vids" + b"DIB " + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, 1, FPS, 0, FRAMES, size,
                                            0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE + [(0, 0, 0)] * (256 - len(PALETTE)))
    strf = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, size, 0, 0, 256, 0) + palette
    hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))

    movi_body = b""
    index = b""
    for data in frames:
        offset = 4 + len(movi_body)  # from the 'movi' fourcc
        movi_body += chunk(b"00db", data)
        index += b"00db" + struct.pack("<III", 0x10, offset, len(data))
    movi = lst(b"movi", movi_body)
    riff = b"AVI " + hdrl + movi + chunk(b"idx1", index)
    with open(out, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(riff)) + riff)


if __name__ == "__main__":
    main()
