#!/usr/bin/python3
"""Reads a drawing-exchange file with ezdxf and compares what the import should make of it with the
import's JSON dump. Usage: dxf_oracle.py FILE.dxf DUMP.json; exit 0 when they agree, else 1 with
the differences on stdout.

The import's rules as the oracle applies them: LINE, ARC, CIRCLE, ELLIPSE, LWPOLYLINE, POLYLINE
and SPLINE in file order, nothing else; arcs and circles are ellipses; a polyline of two vertices
that is open and straight is a line, one without vertices nothing; a POLYLINE's vertices of flag
16 are left out; a spline whose lists make no curve is nothing."""
import io
import json
import math
import sys

import ezdxf

ANGLE_TOLERANCE = 1e-12


def read_mended(path):
    """ezdxf refuses a POLYLINE whose SEQEND is missing: the text gets it back first."""
    with open(path, "rb") as f:
        raw = f.read().decode("cp1252")
    lines = raw.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    out = []
    in_polyline = False
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i], lines[i + 1]
        if code.strip() == "0":
            if in_polyline and value not in ("VERTEX", "SEQEND"):
                out += ["  0", "SEQEND"]
            in_polyline = value in ("POLYLINE", "VERTEX")
        out += [code, value]
    return ezdxf.read(io.StringIO("\n".join(out) + "\n"))


def layer_row(layer):
    n = layer.dxf.color
    index = abs(n) if abs(n) <= 255 else 0
    return {"name": layer.dxf.name[:255], "color": index, "flag": 1 if n >= 0 else 0}


def full_turn(start, end):
    s = math.degrees(start) % 360.0 if start < 0 else math.degrees(start)
    e = math.degrees(end) % 360.0 if end < 0 else math.degrees(end)
    if e < s:
        e += 360.0
    return 1 if math.ceil(e - s) >= 360.0 else 0


def settle_polyline(vertices, flags):
    if not vertices:
        return None
    if len(vertices) == 2 and not (flags & 1) and vertices[0][2] == 0.0:
        return {"kind": "line", "start": list(vertices[0][:2]), "end": list(vertices[1][:2])}
    return {"kind": "polyline", "flags": flags, "vertices": [list(v) for v in vertices]}


def ellipse(center, axis, ratio, start, end, closed):
    return {"kind": "ellipse", "center": [center[0], center[1]], "axis": [axis[0], axis[1]],
            "ratio": ratio, "start": start, "end": end, "closed": closed}


def expected_object(e):
    t = e.dxftype()
    d = e.dxf
    if t == "LINE":
        return {"kind": "line", "start": [d.start.x, d.start.y], "end": [d.end.x, d.end.y]}
    if t == "CIRCLE":
        return ellipse(d.center, (d.radius, 0.0), 1.0, 0.0, 2 * math.pi, 1)
    if t == "ARC":
        return ellipse(d.center, (d.radius, 0.0), 1.0, math.radians(d.start_angle),
                       math.radians(d.end_angle), 0)
    if t == "ELLIPSE":
        return ellipse(d.center, d.major_axis, d.ratio, d.start_param, d.end_param,
                       full_turn(d.start_param, d.end_param))
    if t == "LWPOLYLINE":
        return settle_polyline([(x, y, b) for x, y, b in e.get_points("xyb")], d.flags)
    if t == "POLYLINE":
        vertices = [(v.dxf.location.x, v.dxf.location.y, v.dxf.bulge)
                    for v in e.vertices if not v.dxf.flags & 16]
        return settle_polyline(vertices, d.flags)
    if t == "SPLINE":
        knots = list(e.knots)
        control = [[p[0], p[1]] for p in e.control_points]
        fit = [[p[0], p[1]] for p in e.fit_points]
        degree = d.degree
        if degree < 1 or len(control) < degree or len(knots) != len(control) + degree + 1:
            return None
        params = [knots[i + 2] if i + 2 < len(knots) else 0.0 for i in range(len(fit))]
        return {"kind": "spline", "degree": degree, "flags": d.flags, "knots": knots,
                "control": control, "fit": fit, "params": params}
    return None


def usable(lo, hi):
    w = hi[0] - lo[0] if lo[0] < 0 else hi[0]
    h = hi[1] - lo[1] if lo[1] < 0 else hi[1]
    return not (w == 0 and h == 0) and hi[0] >= lo[0] and hi[1] >= lo[1]


def expected_dump(doc):
    layers = [layer_row(layer) for layer in doc.layers]
    if not layers:
        layers = [{"name": "0", "color": 7, "flag": 0}]
    names = [row["name"] for row in layers]
    objects = []
    for e in doc.modelspace():
        obj = expected_object(e)
        if obj is None:
            continue
        layer = e.dxf.layer[:255] if e.dxf.hasattr("layer") else ""
        index = names.index(layer) if layer in names else 0
        color = e.dxf.color if e.dxf.hasattr("color") else 256
        obj["layer"] = layer
        obj["layerIndex"] = index
        obj["color"] = layers[index]["color"] if color == 256 else color
        objects.append(obj)
    header = doc.header
    ext = ([header.get("$EXTMIN", (0, 0))[0], header.get("$EXTMIN", (0, 0))[1]],
           [header.get("$EXTMAX", (297, 210))[0], header.get("$EXTMAX", (297, 210))[1]])
    if not usable(*ext):
        ext = ([header.get("$LIMMIN", (0, 0))[0], header.get("$LIMMIN", (0, 0))[1]],
               [header.get("$LIMMAX", (0, 0))[0], header.get("$LIMMAX", (0, 0))[1]])
    assert usable(*ext), "the oracle does not build the union of boxes"
    return {"layers": layers, "objects": objects, "extMin": ext[0], "extMax": ext[1]}


def compare(path, want, got, errors):
    angle = path.endswith(".start") or path.endswith(".end")
    if isinstance(want, dict):
        if not isinstance(got, dict) or sorted(want) != sorted(got):
            errors.append(f"{path}: keys {sorted(want)} != {sorted(got) if isinstance(got, dict) else got}")
            return
        for key in want:
            compare(f"{path}.{key}", want[key], got[key], errors)
    elif isinstance(want, list):
        if not isinstance(got, list) or len(want) != len(got):
            errors.append(f"{path}: {want} != {got}")
            return
        for i, (w, g) in enumerate(zip(want, got)):
            compare(f"{path}[{i}]", w, g, errors)
    elif isinstance(want, float) or isinstance(got, float):
        ok = abs(want - got) <= ANGLE_TOLERANCE if angle else float(want) == float(got)
        if not ok:
            errors.append(f"{path}: {want!r} != {got!r}")
    elif want != got:
        errors.append(f"{path}: {want!r} != {got!r}")


def main():
    doc = read_mended(sys.argv[1])
    with open(sys.argv[2]) as f:
        got = json.load(f)
    errors = []
    compare("dump", expected_dump(doc), got, errors)
    for line in errors[:40]:
        print(line)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
