#!/usr/bin/python3
"""Writes the benchmark's drawing with ezdxf: 100,000 entities (lines, circles, arcs, bulged
lwpolylines and splines) on 20 layers, then reads it back with ezdxf.readfile and prints the
seconds that reading took, timed inside this interpreter.
Usage: dxf_import_peer.py OUT.dxf"""
import sys
import time

import ezdxf

ENTITIES = 100_000
LAYERS = 20


def main():
    path = sys.argv[1]
    doc = ezdxf.new("R2000")
    for n in range(LAYERS):
        doc.layers.add(f"L{n}", color=n + 1)
    msp = doc.modelspace()
    for i in range(ENTITIES):
        a = {"layer": f"L{i % LAYERS}"}
        x, y = (i % 500) * 1.25, (i // 500) * 1.5
        kind = i % 5
        if kind == 0:
            msp.add_line((x, y), (x + 3.5, y + 1.25), dxfattribs=a)
        elif kind == 1:
            msp.add_circle((x, y), 0.75, dxfattribs=a)
        elif kind == 2:
            msp.add_arc((x, y), 0.5, 30, 300, dxfattribs=a)
        elif kind == 3:
            msp.add_lwpolyline([(x, y, 0.5), (x + 1, y, 0), (x + 1, y + 1, -0.25), (x, y + 1, 0)],
                               format="xyb", close=True, dxfattribs=a)
        else:
            msp.add_open_spline([(x, y), (x + 1, y + 2), (x + 2, y - 1), (x + 3, y)], degree=3,
                                dxfattribs=a)
    doc.saveas(path)
    start = time.perf_counter()
    ezdxf.readfile(path)
    print(time.perf_counter() - start)


if __name__ == "__main__":
    main()
