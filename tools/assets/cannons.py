"""The cannon skeletons: ten looks of a body (mount and barrel) and of a muzzle
flash, each an atlas of bone pictures plus a skeleton description."""
import math

from . import atlas, draw
from .draw import INK, ellipse, fill_stroke, hsv, shade

LEVELS = range(1, 11)
# look 1..10: from bronze to rainbow crystal
HUES = [0.08, 0.55, 0.33, 0.13, 0.95, 0.75, 0.5, 0.02, 0.85, 0.16]


def base(level):
    hue = HUES[level - 1]

    def paint(ctx, w, h):
        metal = hsv(hue, 0.55, 0.85)
        draw.round_rect(ctx, 4, h * 0.35, w - 8, h * 0.6, h * 0.25)
        fill_stroke(ctx, draw.vgrad(h * 0.35, h, [(0, shade(metal, 1.4)), (1, shade(metal, 0.55))]), INK, 3)
        ellipse(ctx, w / 2, h * 0.45, w * 0.32, h * 0.38)
        fill_stroke(ctx, draw.rgrad(w / 2, h * 0.3, w * 0.35, [(0, shade(metal, 1.6)), (1, metal)]), INK, 3)
        for i in range(min(level, 5)):
            draw.star(ctx, w / 2 + (i - (min(level, 5) - 1) / 2) * 12, h * 0.82, 5, 2.2)
            fill_stroke(ctx, (1, 0.9, 0.3), INK, 1)
    return draw.render(100, 64, paint)


def barrel(level):
    hue = HUES[level - 1]
    w, h = 34 + 2 * level, 86 + 3 * level

    def paint(ctx, w, h):
        metal = hsv(hue, 0.7, 0.95)
        ctx.move_to(w * 0.2, h - 4)
        ctx.line_to(w * 0.3, 10)
        ctx.line_to(w * 0.7, 10)
        ctx.line_to(w * 0.8, h - 4)
        ctx.close_path()
        g = draw.cairo.LinearGradient(0, 0, w, 0)
        for at, c in ((0, shade(metal, 0.5)), (0.4, shade(metal, 1.5)), (1, shade(metal, 0.6))):
            g.add_color_stop_rgb(at, *c[:3])
        fill_stroke(ctx, g, INK, 3)
        draw.round_rect(ctx, w * 0.18, 2, w * 0.64, 14, 4)
        fill_stroke(ctx, shade(metal, 1.2), INK, 2.5)
        for i in range(level // 3 + 1):
            y = h * (0.4 + 0.15 * i)
            draw.round_rect(ctx, w * 0.22, y, w * 0.56, 6, 3)
            fill_stroke(ctx, (1, 0.85, 0.3), INK, 1.5)
        ellipse(ctx, w / 2, h * 0.28, w * 0.12, w * 0.12)
        fill_stroke(ctx, hsv(hue + 0.5, 0.8, 1), INK, 1.5)
    return draw.render(w, h, paint)


def flash(level):
    hue = HUES[level - 1]

    def paint(ctx, w, h):
        ctx.translate(w / 2, h * 0.6)
        for i in range(7):
            a = -math.pi / 2 + (i - 3) * 0.28
            ctx.move_to(0, 0)
            ctx.line_to(math.cos(a - 0.1) * w * 0.3, math.sin(a - 0.1) * w * 0.3)
            ctx.line_to(math.cos(a) * h * 0.6, math.sin(a) * h * 0.6)
            ctx.line_to(math.cos(a + 0.1) * w * 0.3, math.sin(a + 0.1) * w * 0.3)
            ctx.close_path()
        ctx.set_source(draw.rgrad(0, 0, h * 0.6, [(0, (1, 1, 1, 1)), (0.4, hsv(hue, 0.6, 1, 0.9)), (1, hsv(hue, 0.9, 1, 0))]))
        ctx.fill()
    return draw.render(64, 84, paint)


def body_description():
    bones = [{"name": "base", "display": "cannon_base_1.png", "x": 0.0, "y": 0.0, "z": 1},
             {"name": "barrel", "display": "cannon_barrel_1.png", "x": 0.0, "y": 40.0, "z": 0}]
    animations = {}
    for lv in LEVELS:
        b, p = "cannon_base_%d.png" % lv, "cannon_barrel_%d.png" % lv
        animations["standby_level_%d" % lv] = {"duration": 24, "loop": True, "bones": {
            "base": [{"frame": 0, "display": b}],
            "barrel": [{"frame": 0, "y": 40.0, "display": p}, {"frame": 12, "y": 42.0, "display": p},
                       {"frame": 24, "y": 40.0, "display": p}]}}
        animations["fire_level_%d" % lv] = {"duration": 6, "loop": False, "bones": {
            "base": [{"frame": 0, "display": b}],
            "barrel": [{"frame": 0, "y": 40.0, "display": p}, {"frame": 2, "y": 30.0, "scaleY": 0.92, "display": p},
                       {"frame": 6, "y": 40.0, "scaleY": 1.0, "display": p}]}}
    return {"armatures": {"cannon_body": {"bones": bones, "animations": animations}}}


def effect_description():
    bones = [{"name": "flash", "display": "cannon_flash_1.png", "x": 0.0, "y": 0.0, "z": 0}]
    animations = {}
    for lv in LEVELS:
        f = "cannon_flash_%d.png" % lv
        animations["standby_level_%d" % lv] = {"duration": 24, "loop": True, "bones": {
            "flash": [{"frame": 0, "opacity": 0.0, "display": f}]}}
        animations["fire_level_%d" % lv] = {"duration": 6, "loop": False, "bones": {
            "flash": [{"frame": 0, "opacity": 255.0, "scaleX": 0.6, "scaleY": 0.6, "display": f},
                      {"frame": 6, "opacity": 0.0, "scaleX": 1.3, "scaleY": 1.3, "display": f}]}}
    return {"armatures": {"cannon_effect": {"bones": bones, "animations": animations}}}


def make(pack):
    body = {}
    effect = {}
    for lv in LEVELS:
        body["cannon_base_%d.png" % lv] = base(lv)
        body["cannon_barrel_%d.png" % lv] = barrel(lv)
        effect["cannon_flash_%d.png" % lv] = flash(lv)
    for part, frames, description in (("body", body, body_description()), ("effect", effect, effect_description())):
        texture, placed = atlas.pack(frames, 512)
        name = "cannon/cannon_%s.png" % part
        pack.write_image(name, texture)
        pack.write_plist("cannon/cannon_%s.plist" % part, atlas.plist("cannon_%s.png" % part, texture, placed))
        pack.write_plist("cannon/cannon_%s.xml" % part, description)
    for lv in LEVELS:
        pack.contact.append(("cannons", "炮%d" % lv, assembled(body, effect, lv)))


def assembled(body, effect, lv):
    """The cannon as the skeleton shows it while firing, for the contact sheet."""
    from PIL import Image
    img = Image.new("RGBA", (110, 190), (0, 0, 0, 0))
    b, p, f = body["cannon_base_%d.png" % lv], body["cannon_barrel_%d.png" % lv], effect["cannon_flash_%d.png" % lv]
    img.alpha_composite(f, ((110 - f.width) // 2, 0))
    img.alpha_composite(p, ((110 - p.width) // 2, 190 - 32 - 40 - p.height // 2 - 20))
    img.alpha_composite(b, ((110 - b.width) // 2, 190 - b.height))
    return img
