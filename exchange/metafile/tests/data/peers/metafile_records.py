#!/usr/bin/python3
"""Lists the records of an enhanced or Windows metafile with Python's struct, and checks a
Windows metafile against its conversion.

  metafile_records.py FILE          an EMF's header line (bounds, frame, device pixels and mm),
                                    then one line per record: offset, type, size and poly points
  metafile_records.py FILE.wmf CONVERTED.emf
      exit 0 when every drawing record of the WMF is in the EMF in order, with the same points and
      each object slot k as handle k + 1; else 1 with the first difference."""
import struct
import sys

EMF_POLY16 = {86: "POLYGON16", 87: "POLYLINE16", 88: "POLYBEZIER16", 89: "POLYLINETO16",
              90: "POLYPOLYLINE16", 91: "POLYPOLYGON16", 85: "POLYBEZIERTO16"}


def emf_records(data):
    out = []
    at = 0
    while at + 8 <= len(data):
        kind, size = struct.unpack_from("<II", data, at)
        if size < 8 or at + size > len(data):
            break
        points = []
        if kind in (86, 87, 89, 85, 88) and size >= 28:
            (n,) = struct.unpack_from("<I", data, at + 24)
            points = [struct.unpack_from("<hh", data, at + 28 + 4 * i) for i in range(n)]
        elif kind in (90, 91) and size >= 32:
            figures, total = struct.unpack_from("<II", data, at + 24)
            base = at + 32 + 4 * figures
            points = [struct.unpack_from("<hh", data, base + 4 * i) for i in range(total)]
        out.append({"offset": at, "type": kind, "size": size, "points": points, "at": at, "data": data})
        if kind == 14:
            break
        at += size
    return out


def wmf_records(data):
    at = 0
    if struct.unpack_from("<I", data, 0)[0] == 0x9AC6CDD7:
        at = 22
    kind, header_words = struct.unpack_from("<HH", data, at)
    assert kind in (1, 2) and header_words == 9
    at += 18
    out = []
    while at + 6 <= len(data):
        words, function = struct.unpack_from("<IH", data, at)
        if function == 0 or words < 3:
            break
        params = data[at + 6: at + 2 * words]
        out.append({"offset": at, "function": function, "params": params})
        at += 2 * words
    return out


def h(params, k):
    return struct.unpack_from("<h", params, 2 * k)[0]


def expected(wmf, slots):
    """The EMF record type and what it must hold, for each WMF record that the picture keeps."""
    f, p = wmf["function"], wmf["params"]
    if f in (0x0325, 0x0324):
        n = h(p, 0)
        return (87 if f == 0x0325 else 86, [(h(p, 1 + 2 * i), h(p, 2 + 2 * i)) for i in range(n)])
    if f == 0x0538:
        n = h(p, 0)
        total = sum(h(p, 1 + i) for i in range(n))
        base = 1 + n
        return (91, [(h(p, base + 2 * i), h(p, base + 2 * i + 1)) for i in range(total)])
    if f in (0x0214, 0x0213):
        return (27 if f == 0x0214 else 54, [(h(p, 1), h(p, 0))])
    if f == 0x02FA or f == 0x02FC or f == 0x02FB:
        slot = slots.index(False)
        slots[slot] = True
        return ({0x02FA: 38, 0x02FC: 39, 0x02FB: 82}[f], slot + 1)
    if f in (0x00F7, 0x06FF, 0x01F9, 0x0142):
        slots[slots.index(False)] = True
        return None
    if f == 0x012D:
        return (37, h(p, 0) + 1)
    if f == 0x01F0:
        slots[h(p, 0)] = False
        return (40, h(p, 0) + 1)
    if f in (0x041B, 0x0418):
        return (43 if f == 0x041B else 42, [(h(p, 3), h(p, 2)), (h(p, 1), h(p, 0))])
    return None


def emf_value(rec):
    kind, data, at = rec["type"], rec["data"], rec["at"]
    if kind in (86, 87, 91):
        return rec["points"]
    if kind in (27, 54):
        return [struct.unpack_from("<ii", data, at + 8)]
    if kind in (38, 39, 82, 37, 40):
        return struct.unpack_from("<I", data, at + 8)[0]
    if kind in (42, 43):
        l, t, r, b = struct.unpack_from("<iiii", data, at + 8)
        return [(l, t), (r, b)]
    return None


def check(wmf_path, emf_path):
    with open(wmf_path, "rb") as f:
        wmf_data = f.read()
    with open(emf_path, "rb") as f:
        emf = emf_records(f.read())
    (objects,) = struct.unpack_from("<H", wmf_data, (22 if wmf_data[:4] == b"\xd7\xcd\xc6\x9a" else 0) + 10)
    slots = [False] * objects
    at = 0
    for wmf in wmf_records(wmf_data):
        want = expected(wmf, slots)
        if want is None:
            continue
        kind, value = want
        while at < len(emf) and emf[at]["type"] != kind:
            at += 1
        if at == len(emf):
            print(f"WMF record {wmf['function']:#06x} at {wmf['offset']}: no EMF record {kind} after it")
            return 1
        got = emf_value(emf[at])
        if isinstance(value, list):
            value = [tuple(v) for v in value]
            got = [tuple(v) for v in got]
        if got != value:
            print(f"WMF record {wmf['function']:#06x} at {wmf['offset']}: EMF {kind} holds {got}, not {value}")
            return 1
        at += 1
    return 0


def main():
    if len(sys.argv) == 3:
        return check(sys.argv[1], sys.argv[2])
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    if data[:4] == b"\x01\x00\x00\x00":
        bounds = struct.unpack_from("<iiii", data, 8)
        frame = struct.unpack_from("<iiii", data, 24)
        device = struct.unpack_from("<iiii", data, 72)
        print("header", *bounds, *frame, *device)
        for rec in emf_records(data):
            print(rec["offset"], rec["type"], rec["size"], " ".join(f"{x},{y}" for x, y in rec["points"]))
    else:
        for rec in wmf_records(data):
            print(rec["offset"], hex(rec["function"]), len(rec["params"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
