#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into corpus/<target>/, from the byte-exact
fixtures of the module tests and the shipped language texts. Run it again after changing a fixture here; the files are kept
in the repository beside any reproducer added by hand (named after what it shows)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(bytes(data))


def lrc(data):
    x = 0
    for b in data:
        x ^= b
    return x


def frame(items, lead=b""):
    body = b"\x02S" + bytes(items) + b"\x03"
    return lead + body + bytes([lrc(body)])


# Engine replies: parser kind, function, argument, then the received bytes.
put("engine_parsers", "text_reply", [9, 61, 0] + [0x37, 0x48, 0x32, 0x31, 0x00])
put("engine_parsers", "user_setup", [0, 6, 21] + [0x37, 0x21] + list(b"21\x1f3") + [0x00])
put("engine_parsers", "customize_value", [2, 6, 119] + [0x37, 0x48] + list(b"119\x1f1200") + [0x00])
put("engine_parsers", "check_paper_underscore", [6, 1, 0] + [0x5F, 0x00] + list(b"T123:45") + [0x00])
put("engine_parsers", "check_paper_seven", [6, 1, 0] + [0x37, 0x2A, 0x00] + list(b"T1") + [0x00])
put("engine_parsers", "cut_paper", [7, 32, 0] + [0x37, 0x3A, 0x05, 0x06, 0x00])
put("engine_parsers", "transmit_status", [4, 1, 0] + [0x37, 0x22, 0x10, 0x00])
put("engine_parsers", "memory_switch", [5, 4, 1] + [0x37, 0x21] + list(b"1\x1f00000000") + [0x00])

# Engine decoders: which decoder, mode, then the device's reply.
put("engine_decoders", "top_logo", [0, 0] + [0x37, 0x48, 0x32, 0x30, 0x32, 0x20, 0x21, 0x31] + list(b"12") + [0x00])
put("engine_decoders", "bottom_logo_none", [1, 0] + [0x37, 0x48, 0x32, 0x31, 0x00])
put("engine_decoders", "logo_extended", [2, 0] + [0x37, 0x48, 0x32, 0x32, 0x32, 0x31, 0x30, 0x31, 0x35, 0x30, 0x00])
put("engine_decoders", "check_read_gsg", [3, 2] + [0x37, 0x3F, 0x00, 0x01, 0x02, 0x03] + list(b"A123456789") + [0x00])
put("engine_decoders", "check_read_fsa", [4, 5] + [0x5F, 0x00] + list(b"T123:45") + [0x00])
put("engine_decoders", "check_read_fsa_separator", [4, 0] + [0x5F, 0x08, 0x41, 0x1F, 0x30] + list(b"T9") + [0x00])
put("engine_decoders", "cutter_value", [5, 0] + [0x37, 0x3A, 0x05, 0x06, 0x00])

# Stripe reader: the reader (interface and family, firmware), then the reply.
items = [0x11, 1, ord("0"), 0x14, 1, 7, 0x7E, 1, ord("3"), 0x34, 3, 2, ord("A"), ord("B"),
         0x4E, 10, 9] + list(b"SN1234567")
for lead, name in ((b"", "plain"), (b"\x06", "serial_ack"), (b"\xfa", "keyboard_ack")):
    put("stripe_reply", "settings_" + name, [12, 40] + list(frame(items, lead)))
put("stripe_reply", "custom_sets", [14, 50] + list(frame(
    [0xFB, 8, 0xF0, 0x20, 1, 40, 0xF2, 0x20, 0, 0, 0xFD, 4, 0xF0, 0x40, 2, 37,
     0xFA, 9, 2, ord("A"), ord("B"), 0, 0, 0, 0, 0, 0,
     0xFC, 9, 3, 0xE0, 1, 2, 0xFF, 0, 0xFF, 0, 0xFF])))
put("stripe_reply", "cut_block", [0, 40, 0x02, 0x53, 0xFB, 0xFF, 0xF3, 0x20, 1, 200])
put("stripe_reply", "cut_string", [0, 40, 0x02, 0x53, 0x34, 200, 199, ord("a")])

# Settings models: the reader (interface + 6 * family + 18 * clone flag), firmware, the 40
# one-byte settings, the eight strings (length, bytes), then a reply with the data-editing lists.
byte_settings = bytes(range(0x30, 0x30 + 40))
strings = b"".join(bytes([len(t)]) + t for t in (b"%", b";", b"+", b"?", b"?", b"?", b"<", b">"))
lists = frame([0xFB, 8, 0xF0, 0x20, 1, 40, 0xF2, 0x20, 0, 0, 0xFD, 4, 0xF0, 0x40, 2, 37,
               0xFA, 9, 2, ord("A"), ord("B"), 0, 0, 0, 0, 0, 0,
               0xFC, 9, 3, 0xE0, 1, 2, 0xFF, 0, 0xFF, 0, 0xFF])
put("stripe_settings", "standard_keyboard", bytes([3, 40]) + byte_settings + strings + lists)
put("stripe_settings", "value_serial", bytes([6 + 0, 20]) + byte_settings + strings)
put("stripe_settings", "secure_clone", bytes([18 + 12 + 5, 50]) + byte_settings + strings + lists)

# Command packets: id, capacity / 5, data.
put("stripe_packet", "firmware_version", [0x22, 2])
put("stripe_packet", "boot_loader", [0x70, 2, 0xFF])
put("stripe_packet", "track_select", [0x13, 4, ord("0")])

# .cfs2 files: the reader's family, then the file.
cfs2 = b"RIRIDUDIRARI2000" + frame([0x11, 1, ord("0"), 0x13, 1, ord("5"), 0x34, 3, 2, ord("%"), ord("B")])
put("cfs2_file", "standard", b"\x00" + cfs2)
put("cfs2_file", "secure", b"\x02" + b"RIRIDUDIRARI2000" + frame([0x7E, 1, ord("2"), 0x4C, 1, ord("1")]))
put("cfs2_file", "header_only", b"\x00RIRIDUDIRARI2000\x02S")

# Network-configuration replies: reader, then the reply.
def ncf(letter, command, status, length):
    r = bytearray(length)
    r[0:5] = b"KORVA"
    r[5] = ord(letter)
    r[6:10] = struct.pack(">I", command)
    r[10:12] = struct.pack(">H", status)
    r[12:14] = struct.pack(">H", length - 14)
    return r

for reader, (command, length) in {1: (0, 76), 5: (0x10, 35), 7: (0x51, 80), 9: (0x61, 64), 10: (0x11, 331),
                                  11: (0x12, 25), 12: (3, 270), 13: (0x03000014, 27),
                                  14: (0x03000010, 22), 15: (0x03000017, 18)}.items():
    put("netcfg_replies", "reader_%02d" % reader, [reader] + list(ncf("q", command, 0, length)))
put("netcfg_replies", "short_status", [9] + list(b"KORVAq\x00\x00\x00\x61"))

# Per-printer setting files: the 136-byte header, then the blocks.
def setting_file(blocks):
    header = struct.pack("<IIII", 0x00445350, 1, 2, len(blocks))
    header += "Devicedesk".encode("utf-16-le").ljust(32, b"\0")
    header += b"KORVA".ljust(32, b"\0") + b"VQ-K710".ljust(56, b"\0")
    body = b""
    for block_id, payload in blocks:
        size = 32 + len(payload)
        body += struct.pack("<IIII", 0x00444E50, block_id, 0x00010000, size) + bytes(16) + payload
    return header + body

put("setting_file", "two_blocks", setting_file([(0x1001, b"\x01\x02\x03\x04"), (0x1002, bytes(40))]))
put("setting_file", "empty", setting_file([]))
damaged = bytearray(setting_file([(0x1001, b"\x01\x02\x03\x04")]))
damaged[12] = 3  # says three blocks, holds one
put("setting_file", "count_beyond_blocks", damaged)

# JSON: the document, NUL, key path, tab, value.
doc = b'{"ModelName":{"val":"VQ-K710"},"PaperWidth":{"Default":"80mm","80mm":{"Standard":{"PrintableArea":{"val":"576"}}}},"Counters":[{"name":"cut","val":"3"}]}'
put("json_document", "path_lookup", doc + b"\0PaperWidth/80mm/Standard/PrintableArea/val\t80mm")
put("json_document", "array_item", doc + b"\0Counters/name\tcut")
put("json_document", "remove", doc + b"\0ModelName/val\t\x02")

# FormatLangText: mode 1 and a UTF-16LE format; mode 0 and a built conversion.
for i, text in enumerate(["Save the changes of %s?", "%s Ver.%s", "Port %d of 0x%X|%x|%3d|%03u",
                          "100% done by %s", "%999d|%-999s|%.999x"]):
    put("lang_format", "format_%d" % i, b"\x01" + text.encode("utf-16-le"))
# The shipped language texts that take arguments.
lang = os.path.join(HERE, "..", "data", "LANG")
for root, _, files in sorted(os.walk(lang)):
    for name in sorted(files):
        with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                key, _, text = line.rstrip("\r\n").partition("=")
                if "%" in text:
                    put("lang_format", "lang_%s_%s" % (os.path.basename(root), key), b"\x01" + text.encode("utf-16-le"))
put("lang_format", "widest_field", [0, 0x01, 0x03, 0xE7, 0x80, 0x03, 0xE7, 2, 0, 0, 0, 5])
# Mode 2 and a built %s or %c: text or character, flag, width, precision, length and text.
put("lang_format", "text_field", [2, 0, 1, 0, 20, 0x80, 5, 0, 12] + list(b"Printer name"))
put("lang_format", "char_field", [2, 1, 0, 0, 3, 0, ord("Y") - 0x20])

# The scanner script.
put("scan_script", "default", b"""document label="Check 1001" micr="T021000021T 123456789O 1001" account=123456789 bank=021000021 serial=1001 transit=021000021 checktype=1 country=1 onus=123456789O auxonus=1001
document label="Check 1002" micr="T021000021T 123456789O 1002" serial=1002 result=-1050 status=2 detail=7
""")
put("scan_script", "errors", b"delay 1\ndocument\nerror -1040 continue\nerror -1030 hold=1\ndocument\nerror -1020 hold=2 gone\n")
put("scan_script", "device", b"open 0\nircard 1\nstatus 0x40240000\nfail KsMicrCleaning -1100 2\n# comment\n")

# Readers that stay with the MinGW tests (INI-backed): their damaged files, for those tests.
folder = os.path.join(HERE, "corpus", "mingw-only")
os.makedirs(folder, exist_ok=True)
with open(os.path.join(folder, "PrinterSetting.INI"), "wb") as f:
    # A count far beyond the sections the file holds.
    f.write(b"[INFO]\r\nCOUNT=2147483647\r\n[PORT_0]\r\nDeviceName=VQ-K710\r\nPortName=USB001\r\nDir=VQ-K710\r\n")
