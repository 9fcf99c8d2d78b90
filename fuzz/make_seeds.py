#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/.

The targets read their inputs with libFuzzer's FuzzedDataProvider: byte
strings from the front, numbers from the back (the last byte first, the first
byte taken the most significant). Input below builds seeds the same way, so
each seed is a well-formed session: a valid file, a device that answers
right, and a few answers gone wrong.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


class Input:
    def __init__(self):
        self.front = bytearray()
        self.back = []  # bytes in the order they are consumed

    def num(self, value, lo, hi):
        """ConsumeIntegralInRange(lo, hi) giving value."""
        span = hi - lo
        v = value - lo
        assert 0 <= v <= span
        count = 0
        while count < 8 and (span >> (8 * count)) > 0:
            count += 1
        for i in reversed(range(count)):
            self.back.append((v >> (8 * i)) & 0xFF)
        return self

    def u8(self, v):
        return self.num(v, 0, 0xFF)

    def u16(self, v):
        return self.num(v, 0, 0xFFFF)

    def u32(self, v):
        return self.num(v, 0, 0xFFFFFFFF)

    def data(self, b):
        self.front += bytes(b)
        return self

    def build(self):
        return bytes(self.front) + bytes(reversed(self.back))


def write(target, name, content):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(content)


# ---------------------------------------------------------------- files

def cfg_seeds():
    name = "ВРТ-670-211".encode("utf-8")
    saved = (b"[Device]\r\nid = 80\r\nname = " + name + b"\r\nRevision = 4\r\n\r\n"
             b"[Main]\r\nMode = 2\r\nOffset = -25\r\nFlag A = 1\r\nField = 3\r\nCount = 65535\r\n"
             b"Trim = -7\r\nCode = 2.35099e-38\r\nBits = 165\r\nSpeed = 3\r\nFile only = 7\r\n\r\n"
             b"[Channel 1]\r\nGain = 1.234\r\n\r\n[Channel 2]\r\nGain = -2e-05\r\n\r\n")
    write("fuzz_cfgfile", "saved.cfg", saved)
    write("fuzz_cfgfile", "hand_edited.cfg",
          b"\xef\xbb\xbf; edited by hand\n[ Device ]\nid=80\nname  =   VRT-670-211 ; the model\n"
          b"[Main]\nMode=1\n  Count   =  12  \nOffset = 1.5e+06\n[Channel 1]\nGain\n=\n = 3\n")
    write("fuzz_cfgfile", "check_code.cfg",
          b"[Device]\r\nid = 80\r\nname = VRT-670-211\r\n\r\n[Channel 1]\r\nSensor id = 3\r\n"
          b"Sensor type = 2\r\n\r\n[Reqs]\r\nCheckCode = 104\r\n[Main]\r\nMode = 0\r\n")
    write("fuzz_cfgfile", "foreign.cfg",
          b"[Device]\r\nid = 70\r\nname = VRT-640-08\r\n\r\n[Place 1]\r\nModule = 3\r\n")
    write("fuzz_cfgfile", "odd_lines.cfg",
          b"id = 80\r\n[Device]\r\n[Device]\r\nid = 0x50\r\nid = 80\r\nname = XYZ-670-211\r\n"
          b"[a]b[\r\nMode = nan\r\nCount = inf\r\nCount = -1e+30\r\n\x00[Main]\r\nMode = 1\r\n")


def fw_seeds():
    body = bytes(range(256)) * 4 + b"\xff" * 120 + b"\x01\x02\x03"
    plain = b"\x10\x50" + body
    # mode bit 0: the target enciphers the file first.
    for name, block, flags, refuse, mode in [
        ("analog_1024_flags4", 1024, 4, 0xFF, 1),
        ("transceiver_60_flags3", 60, 3, 0xFF, 1),
        ("refused_second", 60, 3, 1, 1),
        ("foreign_id", 1024, 4, 0xFF, 3),
    ]:
        write("fuzz_firmware", name,
              Input().u8(mode).u16(block).u8(flags).u8(refuse).data(plain).build())
    write("fuzz_firmware", "enciphered_garbage",
          Input().u8(0).u16(1024).u8(4).u8(0xFF).data(bytes(range(40))).build())


def zkv_firmware(lengths, tag=b"\xe8\xf2"):
    """A ZKV firmware text: blocks of these data lengths, the tag at the
    decoded bytes 66 and 67, upper-case hexadecimal."""
    image = bytearray()
    for b, n in enumerate(lengths):
        image += bytes([n >> 8, n & 0xFF]) + bytes((b * 31 + i * 7 + 1) & 0xFF for i in range(n))
    image[66:68] = tag
    return image.hex().upper().encode()


def zkvfw_seeds():
    small = zkv_firmware([128, 61, 62, 0])
    # mode: bits 0..1 the model (0 ZKV-314), bit 2 writes its tag.
    for name, mode, finish, pattern, text in [
        ("zkv314_accepted", 0, ord("3"), 0, small),
        ("zkv325_tag_written", 5, ord("3"), 0, zkv_firmware([200, 5], b"\x00\x00")),
        ("zkv460_refused_then_taken", 2, ord("3"), 0b01010100, zkv_firmware([128, 3, 0], b"\x29\xee")),
        ("fourth_refusal", 0, ord("3"), 0b01010101, small),
        ("silent_then_wrong_finish", 0, ord("2"), 0b10101010, small),
        ("unknown_model", 7, ord("3"), 0, small),
        ("crlf_pair", 0, ord("3"), 0, small[:200] + b"\r\n" + small[200:]),
        ("blank_and_sign", 0, ord("3"), 0, small[:200] + b" +" + small[202:]),
        ("length_past_end", 0, ord("3"), 0, small[:-4] + b"0001"),
        ("lone_length_byte", 0, ord("3"), 0, small + b"00"),
        ("lower_case", 4, ord("3"), 0, small.lower()),
        # Damage up to the tag's end hides the tag: a damaged file, not
        # another model's (its tag is not written over the damage).
        ("bom_before_tag", 0, ord("3"), 0, b"\xef\xbb\xbf" + small),
        ("crlf_before_tag", 0, ord("3"), 0, small[:100] + b"\r\n" + small[100:]),
        ("crlf_inside_tag", 0, ord("3"), 0, small[:133] + b"\r\n" + small[133:]),
        ("blank_inside_tag", 0, ord("3"), 0, small[:134] + b" " + small[135:]),
        ("tag_end_damaged", 0, ord("3"), 0, small[:135] + b"G" + small[136:]),
        ("cut_before_tag", 0, ord("3"), 0, small[:100]),
    ]:
        write("fuzz_zkv_firmware", name, Input().u8(mode).u8(finish).u32(pattern).data(text).build())


# ---------------------------------------------------------------- USB

def zframe(*body):
    """An analog transducer frame: LEN, body, checksum."""
    f = bytearray([len(body) + 2]) + bytes(body)
    f.append((-sum(f)) & 0xFF)
    return bytes(f)


def answers(inp, items, limit=40):
    inp.num(len(items), 0, limit)
    for a in items:
        inp.num(len(a), 0, 300)
        inp.data(a)
    return inp


def usb_seeds():
    analog_attach = [b"\x02\xfe", zframe(0xFF, 0x10, 0x7E), b"\x02\xfe"]
    zkv_attach = [b"\x01\x11", b"\x01\x11"]

    def zop(inp, op, address, count, items, extra=None):
        inp.u8(op).u16(address).num(count, 0, 300)
        answers(inp, items)
        if extra is not None:
            inp.u32(extra)

    def qop(inp, op, address, count, items, extra=None):
        inp.u8(0x80 | op).u32(address).num(count, 0, 12)
        answers(inp, items)
        if extra is not None:
            inp.u32(extra)

    inp = answers(Input(), analog_attach)
    zop(inp, 0, 0x7D0, 8, [zframe(0xC9, 8, 0x07, 0xD0, *range(8))])
    zop(inp, 1, 0x7D0, 4, [zframe(0xC8, 4)])
    zop(inp, 2, 0, 0, [zframe(0xC9, 1, 0, 0x68, 80)])
    zop(inp, 3, 0, 1, [zframe(0xFD, 1, 2, 3)])
    zop(inp, 3, 0, 0, [zframe(0xFC, 0, 9, 1)])
    zop(inp, 4, 0, 100, [zframe(0xCE, 0), zframe(0xCE, 0), zframe(0xCE, 0)])
    zop(inp, 5, 0, 0, [zframe(0xC9, 32, 0, 0xAF, *b"VRT-670-211".ljust(32, b"\0"))])
    zop(inp, 5, 0, 1, [zframe(0xFE, 1)])
    zop(inp, 6, 0, 0, [zframe(0xC9, 8, 0, 0x58, 0, 0, 0, 0, 0, 1, 2, 3)])
    zop(inp, 7, 0, 0, [zframe(0xC8, 8)], extra=4711)
    write("fuzz_usb", "analog_session", inp.build())

    inp = answers(Input(), analog_attach)
    zop(inp, 0, 0x7D0, 8, [zframe(0xC9, 8, 0x07, 0xD0, 1, 2)])    # short answer
    zop(inp, 0, 0x7D0, 8, [b""])                                   # silence
    zop(inp, 3, 0, 1, [b"\x02\xfe"])                               # reject frame
    zop(inp, 4, 0, 50, [b"", zframe(0xCE, 0), zframe(0xCE, 1)])    # late, then refused
    inp.u8(0xF1)
    answers(inp, [])
    inp.u8(0xF0)
    answers(inp, [b"\x02\xfe", zframe(0xFF, 0x00, 0x04), b"\x02\xfe"])
    zop(inp, 1, 0x10, 2, [zframe(0xC8, 2)])                        # no write capability
    write("fuzz_usb", "analog_faults", inp.build())

    inp = answers(Input(), zkv_attach)
    qop(inp, 0, 0x1FF0, 3, [b"\x07", b"\x08", b"\x09"])
    qop(inp, 1, 0x1FF0, 3, [])
    qop(inp, 2, 0, 0, [b"\x01", b"\x00", b"\x05"])
    qop(inp, 3, 0, 6, [b"", b"", b"\x11"])                          # three pieces, the last answered
    qop(inp, 4, 0, 0, [b"\x11"])                                   # id 17
    qop(inp, 4, 0, 1, [b"\x00", b"\x09", b"\x01"])                 # boot-loader version
    qop(inp, 5, 0, 1, [b"\x3c"] + [bytes([c]) for c in b"00001234"])
    qop(inp, 5, 0, 0, [b"\x11"], extra=123456)
    write("fuzz_usb", "zkv_session", inp.build())

    inp = answers(Input(), zkv_attach)
    qop(inp, 4, 0, 0, [b"\x3c"] + [bytes([c]) for c in b"VRT-820".ljust(32, b"\0")])
    qop(inp, 3, 0, 6, [b"", b"", b"\x00"])
    qop(inp, 0, 0x10000, 2, [b"\x07", b""])
    write("fuzz_usb", "zkv_faults", inp.build())

    # Reports the device sends where none is read: dropped before the next
    # request, never taken for its answer.
    inp = answers(Input(), zkv_attach)
    qop(inp, 1, 0x10, 2, [b"\x42", b"\x43"])
    qop(inp, 0, 0x10, 2, [b"\x07", b"\x08"])
    qop(inp, 3, 0, 6, [b"\x11", b"\x11", b"\x00"])                # acknowledged early, refused at the end
    write("fuzz_usb", "zkv_strays", inp.build())

    # Erased manufacturing numbers (every byte 0xFF): an analog transducer's
    # eight-byte field, a ZKV block's six-byte one.
    inp = answers(Input(), analog_attach)
    zop(inp, 6, 0, 0, [zframe(0xC9, 8, 0, 0x58, *([0xFF] * 8))])
    write("fuzz_usb", "analog_erased_number", inp.build())
    inp = answers(Input(), zkv_attach)
    qop(inp, 5, 0, 1, [b"\x11"] + [b"\xff"] * 6)
    write("fuzz_usb", "zkv_erased_number", inp.build())

    # Number fields that hold a letter: no number, on a ZKV block's six
    # digits and a VRT-820's eight alike.
    inp = answers(Input(), zkv_attach)
    qop(inp, 5, 0, 1, [b"\x11"] + [bytes([c]) for c in b"12A456"])
    qop(inp, 5, 0, 1, [b"\x3c"] + [bytes([c]) for c in b"1234A678"])
    qop(inp, 5, 0, 1, [b"\x11"] + [bytes([c]) for c in b"12345\xff"])
    write("fuzz_usb", "zkv_letter_in_number", inp.build())

    # Firmware pieces answered by a device without the piece commands, or
    # with the other command.
    inp = answers(Input(), analog_attach)
    zop(inp, 4, 0, 100, [b"\x02\xfe"])
    zop(inp, 4, 0, 100, [zframe(0xCE, 0), zframe(0xCA, 0)])
    zop(inp, 4, 0, 100, [zframe(0xCE, 0), zframe(0xCE, 0, 0x55), zframe(0xC9, 0, 1)])
    write("fuzz_usb", "analog_pieces", inp.build())


# ---------------------------------------------------------------- serial

def crc16(data):
    crc = 0xFFFF
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def bus(*frame):
    f = bytes(frame)
    c = crc16(f)
    return f + bytes([c & 0xFF, c >> 8])


def serial_answers(inp, items):
    inp.num(len(items), 0, 3)
    for a in items:
        inp.num(len(a), 0, 1100)
        inp.data(a)
    return inp


def serial_seeds():
    def tick(inp, items):
        inp.u8(0x00)
        serial_answers(inp, items)

    def fwd(inp, op, address, count, items):
        inp.u8(0x50 + op).num(address, 0, 0x1FFFF).num(count, 0, 210)
        serial_answers(inp, items)

    inp = Input()
    tick(inp, [bus(8, 0xCA, 70)])
    tick(inp, [b""])
    tick(inp, [bus(10, 0xCA, 71)])
    inp.u8(0x40 + 8 - 4)  # address 8 active
    fwd(inp, 0, 0x0100, 4, [bus(8, 0xC8, 4, 1, 2, 3, 4)])
    fwd(inp, 1, 0x0100, 0, [bus(8, 0xC8, 1, 9)])
    fwd(inp, 2, 0x0100, 3, [bus(8, 0xC9)])
    fwd(inp, 3, 0, 0, [bus(8, 0xCA, 70)])
    fwd(inp, 4, 0, 0, [bus(8, 0xCB, 7, *b"VRT-640")])
    fwd(inp, 5, 0, 1, [bus(8, 0xCC, 3, 1, 2, 3)])
    fwd(inp, 5, 0, 0, [bus(8, 0xCD, 2, 1, 4)])
    fwd(inp, 6, 0, 0, [bus(8, 0xCE, 3, 0x01, 0x86, 0xA0)])
    fwd(inp, 7, 0, 0, [])
    write("fuzz_serial", "bus_session", inp.build())

    inp = Input()
    tick(inp, [bus(8, 0xCA, 70)])
    tick(inp, [bus(9, 0xCA)])                          # too short for an id
    inp.u8(0x40 + 8 - 4)
    fwd(inp, 0, 0x0100, 4, [bus(8, 0xC8, 5, 1, 2, 3, 4)])   # count says more
    fwd(inp, 0, 0x0100, 4, [bus(8, 0xC8, 4, 1, 2, 3, 4)[:-1] + b"\x00"])  # bad CRC
    fwd(inp, 0, 0x10000, 4, [])                        # address beyond 16 bits
    fwd(inp, 0, 0x0100, 201, [])                       # more than a request carries
    fwd(inp, 5, 0, 1, [bus(8, 0xCC, 0)])
    inp.u8(0x40 + 16 - 4)                              # address 16: none active
    fwd(inp, 3, 0, 0, [bus(8, 0xCA, 70)])
    write("fuzz_serial", "bus_faults", inp.build())

    # An adapter that echoes the line: the request comes back first, with
    # the carrier's answer behind it or alone.
    inp = Input()
    tick(inp, [bus(8, 0xCA) + bus(8, 0xCA, 70)])
    tick(inp, [bus(9, 0xCA)])                          # the echo alone
    inp.u8(0x40 + 8 - 4)
    read4 = bus(8, 0xC8, 0x04, 0x10, 0, 4, 4)
    fwd(inp, 0, 0x0410, 4, [read4])                    # its own bytes are no data
    fwd(inp, 0, 0x0410, 4, [read4 + bus(8, 0xC8, 4, 0x10, 0, 4, 4)])
    write3 = bus(8, 0xC9, 0x01, 0x00, 0, 3, 3, 0x52, 0x52, 0x52)
    fwd(inp, 2, 0x0100, 3, [write3])                   # a write with only its echo
    fwd(inp, 2, 0x0100, 3, [write3 + bus(8, 0xC9, 0)])
    write("fuzz_serial", "bus_echo", inp.build())

    # Answers from the wrong place: another carrier, another command.
    inp = Input()
    tick(inp, [bus(9, 0xCA, 70)])                      # the poll of 8
    tick(inp, [bus(9, 0xCA, 70)])                      # the poll of 9
    inp.u8(0x40 + 9 - 4)
    fwd(inp, 0, 0x0100, 4, [bus(8, 0xC8, 4, 1, 2, 3, 4)])
    fwd(inp, 0, 0x0100, 4, [bus(9, 0xC9, 4, 1, 2, 3, 4)])
    fwd(inp, 4, 0, 0, [bus(9, 0xCB, 7, *b"VRT-640")])
    write("fuzz_serial", "bus_foreign", inp.build())


def cfgcheck_seeds():
    write("fuzz_cfgcheck", "saved_no_code.cfg",
          b"[Device]\r\nid = 80\r\nname = VRT-670-211\r\n\r\n[Channel 1]\r\nSensor id = 3\r\n\r\n")
    write("fuzz_cfgcheck", "code_104.cfg", b"[Device]\r\nid = 80\r\n\r\n[Reqs]\r\nCheckCode = 104\r\n")
    channel = (b"Input mode = 1\r\nSensor id = 12\r\nSensor type = 2\r\nSensor R = 100\r\n"
               b"Input connection = 0\r\nCold junction comp = 1\r\nCold junction temp = 25\r\n"
               b"Temperature max = 600\r\nTemperature min = -50\r\nVoltage max = 9\r\n"
               b"Splitting = 0\r\nOutput direction = 1\r\nOutput mode = 2\r\n")
    counted = [b"1", b"12", b"2", b"100", b"0", b"1", b"25", b"600", b"-50", b"0", b"1", b"2"]
    code = sum(b"80") + 2 * sum(sum(v) for v in counted)
    write("fuzz_cfgcheck", "two_channels.cfg",
          b"[Device]\r\nid = 80\r\n[Channel 1]\r\n" + channel + b"[Channel 2]\r\n" + channel
          + b"[Reqs]\r\nCheckCode = " + str(code).encode() + b"\r\n")
    # The device names the boxes give, as the tests hold them.
    for name, text in [
        ("name_plain.cfg", b"[Device]\r\nid = 80\r\nname = VRT-670-211\r\n"),
        ("name_marks.cfg", b"[Device]\nname =  A,B;C=D  \nid = 80\n"),
        ("name_percent.cfg", b"[Device]\nname=VRT-%1-%2\n"),
        ("name_bom_spaced.cfg", b"\xef\xbb\xbf[ Device ]\r\nname = " + "ВРТ-670".encode("utf-8") + b"\r\n"),
        ("name_tight_after_spaced.cfg", b"[ Device ]\nname = spaced\n[Device]\nname = tight\nname = second\n"),
        ("name_comments.cfg", b"[Device]\n; name = comment\nname =\nname = ;only a comment\nname = real\n"),
        ("name_bom_in_value.cfg", b"[Device]\nname =\xef\xbb\xbfVRT-670 ; a comment\n"),
        ("name_other_sections.cfg", b"name = none\n[Main]\nname = main\n"),
        ("name_after_reqs.cfg", b"[Reqs]\n[Device]\nname = late\n"),
        ("name_after_nul.cfg", b"[Device]\nid = 80\n\x00name = x\n"),
        ("name_cut.cfg", b"[Device]\nname = " + "Ж".encode("utf-8") * 200 + b"\n"),
        ("name_255.cfg", b"[Device]\nname = " + b"n" * 255 + b"\n"),
    ]:
        write("fuzz_cfgcheck", name, text)
    write("fuzz_cfgcheck", "empty_code.cfg",
          b"[Device]\r\nname = x\r\n[Reqs]\r\nCheckCode =\r\n[Channel 1]\r\nSensor type = 3\r\n"
          b"Voltage max = \"1,2\"\r\nVoltage min = a, b\r\n")


def image_seeds():
    head = b"\xff" * 10
    plain = (bytes([2]) + struct.pack(">h", -250) + struct.pack("<f", 1.25) + struct.pack("<f", -3.5)
             + bytes([0x31]) + struct.pack(">H", 65535) + bytes([0xF9]) + bytes([1, 2, 3]) + bytes([0xA5, 3, 4, 0]))
    write("fuzz_image", "plain", head + plain)
    nan = plain[:3] + b"\x00\x00\xc0\x7f" + b"\x00\x00\x80\xff" + plain[11:]
    write("fuzz_image", "nan_and_inf", head + nan)
    write("fuzz_image", "erased", b"\xff" * 32)
    write("fuzz_image", "short", head + plain[:9])


# ---------------------------------------------------------------- image files

def fileproto_seeds():
    def session(ops, content):
        inp = Input().num(len(ops), 0, 16)
        for kind, address, count in ops:
            inp.num(kind, 0, 5).num(address, 0, 0x10400).num(count, 0, 300)
        return inp.data(content).build()

    image = bytes((i * 37) & 0xFF for i in range(2000 + 600))
    write("fuzz_fileproto", "x7x_image",
          session([(0, 2000, 64), (0, 2064, 64), (1, 2599, 0), (0, 2560, 64), (2, 2000, 64),
                   (0, 2000, 64), (5, 0, 0)], image))
    write("fuzz_fileproto", "grow_and_gap",
          session([(2, 100, 4), (0, 0, 104), (0, 40, 64), (3, 300, 0), (4, 0, 200), (1, 301, 0)], b""))


def vrt670_cfg_seeds():
    # Row 0 (VRT-670-220), mode byte, then the file; the saved defaults of
    # every model are written by the target itself (see fuzz_vrt_670_cfg.cpp).
    name = "ВРТ-670-220".encode("utf-8")
    write("fuzz_vrt_670_cfg", "hand_edited.cfg",
          b"\x00\x01\xef\xbb\xbf; by hand\n[ Device ]\nid=80\nname = " + name + b"\n"
          b"[ Channel 1 ]\nSensor id = 12\nInput mode=0\nTemperature max = 400 ; hot\n"
          b"Temperature min = -300\n[Channel 2]\nSensor id = 999\n[Serial]\nBaud rate = 7\n"
          b"[Common]\nOutput mode = nan\n")
    write("fuzz_vrt_670_cfg", "foreign.cfg",
          b"\x00\x00[Device]\r\nid = 81\r\nname = VRT-670-120\r\n\r\n[Channel 1]\r\nSensor id = 3\r\n")
    write("fuzz_vrt_670_cfg", "check_code.cfg",
          b"\x00\x00[Device]\r\nid = 80\r\nname = VRT-670-220\r\n[Reqs]\r\nCheckCode = 104\r\n"
          b"[Channel 1]\r\nSensor id = 3\r\n")


def serviceini_seeds():
    key = b"FirmwareKey = 000102030405060708090a0b0c0d0e0f\n"
    record = (b"PasswordHash = pbkdf2-sha256$100000$1cd071f81be55f89c16829ddbc5958a7$"
              b"47a59615de2a85f04b76e34c05184121438b4a22c46035840cf3d9b89a96dd2f\n")
    write("fuzz_serviceini", "configured.ini", b"; maker settings\n[Service]\n" + key + record)
    write("fuzz_serviceini", "weak_record.ini",
          b"[service]\nPasswordHash = pbkdf2-sha256$1$00$" + b"ab" * 32 + b"\n")
    write("fuzz_serviceini", "other_section.ini", b"[Other]\n" + key + b"[Service]\n# none\n" + record)


# ---------------------------------------------------------------- ZKV-460
# The default_* seeds of fuzz_zkv_460 are written by the target itself; these
# add address lists that a write must refuse, a file with one address too
# many and an address line without its line end. Layout: model, mode, the
# image of 1..73, the 60 list bytes from 111, the file text.

ZKV460_IMAGE = bytes.fromhex("01010001" + "ff" * 26 + "820001" "ff" "01" + "ff" * 16 + "040001" "ff" "0050" "ff"
                             "10" "01" "0bb8" "0bb8" + "ff" * 6 + "360005")


def zkv460_file(model_id, name, line):
    return (b"[Device]\r\nid = %d\r\nname = %s\r\n\r\n" % (model_id, name) +
            b"[ZKV]\r\nPolling time = 80\r\nSlaves quantity = 16\r\n\r\n"
            b"[Master]\r\nBaud rate index = 4\r\nParity index = 0\r\nStop bit index = 1\r\n"
            b"Interframe interval = 10\r\nLine terminator = 1\r\nBreak timeout = 3000\r\n\r\n"
            b"[Slave]\r\nModbus address = 1\r\nBaud rate index = 1\r\nParity index = 0\r\n"
            b"Stop bit index = 1\r\nInterframe interval = 4\r\nLine terminator = 1\r\n"
            b"Break timeout = 3000\r\n\r\n[ZKV_Addr]\r\n" + line)


def zkv460_seeds():
    image = bytearray(ZKV460_IMAGE)
    image[59 - 1] = 6
    faulty = bytes.fromhex("0500 05f8 07ff".replace(" ", "")) + b"\xff" * 54
    line = b"ZKV_Addr =  12   x <b> 300   0  12\r\n"
    write("fuzz_zkv_460", "list_faults", bytes([0, 0x03]) + bytes(image) + faulty +
          zkv460_file(34, b"ZKV-460-100-000-100", line))
    many = b"ZKV_Addr =" + b"".join(b" %3d" % i for i in range(1, 62)) + b"\r\n"
    write("fuzz_zkv_460", "list_sixty_one", bytes([1, 0x03]) + ZKV460_IMAGE + b"\xff" * 60 +
          zkv460_file(35, b"ZKV-460-100-000-110", many))
    write("fuzz_zkv_460", "list_unended", bytes([2, 0x03]) + ZKV460_IMAGE + bytes(range(1, 61)) +
          zkv460_file(36, b"ZKV-460-110-000-110", b"ZKV_Addr =   1   2"))


# ---------------------------------------------------------------- VRT-640
# The default_* seeds of fuzz_vrt_640 are written by the target itself; these
# give the places the 8-place model never shows (9 to 16) what only a file
# or a carrier that never wrote them holds. Layout: model (0: 8 places), mode
# (7: a file, compared, then written and saved), the file text.

def vrt640_file(modules):
    text = (b"[Device]\r\nid = 70\r\nname = VRT-640-102\r\n\r\n[Comm]\r\nModbus address = 1\r\n"
            b"Baud rate = 1\r\nParity = 1\r\nStop bits = 1\r\nInterframe interval = 4\r\n"
            b"Fault status reset mode = 0\r\n")
    for place, module in enumerate(modules, 1):
        text += b"\r\n[Slot M%d]\r\nBarrier = %s\r\nCh1 mask = 3\r\n" % (place, module)
    return text


def vrt640_seeds():
    # Ids the carrier's byte cannot store: the write is refused, the save
    # keeps them.
    write("fuzz_vrt_640", "hidden_ids_unstorable",
          bytes([0, 0x07]) + vrt640_file([b"3"] * 8 + [b"-3", b"3", b"3", b"300", b"2.5", b"3", b"3", b"3"]))
    # The erased byte, as on a carrier whose places 9 to 16 were never
    # written: kept and written back.
    write("fuzz_vrt_640", "hidden_ids_erased",
          bytes([0, 0x07]) + vrt640_file([b"3"] * 8 + [b"255"] * 8))


def main():
    cfg_seeds()
    vrt670_cfg_seeds()
    serviceini_seeds()
    cfgcheck_seeds()
    fileproto_seeds()
    image_seeds()
    fw_seeds()
    zkvfw_seeds()
    zkv460_seeds()
    vrt640_seeds()
    usb_seeds()
    serial_seeds()
    return 0


if __name__ == "__main__":
    sys.exit(main())
