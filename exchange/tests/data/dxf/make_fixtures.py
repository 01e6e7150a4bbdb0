#!/usr/bin/python3
"""Writes the drawing-exchange fixtures of the import tests with ezdxf, then edits in what ezdxf
will not write itself (a layer of colour 300, a POLYLINE without its SEQEND).
Run from this folder: /usr/bin/python3 make_fixtures.py"""
import math
import ezdxf


def save(doc, name, edit=None):
    doc.saveas(name)
    if edit:
        with open(name, newline="") as f:
            text = f.read()
        text = edit(text)
        with open(name, "w", newline="") as f:
            f.write(text)


def r2000():
    doc = ezdxf.new("R2000")
    doc.layers.add("ON", color=1)
    doc.layers.add("OFF", color=5).off()
    doc.layers.add("C300", color=4)
    blk = doc.blocks.new("BOX")
    blk.add_line((0, 0), (5, 5))
    msp = doc.modelspace()
    msp.add_line((1.5, 2.25), (30.125, -4), dxfattribs={"layer": "ON"})
    msp.add_circle((40, 40), 12.5, dxfattribs={"layer": "OFF", "color": 3})
    msp.add_arc((60, 20), 7, 350, 10, dxfattribs={"layer": "C300"})
    msp.add_ellipse((80, 80), major_axis=(20, 10), ratio=0.4, dxfattribs={"layer": "ON"})
    msp.add_ellipse((120, 80), major_axis=(0, 15), ratio=0.5, start_param=0.5, end_param=4.0,
                    dxfattribs={"layer": "NOWHERE", "color": 6})
    msp.add_lwpolyline([(0, 100, 0), (20, 100, 0.5), (20, 120, -1), (0, 120, 0)], format="xyb",
                       close=True, dxfattribs={"layer": "ON"})
    msp.add_lwpolyline([(5, 5)], dxfattribs={"layer": "OFF"})
    msp.add_lwpolyline([(0, 0, 1), (10, 0, 0)], format="xyb", dxfattribs={"color": 2})
    msp.add_lwpolyline([(0, 10, 0), (10, 10, 0)], format="xyb", close=True)
    msp.add_lwpolyline([(0, 20), (10, 20)])
    msp.add_open_spline([(0, 0), (10, 30), (40, 30), (50, 0), (70, -10)], degree=3,
                        dxfattribs={"layer": "ON"})
    msp.add_spline([(0, 0), (20, 10), (40, 0)])
    msp.add_blockref("BOX", (100, 100))
    msp.add_text("text", dxfattribs={"insert": (5, 5)})
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)], is_closed=True)
    # ezdxf keeps colours within 0..257; the layer table's 300 is edited in.
    def colour_300(t):
        old = "  2\nC300\n 70\n0\n 62\n4\n"
        assert t.count(old) == 1
        return t.replace(old, "  2\nC300\n 70\n0\n 62\n300\n")

    save(doc, "r2000.dxf", colour_300)


def r12():
    doc = ezdxf.new("R12")
    doc.layers.add("PL", color=2)
    msp = doc.modelspace()
    msp.add_polyline2d([(0, 0), (10, 0), (10, 10), (0, 10)], close=True, dxfattribs={"layer": "PL"})
    framed = msp.add_polyline2d([(0, 0), (5, 5), (10, 0)], dxfattribs={"layer": "PL"})
    framed.vertices[1].dxf.flags = 16
    msp.add_polyline2d([(1, 1), (2, 2), (3, 1)], dxfattribs={"color": 4})
    msp.add_line((0, 0), (1, 1), dxfattribs={"color": 1})
    msp.add_polyline2d([(0, 0, 0.25), (7, 0, 0)], format="xyb")
    msp.add_circle((3, 3), 1)

    def drop_third_seqend(t):
        marker = "  0\nSEQEND\n"
        at = -1
        for _ in range(3):
            at = t.index(marker, at + 1)
        end = t.index("  0\n", at + len(marker))
        return t[:at] + t[end:]

    save(doc, "r12.dxf", drop_third_seqend)


def exact():
    doc = ezdxf.new("R2000")
    doc.layers.add("CUT", color=1)
    msp = doc.modelspace()
    msp.add_line((10, 10), (110, 10), dxfattribs={"layer": "CUT"})
    msp.add_circle((50, 50), 20, dxfattribs={"color": 3})
    msp.add_arc((150, 50), 10, 350, 10)
    msp.add_lwpolyline([(0, 0), (30, 0), (30, 20), (0, 20)], close=True)
    msp.add_lwpolyline([(200, 0), (250, 40)])
    msp.add_text("CUT HERE", dxfattribs={"insert": (0, 50)})
    save(doc, "exact.dxf")


r2000()
r12()
exact()
