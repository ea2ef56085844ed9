"""The 41 fish kinds: each its own silhouette and colours, bigger as it is worth more,
facing right. Swim frames move the tail and fins; death frames shake and flash."""
import math
from dataclasses import dataclass, replace

import cairo

from . import draw
from .draw import INK, ellipse, fill_stroke, hsv, shade

TAU = 2 * math.pi


@dataclass(frozen=True)
class Kind:
    name: str          # the game's name for the fish
    w: int             # frame size
    h: int
    shape: str         # generic, shark, ray, turtle, puffer, angler, dragon, crab, jelly, whale, mermaid
    hue: float
    hue2: float
    tail: str = "fork"  # fork, round, lunate, fan
    pattern: str = ""   # stripes, spots, band, scales, ""
    fin: str = "low"    # low, tall, sail, crest, none
    aspect: float = 0.42  # body height over body length


KINDS = [
    Kind("小黄鱼", 64, 40, "generic", 0.14, 0.08, "fork", "", "low", 0.40),
    Kind("小草鱼", 72, 44, "generic", 0.30, 0.18, "round", "stripes", "low", 0.36),
    Kind("热带鱼", 76, 52, "generic", 0.55, 0.12, "fork", "band", "tall", 0.55),
    Kind("小丑鱼", 80, 52, "generic", 0.06, 0.0, "round", "band", "low", 0.48),
    Kind("河豚", 84, 72, "puffer", 0.11, 0.55, "fan", "spots", "none", 0.80),
    Kind("蝴蝶鱼", 88, 72, "generic", 0.16, 0.95, "round", "stripes", "sail", 0.78),
    Kind("灯笼鱼", 96, 72, "angler", 0.72, 0.15, "round", "spots", "low", 0.60),
    Kind("海龟", 108, 84, "turtle", 0.36, 0.10, "round", "scales", "none", 0.62),
    Kind("神仙鱼", 104, 96, "generic", 0.62, 0.14, "fan", "stripes", "sail", 0.85),
    Kind("孔雀鱼", 116, 72, "generic", 0.85, 0.50, "fan", "spots", "crest", 0.45),
    Kind("魔鬼鱼", 132, 112, "ray", 0.60, 0.00, "round", "spots", "none", 0.70),
    Kind("剑鱼", 156, 72, "sword", 0.58, 0.10, "lunate", "stripes", "sail", 0.30),
    Kind("银鲨", 172, 88, "shark", 0.57, 0.00, "lunate", "", "tall", 0.30),
    Kind("金鲨", 184, 96, "shark", 0.12, 0.05, "lunate", "stripes", "tall", 0.32),
    Kind("章鱼", 150, 140, "jelly", 0.93, 0.80, "round", "spots", "none", 0.70),
    Kind("蓝鲸", 210, 110, "whale", 0.60, 0.52, "lunate", "band", "low", 0.38),
    Kind("锤头鲨", 220, 110, "shark", 0.45, 0.10, "lunate", "spots", "tall", 0.30),
    Kind("帝王蟹", 180, 140, "crab", 0.02, 0.10, "round", "spots", "none", 0.55),
    Kind("火龙", 260, 130, "dragon", 0.02, 0.13, "fan", "scales", "crest", 0.22),
    Kind("美人鱼", 230, 150, "mermaid", 0.45, 0.92, "fan", "scales", "none", 0.40),
    Kind("黄金巨鲸", 270, 150, "whale", 0.13, 0.08, "lunate", "scales", "low", 0.40),
    Kind("冰冻鱼", 170, 120, "generic", 0.53, 0.50, "fan", "spots", "crest", 0.55),
    Kind("电鳗炸弹", 200, 110, "dragon", 0.75, 0.18, "round", "band", "crest", 0.20),
    Kind("旋风海星", 150, 150, "star", 0.10, 0.95, "round", "", "none", 1.0),
]
# 24..29: dishes of small fish; 30..39: kings in a halo; 40: the prize fish.
DISH_KINDS = {24: (3, 3), 25: (3, 4), 26: (3, 6), 27: (4, 5), 28: (4, 7), 29: (4, 9)}
PRIZE = Kind("奖券鱼", 240, 150, "generic", 0.13, 0.97, "fan", "scales", "crest", 0.50)

# The room styles recolour the big fish: style 1 ("korvan") and style 2 ("tesmar").
STYLE_HUE = {"": 0.0, "korvan": 0.42, "tesmar": 0.70}


def restyle(kind, style):
    shift = STYLE_HUE[style]
    return replace(kind, hue=kind.hue + shift, hue2=kind.hue2 + shift * 0.6)


def body_colours(k):
    main = hsv(k.hue, 0.78, 0.98)
    return main, shade(main, 0.62), hsv(k.hue2, 0.70, 1.0), shade(main, 1.55)


def tail_path(ctx, k, L, H, swing):
    """The tail, hinged at the body's back (x = -L/2), turned by swing radians."""
    ctx.save()
    ctx.translate(-L * 0.46, 0)
    ctx.rotate(swing)
    t = H * 0.95
    s = L * 0.32
    if k.tail == "fork":
        ctx.move_to(0, -H * 0.12)
        ctx.curve_to(-s * 0.4, -t * 0.5, -s * 0.8, -t * 0.75, -s, -t * 0.8)
        ctx.curve_to(-s * 0.75, -t * 0.2, -s * 0.55, 0, -s * 0.6, 0)
        ctx.curve_to(-s * 0.55, 0, -s * 0.75, t * 0.2, -s, t * 0.8)
        ctx.curve_to(-s * 0.8, t * 0.75, -s * 0.4, t * 0.5, 0, H * 0.12)
    elif k.tail == "lunate":
        ctx.move_to(0, -H * 0.08)
        ctx.curve_to(-s * 0.3, -t * 0.3, -s * 0.9, -t * 1.0, -s * 1.1, -t * 1.05)
        ctx.curve_to(-s * 0.8, -t * 0.3, -s * 0.8, t * 0.3, -s * 1.1, t * 1.05)
        ctx.curve_to(-s * 0.9, t * 1.0, -s * 0.3, t * 0.3, 0, H * 0.08)
    elif k.tail == "fan":
        ctx.move_to(0, -H * 0.15)
        ctx.curve_to(-s * 0.5, -t * 0.9, -s * 1.2, -t * 0.9, -s * 1.15, 0)
        ctx.curve_to(-s * 1.2, t * 0.9, -s * 0.5, t * 0.9, 0, H * 0.15)
    else:  # round
        ctx.move_to(0, -H * 0.15)
        ctx.curve_to(-s * 0.6, -t * 0.7, -s * 0.95, -t * 0.4, -s * 0.9, 0)
        ctx.curve_to(-s * 0.95, t * 0.4, -s * 0.6, t * 0.7, 0, H * 0.15)
    ctx.close_path()
    ctx.restore()


def body_path(ctx, L, H, nose=0.5):
    """Fish body from nose (x = L/2) to tail root; nose < 0.5 is blunter."""
    ctx.move_to(L / 2, 0)
    ctx.curve_to(L / 2, -H * nose, L * 0.15, -H / 2, -L * 0.1, -H / 2)
    ctx.curve_to(-L * 0.35, -H / 2, -L * 0.45, -H * 0.2, -L / 2, -H * 0.1)
    ctx.line_to(-L / 2, H * 0.1)
    ctx.curve_to(-L * 0.45, H * 0.2, -L * 0.35, H / 2, -L * 0.1, H / 2)
    ctx.curve_to(L * 0.15, H / 2, L / 2, H * nose, L / 2, 0)
    ctx.close_path()


def eye(ctx, x, y, r):
    ellipse(ctx, x, y, r, r)
    fill_stroke(ctx, (1, 1, 1), INK, max(1.0, r * 0.25))
    ellipse(ctx, x + r * 0.2, y, r * 0.55, r * 0.6)
    draw.rgba(ctx, INK)
    ctx.fill()
    ellipse(ctx, x + r * 0.35, y - r * 0.3, r * 0.2, r * 0.2)
    draw.rgba(ctx, (1, 1, 1))
    ctx.fill()


def pattern(ctx, k, L, H, accent):
    """Marks clipped to the current body path."""
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    draw.rgba(ctx, accent[:3] + (0.85,))
    if k.pattern == "stripes":
        for i in range(4):
            x = L * (0.22 - i * 0.18)
            ctx.rectangle(x - L * 0.04, -H, L * 0.07, 2 * H)
        ctx.fill()
    elif k.pattern == "band":
        for x in (L * 0.18, -L * 0.15):
            ctx.rectangle(x - L * 0.06, -H, L * 0.11, 2 * H)
        ctx.fill_preserve()
        draw.rgba(ctx, INK)
        ctx.set_line_width(1.2)
        ctx.stroke()
    elif k.pattern == "spots":
        for i, (fx, fy) in enumerate([(0.1, -0.2), (-0.12, 0.1), (-0.3, -0.1), (0.25, 0.12), (-0.02, -0.3)]):
            ellipse(ctx, L * fx, H * fy, H * 0.09, H * 0.09)
        ctx.fill()
    elif k.pattern == "scales":
        ctx.set_line_width(max(1.0, H * 0.025))
        draw.rgba(ctx, shade(accent, 0.8)[:3] + (0.6,))
        r = H * 0.12
        for row in range(-3, 4):
            for col in range(-6, 6):
                x = col * r * 1.5 + (row % 2) * r * 0.75
                y = row * r * 0.9
                ctx.new_sub_path()
                ctx.arc(x, y, r, -math.pi / 2, math.pi / 2)
        ctx.stroke()
    ctx.restore()
    ctx.new_path()


def belly_light(ctx, L, H, light):
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    ellipse(ctx, L * 0.05, H * 0.28, L * 0.42, H * 0.25)
    draw.rgba(ctx, light[:3] + (0.55,))
    ctx.fill()
    ellipse(ctx, L * 0.08, -H * 0.25, L * 0.30, H * 0.10)
    draw.rgba(ctx, (1, 1, 1, 0.35))
    ctx.fill()
    ctx.restore()
    ctx.new_path()


def dorsal(ctx, k, L, H, t, dark):
    wave = math.sin(TAU * t) * 0.06
    if k.fin == "none":
        return
    ctx.save()
    if k.fin == "tall":
        ctx.move_to(L * 0.12, -H * 0.45)
        ctx.curve_to(L * 0.02, -H * 0.9, -L * 0.05, -H * (1.05 + wave), -L * 0.12, -H * 1.05)
        ctx.curve_to(-L * 0.08, -H * 0.8, -L * 0.12, -H * 0.6, -L * 0.2, -H * 0.45)
    elif k.fin == "sail":
        ctx.move_to(L * 0.25, -H * 0.4)
        ctx.curve_to(L * 0.1, -H * (1.1 + wave), -L * 0.25, -H * (1.0 - wave), -L * 0.42, -H * 0.2)
        ctx.line_to(-L * 0.35, -H * 0.35)
    elif k.fin == "crest":
        n = 5
        ctx.move_to(L * 0.3, -H * 0.42)
        for i in range(n):
            x0 = L * (0.3 - (i + 0.5) * 0.13)
            x1 = L * (0.3 - (i + 1) * 0.13)
            ctx.line_to(x0 + L * 0.02, -H * (0.85 + 0.1 * math.sin(TAU * t + i)))
            ctx.line_to(x1, -H * 0.45)
    else:  # low
        ctx.move_to(L * 0.15, -H * 0.45)
        ctx.curve_to(L * 0.05, -H * (0.72 + wave), -L * 0.15, -H * 0.72, -L * 0.28, -H * 0.38)
    ctx.close_path()
    fill_stroke(ctx, dark, INK, max(1.2, H * 0.04))
    ctx.restore()


def pectoral(ctx, L, H, t, colour):
    flap = 0.35 + 0.35 * math.sin(TAU * t)
    ctx.save()
    ctx.translate(L * 0.12, H * 0.12)
    ctx.rotate(0.5 + flap)
    ctx.move_to(0, 0)
    ctx.curve_to(-L * 0.05, H * 0.1, -L * 0.16, H * 0.18, -L * 0.2, H * 0.1)
    ctx.curve_to(-L * 0.14, 0, -L * 0.06, -H * 0.04, 0, 0)
    fill_stroke(ctx, colour[:3] + (0.9,), INK, max(1.0, H * 0.03))
    ctx.restore()


def generic(ctx, k, L, H, t, nose=0.5):
    main, dark, accent, light = body_colours(k)
    swing = math.sin(TAU * t) * 0.32
    lw = max(1.5, H * 0.05)
    dorsal(ctx, k, L, H, t, dark)
    # ventral fin
    ctx.move_to(-L * 0.05, H * 0.45)
    ctx.curve_to(-L * 0.1, H * (0.75 + 0.05 * math.sin(TAU * t)), -L * 0.22, H * 0.7, -L * 0.28, H * 0.38)
    ctx.close_path()
    fill_stroke(ctx, dark, INK, lw * 0.8)
    tail_path(ctx, k, L, H, swing)
    fill_stroke(ctx, draw.vgrad(-H, H, [(0, accent), (1, dark)]), INK, lw)
    body_path(ctx, L, H, nose)
    fill_stroke(ctx, draw.vgrad(-H / 2, H / 2, [(0, shade(main, 1.2)), (0.6, main), (1, dark)]), INK, lw)
    body_path(ctx, L, H, nose)
    belly_light(ctx, L, H, light)
    body_path(ctx, L, H, nose)
    pattern(ctx, k, L, H, accent)
    # gill line
    ctx.move_to(L * 0.22, -H * 0.3)
    ctx.curve_to(L * 0.16, -H * 0.1, L * 0.16, H * 0.1, L * 0.22, H * 0.3)
    draw.rgba(ctx, shade(dark, 0.7))
    ctx.set_line_width(lw * 0.7)
    ctx.stroke()
    pectoral(ctx, L, H, t, accent)
    eye(ctx, L * 0.32, -H * 0.08, max(2.5, H * 0.13))
    # mouth
    ctx.move_to(L * 0.49, H * 0.06)
    ctx.line_to(L * 0.43, H * 0.1)
    draw.rgba(ctx, INK)
    ctx.set_line_width(lw * 0.7)
    ctx.stroke()


def swordfish(ctx, k, L, H, t):
    ctx.move_to(L * 0.45, -H * 0.06)
    ctx.line_to(L * 0.78, -H * 0.01)
    ctx.line_to(L * 0.45, H * 0.06)
    ctx.close_path()
    fill_stroke(ctx, shade(body_colours(k)[0], 0.8), INK, max(1.2, H * 0.04))
    generic(ctx, k, L, H, t, nose=0.35)


def shark(ctx, k, L, H, t):
    generic(ctx, k, L, H, t, nose=0.25)
    # teeth row
    ctx.move_to(L * 0.47, H * 0.1)
    for i in range(5):
        ctx.line_to(L * (0.45 - i * 0.03), H * (0.2 if i % 2 == 0 else 0.12))
    draw.rgba(ctx, (1, 1, 1))
    ctx.set_line_width(max(1.0, H * 0.03))
    ctx.stroke()
    if k.name == "锤头鲨":
        ctx.rectangle(L * 0.40, -H * 0.5, L * 0.09, H * 1.0)
        fill_stroke(ctx, body_colours(k)[0], INK, max(1.5, H * 0.04))
        eye(ctx, L * 0.445, -H * 0.4, H * 0.09)
        eye(ctx, L * 0.445, H * 0.4, H * 0.09)


def puffer(ctx, k, L, H, t):
    main, dark, accent, light = body_colours(k)
    r = min(L, H) * 0.5
    puff = 1.0 + 0.05 * math.sin(TAU * t)
    tail_path(ctx, k, r * 2.2, r * 0.9, math.sin(TAU * t) * 0.35)
    fill_stroke(ctx, accent, INK, 2)
    for i in range(16):
        a = i * TAU / 16
        ctx.move_to(math.cos(a - 0.12) * r * puff * 0.95, math.sin(a - 0.12) * r * puff * 0.95)
        ctx.line_to(math.cos(a) * r * puff * 1.22, math.sin(a) * r * puff * 1.22)
        ctx.line_to(math.cos(a + 0.12) * r * puff * 0.95, math.sin(a + 0.12) * r * puff * 0.95)
    fill_stroke(ctx, light, INK, 1.2)
    ellipse(ctx, 0, 0, r * puff, r * puff * 0.95)
    fill_stroke(ctx, draw.rgrad(-r * 0.3, -r * 0.4, r * 1.4, [(0, shade(main, 1.4)), (1, main)]), INK, 2.2)
    ellipse(ctx, 0, 0, r * puff, r * puff * 0.95)
    pattern(ctx, k, r * 2, r * 2, dark)
    pectoral(ctx, r, r, t, accent)
    eye(ctx, r * 0.45, -r * 0.25, r * 0.22)
    ellipse(ctx, r * 0.9, r * 0.2, r * 0.12, r * 0.09)
    fill_stroke(ctx, (1, 0.5, 0.55), INK, 1.5)


def angler(ctx, k, L, H, t):
    generic(ctx, k, L, H, t, nose=0.35)
    glow = 0.7 + 0.3 * math.sin(TAU * t)
    ctx.move_to(L * 0.2, -H * 0.45)
    ctx.curve_to(L * 0.35, -H * 0.95, L * 0.6, -H * 0.9, L * 0.62, -H * 0.55)
    draw.rgba(ctx, INK)
    ctx.set_line_width(2)
    ctx.stroke()
    ellipse(ctx, L * 0.62, -H * 0.5, H * 0.28, H * 0.28)
    ctx.set_source(draw.rgrad(L * 0.62, -H * 0.5, H * 0.28, [(0, (1, 1, 0.7, glow)), (1, (1, 0.9, 0.2, 0))]))
    ctx.fill()
    ellipse(ctx, L * 0.62, -H * 0.5, H * 0.1, H * 0.1)
    fill_stroke(ctx, (1, 0.95, 0.4), INK, 1.2)


def ray(ctx, k, L, H, t):
    main, dark, accent, light = body_colours(k)
    flap = math.sin(TAU * t)
    # tail whip
    ctx.move_to(-L * 0.2, 0)
    ctx.curve_to(-L * 0.4, H * 0.08 * flap, -L * 0.55, -H * 0.08 * flap, -L * 0.72, H * 0.05 * flap)
    draw.rgba(ctx, INK)
    ctx.set_line_width(max(2, H * 0.04))
    ctx.stroke()
    for side in (-1, 1):
        tip = H * (0.95 + 0.12 * flap * side)
        ctx.move_to(L * 0.35, 0)
        ctx.curve_to(L * 0.2, side * H * 0.3, L * 0.05, side * tip * 0.9, -L * 0.1, side * tip)
        ctx.curve_to(-L * 0.15, side * H * 0.5, -L * 0.25, side * H * 0.15, -L * 0.25, 0)
        ctx.close_path()
        fill_stroke(ctx, draw.vgrad(-H, H, [(0, shade(main, 1.2)), (1, dark)]), INK, 2)
    ellipse(ctx, L * 0.05, 0, L * 0.3, H * 0.28)
    fill_stroke(ctx, main, INK, 2)
    ellipse(ctx, L * 0.05, 0, L * 0.3, H * 0.28)
    pattern(ctx, k, L, H, light)
    for side in (-1, 1):
        ctx.move_to(L * 0.32, side * H * 0.12)
        ctx.curve_to(L * 0.45, side * H * 0.15, L * 0.45, side * H * 0.28, L * 0.38, side * H * 0.3)
        fill_stroke(ctx, dark, INK, 1.5)
    eye(ctx, L * 0.25, -H * 0.12, H * 0.07)
    eye(ctx, L * 0.25, H * 0.12, H * 0.07)


def turtle(ctx, k, L, H, t):
    main, dark, accent, light = body_colours(k)
    skin = hsv(0.25, 0.5, 0.85)
    flap = math.sin(TAU * t)
    for side, ph in ((-1, 0), (1, math.pi)):
        ctx.save()
        ctx.translate(L * 0.15, side * H * 0.25)
        ctx.rotate(side * (0.4 + 0.35 * math.sin(TAU * t + ph)))
        ellipse(ctx, 0, side * H * 0.25, L * 0.1, H * 0.3)
        fill_stroke(ctx, skin, INK, 2)
        ctx.restore()
        ellipse(ctx, -L * 0.28, side * H * (0.3 + 0.04 * flap), L * 0.09, H * 0.13)
        fill_stroke(ctx, skin, INK, 2)
    ellipse(ctx, L * 0.4, 0, L * 0.12, H * 0.16)
    fill_stroke(ctx, skin, INK, 2)
    eye(ctx, L * 0.44, -H * 0.06, H * 0.06)
    ellipse(ctx, 0, 0, L * 0.34, H * 0.38)
    fill_stroke(ctx, draw.rgrad(-L * 0.1, -H * 0.1, L * 0.4, [(0, shade(main, 1.3)), (1, dark)]), INK, 2.5)
    draw.rgba(ctx, accent[:3] + (0.8,))
    for (x, y, r) in [(0, 0, 0.12), (-0.18, -0.17, 0.08), (0.18, -0.17, 0.08), (-0.18, 0.17, 0.08), (0.18, 0.17, 0.08)]:
        ctx.new_sub_path()
        for i in range(6):
            a = i * TAU / 6
            ctx.line_to(L * (x + r * math.cos(a)), H * (y + r * 1.5 * math.sin(a)))
        ctx.close_path()
    fill_stroke(ctx, accent[:3] + (0.8,), shade(dark, 0.6), 1.5)


def jelly(ctx, k, L, H, t):
    """Octopus: round head forward, tentacles trailing to the left."""
    main, dark, accent, light = body_colours(k)
    for i in range(6):
        y = (i - 2.5) * H * 0.11
        ctx.move_to(-L * 0.05, y)
        ph = TAU * t + i
        ctx.curve_to(-L * 0.2, y + H * 0.1 * math.sin(ph), -L * 0.35, y - H * 0.1 * math.sin(ph),
                     -L * 0.48, y + H * 0.06 * math.sin(ph + 1))
        draw.outlined_stroke(ctx, main, H * 0.065, H * 0.09)
    squash = 1 + 0.05 * math.sin(TAU * t)
    ellipse(ctx, L * 0.15, 0, L * 0.3 * squash, H * 0.36 / squash)
    fill_stroke(ctx, draw.rgrad(L * 0.2, -H * 0.15, L * 0.35, [(0, shade(main, 1.4)), (1, main)]), INK, 2.5)
    ellipse(ctx, L * 0.15, 0, L * 0.3, H * 0.36)
    pattern(ctx, k, L, H, accent)
    eye(ctx, L * 0.3, -H * 0.12, H * 0.08)
    eye(ctx, L * 0.3, H * 0.1, H * 0.08)


def whale(ctx, k, L, H, t):
    generic(ctx, k, L, H, t, nose=0.42)
    if k.hue % 1.0 < 0.2:  # the golden whale wears a crown
        draw.star(ctx, L * 0.1, -H * 0.62, H * 0.22, H * 0.1, 5)
        fill_stroke(ctx, (1, 0.85, 0.2), INK, 1.5)
    spout = 0.5 + 0.5 * math.sin(TAU * t)
    for i in range(3):
        ellipse(ctx, L * 0.18 + i * 5, -H * (0.7 + 0.15 * spout + i * 0.08), 3, 3)
        fill_stroke(ctx, (0.8, 0.95, 1, 0.9), INK, 1)


def dragon(ctx, k, L, H, t):
    """A long serpent: segments along a travelling sine wave."""
    main, dark, accent, light = body_colours(k)
    n = 14
    pts = []
    for i in range(n + 1):
        u = i / n
        x = L * (0.45 - u * 0.95)
        y = H * 0.9 * math.sin(TAU * (u * 1.2 - t)) * (0.3 + 0.7 * u) * 0.6
        pts.append((x, y))
    tail_path(ctx, k, L * 1.9, H * 0.8, math.sin(TAU * t) * 0.3)
    ctx.save()
    ctx.translate(0, pts[-1][1])
    ctx.restore()
    for i in range(n, -1, -1):
        x, y = pts[i]
        r = H * (0.5 - 0.28 * i / n)
        if k.fin == "crest" and i % 2 == 0:
            ctx.move_to(x - r * 0.5, y - r * 0.8)
            ctx.line_to(x, y - r * 1.5)
            ctx.line_to(x + r * 0.5, y - r * 0.8)
            fill_stroke(ctx, accent, INK, 1.5)
        ellipse(ctx, x, y, r * 1.05, r)
        fill_stroke(ctx, draw.vgrad(y - r, y + r, [(0, shade(main, 1.3)), (1, dark)]), INK, 2)
    hx, hy = pts[0]
    r = H * 0.5
    ellipse(ctx, hx + r * 0.5, hy, r * 1.1, r * 0.85)
    fill_stroke(ctx, main, INK, 2.2)
    for side in (-1, 1):  # horns / whiskers
        ctx.move_to(hx + r * 0.2, hy + side * r * 0.6)
        ctx.curve_to(hx - r * 0.4, hy + side * r * 1.2, hx - r * 0.8, hy + side * r * 1.0, hx - r, hy + side * r * 1.4)
        draw.rgba(ctx, shade(accent, 0.8))
        ctx.set_line_width(3)
        ctx.stroke()
    eye(ctx, hx + r * 0.8, hy - r * 0.25, r * 0.25)
    if k.name == "电鳗炸弹":
        for i in range(3):
            x = hx - L * 0.2 * (i + 1)
            ctx.move_to(x, -H * 0.8)
            ctx.line_to(x + 6, -H * 0.5)
            ctx.line_to(x - 2, -H * 0.45)
            ctx.line_to(x + 5, -H * 0.15)
            draw.rgba(ctx, (1, 1, 0.3, 0.5 + 0.5 * math.sin(TAU * t + i)))
            ctx.set_line_width(3)
            ctx.stroke()


def crab(ctx, k, L, H, t):
    main, dark, accent, light = body_colours(k)
    walk = math.sin(TAU * t)
    for side in (-1, 1):
        for j in range(3):
            x = -L * 0.15 + j * L * 0.12
            ctx.move_to(x, side * H * 0.2)
            ctx.line_to(x - L * 0.08, side * H * (0.42 + 0.05 * walk * (1 if j % 2 else -1)))
            ctx.line_to(x - L * 0.12, side * H * 0.5)
            draw.outlined_stroke(ctx, dark, H * 0.045, H * 0.07)
        # claws reach forward (right)
        ctx.save()
        ctx.translate(L * 0.32, side * H * 0.32)
        ctx.rotate(side * 0.15 * walk)
        ellipse(ctx, L * 0.06, 0, L * 0.12, H * 0.13)
        fill_stroke(ctx, main, INK, 2)
        ctx.move_to(L * 0.15, 0)
        ctx.line_to(L * 0.2, side * -H * 0.1)
        ctx.line_to(L * 0.1, 0)
        fill_stroke(ctx, light, INK, 1.5)
        ctx.restore()
    ellipse(ctx, 0, 0, L * 0.3, H * 0.34)
    fill_stroke(ctx, draw.rgrad(0, -H * 0.1, L * 0.32, [(0, shade(main, 1.4)), (1, dark)]), INK, 2.5)
    ellipse(ctx, 0, 0, L * 0.3, H * 0.34)
    pattern(ctx, k, L, H, accent)
    eye(ctx, L * 0.27, -H * 0.1, H * 0.07)
    eye(ctx, L * 0.27, H * 0.1, H * 0.07)


def mermaid(ctx, k, L, H, t):
    """Seen from above swimming right: a fish tail with a human head and flowing hair."""
    main, dark, accent, light = body_colours(k)
    tk = replace(k, tail="fan")
    tail_path(ctx, tk, L * 0.9, H * 0.55, math.sin(TAU * t) * 0.4)
    fill_stroke(ctx, accent, INK, 2)
    body_path(ctx, L * 0.75, H * 0.38, 0.45)
    fill_stroke(ctx, draw.vgrad(-H * 0.2, H * 0.2, [(0, shade(main, 1.3)), (1, dark)]), INK, 2)
    body_path(ctx, L * 0.75, H * 0.38, 0.45)
    pattern(ctx, k, L * 0.75, H * 0.38, light)
    skin = (1.0, 0.85, 0.72)
    for side in (-1, 1):
        ctx.move_to(L * 0.25, side * H * 0.1)
        ctx.line_to(L * 0.35, side * H * (0.3 + 0.05 * math.sin(TAU * t)))
        draw.outlined_stroke(ctx, skin, H * 0.055, H * 0.08)
    hair = hsv(k.hue2, 0.8, 0.9)
    for i in range(5):
        y = (i - 2) * H * 0.06
        ctx.move_to(L * 0.36, y)
        ctx.curve_to(L * 0.25, y + H * 0.1 * math.sin(TAU * t + i), L * 0.15, y, L * 0.05, y + H * 0.05 * math.sin(TAU * t + i))
        draw.rgba(ctx, hair)
        ctx.set_line_width(H * 0.07)
        ctx.stroke()
    ellipse(ctx, L * 0.4, 0, H * 0.13, H * 0.13)
    fill_stroke(ctx, skin, INK, 2)
    draw.star(ctx, L * 0.4, -H * 0.16, H * 0.08, H * 0.04)
    fill_stroke(ctx, (1, 0.85, 0.2), INK, 1)
    eye(ctx, L * 0.44, -H * 0.03, H * 0.035)


def starfish(ctx, k, L, H, t, spin=0.0):
    main, dark, accent, light = body_colours(k)
    r = min(L, H) * 0.48
    ctx.save()
    ctx.rotate(spin)
    draw.star(ctx, 0, 0, r, r * 0.45, 5)
    fill_stroke(ctx, draw.rgrad(0, 0, r, [(0, shade(main, 1.5)), (1, main)]), INK, 2.5)
    for i in range(5):
        a = -math.pi / 2 + i * TAU / 5
        for j in range(1, 4):
            ellipse(ctx, math.cos(a) * r * j * 0.22, math.sin(a) * r * j * 0.22, r * 0.05, r * 0.05)
            fill_stroke(ctx, accent, INK, 1)
    ctx.restore()
    eye(ctx, r * 0.12, -r * 0.05, r * 0.09)
    eye(ctx, -r * 0.12, -r * 0.05, r * 0.09)


SHAPES = {"generic": generic, "shark": shark, "puffer": puffer, "angler": angler, "ray": ray,
          "turtle": turtle, "jelly": jelly, "whale": whale, "dragon": dragon, "crab": crab,
          "mermaid": mermaid, "star": starfish, "sword": swordfish}


def paint_fish(ctx, k, fw, fh, t, dying=-1):
    """One frame of a fish centred in a fw x fh cell, phase t in [0, 1).
    dying >= 0 gives death frame number dying: a shake, a belly roll and a white flash."""
    ctx.save()
    ctx.translate(fw / 2, fh / 2)
    L = fw * (0.62 if k.shape in ("generic", "shark", "whale", "angler", "mermaid") else 0.9)
    if k.shape == "sword":
        L = fw * 0.5
    if k.shape in ("generic", "shark", "whale", "angler"):
        ctx.translate(fw * 0.09, 0)  # room for the tail
    if k.shape in ("angler", "whale") or k.name == "剑鱼":
        ctx.translate(-fw * 0.05, 0)  # room for the lure, the spout and the bill
    H = min(fh * 0.86, L * k.aspect) if k.shape not in ("ray", "turtle", "jelly", "crab", "puffer", "star") else fh * 0.5
    if k.shape in ("puffer", "star"):
        L, H = fw * 0.8, fh * 0.8
    if k.shape in ("dragon",):
        L, H = fw * 0.74, fh * 0.45
        ctx.translate(-fw * 0.06, 0)
    if k.shape == "mermaid":
        L, H = fw * 0.7, fh * 0.9
        ctx.translate(fw * 0.04, 0)
    if k.shape == "ray":
        H = fh * 0.45
    if dying >= 0:
        ctx.rotate((0.25 if dying % 2 == 0 else -0.25) + dying * 0.1)
        ctx.scale(1 - 0.04 * dying, 1 - 0.04 * dying)
    SHAPES[k.shape](ctx, k, L, H, t)
    ctx.restore()
    if dying >= 0 and dying % 2 == 1:
        # a white flash over what was drawn
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_ATOP)
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.paint()
        ctx.restore()


def kind_for_entry(number):
    """The kind drawn for catalogue sheet 'fishN' (N = kind + 1)."""
    if number == 41:
        return PRIZE
    return KINDS[number - 1]


def live_sheet(k, cols=4, rows=2):
    n = cols * rows
    sheet = draw.sheet(k.w, k.h, cols, rows, lambda ctx, i, fw, fh: paint_fish(ctx, k, fw, fh, i / n))
    return draw.trim_sheet(sheet, cols, rows)


def die_sheet(k, cols=4, rows=1):
    sheet = draw.sheet(k.w, k.h, cols, rows, lambda ctx, i, fw, fh: paint_fish(ctx, k, fw, fh, 0.25, dying=i))
    return draw.trim_sheet(sheet, cols, rows)


def star_sheet(k, cols=2, rows=1):
    """Kind 23: cell 0 its spinning look, cell 1 the look at death."""
    def cell(ctx, i, fw, fh):
        ctx.save()
        ctx.translate(fw / 2, fh / 2)
        if i == 1:
            ctx.set_source(draw.rgrad(0, 0, fw / 2, [(0, (1, 1, 0.8, 0.9)), (1, (1, 0.6, 0.1, 0))]))
            ctx.paint()
        starfish(ctx, k, fw * 0.9, fh * 0.9, 0.0, spin=0.3 * i)
        ctx.restore()
    return draw.sheet(k.w, k.h, cols, rows, cell)


def prize_extra(ctx, fw, fh, t):
    """The prize fish's ticket glow, drawn at its hotspot by the death sheet."""
    ctx.save()
    ctx.translate(fw / 2, fh / 2)
    r = min(fw, fh) * 0.4 * (0.8 + 0.2 * math.sin(TAU * t))
    ctx.set_source(draw.rgrad(0, 0, r, [(0, (1, 1, 0.7, 0.9)), (1, (1, 0.8, 0.2, 0))]))
    ctx.paint()
    ctx.restore()
