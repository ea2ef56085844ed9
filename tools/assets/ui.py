"""UI pieces the code names by path: buttons, alert boxes, bars, skill icons, burst
pieces, beams, mission marks. One style: rounded, outlined in navy, glossy."""
import math
import random

import cairo

from . import draw, effects, fish
from .draw import INK, ellipse, fill_stroke, hsv, round_rect, shade

TAU = 2 * math.pi


def button(w, h, label, hue, pressed=False, size=None):
    """A glossy pill button with its own lettering; pressed is darker and sunk."""
    def paint(ctx, w, h):
        top = hsv(hue, 0.45, 1.0 if not pressed else 0.8)
        bottom = hsv(hue + 0.02, 0.9, 0.8 if not pressed else 0.6)
        dy = 2 if pressed else 0
        round_rect(ctx, 3, 3 + dy, w - 6, h - 8, (h - 8) / 2)
        fill_stroke(ctx, draw.vgrad(0, h, [(0, top), (1, bottom)]), INK, 3)
        round_rect(ctx, 10, 6 + dy, w - 20, (h - 8) * 0.4, (h - 8) * 0.2)
        draw.rgba(ctx, (1, 1, 1, 0.35 if not pressed else 0.2))
        ctx.fill()
        if label:
            draw.text(ctx, label, w / 2, h / 2 + dy - 1, size or h * 0.45, fill=(1, 1, 1))
    return draw.render(w, h, paint)


def panel(w, h, hue=0.57, alpha=0.95):
    def paint(ctx, w, h):
        round_rect(ctx, 4, 4, w - 8, h - 8, min(28, h / 4))
        fill_stroke(ctx, draw.vgrad(0, h, [(0, hsv(hue, 0.35, 1, alpha)), (1, hsv(hue + 0.03, 0.8, 0.75, alpha))]), INK, 4)
        round_rect(ctx, 12, 12, w - 24, h - 24, min(20, h / 5))
        draw.rgba(ctx, (1, 1, 1, 0.45))
        ctx.set_line_width(2)
        ctx.stroke()
    return draw.render(w, h, paint)


def icon(size, glyph, hue, label=None):
    """A round skill icon with a picture glyph drawn by glyph(ctx, r)."""
    def paint(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        r = w * 0.46
        ellipse(ctx, 0, 0, r, r)
        fill_stroke(ctx, draw.rgrad(-r * 0.3, -r * 0.4, r * 1.5, [(0, hsv(hue, 0.3, 1)), (1, hsv(hue, 0.9, 0.7))]), INK, 3)
        glyph(ctx, r)
        if label:
            draw.text(ctx, label, 0, r * 0.62, r * 0.36, fill=(1, 1, 0.8))
    return draw.render(size, size, paint)


def glyph_lock(ctx, r):
    ctx.set_line_width(r * 0.12)
    draw.rgba(ctx, (1, 1, 1))
    ctx.arc(0, -r * 0.1, r * 0.42, 0, TAU)
    ctx.stroke()
    for a in range(4):
        an = a * math.pi / 2
        ctx.move_to(math.cos(an) * r * 0.2, -r * 0.1 + math.sin(an) * r * 0.2)
        ctx.line_to(math.cos(an) * r * 0.62, -r * 0.1 + math.sin(an) * r * 0.62)
    ctx.stroke()


def glyph_speed(ctx, r):
    for dx in (-0.25, 0.15):
        ctx.move_to(r * dx, -r * 0.45)
        ctx.line_to(r * (dx + 0.35), -r * 0.1)
        ctx.line_to(r * dx, r * 0.25)
        draw.rgba(ctx, (1, 1, 1))
        ctx.set_line_width(r * 0.16)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()


def glyph_auto(ctx, r):
    ctx.arc(0, -r * 0.1, r * 0.4, 0.3, TAU - 0.6)
    draw.rgba(ctx, (1, 1, 1))
    ctx.set_line_width(r * 0.14)
    ctx.stroke()
    ctx.move_to(r * 0.42, -r * 0.35)
    ctx.line_to(r * 0.5, r * 0.05)
    ctx.line_to(r * 0.15, -r * 0.08)
    ctx.close_path()
    ctx.fill()


def glyph_bomb(ctx, r):
    ellipse(ctx, 0, 0, r * 0.45, r * 0.45)
    fill_stroke(ctx, (0.15, 0.15, 0.25), (1, 1, 1), 2)
    ctx.move_to(r * 0.3, -r * 0.3)
    ctx.line_to(r * 0.5, -r * 0.55)
    draw.rgba(ctx, (1, 0.8, 0.2))
    ctx.set_line_width(3)
    ctx.stroke()


def ring(size, hue):
    """A full ring for the radial countdowns (the timer shows a part of it)."""
    def paint(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        ellipse(ctx, 0, 0, w * 0.47, w * 0.47)
        draw.rgba(ctx, (0.0, 0.0, 0.1, 0.55))
        ctx.fill()
        ctx.arc(0, 0, w * 0.42, 0, TAU)
        draw.rgba(ctx, hsv(hue, 0.5, 1, 0.9))
        ctx.set_line_width(w * 0.07)
        ctx.stroke()
    return draw.render(size, size, paint)


def halo_frame(i):
    def paint(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        for j in range(10):
            an = j * TAU / 10 + i * TAU / 32
            x, y = math.cos(an) * w * 0.42, math.sin(an) * h * 0.42
            a = 0.4 + 0.6 * (0.5 + 0.5 * math.sin(an * 3 + i * 0.4))
            draw.star(ctx, x, y, 7, 3, 4, an)
            draw.rgba(ctx, (1, 0.9, 0.3, a))
            ctx.fill()
        ctx.arc(0, 0, w * 0.42, 0, TAU)
        draw.rgba(ctx, (1, 0.85, 0.2, 0.8))
        ctx.set_line_width(3)
        ctx.stroke()
    return draw.render(120, 120, paint)


def spinner_sheet():
    def cell(ctx, i, w, h):
        ctx.translate(w / 2, h / 2)
        for j in range(12):
            an = j * TAU / 12
            a = ((j - i) % 12) / 12
            ctx.move_to(math.cos(an) * w * 0.18, math.sin(an) * w * 0.18)
            ctx.line_to(math.cos(an) * w * 0.4, math.sin(an) * w * 0.4)
            draw.rgba(ctx, (1, 1, 1, 1 - a * 0.85))
            ctx.set_line_width(w * 0.08)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            ctx.stroke()
    return draw.sheet(64, 64, 4, 3, cell)


def bar(w, h, fill):
    def paint(ctx, w, h):
        round_rect(ctx, 2, 2, w - 4, h - 4, (h - 4) / 2)
        if fill:
            fill_stroke(ctx, draw.vgrad(0, h, [(0, (0.6, 1, 0.5)), (0.5, (0.2, 0.85, 0.3)), (1, (0.1, 0.55, 0.2))]), INK, 2)
        else:
            fill_stroke(ctx, (0.05, 0.12, 0.3, 0.85), (0.8, 0.9, 1), 3)
    return draw.render(w, h, paint)


def label_picture(text, size, fill=(1, 1, 1), h=None):
    ctx0 = cairo.Context(draw.surface(4, 4))
    ctx0.select_font_face("WenQuanYi Micro Hei", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx0.set_font_size(size)
    ext = ctx0.text_extents(text)
    w, hh = int(ext.x_advance + size * 0.6), h or int(size * 1.5)
    return draw.render(w, hh, lambda ctx, w, h: draw.text(ctx, text, w / 2, h / 2, size, fill=fill))


def blade(kind):
    def paint(ctx, w, h):
        ctx.move_to(0, h / 2)
        ctx.line_to(w * 0.8, h * 0.15)
        ctx.line_to(w, h / 2)
        ctx.line_to(w * 0.8, h * 0.85)
        ctx.close_path()
        c = (0.7, 0.95, 1) if kind == "ice" else (0.95, 0.95, 1)
        fill_stroke(ctx, draw.vgrad(0, h, [(0, (1, 1, 1)), (1, c)]), shade(c, 0.5), 2)
    return draw.render(96, 24, paint)


def leaf(i, flower=False):
    rnd = random.Random(i + (100 if flower else 0))
    hue = rnd.uniform(0.85, 1.1) if flower else rnd.uniform(0.22, 0.4)

    def paint(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        if flower:
            n = 5 + i % 3
            for j in range(n):
                ctx.save()
                ctx.rotate(j * TAU / n)
                ellipse(ctx, 0, -h * 0.22, w * 0.13, h * 0.22)
                fill_stroke(ctx, hsv(hue, 0.5, 1), INK, 1.2)
                ctx.restore()
            ellipse(ctx, 0, 0, w * 0.1, w * 0.1)
            fill_stroke(ctx, (1, 0.85, 0.2), INK, 1)
        else:
            ctx.rotate(i * 0.4)
            ctx.move_to(0, -h * 0.45)
            ctx.curve_to(w * 0.4, -h * 0.2, w * 0.3, h * 0.3, 0, h * 0.45)
            ctx.curve_to(-w * 0.3, h * 0.3, -w * 0.4, -h * 0.2, 0, -h * 0.45)
            fill_stroke(ctx, hsv(hue, 0.75, 0.9), INK, 1.5)
            ctx.move_to(0, -h * 0.4)
            ctx.line_to(0, h * 0.4)
            draw.rgba(ctx, (1, 1, 1, 0.5))
            ctx.stroke()
    return draw.render(40, 40, paint)


def lightning(i, w=256, h=48, jpg=False):
    rnd = random.Random(40 + i + (10 if jpg else 0))

    def paint(ctx, w, h):
        if jpg:  # no alpha in a JPEG: the beam glows on black, drawn additively
            draw.rgba(ctx, (0, 0, 0))
            ctx.paint()
        pts = [(0, h / 2)]
        for x in range(16, w, 16):
            pts.append((x, h / 2 + rnd.uniform(-h * 0.35, h * 0.35)))
        pts.append((w, h / 2))
        for width, colour in ((10, (0.4, 0.6, 1, 0.35)), (5, (0.6, 0.85, 1, 0.8)), (2, (1, 1, 1, 1))):
            ctx.move_to(*pts[0])
            for p in pts[1:]:
                ctx.line_to(*p)
            draw.rgba(ctx, colour)
            ctx.set_line_width(width)
            ctx.set_line_join(cairo.LINE_JOIN_ROUND)
            ctx.stroke()
    return draw.render(w, h, paint)


def burst(i, n, hue):
    def paint(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        t = (i + 1) / n
        r = w * 0.48 * t
        ctx.set_source(draw.rgrad(0, 0, max(1, r), [(0, (1, 1, 0.9, 1 - t * 0.6)), (0.6, hsv(hue, 0.8, 1, 0.8 * (1 - t * 0.5))), (1, hsv(hue, 1, 1, 0))]))
        ctx.paint()
        for j in range(10):
            an = j * TAU / 10 + t
            ctx.move_to(math.cos(an) * r * 0.4, math.sin(an) * r * 0.4)
            ctx.line_to(math.cos(an) * r, math.sin(an) * r)
        draw.rgba(ctx, (1, 1, 1, 1 - t * 0.7))
        ctx.set_line_width(3)
        ctx.stroke()
    return draw.render(128, 128, paint)


def grief(i):
    """The wheel's 'nothing': a grey cloud that puffs and fades."""
    def paint(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        s = 0.6 + 0.04 * i
        a = 1 - i / 12
        for dx, dy, r in ((-0.2, 0.05, 0.22), (0.0, -0.08, 0.28), (0.22, 0.04, 0.22), (0, 0.12, 0.2)):
            ellipse(ctx, dx * w * s, dy * h * s, r * w * s, r * h * s)
            fill_stroke(ctx, (0.75, 0.8, 0.88, a), (0.3, 0.35, 0.5, a), 2)
        draw.text(ctx, "唉", 0, 0, h * 0.2, fill=(0.3, 0.35, 0.5, a), line=None)
    return draw.render(120, 120, paint)


def tag(task, done):
    hue = [0.55, 0.08, 0.33, 0.8, 0.13][[1, 2, 3, 11, 12].index(task)]

    def paint(ctx, w, h):
        round_rect(ctx, 3, 3, w - 6, h - 6, 12)
        fill_stroke(ctx, hsv(hue, 0.6 if not done else 0.2, 1 if not done else 0.8), INK, 3)
        draw.text(ctx, {1: "捕", 2: "炮", 3: "签", 11: "房", 12: "发"}[task], w / 2, h / 2, h * 0.5,
                  fill=(1, 1, 1))
        if done:
            ctx.move_to(w * 0.55, h * 0.7)
            ctx.line_to(w * 0.7, h * 0.85)
            ctx.line_to(w * 0.95, h * 0.5)
            draw.rgba(ctx, (0.2, 0.8, 0.2))
            ctx.set_line_width(5)
            ctx.stroke()
    return draw.render(64, 64, paint)


def stamp(text, hue):
    def paint(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        ctx.rotate(-0.25)
        ellipse(ctx, 0, 0, w * 0.44, h * 0.4)
        draw.rgba(ctx, hsv(hue, 0.9, 0.85))
        ctx.set_line_width(4)
        ctx.stroke()
        draw.text(ctx, text, 0, 0, h * 0.3, fill=hsv(hue, 0.9, 0.85), line=None)
    return draw.render(100, 70, paint)


def make(pack):
    w = pack.write_image
    for i in range(1, 33):
        w("headAction/UIEffect_027_%02d.png" % i, halo_frame(i - 1), "ui" if i == 1 else None, "VIP halo")
    w("common/buff.png", spinner_sheet(), "ui", "buff")
    w("common/cancel.png", label_picture("取消", 26), "ui", "cancel")
    w("common/sure.png", label_picture("确定", 26), "ui", "sure")
    w("common/cancelBt_N.png", button(150, 60, "取消", 0.0), "ui", "cancelBt_N")
    w("common/cancelBt_S.png", button(150, 60, "取消", 0.0, True))
    w("common/cancelItem.png", button(150, 60, "退出游戏", 0.02, size=24), "ui", "cancelItem")
    w("common/cancelItem-1.png", button(150, 60, "退出游戏", 0.02, True, size=24))
    w("common/systemAlert.png", label_picture("系统提示", 34, (1, 0.9, 0.3)), "ui", "systemAlert")
    for name, text, hue in (("exit", "退出", 0.0), ("again", "重试", 0.33), ("account", "账号登录", 0.58),
                            ("visitorLogin", "游客登录", 0.12), ("cancelItem", "取消", 0.0)):
        w("DiaLog/%s.png" % name, button(180, 64, text, hue, size=26), "ui", "DiaLog/" + name)
        if name != "cancelItem":
            w("DiaLog/%s-1.png" % name, button(180, 64, text, hue, True, size=26))
    w("NewSetPersonInf/VIP_Bt_normal.png", button(150, 60, "确定", 0.33), "ui", "VIP_Bt_normal")
    w("NewSetPersonInf/VIP_Bt_light.png", button(150, 60, "确定", 0.33, True))
    w("NewSetPersonInf/VIP_sign.png", label_picture("VIP", 22, (1, 0.85, 0.2)), "ui", "VIP_sign")
    # tall enough that three lines of text stay clear of the button row
    w("SetScene/popBox.png", panel(480, 380), "ui", "popBox")
    w("LayerCommon/bt_alert0.png", button(150, 60, "", 0.12), "ui", "bt_alert0")
    w("LayerCommon/edit_zero.png", panel(60, 40, 0.6, 0.9), "ui", "edit_zero")
    w("LayerCommon/im_lockbg.png", panel(240, 140, 0.62, 0.8), "ui", "im_lockbg")
    w("LayerUserInfo/im_headtime.png", ring(100, 0.33), "ui", "im_headtime")
    w("LogScene/light.png", effects.halo(), "ui", "light")
    w("LogScene/fish7.png", fish.live_sheet(fish.KINDS[6], 3, 3), "ui", "LogScene/fish7")
    w("Fish_Bodan/fish5.png", fish.live_sheet(fish.KINDS[4], 4, 6), "ui", "Fish_Bodan/fish5")
    w("Fish_Bodan/fish24.png", icon(120, glyph_bomb, 0.0), "ui", "global bomb")
    w("Fish_Bodan/telFareAward.png", stamp("话费券", 0.58), "ui", "telFareAward")
    w("LayerLoad/progressBg.png", bar(600, 30, False), "ui", "progressBg")
    w("LayerLoad/progress.png", bar(600, 30, True), "ui", "progress")
    w("LayerLoad/load_title.png", label_picture("正在进入房间…", 32, (1, 0.9, 0.3)), "ui", "load_title")
    w("LayerLoad/star.png", draw.render(40, 40, lambda c, w_, h_: (draw.star(c, 20, 20, 18, 8), fill_stroke(c, (1, 0.9, 0.2), INK, 2))), "ui", "star")
    w("LayerLoad/load_startTime.png", label_picture("距离比赛开始", 26), "ui", "load_startTime")
    w("LayerLoad/seconds.png", label_picture("秒", 26), "ui", "seconds")
    w("LayerLoad/load_Register_person.png", label_picture("已报名", 26), "ui", "load_Register_person")
    w("LayerLoad/person.png", label_picture("人", 26), "ui", "person")
    for name, glyph, hue in (("bt_lockfish", glyph_lock, 0.0), ("bt_acc", glyph_speed, 0.13), ("lu_bt_Automatic", glyph_auto, 0.33)):
        w("GameMenu/%s_progress.png" % name, ring(84, hue), "ui", name + "_progress")
        w("GameMenu/%s_normal.png" % name, icon(84, glyph, hue), "ui", name + "_normal")
    for i in range(1, 9):
        w("GameMenu/local_bomb_%02d.png" % i, burst(i - 1, 8, 0.08), "ui" if i == 4 else None, "local_bomb")
    w("LayerGameRoom/vip_lock.png", icon(64, glyph_lock, 0.13), "ui", "vip_lock")
    w("LayerGameRoom/keep_silent_warning_bg.png", panel(520, 150, 0.0, 0.85), "ui", "keep_silent_bg")
    w("LayerGameRoom/keep_silent_warning_text.png", label_picture("长时间未发炮将被请出房间", 28), "ui", "keep_silent_text")
    w("LayerGameRoom/blastMachineTitle.png", label_picture("爆机啦！", 48, (1, 0.5, 0.2)), "ui", "blastMachineTitle")
    w("UI/ding.png", draw.render(24, 24, lambda c, w_, h_: (draw.star(c, 12, 12, 11, 4, 6), fill_stroke(c, (0.8, 0.97, 1), (0.3, 0.6, 0.9), 1.5))), "ui", "ding")
    w("UI/fish_fork.png", blade("sword"), "ui", "fish_fork")
    w("UI/boomingEffects/ice.png", blade("ice"), "ui", "ice")
    w("UI/boomingEffects/sword.png", blade("sword"))
    w("UI/boomingEffects/greenParticle.png", draw.render(32, 32, lambda c, w_, h_: (c.set_source(draw.rgrad(16, 16, 16, [(0, (0.8, 1, 0.6, 1)), (1, (0.2, 1, 0.3, 0))])), c.paint())), "ui", "greenParticle")
    for i in range(1, 6):
        w("UI/boomingEffects/coin%02d.png" % i, draw.render(40, 40, lambda c, w_, h_, i=i: (c.translate(20, 20), effects.coin_face(c, 17, abs(math.cos(i * 0.5))))), "ui" if i == 1 else None, "coin01")
    for i in range(1, 9):
        w("UI/boomingEffects/leaf%d.png" % i, leaf(i), "ui" if i == 1 else None, "leaf")
    for i in range(1, 23):
        w("UI/boomingEffects/flower%d.png" % i, leaf(i, True), "ui" if i == 1 else None, "flower")
    w("UI/boomingEffects/shashen1_1.png", burst(4, 8, 0.95), "ui", "shashen1_1")
    for i in range(1, 5):
        w("UI/boomingEffects/shashen2_%d.png" % i, burst(i + 2, 8, 0.75))
    for i in range(1, 6):
        w("UI/electronic/spr_lightning_%02d.png" % i, lightning(i), "ui" if i == 1 else None, "lightning png")
    for i in range(1, 5):
        w("UI/electronic/spr_lightning_%02d.jpg" % i, lightning(i, jpg=True), "ui" if i == 1 else None, "lightning jpg")
    for i in range(1, 11):
        w("Roulette/grief/grief_%d.png" % i, grief(i - 1), "ui" if i == 1 else None, "grief")
    w("mission/mission_complete.png", stamp("已完成", 0.0), "ui", "mission_complete")
    w("mission/mission_b_complete.png", stamp("已领取", 0.33), "ui", "mission_b_complete")
    w("mission/mission_progress.png", bar(200, 20, True), "ui", "mission_progress")
    for task in (1, 2, 3, 11, 12):
        w("missionTag/mission-%d.png" % task, tag(task, False), "ui", "mission-%d" % task)
        w("missionComplete/mission-%d.png" % task, tag(task, True))
