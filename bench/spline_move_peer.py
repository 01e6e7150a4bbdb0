#!/usr/bin/python3
"""Times scipy on the benchmark's spline: make_interp_spline over chord-length parameters, then
BSpline at as many parameters as the frame walk of the spline takes. Prints the seconds of one
round, timed inside this interpreter, and the number of samples.
Usage: spline_move_peer.py POINTS.txt (one fit point "x y" per line)"""
import sys
import timeit

import numpy as np
from scipy.interpolate import make_interp_spline

ROUNDS = 200


def fine_step(end):
    if end <= 0.1:
        return 0.001
    if end <= 1.0:
        return 0.01
    return 0.1 if end < 10 else 1.0


def walk_parameters(knots, n, p=3):
    """The parameters of the frame walk: per span, from its start to its end knot's value."""
    ts = []
    for i in range(p - 1, n - 1):
        a, b = knots[i + 1], knots[i + 2]
        if not b > a:
            continue
        end = min(max(b, 0.0) or 1.0, 100.0)
        step = fine_step(end)
        t = 0.0
        while t <= end:
            ts.append(a + (b - a) * t / end)
            t += step
    return np.array(ts)


def main():
    pts = np.loadtxt(sys.argv[1])

    def chord():
        d = np.hypot(*np.diff(pts, axis=0).T)
        t = np.concatenate([[0.0], np.cumsum(d) / d.sum()])
        t[-1] = 1.0
        return t

    spline = make_interp_spline(chord(), pts, k=3, bc_type="natural")
    ts = walk_parameters(spline.t, len(spline.c))

    def round_trip():
        curve = make_interp_spline(chord(), pts, k=3, bc_type="natural")
        curve(ts)

    seconds = min(timeit.repeat(round_trip, number=ROUNDS, repeat=5)) / ROUNDS
    print(seconds, len(ts))


main()
