"""Reference values for the spline tests, computed with scipy.

The input is stdin, or the file named after the mode.

interp:   cases of one fit point "x y" per line, each case ended by a line "end"; prints, per case,
          the knots and the control points of the natural cubic interpolating spline over
          chord-length parameters, then "end".
periodic: cases as for interp, each ending on its first point; prints, per case, the periodic cubic
          spline over chord-length parameters at the middle of each span, "x y" per line, then "end".
samples:  the degree, then the knots on one line, then one control point "x y" per line; prints the
          curve at the sampling parameters of the drawing walk, then the last control point.
"""
import sys

import numpy as np
from scipy.interpolate import BSpline, CubicSpline, make_interp_spline


def cases(lines):
    case = []
    for line in lines:
        if line.strip() != "end":
            case.append([float(v) for v in line.split()])
            continue
        yield np.array(case)
        case = []


def chord_parameters(pts):
    d = np.hypot(*np.diff(pts, axis=0).T)
    t = np.concatenate([[0.0], np.cumsum(d) / d.sum()])
    t[-1] = 1.0
    return t


def interp(lines):
    for pts in cases(lines):
        spline = make_interp_spline(chord_parameters(pts), pts, k=3, bc_type="natural")
        print("knots", *map(repr, spline.t))
        for x, y in spline.c:
            print("ctrl", repr(x), repr(y))
        print("end")


def periodic(lines):
    for pts in cases(lines):
        t = chord_parameters(pts)
        curve = CubicSpline(t, pts, bc_type="periodic")
        for x, y in curve((t[:-1] + t[1:]) / 2):
            print(repr(float(x)), repr(float(y)))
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


text = open(sys.argv[2]).read() if len(sys.argv) > 2 else sys.stdin.read()
{"interp": interp, "periodic": periodic, "samples": samples}[sys.argv[1]](text.splitlines())
