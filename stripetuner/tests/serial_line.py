#!/usr/bin/env python3
"""A serial cable between pseudo-terminals, for the serial tests, with faults on order.

Usage: serial_line.py [--control FILE] [--seconds N] PROGRAM_LINK READER_LINK [READER_LINK...]

Makes one pseudo-terminal per link, links each name to its terminal end and joins the program's
end to one reader end (the first at start), as long as both ends use the same line settings: like
two real ports, ends at different baud rates hear nothing of each other. A pseudo-terminal keeps
the baud rate and the number of stop bits that its user sets; Linux fixes its data bits at 8 and
its parity off, so those two are not compared. A reader end that is not joined hears nothing, and
what it sends is lost. Ends by itself after N seconds (600).

Orders: the line looks for FILE every few milliseconds; it takes each line that ends with a
newline as one order and then deletes the file (so whoever wrote it knows it was taken; write it
whole, under another name first, then rename it). An order is words of key=value:

  reader=K    join the program's end to reader end K (1 = the first READER_LINK; 0 = none, as
              a cable pulled out), from now on
  cut=N       the reply passes its first N bytes only; the rest is lost
  corrupt=N   byte N of the reply (0 = the first) goes out inverted
  delay=MS    the reply goes out MS milliseconds late
  on=LI       the faults hit the reply to a packet of letter L and function id I (hex), for
              example on=R1F (review all) or on=R22 (version); without it, the next reply
  times=K     the faults hit K such replies (1)

A reply is every byte the reader sends between two writes of the program. One order with faults
is used at a time, in the order given.
"""
import argparse
import os
import pty
import select
import sys
import termios
import time
import tty

LINE_FLAGS = termios.CSIZE | termios.CSTOPB | termios.PARENB | termios.PARODD
STX = 0x02


def line_of(master):
    # The master end reads the settings its terminal end was given.
    attrs = termios.tcgetattr(master)
    return attrs[4], attrs[5], attrs[2] & LINE_FLAGS


def parse_order(text):
    order = {}
    for word in text.split():
        key, sep, value = word.partition("=")
        if not sep:
            raise ValueError("not key=value: " + word)
        if key in ("reader", "cut", "corrupt", "delay", "times"):
            order[key] = int(value)
            if order[key] < 0:
                raise ValueError("negative: " + word)
        elif key == "on":
            if len(value) != 3:
                raise ValueError("on= takes a letter and a hex id, as R1F: " + word)
            order[key] = (ord(value[0]), int(value[1:], 16))
        else:
            raise ValueError("unknown order: " + word)
    return order


class Line:
    def __init__(self, links):
        self.masters = []
        for link in links:
            master, terminal = pty.openpty()
            tty.setraw(terminal)
            # The terminal end stays open here too: its settings then last from one user's open to
            # the next, and the master end never reads the error of a terminal nobody holds.
            if os.path.lexists(link):
                os.unlink(link)
            os.symlink(os.ttyname(terminal), link)
            self.masters.append(master)
        self.program = self.masters[0]
        self.joined = 1
        self.faults = []         # orders with faults not yet used up
        self.request = b""       # what the program wrote since the reader last spoke
        self.reply = None        # the faults of the reply going on, or {} for none
        self.reply_sent = 0      # bytes of that reply so far
        self.reply_start = 0.0
        self.held = []           # (time due, bytes) on their way to the program

    def reader(self):
        return self.masters[self.joined] if 0 < self.joined < len(self.masters) else None

    def take(self, order):
        if "reader" in order:
            if order["reader"] >= len(self.masters):
                raise ValueError("no reader end %d" % order["reader"])
            self.joined = order["reader"]
        if any(k in order for k in ("cut", "corrupt", "delay")):
            order.setdefault("times", 1)
            if order["times"] > 0:
                self.faults.append(order)

    def faults_for(self, request):
        stx = request.find(bytes([STX]))
        key = (request[stx + 1], request[stx + 2]) if 0 <= stx and stx + 2 < len(request) else None
        for order in self.faults:
            if "on" not in order or order["on"] == key:
                order["times"] -= 1
                if order["times"] == 0:
                    self.faults.remove(order)
                return order
        return {}

    def from_program(self, data):
        if self.reply is not None:
            self.reply = None
            self.request = b""
        self.request += data
        reader = self.reader()
        if reader is not None and line_of(self.program) == line_of(reader):
            os.write(reader, data)

    def from_reader(self, data):
        if self.reply is None:
            self.reply = self.faults_for(self.request)
            self.reply_sent = 0
            self.reply_start = time.monotonic()
        faults = self.reply
        start = self.reply_sent
        self.reply_sent += len(data)
        if "cut" in faults:
            data = data[:max(0, faults["cut"] - start)]
        if "corrupt" in faults and start <= faults["corrupt"] < start + len(data):
            i = faults["corrupt"] - start
            data = data[:i] + bytes([data[i] ^ 0xFF]) + data[i + 1:]
        if data:
            self.held.append((self.reply_start + faults.get("delay", 0) / 1000.0, data))

    def pass_due(self):
        now = time.monotonic()
        while self.held and self.held[0][0] <= now:
            os.write(self.program, self.held.pop(0)[1])

    def run(self, control, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            ready, _, _ = select.select(self.masters, [], [], 0.01)
            for master in ready:
                data = os.read(master, 4096)
                if not data:
                    continue
                if master == self.program:
                    self.from_program(data)
                elif master == self.reader() and line_of(self.program) == line_of(master):
                    self.from_reader(data)
            self.pass_due()
            if control:
                self.read_orders(control)

    def read_orders(self, control):
        try:
            with open(control) as f:
                text = f.read()
        except OSError:
            return
        if not text.endswith("\n"):
            return  # still being written
        os.unlink(control)
        for line in text.splitlines():
            try:
                self.take(parse_order(line))
            except ValueError as e:
                print("serial_line.py: order not taken (%s)" % e, file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description="A serial cable between pseudo-terminals.")
    parser.add_argument("--control", help="the file of orders")
    parser.add_argument("--seconds", type=float, default=600.0)
    parser.add_argument("links", nargs="+")
    args = parser.parse_args()
    if len(args.links) < 2:
        parser.error("a program link and at least one reader link")
    Line(args.links).run(args.control, args.seconds)


if __name__ == "__main__":
    main()
