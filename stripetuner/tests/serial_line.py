#!/usr/bin/env python3
"""A serial cable between two pseudo-terminals, for the serial tests.

Usage: serial_line.py LINK_A LINK_B [SECONDS]

Makes two pseudo-terminals, links LINK_A and LINK_B to their terminal ends and carries the bytes
written at one end to the other, as long as both ends use the same line settings: like two real
ports, ends at different baud rates hear nothing of each other. A pseudo-terminal keeps the baud
rate and the number of stop bits that its user sets; Linux fixes its data bits at 8 and its parity
off, so those two are not compared. Ends by itself after SECONDS (600).
"""
import os
import pty
import select
import sys
import termios
import time
import tty

LINE_FLAGS = termios.CSIZE | termios.CSTOPB | termios.PARENB | termios.PARODD


def line_of(master):
    # The master end reads the settings its terminal end was given.
    attrs = termios.tcgetattr(master)
    return attrs[4], attrs[5], attrs[2] & LINE_FLAGS


def main():
    links = sys.argv[1:3]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 600.0
    masters = []
    for link in links:
        master, terminal = pty.openpty()
        tty.setraw(terminal)
        # The terminal end stays open here too: its settings then last from one user's open to the
        # next, and the master end never reads the error of a terminal nobody holds.
        if os.path.lexists(link):
            os.unlink(link)
        os.symlink(os.ttyname(terminal), link)
        masters.append(master)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        ready, _, _ = select.select(masters, [], [], 0.5)
        for i, master in enumerate(masters):
            if master not in ready:
                continue
            data = os.read(master, 4096)
            if data and line_of(masters[0]) == line_of(masters[1]):
                os.write(masters[1 - i], data)


if __name__ == "__main__":
    main()
