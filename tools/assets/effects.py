"""Catalogue sheets that are not fish: bullets, nets, coins, the bingo plate, hints and waves."""
import math

import cairo

from . import draw
from .draw import INK, ellipse, fill_stroke, hsv, shade

TAU = 2 * math.pi

# Bullet kind k (1..7): hue and size grow with the cannon's power.
BULLET_HUES = [0.55, 0.33, 0.13, 0.08, 0.83, 0.0, 0.75]


def bullet(k):
    hue = BULLET_HUES[k - 1]
    fw, fh = 28 + 4 * k, 44 + 6 * k

    def cell(ctx, i, w, h):
        ctx.translate(w / 2, h / 2)
        r = w * 0.34
        # bullets fly up (the cannon turns them); a flickering flame trails below
        flame = 0.8 + 0.2 * math.sin(TAU * i / 4)
        ctx.move_to(-r * 0.7, r * 0.3)
        ctx.curve_to(-r * 0.4, h * 0.3 * flame, r * 0.4, h * 0.3 * flame, r * 0.7, r * 0.3)
        ctx.close_path()
        ctx.set_source(draw.vgrad(0, h / 2, [(0, hsv(hue, 0.6, 1, 0.9)), (1, hsv(hue, 0.9, 1, 0))]))
        ctx.fill()
        ctx.move_to(0, -h * 0.42)
        ctx.curve_to(r, -h * 0.3, r, r * 0.6, 0, r * 0.8)
        ctx.curve_to(-r, r * 0.6, -r, -h * 0.3, 0, -h * 0.42)
        fill_stroke(ctx, draw.rgrad(-r * 0.3, -r, r * 2, [(0, (1, 1, 1)), (0.4, hsv(hue, 0.7, 1)), (1, hsv(hue, 0.9, 0.7))]), INK, 1.5)
    return draw.sheet(fw, fh, 4, 1, cell)


def net(k):
    hue = BULLET_HUES[k - 1]
    size = 96 + 8 * k

    def cell(ctx, i, w, h):
        t = i / 7
        ctx.translate(w / 2, h / 2)
        r = w * (0.30 + 0.16 * t)
        a = 1.0 - 0.7 * max(0, t - 0.5) * 2
        ctx.set_source(draw.rgrad(0, 0, r, [(0, hsv(hue, 0.3, 1, 0.05 * a)), (0.8, hsv(hue, 0.5, 1, 0.35 * a)), (1, hsv(hue, 0.8, 1, 0))]))
        ctx.paint()
        ctx.set_line_width(2)
        for j in range(12):  # the net's mesh: spokes and rings
            an = j * TAU / 12 + t * 0.5
            ctx.move_to(0, 0)
            ctx.line_to(math.cos(an) * r, math.sin(an) * r)
        for ring in (0.35, 0.65, 0.95):
            ctx.new_sub_path()
            ctx.arc(0, 0, r * ring, 0, TAU)
        draw.rgba(ctx, hsv(hue, 0.5, 1, 0.9 * a))
        ctx.stroke()
    return draw.sheet(size, size, 4, 2, cell)


def coin_face(ctx, r, squash, gold=True):
    base = (1.0, 0.80, 0.15) if gold else (0.85, 0.88, 0.95)
    ellipse(ctx, 0, 0, r * max(0.08, squash), r)
    fill_stroke(ctx, draw.rgrad(-r * 0.3, -r * 0.3, r * 1.5, [(0, shade(base, 1.5)), (0.6, base), (1, shade(base, 0.6))]),
                shade(base, 0.4), max(1.5, r * 0.1))
    if squash > 0.3:
        ellipse(ctx, 0, 0, r * squash * 0.7, r * 0.7)
        draw.rgba(ctx, shade(base, 0.6))
        ctx.set_line_width(max(1, r * 0.08))
        ctx.stroke()
        draw.star(ctx, 0, 0, r * 0.45 * squash, r * 0.2 * squash, 5)
        draw.rgba(ctx, shade(base, 0.7))
        ctx.fill()


def coin2():
    def cell(ctx, i, w, h):
        ctx.translate(w / 2, h / 2)
        coin_face(ctx, h * 0.42, abs(math.cos(i * math.pi / 6)))
    return draw.sheet(48, 48, 6, 1, cell)


def ray1():
    def cell(ctx, i, w, h):
        ctx.translate(w / 2, h / 2)
        for j in range(12):
            an = j * TAU / 12 + i * TAU / 96
            ctx.move_to(0, 0)
            ctx.arc(0, 0, w * 0.5, an - 0.09, an + 0.09)
            ctx.close_path()
        ctx.set_source(draw.rgrad(0, 0, w * 0.5, [(0, (1, 1, 0.8, 0.9)), (1, (1, 0.8, 0.2, 0))]))
        ctx.fill()
    return draw.sheet(160, 160, 4, 2, cell)


def dish():
    def paint(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        r = w * 0.47
        ellipse(ctx, 0, 0, r, r)
        fill_stroke(ctx, draw.rgrad(0, 0, r, [(0, (0.5, 0.95, 1, 0.25)), (0.8, (0.3, 0.7, 1, 0.55)), (1, (0.9, 1, 1, 0.9))]), INK, 2)
        for j in range(8):
            an = j * TAU / 8
            ellipse(ctx, math.cos(an) * r * 0.85, math.sin(an) * r * 0.85, r * 0.08, r * 0.08)
            fill_stroke(ctx, (1, 0.85, 0.2), INK, 1)
    return draw.render(120, 120, paint)


def halo():
    def paint(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        r = w * 0.48
        for j in range(16):
            an = j * TAU / 16
            ctx.move_to(0, 0)
            ctx.arc(0, 0, r, an - 0.1, an + 0.1)
            ctx.close_path()
        ctx.set_source(draw.rgrad(0, 0, r, [(0, (1, 0.95, 0.6, 0.0)), (0.5, (1, 0.85, 0.3, 0.6)), (1, (1, 0.6, 0.1, 0))]))
        ctx.fill()
        ellipse(ctx, 0, 0, r * 0.62, r * 0.62)
        draw.rgba(ctx, (1, 0.9, 0.3, 0.9))
        ctx.set_line_width(4)
        ctx.stroke()
    return draw.render(200, 200, paint)


def position():
    def cell(ctx, i, w, h):
        ctx.translate(w / 2, h * 0.45 + 6 * math.sin(TAU * i / 8))
        ctx.move_to(-w * 0.3, -h * 0.2)
        ctx.line_to(w * 0.3, -h * 0.2)
        ctx.line_to(0, h * 0.3)
        ctx.close_path()
        fill_stroke(ctx, (1, 0.9, 0.2), INK, 3)
        draw.text(ctx, "你", 0, -h * 0.05, h * 0.22, fill=(0.9, 0.2, 0.1), line=None)
    return draw.sheet(72, 80, 4, 2, cell)


def bingo():
    def cell(ctx, i, w, h):
        ctx.translate(w / 2, h / 2)
        r = w * 0.46
        ctx.rotate(i * TAU / 16)
        draw.star(ctx, 0, 0, r, r * 0.82, 16)
        fill_stroke(ctx, (1, 0.75, 0.1), INK, 2.5)
        ellipse(ctx, 0, 0, r * 0.7, r * 0.7)
        fill_stroke(ctx, draw.rgrad(0, 0, r * 0.7, [(0, (0.95, 0.25, 0.2)), (1, (0.6, 0.05, 0.1))]), (1, 0.9, 0.5), 3)
    return draw.sheet(150, 150, 4, 1, cell)


def digits(cw, ch, chars, fill, line=INK, size=0.8):
    """A character map: one cell per character, side by side."""
    def paint(ctx, w, h):
        for i, c in enumerate(chars):
            if c != " ":
                draw.text(ctx, c, cw * i + cw / 2, ch / 2, ch * size, fill=fill, line=line, width=max(2, ch / 10))
    return draw.render(cw * len(chars), ch, paint)


def lock_line():
    def paint(ctx, w, h):
        ellipse(ctx, w / 2, h / 2, w * 0.4, h * 0.4)
        fill_stroke(ctx, draw.rgrad(w / 2, h / 2, w * 0.4, [(0, (1, 1, 1)), (1, (1, 0.4, 0.3))]), INK, 1.5)
    return draw.render(16, 16, paint)


def scene_wave():
    def cell(ctx, i, w, h):
        ctx.move_to(w, 0)
        for y in range(0, h + 1, 8):
            x = w * 0.45 + w * 0.25 * math.sin(y / h * TAU * 3 + i * TAU / 4)
            ctx.line_to(x, y)
        ctx.line_to(w, h)
        ctx.close_path()
        g = cairo.LinearGradient(0, 0, w, 0)
        g.add_color_stop_rgba(0.2, 1, 1, 1, 0.95)
        g.add_color_stop_rgba(0.6, 0.6, 0.9, 1, 0.6)
        g.add_color_stop_rgba(1, 0.3, 0.6, 1, 0.0)
        ctx.set_source(g)
        ctx.fill()
    return draw.sheet(96, 320, 4, 1, cell)


def loading():
    def cell(ctx, i, w, h):
        ctx.translate(w / 2, h / 2)
        for j in range(8):
            an = j * TAU / 8
            a = ((j - i) % 8) / 8
            ellipse(ctx, math.cos(an) * w * 0.34, math.sin(an) * w * 0.34, w * 0.08, w * 0.08)
            draw.rgba(ctx, (1, 0.9, 0.3, 0.25 + 0.75 * (1 - a)))
            ctx.fill()
    return draw.sheet(64, 64, 4, 2, cell)


SEAT_HUES = [0.0, 0.33, 0.58, 0.12]


def lock_flag(s):
    hue = SEAT_HUES[s - 1]

    def paint(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        r = w * 0.4
        ctx.set_line_width(4)
        ellipse(ctx, 0, 0, r, r)
        draw.rgba(ctx, hsv(hue, 0.8, 1))
        ctx.stroke()
        for j in range(4):
            an = j * math.pi / 2
            ctx.move_to(math.cos(an) * r * 0.5, math.sin(an) * r * 0.5)
            ctx.line_to(math.cos(an) * r * 1.2, math.sin(an) * r * 1.2)
        ctx.stroke()
        draw.text(ctx, str(s), 0, 0, r, fill=hsv(hue, 0.6, 1))
    return draw.render(64, 64, paint)
