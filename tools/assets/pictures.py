"""Pictures the code names by path: backgrounds, water, the encyclopaedia, character maps, UI pieces."""
import math
import random

import cairo

from . import draw, effects, fish
from .draw import INK, ellipse, fill_stroke, hsv, shade

TAU = 2 * math.pi


def seabed(w, h, hue, seed):
    """A bright undersea background: light from above, sand, rocks, weeds and rays."""
    rnd = random.Random(seed)

    def paint(ctx, w, h):
        ctx.set_source(draw.vgrad(0, h, [(0, hsv(hue, 0.55, 0.95)), (0.6, hsv(hue + 0.03, 0.85, 0.7)),
                                         (1, hsv(hue + 0.06, 0.9, 0.45))]))
        ctx.paint()
        for i in range(7):  # light shafts
            x = rnd.uniform(0, w)
            ctx.move_to(x, 0)
            ctx.line_to(x + 40, 0)
            ctx.line_to(x - 120 + rnd.uniform(-40, 40), h)
            ctx.line_to(x - 220, h)
            ctx.close_path()
            draw.rgba(ctx, (1, 1, 1, 0.06))
            ctx.fill()
        ctx.move_to(0, h * 0.82)
        # The sand's edge runs to the right edge, whatever the width.
        for x in list(range(0, w, 32)) + [w]:
            ctx.line_to(x, h * 0.82 + 14 * math.sin(x / 90 + seed))
        ctx.line_to(w, h)
        ctx.line_to(0, h)
        ctx.close_path()
        ctx.set_source(draw.vgrad(h * 0.8, h, [(0, (0.95, 0.85, 0.55)), (1, (0.75, 0.6, 0.35))]))
        ctx.fill()
        for i in range(6):  # rocks
            x, r = rnd.uniform(0, w), rnd.uniform(30, 70)
            ellipse(ctx, x, h * 0.88, r * 1.4, r * 0.7)
            fill_stroke(ctx, hsv(hue + 0.5, 0.25, rnd.uniform(0.35, 0.55)), shade(hsv(hue, 0.5, 0.3), 1), 2)
        for i in range(14):  # weeds and coral
            x = rnd.uniform(0, w)
            hh = rnd.uniform(60, 160)
            c = hsv(rnd.choice([0.33, 0.95, 0.08, 0.45]), 0.75, 0.85)
            ctx.move_to(x, h * 0.9)
            ctx.curve_to(x + 20, h * 0.9 - hh * 0.3, x - 20, h * 0.9 - hh * 0.7, x + 6, h * 0.9 - hh)
            draw.rgba(ctx, c)
            ctx.set_line_width(rnd.uniform(6, 12))
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.stroke()
        for i in range(30):  # bubbles
            x, y, r = rnd.uniform(0, w), rnd.uniform(0, h * 0.8), rnd.uniform(2, 7)
            ellipse(ctx, x, y, r, r)
            draw.rgba(ctx, (1, 1, 1, 0.35))
            ctx.set_line_width(1.5)
            ctx.stroke()
    return draw.render(w, h, paint)


def water(i):
    """One of 16 caustic frames; shown at twice its size it covers the 1024 x 640 canvas."""
    def paint(ctx, w, h):
        rnd = random.Random(7)
        t = i / 16
        for j in range(110):
            x0, y0 = rnd.uniform(0, w), rnd.uniform(0, h)
            r = rnd.uniform(12, 30)
            x = (x0 + 10 * math.sin(TAU * (t + j / 110))) % w
            y = (y0 + 10 * math.cos(TAU * (t + j / 55))) % h
            ellipse(ctx, x, y, r, r * 0.7)
            draw.rgba(ctx, (1, 1, 1, 0.16))
            ctx.set_line_width(3)
            ctx.stroke()
    return draw.render(512, 320, paint)


def encyclopaedia(kind):
    """One picture per fish kind (1..41): the look the room shows for it."""
    def paint(ctx, w, h):
        if kind <= 24 or kind == 41:
            k = fish.kind_for_entry(kind) if kind != 24 else fish.KINDS[23]
            fw, fh = k.w, k.h
            s = min(w / fw, h / fh)
            ctx.translate((w - fw * s) / 2, (h - fh * s) / 2)
            ctx.scale(s, s)
            if kind == 24:
                ctx.translate(fw / 2, fh / 2)
                fish.starfish(ctx, k, fw * 0.9, fh * 0.9, 0)
            else:
                fish.paint_fish(ctx, k, fw, fh, 0.25)
        elif kind <= 30:
            n, small = fish.DISH_KINDS[kind - 1]
            for i in range(n):
                cx = w * (i + 0.5) / n
                ctx.save()
                ctx.translate(cx, h / 2)
                r = w / n * 0.48
                ellipse(ctx, 0, 0, r, r)
                fill_stroke(ctx, (0.4, 0.85, 1, 0.5), INK, 2)
                k = fish.KINDS[small]
                s = r * 1.6 / k.w
                ctx.translate(-k.w * s / 2, -k.h * s / 2)
                ctx.scale(s, s)
                fish.paint_fish(ctx, k, k.w, k.h, 0.25)
                ctx.restore()
        else:
            k = fish.KINDS[kind - 31]
            ctx.save()
            ctx.translate(w / 2, h / 2)
            r = min(w, h) * 0.48
            ctx.set_source(draw.rgrad(0, 0, r, [(0, (1, 0.95, 0.5, 0.1)), (0.7, (1, 0.8, 0.2, 0.7)), (1, (1, 0.6, 0.1, 0))]))
            ctx.paint()
            s = r * 1.5 / k.w
            ctx.translate(-k.w * s / 2, -k.h * s / 2)
            ctx.scale(s, s)
            fish.paint_fish(ctx, k, k.w, k.h, 0.25)
            ctx.restore()
    return draw.render(160, 120, paint)


def head(i):
    hues = [0.05, 0.58, 0.33, 0.9, 0.12, 0.75, 0.5, 0.0]

    def paint(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        r = w * 0.46
        ellipse(ctx, 0, 0, r, r)
        fill_stroke(ctx, draw.rgrad(0, -r * 0.3, r * 1.3, [(0, hsv(hues[i], 0.3, 1)), (1, hsv(hues[i], 0.7, 0.8))]), INK, 3)
        skin = (1, 0.86, 0.72)
        ellipse(ctx, 0, r * 0.1, r * 0.55, r * 0.6)
        fill_stroke(ctx, skin, INK, 2.5)
        ctx.arc(0, r * 0.0, r * 0.58, math.pi * 1.05, math.pi * 1.95)
        ctx.close_path()
        fill_stroke(ctx, hsv(hues[i] + 0.5, 0.7, 0.4), INK, 2)
        for s in (-1, 1):
            ellipse(ctx, s * r * 0.2, r * 0.1, r * 0.07, r * 0.09)
            draw.rgba(ctx, INK)
            ctx.fill()
        ctx.arc(0, r * 0.25, r * 0.18, 0.2, math.pi - 0.2)
        ctx.set_line_width(2.5)
        ctx.stroke()
    return draw.render(96, 96, paint)


def charmaps(pack):
    maps = [("UI/score_num_big.png", 36, 44, "0123456789", (1, 0.85, 0.2)),
            ("UI/ticket_num.png", 27, 33, "0123456789       A", (0.5, 1, 0.6)),
            ("prize/bingo_num.png", 31, 37, "0123456789", (1, 0.9, 0.3)),
            ("cannon/pao_mul_text.png", 19, 17, "0123456789百千万", (1, 1, 1)),
            ("NewSetPersonInf/shuzi.png", 27, 35, "0123456789", (1, 0.5, 0.3))]
    for name, cw, ch, chars, colour in maps:
        img = effects.digits(cw, ch, chars, colour)
        pack.write_image(name, img, "charmaps", name.split("/")[-1])


def make(pack):
    pack.write_image("Scene/bg1.jpg", seabed(1024, 640, 0.52, 1), "backgrounds", "bg1")
    pack.write_image("Scene/bg2.jpg", seabed(1024, 640, 0.45, 2), "backgrounds", "bg2")
    pack.write_image("Scene/bg3.jpg", seabed(1024, 640, 0.62, 3), "backgrounds", "bg3")
    pack.write_image("LogScene/bg.jpg", seabed(1024, 640, 0.55, 4), "backgrounds", "login")
    # Drawn unscaled and 50 points high: wide and tall enough for a 19.5:9 screen.
    pack.write_image("LayerLoad/enter_room_bg.jpg", seabed(1400, 760, 0.58, 5), "backgrounds", "loading")
    for i in range(1, 17):
        pack.write_image("Scene/water%d.png" % i, water(i - 1), "water" if i == 1 else None, "water%d" % i)
    for k in range(1, 42):
        pack.write_image("fishEncyclopediaImage/fish (%d).png" % k, encyclopaedia(k), "encyclopaedia", "fish (%d)" % k)
    for i in range(8):
        pack.write_image("changeHead/%d.png" % i, head(i), "ui", "head %d" % i)
    charmaps(pack)
    lobby_cards(pack)


ROOMS = ["百炮房", "千炮房", "万炮房", "初级比赛房"]
ROOM_HUES = [0.55, 0.33, 0.08, 0.82]
CARD_W, CARD_H = 240, 340


def card_bg(i):
    hue = ROOM_HUES[i]

    def paint(ctx, w, h):
        draw.round_rect(ctx, 6, 6, w - 12, h - 12, 26)
        # A see-through middle: the room's fish swim behind the face.
        fill_stroke(ctx, draw.vgrad(0, h, [(0, hsv(hue, 0.45, 1)), (0.5, hsv(hue, 0.6, 0.9, 0.3)),
                                           (1, hsv(hue + 0.05, 0.9, 0.65))]), INK, 5)
        draw.round_rect(ctx, 18, 18, w - 36, h - 36, 18)
        draw.rgba(ctx, (1, 1, 1, 0.5))
        ctx.set_line_width(3)
        ctx.stroke()
        for j in range(6):
            ellipse(ctx, 40 + j * 33, h - 40 - (j % 2) * 14, 6, 6)
            draw.rgba(ctx, (1, 1, 1, 0.4))
            ctx.stroke()
    return draw.render(CARD_W, CARD_H, paint)


def card_glow(i):
    hue = ROOM_HUES[i]

    def paint(ctx, w, h):
        ctx.set_source(draw.rgrad(w / 2, h / 2, w * 0.7, [(0, hsv(hue, 0.3, 1, 0.7)), (1, hsv(hue, 0.6, 1, 0))]))
        ctx.paint()
    return draw.render(CARD_W, CARD_H, paint)


def title_bg(i):
    def paint(ctx, w, h):
        ctx.move_to(10, h * 0.2)
        ctx.line_to(w - 10, h * 0.2)
        ctx.line_to(w - 28, h / 2)
        ctx.line_to(w - 10, h * 0.8)
        ctx.line_to(10, h * 0.8)
        ctx.line_to(28, h / 2)
        ctx.close_path()
        fill_stroke(ctx, draw.vgrad(0, h, [(0, (1, 0.85, 0.3)), (1, (0.9, 0.45, 0.1))]), INK, 3)
    return draw.render(220, 64, paint)


def title(i):
    def paint(ctx, w, h):
        draw.text(ctx, ROOMS[i], w / 2, h / 2, 30, fill=(1, 1, 1))
    return draw.render(200, 48, paint)


def card_fish(i, cols=4, rows=2):
    k = fish.KINDS[[3, 11, 17, 19][i]]
    return fish.live_sheet(k, cols, rows)


def lobby_cards(pack):
    for i in range(len(ROOMS)):
        pack.write_image("Lobby/room/card_bg_%d.png" % i, card_bg(i), "lobby", "card %d" % i)
        pack.write_image("Lobby/room/card_glow_%d.png" % i, card_glow(i))
        pack.write_image("Lobby/room/title_bg_%d.png" % i, title_bg(i))
        pack.write_image("Lobby/room/title_%d.png" % i, title(i), "lobby", ROOMS[i])
        pack.write_image("Lobby/room/card_fish_%d.png" % i, card_fish(i))
    pack.write_image("Lobby/lobbySelect1.png", card_glow(0), "lobby", "lobbySelect1")
