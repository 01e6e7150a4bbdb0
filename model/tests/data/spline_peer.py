"""Reference values for the spline tests, computed with scipy.

interp:  stdin holds cases of one fit point "x y" per line, each case ended by a line "end"; prints,
         per case, the knots and the control points of the natural cubic interpolating spline over
         chord-length parameters, then "end".
samples: stdin holds the degree, then the knots on one line, then one control point "x y" per line;
         prints the curve at the sampling parameters of the drawing walk, then the last control point.
"""
import sys

import numpy as np
from scipy.interpolate import BSpline, make_interp_spline


def interp(lines):
    case = []
    for line in lines:
        if line.strip() != "end":
            case.append([float(v) for v in line.split()])
            continue
        pts = np.array(case)
        case = []
        d = np.hypot(*np.diff(pts, axis=0).T)
        t = np.concatenate([[0.0], np.cumsum(d) / d.sum()])
        t[-1] = 1.0
        spline = make_interp_spline(t, pts, k=3, bc_type="natural")
        print("knots", *map(repr, spline.t))
        for x, y in spline.c:
            print("ctrl", repr(x), repr(y))
        print("end")


def samples(lines):
    lines = [line for line in lines if line.strip()]
    p = int(lines[0])
    knots = [float(v) for v in lines[1].split()]
    ctrl = np.array([[float(v) for v in line.split()] for line in lines[2:]])
    n = len(ctrl)
    curve = BSpline(np.array(knots), ctrl, p)
    for i in range(p - 1, n - 1):
        a, b = knots[i + 1], knots[i + 2]
        if not b > a:
            continue
        end = b
        if end <= 0:
            end = 1.0
        if end > 100:
            end = 100.0
        step = 1.0 if end >= 10 else end * 0.01
        t = 0.0
        while t <= end:
            x, y = curve(a + (b - a) * t / end)
            print(repr(float(x)), repr(float(y)))
            t += step
    print(repr(float(ctrl[-1][0])), repr(float(ctrl[-1][1])))


{"interp": interp, "samples": samples}[sys.argv[1]](sys.stdin.read().splitlines())
