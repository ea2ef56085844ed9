#!/usr/bin/env python3
"""Writes the fish-path library "TraceData.dat" (deterministic: same bytes every run).

File: records back to back, little-endian, no header:
  i32 path number, i32 point count n, then n x (f32 x, f32 y, f32 heading).
Coordinates are play-field points of the 1024 x 640 design canvas, x to the right and
y downwards from the top edge; one point is one frame (1/60 s). The heading is the
direction of travel in radians in [0, 2pi), clockwise on the screen from "swimming to
the right". Fish pictures face right: a fish that does not turn with its path is drawn
at 0 degrees (180 when it comes from the right), one that turns is drawn turned clockwise
by the heading, and its hit box (width along the body) turns the same way.

Path numbering:
    0 -  39  straight lines crossing the field, entering and leaving beyond the edges
   40 -  79  arcs (quadratic curves bowed to one side)
   80 - 119  waves (a line with a sideways sine swing)
  120 - 159  loops (a line with one full loop in the middle)
  160 - 179  slow drifts (straight, under one point per frame), meant to carry a
             second path
 1000 - 1011 second paths: circles around (0, 0), cyclic
 1012 - 1015 second paths: figure eights around (0, 0), cyclic
First paths are numbers below 1000; second paths only displace a first path (their
points are offsets around 0) and repeat cyclically; their headings follow their own
circling, which dominates when they ride on a slow drift.
"""
import math
import struct
import sys

WIDTH, HEIGHT = 1024.0, 640.0
MARGIN = 140.0  # how far beyond an edge a path starts and ends


def heading(x1, y1, x2, y2):
    """Heading of the move from (x2, y2) to (x1, y1) in path coordinates (y down).

    With y growing downwards, a clockwise turn on the screen is a turn towards +y, so the
    heading is the plain angle of the move in path coordinates."""
    if x1 == x2 and y1 == y2:
        return 0.0
    a = math.atan2(y1 - y2, x1 - x2) % (2 * math.pi)
    return 0.0 if a >= 2 * math.pi else a


def with_headings(points, cyclic=False):
    out = []
    n = len(points)
    for i, (x, y) in enumerate(points):
        if i + 1 < n:
            nx, ny = points[i + 1]
            out.append((x, y, heading(nx, ny, x, y)))
        elif cyclic:
            nx, ny = points[0]
            out.append((x, y, heading(nx, ny, x, y)))
        else:
            px, py = points[i - 1]
            out.append((x, y, heading(x, y, px, py)))
    return out


def resample(curve, speed):
    """Points at `speed` spacing along a densely sampled curve (list of (x, y))."""
    out = [curve[0]]
    carry = 0.0
    for (ax, ay), (bx, by) in zip(curve, curve[1:]):
        seg = math.hypot(bx - ax, by - ay)
        if seg == 0:
            continue
        t = speed - carry
        while t <= seg:
            out.append((ax + (bx - ax) * t / seg, ay + (by - ay) * t / seg))
            t += speed
        carry = seg - (t - speed)
    return out


def edge_point(edge, f):
    """A point beyond edge 0 left, 1 top, 2 right, 3 bottom at fraction f along it."""
    if edge == 0:
        return (-MARGIN, HEIGHT * f)
    if edge == 1:
        return (WIDTH * f, -MARGIN)
    if edge == 2:
        return (WIDTH + MARGIN, HEIGHT * f)
    return (WIDTH * f, HEIGHT + MARGIN)


def crossing(i):
    """Entry and exit of the i-th crossing: opposite edges mostly, adjacent ones sometimes."""
    entry = i % 4
    exit_edge = (entry + 2) % 4 if i % 5 != 4 else (entry + 1) % 4
    f_in = 0.15 + 0.7 * ((i * 37) % 11) / 10.0
    f_out = 0.15 + 0.7 * ((i * 53 + 3) % 11) / 10.0
    return edge_point(entry, f_in), edge_point(exit_edge, f_out)


def dense_line(p, q, n=400):
    return [(p[0] + (q[0] - p[0]) * k / n, p[1] + (q[1] - p[1]) * k / n) for k in range(n + 1)]


def line_path(i):
    p, q = crossing(i)
    return resample(dense_line(p, q), 1.6 + 0.2 * (i % 9))


def arc_path(i):
    p, q = crossing(i)
    mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy)
    bow = (0.2 + 0.05 * (i % 5)) * length
    side = 1 if i % 2 == 0 else -1
    if i % 5 == 4:
        # Corner crossings bow towards the middle of the field, never out of it.
        inward = (WIDTH / 2 - mx) * -dy + (HEIGHT / 2 - my) * dx
        side = 1 if inward > 0 else -1
    cx, cy = mx - dy / length * bow * side, my + dx / length * bow * side
    curve = []
    for k in range(801):
        t = k / 800
        u = 1 - t
        curve.append((u * u * p[0] + 2 * u * t * cx + t * t * q[0], u * u * p[1] + 2 * u * t * cy + t * t * q[1]))
    return resample(curve, 1.8 + 0.2 * (i % 7))


def wave_path(i):
    p, q = crossing(i)
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    amplitude = 30 + 12 * (i % 6)
    wavelength = 240 + 40 * (i % 7)
    curve = []
    for k in range(1601):
        s = length * k / 1600
        w = amplitude * math.sin(2 * math.pi * s / wavelength)
        curve.append((p[0] + dx * s / length + nx * w, p[1] + dy * s / length + ny * w))
    return resample(curve, 1.8 + 0.15 * (i % 8))


def loop_path(i):
    p, q = crossing(i)
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux
    radius = 70 + 10 * (i % 6)
    side = 1 if i % 2 == 0 else -1
    half = length / 2
    curve = [(p[0] + ux * half * k / 400, p[1] + uy * half * k / 400) for k in range(401)]
    mx, my = curve[-1]
    # One full turn that leaves in the direction it came in, centred beside the line.
    cx, cy = mx + nx * radius * side, my + ny * radius * side
    start = math.atan2(my - cy, mx - cx)
    for k in range(1, 601):
        a = start + side * 2 * math.pi * k / 600
        curve.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    curve += [(mx + ux * half * k / 400, my + uy * half * k / 400) for k in range(1, 401)]
    return resample(curve, 2.0 + 0.15 * (i % 6))


def drift_path(i):
    p, q = crossing(i)
    return resample(dense_line(p, q), 0.6 + 0.05 * (i % 6))


def circle_path(i):
    radius = 40 + 8 * i
    count = 120 + 20 * i
    return [(radius * math.cos(2 * math.pi * k / count), radius * math.sin(2 * math.pi * k / count))
            for k in range(count)]


def figure_eight_path(i):
    size = 60 + 20 * i
    count = 240 + 40 * i
    return [(size * math.sin(2 * math.pi * k / count), size * 0.5 * math.sin(4 * math.pi * k / count))
            for k in range(count)]


def library():
    paths = []
    makers = [(0, line_path), (40, arc_path), (80, wave_path), (120, loop_path)]
    for base, make in makers:
        for i in range(40):
            paths.append((base + i, with_headings(make(i))))
    for i in range(20):
        paths.append((160 + i, with_headings(drift_path(i))))
    for i in range(12):
        paths.append((1000 + i, with_headings(circle_path(i), cyclic=True)))
    for i in range(4):
        paths.append((1012 + i, with_headings(figure_eight_path(i), cyclic=True)))
    return paths


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_trace_data.py OUTPUT\n")
        return 2
    out = bytearray()
    for number, points in library():
        out += struct.pack("<ii", number, len(points))
        for x, y, a in points:
            out += struct.pack("<fff", x, y, a)
    with open(sys.argv[1], "wb") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
