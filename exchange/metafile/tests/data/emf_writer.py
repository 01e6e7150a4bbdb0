"""The record writers that the made pictures share: records, packed integers, 16-bit figure
records, colours, and a whole file around a body of records (header, EOF and counts)."""
import struct


def record(kind, body):
    return struct.pack("<II", kind, 8 + len(body)) + body


def ints(*values):
    return struct.pack("<%di" % len(values), *values)


def poly16(kind, points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return record(kind, ints(min(xs), min(ys), max(xs), max(ys), len(points)) +
                  b"".join(struct.pack("<hh", x, y) for x, y in points))


def rgb(r, g, b):
    return r | g << 8 | b << 16


def picture(body, bounds, frame, handles, device=(2880, 2880), millimetres=(254, 254)):
    """The file: header (bounds in reference pixels, frame in 0.01 mm), the body, then EOF."""
    eof = record(14, struct.pack("<III", 0, 16, 20))
    records = 2
    at = 0
    while at < len(body):
        records += 1
        at += struct.unpack_from("<I", body, at + 4)[0]
    size = 88 + len(body) + len(eof)
    header = record(1, ints(*bounds) + ints(*frame) +
                    struct.pack("<IIIIHHIIIii", 0x464D4520, 0x10000, size, records, handles, 0, 0, 0, 0,
                                *device) + ints(*millimetres))
    assert len(header) == 88
    return header + body + eof
