"""The screen layouts (Json/, the layout editor's format): every widget name the code
looks up, laid out on the 1024 x 640 canvas (y up), with the pictures they show."""
import json
import math

from . import draw, effects, ui
from .draw import INK, ellipse, fill_stroke, hsv

W, H = 1024, 640
PIC = "Json/ui/"


class Layouts:
    """Writes the layouts and draws each picture they name once."""

    def __init__(self, pack):
        self.pack = pack
        self.made = set()

    def picture(self, name, paint):
        path = PIC + name
        if path not in self.made:
            self.pack.write_image(path, paint(), "layout pieces" if len(self.made) % 3 == 0 else None, name)
            self.made.add(path)
        return path

    def text_button(self, text, hue=0.58, w=150, h=60):
        key = "bt_%x_%d_%d" % (abs(hash_text(text)), w, h)
        n = self.picture(key + ".png", lambda: ui.button(w, h, text, hue, size=min(h * 0.45, w * 0.8 / max(1, len(text)))))
        p = self.picture(key + "_p.png", lambda: ui.button(w, h, text, hue, True, size=min(h * 0.45, w * 0.8 / max(1, len(text)))))
        return n, p

    def panel_picture(self, w, h, hue=0.57):
        return self.picture("panel_%d_%d_%d.png" % (w, h, round(hue * 100)), lambda: ui.panel(w, h, hue))

    def write(self, name, tree, ex=False):
        data = {"designWidth": W, "designHeight": H, "widgetTree": tree}
        self.pack.write_bytes("Json/" + name, (json.dumps(data, ensure_ascii=False, indent=1) + "\n").encode("utf-8"))


def hash_text(text):
    """A stable short number for a text (Python's hash() varies between runs)."""
    h = 2166136261
    for b in text.encode("utf-8"):
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def widget(cls, name, x=0.0, y=0.0, children=(), **options):
    # The UI editor writes every widget's opacity; a reader takes a missing one as 1.
    o = {"name": name, "x": x, "y": y, "opacity": 255}
    o.update(options)
    w = {"classname": cls, "options": o}
    if children:
        w["children"] = list(children)
    return w


def root(children, w=W, h=H):
    return widget("Panel", "root", 0, 0, children, width=w, height=h, anchorPointX=0, anchorPointY=0)


def panel(name, x, y, w, h, children=(), **o):
    return widget("Panel", name, x, y, children, **{"width": w, "height": h, "anchorPointX": 0, "anchorPointY": 0, **o})


def image(name, path, x, y, children=(), **o):
    return widget("ImageView", name, x, y, children, fileNameData={"resourceType": 0, "path": path}, **o)


def button(name, pics, x, y, tag=-128, ex=False, **o):
    normal, pressed = pics
    opts = dict(tag=tag, normalData={"path": normal}, pressedData={"path": pressed}, **o)
    if ex:
        opts["flipX"] = False
    return widget("Button", name, x, y, **opts)


def label(name, text, x, y, size=24, **o):
    return widget("Label", name, x, y, text=text, fontSize=size, **o)


def field(name, x, y, w, h, placeholder, **o):
    return widget("TextField", name, x, y, width=w, height=h, placeHolder=placeholder, fontSize=24, **o)


def scroll(name, x, y, w, h, inner_h, direction=1):
    return widget("ScrollView", name, x, y, width=w, height=h, innerWidth=w, innerHeight=inner_h,
                  direction=direction, anchorPointX=0, anchorPointY=0)


def close_button(L, name="bt_close", x=0, y=0, ex=False):
    pics = (L.picture("close.png", lambda: close_picture(False)), L.picture("close_p.png", lambda: close_picture(True)))
    return button(name, pics, x, y, tag=-130, ex=ex)


def close_picture(pressed):
    def paint(ctx, w, h):
        ellipse(ctx, w / 2, h / 2 + (1 if pressed else 0), w * 0.44, h * 0.44)
        fill_stroke(ctx, draw.vgrad(0, h, [(0, hsv(0.0, 0.5, 1 if not pressed else 0.8)), (1, hsv(0.0, 0.9, 0.75))]), INK, 3)
        for s in (-1, 1):
            ctx.move_to(w * 0.32, h * (0.5 - 0.18 * s))
            ctx.line_to(w * 0.68, h * (0.5 + 0.18 * s))
        draw.rgba(ctx, (1, 1, 1))
        ctx.set_line_width(w * 0.1)
        ctx.stroke()
    return draw.render(56, 56, paint)


def dialog(L, title, w=720, h=480, hue=0.57):
    """The parts every pop-up screen shares: a box, its title and a close button."""
    x0, y0 = (W - w) / 2, (H - h) / 2
    return [image("c_dialogBg", L.panel_picture(w, h, hue), W / 2, H / 2),
            label("c_title", title, W / 2, y0 + h - 36, 32),
            close_button(L, "bt_close", x0 + w - 24, y0 + h - 24)], (x0, y0)


def login(L):
    pics = {t: L.text_button(t, hue) for t, hue in (("游客登录", 0.12), ("开始游戏", 0.33), ("切换账号", 0.58),
                                                 ("公告", 0.08), ("客服", 0.5))}
    logo = L.picture("logo.png", lambda: ui.label_picture("欢乐捕鱼", 72, (1, 0.85, 0.2)))
    logo360 = L.picture("logo_partner.png", lambda: ui.label_picture("欢乐捕鱼·联运版", 56, (1, 0.85, 0.2)))
    return root([
        # One channel shows the visitor pair, the partner channel moves its own pair into their places.
        image("Image_21", logo, W / 2, 470), image("Image_360", logo360, W / 2, 400, visible=False),
        button("bt_visitor", L.text_button("游客登录", 0.12, 220, 72), W / 2, 210),
        button("bt_start", L.text_button("开始游戏", 0.33, 220, 72), W / 2, 300),
        button("bt_360_logout", pics["切换账号"], W / 2, 120),
        button("lu_btnNotice", pics["公告"], 90, 590),
        button("rd_serverQQ", pics["客服"], 930, 40),
        label("rd_version", "版本 6.0.3.2", 930, 90, 18),
    ])


def lobby(L):
    head_bg = L.picture("head_bg.png", lambda: ui.ring(110, 0.13))
    bar = L.picture("top_bar.png", lambda: ui.panel(1024, 100, 0.6, 0.9))
    horn = L.picture("horn.png", lambda: ui.icon(40, ui.glyph_speed, 0.08))
    horn_bg = L.picture("horn_bg.png", lambda: ui.panel(520, 44, 0.62, 0.6))
    page = L.picture("page_arrow.png", lambda: arrow())
    mark = L.picture("mission_mark.png", lambda: ui.label_picture("!", 28, (1, 0.3, 0.2)))
    buttons = [("ru_bt_exit", "退出", 0.0, 960, 600), ("ru_bt_set", "设置", 0.58, 840, 600),
               ("ru_bt_refresh", "刷新", 0.33, 720, 600), ("rd_bt_activity", "活动", 0.08, 420, 44),
               ("rd_bt_mission", "任务", 0.13, 540, 44), ("rd_bt_notice", "公告", 0.5, 660, 44),
               ("rd_bt_exchange", "兑换", 0.8, 780, 44), ("rd_bt_shop", "商城", 0.95, 900, 44)]
    # The login screen's sea behind the lobby, wide enough for a 19.5:9 screen.
    coin = L.picture("purse_gold.png", lambda: draw.render(
        30, 30, lambda ctx, w, h: (ctx.translate(w / 2, h / 2), effects.coin_face(ctx, 12, 1))))
    ticket = L.picture("purse_ticket.png", lambda: ui.label_picture("券", 18, (0.5, 1, 0.6)))
    # The bar is a nine-patch stretched to the scene's width; the purse (gold and
    # tickets, each behind its sign) and the page arrow ride the edges they belong to.
    kids = [image("lobby_bg", "LogScene/bg.jpg", W / 2, H / 2, scaleX=1.4, scaleY=1.4),
            image("uscale9_topBar", bar, W / 2, 590, width=1024, height=100, scale9Width=1024, scale9Height=100),
            image("lu_bg_head", head_bg, 60, 585),
            button("lu_bt_head", ("changeHead/0.png", "changeHead/0.png"), 60, 585),
            image("lu_VIPSign", "NewSetPersonInf/VIP_sign.png", 100, 620),
            label("lu_name", "玩家", 122, 605, 22, anchorPointX=0), label("lu_ID_num", "ID:0", 122, 575, 18, anchorPointX=0),
            panel("lu_purse", 290, 555, 200, 70, [
                image("purse_gold", coin, 15, 50),
                label("goldNum", "0", 36, 50, 22, tag=2222, anchorPointX=0),
                image("purse_ticket", ticket, 15, 20),
                label("phoneNum", "0", 36, 20, 18, anchorPointX=0)]),
            image("horn", horn, 250, 510), image("uxbar_hornBg", horn_bg, 520, 510),
            panel("r_page", 966, 268, 48, 64, [image("bt_rightPage", page, 24, 32)]),
            panel("LayerEx_GameRoom", 0, 110, W, 360)]
    for name, text, hue, x, y in buttons:
        kids.append(button(name, L.text_button(text, hue, 110, 56), x, y))
    kids.append(image("rd_missionMark", mark, 565, 70, visible=False))
    kids.append(image("rd_missionMark_b", mark, 565, 70, visible=False))
    return root(kids)


def arrow():
    def paint(ctx, w, h):
        ctx.move_to(w * 0.3, h * 0.15)
        ctx.line_to(w * 0.8, h * 0.5)
        ctx.line_to(w * 0.3, h * 0.85)
        ctx.close_path()
        fill_stroke(ctx, (1, 0.85, 0.2), INK, 3)
    return draw.render(48, 64, paint)


def room_frame(L):
    frame = L.picture("bottom_frame.png", lambda: ui.panel(1024, 40, 0.6, 0.8))
    kids = [image("u_img_bottom_frame", frame, W / 2, 20)]
    for i, (name, text, hue) in enumerate((("_bt_shrink", "收起", 0.58), ("_bt_exit", "退出", 0.0),
                                            ("_bt_setup", "设置", 0.33), ("_bt_shop", "商城", 0.95))):
        kids.append(button(name, L.text_button(text, hue, 90, 48), 940 - i * 95, 600))
    return root(kids)


def kernel_menu(L):
    def skill(name, glyph, hue, label_text):
        return (L.picture(name + ".png", lambda: ui.icon(84, glyph, hue, label_text)),
                L.picture(name + "_p.png", lambda: ui.icon(84, glyph, hue * 0.9, label_text)))
    tip = L.picture("mission_tip.png", lambda: ui.label_picture("任务", 24, (1, 0.9, 0.3)))
    kids = [
        button("lu_bt_shop", L.text_button("商城", 0.95, 96, 50), 55, 600),
        button("lu_bt_task", L.text_button("任务", 0.13, 96, 50), 55, 540),
        image("mission_tip", tip, 120, 560),
        button("lu_bt_smallGame", L.text_button("转盘", 0.8, 96, 50), 55, 480),
        button("lu_bt_charge", L.text_button("充值", 0.33, 96, 50), 55, 420),
        button("l_Set", L.text_button("设置", 0.33, 96, 50), 55, 360),
        button("lu_bt_Automatic", skill("sk_auto", ui.glyph_auto, 0.33, "自动"), 55, 270),
        label("lu_automatic_label", "自动", 55, 220, 18), label("lu_automatic_value", "0", 55, 200, 18),
        button("r_User", L.text_button("我的", 0.58, 96, 50), 970, 600),
        button("rd_lockfish", skill("sk_lock", ui.glyph_lock, 0.0, "锁定"), 970, 180),
        label("rd_lockfish_label", "0", 995, 150, 18),
        button("rd_acc", skill("sk_acc", ui.glyph_speed, 0.13, "加速"), 970, 275),
        label("rd_acc_label", "0", 995, 245, 18),
        button("rd_lockroom", skill("sk_room", ui.glyph_lock, 0.58, "锁房"), 970, 370),
        label("rd_lockroom_label", "0", 995, 340, 18),
        button("rd_local_bomb", skill("sk_lbomb", ui.glyph_bomb, 0.08, "局部"), 875, 180),
        button("rd_global_bomb", skill("sk_gbomb", ui.glyph_bomb, 0.0, "全屏"), 875, 275),
    ]
    return root(kids)


SEATS = [(200, H, True), (824, H, True), (200, 0, False), (824, 0, False)]


def pedestal(hue, sat=0.7):
    """The glow a cannon stands on; round, so it reads the same turned either way."""
    def paint(ctx, w, h):
        ellipse(ctx, w / 2, h / 2, w * 0.46, h * 0.4)
        ctx.set_source(draw.rgrad(w / 2, h / 2, w * 0.46, [(0, hsv(hue, sat * 0.5, 1, 0.85)),
                                                           (0.6, hsv(hue, sat, 0.9, 0.55)), (1, hsv(hue, sat, 0.7, 0))]))
        ctx.fill()
    return draw.render(150, 64, paint)


def game_room(L):
    frame = L.picture("cannon_frame.png", lambda: ui.panel(220, 70, 0.6, 0.9))
    # the seat's decorations carry no text: the field turns round for the top seats
    me = L.picture("cannon_me.png", lambda: pedestal(0.13, 0.9))
    her = L.picture("cannon_her.png", lambda: pedestal(0.55))
    simple = L.picture("cannon_simple.png", lambda: pedestal(0.6, 0.15))
    wait = L.picture("wait_frame.png", lambda: ui.panel(220, 70, 0.62, 0.5))
    join = L.picture("wait_join.png", lambda: ui.label_picture("等待加入", 24))
    info = L.picture("seat_info.png", lambda: ui.panel(170, 70, 0.6, 0.75))
    head = L.picture("head_frame.png", lambda: ui.ring(80, 0.13))
    lock = L.picture("seat_lock.png", lambda: ui.icon(40, ui.glyph_lock, 0.58))
    huafei = L.picture("huafei_flag.png", lambda: ui.label_picture("券", 20, (0.5, 1, 0.6)))
    # the mount only carries the cannon's skeleton: nothing of its own shows
    gun = L.picture("gun_mount.png", lambda: draw.render(24, 24, lambda ctx, w, h: None))
    add = L.text_button("+", 0.33, 50, 44)
    sub = L.text_button("-", 0.0, 50, 44)
    kids = []
    for s, (x, y, top) in enumerate(SEATS):
        side = "u" if top else "d"
        turned = 180 if top else 0
        seat = panel("%s_seat%d" % (side, s), x, y, 0, 0, [
            image("_cannon_frame_%d" % s, frame, 0, 35),
            # the invitation turns with its frame when the seats are flipped
            image("_wait_frame_%d" % s, wait, 0, 35, children=[
                image("_wait_join_%d" % s, join, 110, 35, rotation=turned)]),
            image("_cannon_simple_%d" % s, simple, 0, 40),
            image("_cannon_me_%d" % s, me, 0, 40, visible=False),
            image("_cannon_her_%d" % s, her, 0, 40, visible=False),
            image("_gun_%d" % s, gun, 0, 40),
            button("_bt_Sub_%d" % s, sub, -80, 30, visible=False),
            button("_bt_Add_%d" % s, add, 80, 30, visible=False),
        ], rotation=turned)
        iy = y - 45 if top else y + 45
        ix = x + 190 if s % 2 == 0 else x - 190
        # the panel turns about its centre when the seats are flipped
        inf = panel("%s_infoBox%d" % (side, s), ix - 85, iy - 35, 170, 70, [
            panel("_info_%d" % s, 0, 0, 170, 70, [
                image("seat_bg%d" % s, info, 85, 35),
                image("_head_frame_%d" % s, head, 25, 35),
                image("_lock_%d" % s, lock, 150, 55),
                image("_huafei_flag_%d" % s, huafei, 150, 15),
                label("_name_%d" % s, "玩家", 100, 55, 18),
                label("_score_%d" % s, "0", 100, 35, 18),
                label("_prize_%d" % s, "0", 100, 15, 16),
            ], anchorPointX=0.5, anchorPointY=0.5),
        ])
        kids += [seat, inf]
    kids.append(button("r_User", L.text_button("我的", 0.58, 90, 48), 980, 540, visible=False))
    kids.append(button("l_Set", L.text_button("设置", 0.33, 90, 48), 50, 540, visible=False))
    return root(kids)


def game_result(L):
    common, (x0, y0) = dialog(L, "比赛结果", 600, 420)
    return root(common[:2] + [panel("LayerEx_Label", x0 + 40, y0 + 100, 520, 240),
                              button("sureBtn", L.text_button("确定", 0.33), W / 2, y0 + 50, tag=-134)])


def wheel():
    sectors = ["金币", "谢谢", "加速", "奖券", "锁定", "奖券", "金币", "谢谢", "金币", "自动"]
    hues = {"金币": 0.13, "谢谢": 0.6, "加速": 0.08, "奖券": 0.33, "锁定": 0.0, "自动": 0.8}

    def paint(ctx, w, h):
        ctx.translate(w / 2, h / 2)
        r = w * 0.47
        for i, text in enumerate(sectors):
            # sector i is centred 36 i degrees clockwise from the top
            a0 = -math.pi / 2 + math.radians(36 * i - 18)
            ctx.move_to(0, 0)
            ctx.arc(0, 0, r, a0, a0 + math.radians(36))
            ctx.close_path()
            fill_stroke(ctx, hsv(hues[text], 0.55 if i % 2 else 0.75, 1), INK, 3)
            ctx.save()
            ctx.rotate(math.radians(36 * i))
            draw.text(ctx, text, 0, -r * 0.68, r * 0.14, fill=(1, 1, 1))
            ctx.restore()
        ellipse(ctx, 0, 0, r, r)
        draw.rgba(ctx, (1, 0.85, 0.2))
        ctx.set_line_width(8)
        ctx.stroke()
    return draw.render(400, 400, paint)


def pointer():
    def paint(ctx, w, h):
        ctx.move_to(w / 2, 4)
        ctx.line_to(w * 0.8, h * 0.7)
        ctx.line_to(w * 0.2, h * 0.7)
        ctx.close_path()
        fill_stroke(ctx, (0.95, 0.2, 0.2), INK, 3)
        ellipse(ctx, w / 2, h * 0.7, w * 0.3, w * 0.3)
        fill_stroke(ctx, (1, 0.85, 0.2), INK, 3)
    return draw.render(80, 130, paint)


def roulette(L):
    board = L.picture("roulette.png", wheel)
    arrow_pic = L.picture("roulette_pointer.png", pointer)
    return root([image("c_rouletteBg", L.panel_picture(560, 600, 0.8), W / 2, H / 2),
                 panel("LayerEx_RoulettePanel", W / 2 - 200, 120, 400, 400),
                 image("RouletteImage", board, W / 2, 340), image("PointerImage", arrow_pic, W / 2, 360),
                 button("startGame", L.text_button("开始", 0.33, 160, 64), W / 2, 70, tag=-134, ex=True),
                 close_button(L, "closeBtn", W / 2 + 260, H - 40, ex=True)])


def settings(L):
    common, (x0, y0) = dialog(L, "设置")
    bar = L.picture("slider_bar.png", lambda: ui.bar(360, 24, False))
    prog = L.picture("slider_progress.png", lambda: ui.bar(360, 24, True))
    ball = L.picture("slider_ball.png", lambda: ui.icon(40, lambda c, r: None, 0.13))
    kids = common + [label("c_music", "音乐", x0 + 110, y0 + 360, 26), label("c_sound", "音效", x0 + 110, y0 + 290, 26),
                     widget("Slider", "Slider_music", x0 + 400, y0 + 360, barFileNameData={"path": bar},
                            progressBarData={"path": prog}, ballNormalData={"path": ball}, percent=50),
                     widget("Slider", "Slider_sound", x0 + 400, y0 + 290, barFileNameData={"path": bar},
                            progressBarData={"path": prog}, ballNormalData={"path": ball}, percent=50)]
    for i, (name, text) in enumerate((("fishImageBtn", "鱼种图鉴"), ("aboutBtn", "关于"), ("gameHelpBtn", "帮助"),
                                       ("shareBtn", "分享"), ("serverBtn", "客服"))):
        kids.append(button(name, L.text_button(text, 0.58, 120, 56), x0 + 100 + i * 130, y0 + 120))
    return root(kids)


def person(L):
    common, (x0, y0) = dialog(L, "个人信息")
    kids = common + [
        image("head", "changeHead/0.png", x0 + 110, y0 + 340),
        label("c_nick", "昵称", x0 + 230, y0 + 380, 22), label("c_id", "账号", x0 + 230, y0 + 330, 22),
        label("c_score", "经验", x0 + 230, y0 + 290, 22), label("c_class", "等级", x0 + 230, y0 + 250, 22),
        label("c_vip", "会员", x0 + 230, y0 + 210, 22), label("c_gold", "金币", x0 + 230, y0 + 170, 22),
        button("bt_amendHead", L.text_button("换头像", 0.58, 120, 48), x0 + 110, y0 + 250),
        field("tf_nickName", x0 + 330, y0 + 380, 220, 40, "请输入昵称"),
        button("bt_saveNickName", L.text_button("保存", 0.33, 90, 44), x0 + 500, y0 + 380),
        label("lb_userId_0", "ID:0", x0 + 330, y0 + 330, 22), label("lb_score_0", "0", x0 + 330, y0 + 290, 22),
        label("lb_class_0", "渔夫学徒", x0 + 330, y0 + 250, 22), label("lb_vip_0", "VIP0", x0 + 330, y0 + 210, 22),
        label("lb_gold", "0", x0 + 330, y0 + 170, 22), button("bt_gold", L.text_button("充值", 0.13, 90, 44), x0 + 500, y0 + 170),
        label("lb_phone_0", "话费券", x0 + 230, y0 + 130, 22), label("lb_phone", "0", x0 + 330, y0 + 130, 22),
        button("bt_phone", L.text_button("兑换", 0.8, 90, 44), x0 + 500, y0 + 130),
        button("bt_perfectGetawardInfor", L.text_button("完善资料领奖", 0.08, 200, 50), x0 + 360, y0 + 60),
        button("bt_right", L.text_button("特权", 0.95, 90, 44), x0 + 620, y0 + 300),
        button("bt_right_0", L.text_button("详情", 0.95, 90, 44), x0 + 620, y0 + 240),
        image("right", "NewSetPersonInf/VIP_sign.png", x0 + 620, y0 + 360),
        image("vipSign", "NewSetPersonInf/VIP_sign.png", x0 + 160, y0 + 390),
        image("VIP_Y", "NewSetPersonInf/VIP_sign.png", x0 + 620, y0 + 400),
        label("Label_VIP", "VIP", x0 + 660, y0 + 400, 20),
        image("Image_41", "NewSetPersonInf/VIP_sign.png", x0 + 580, y0 + 400)]
    return root(kids)


def head_change(L):
    common, (x0, y0) = dialog(L, "更换头像")
    sel = L.picture("head_selected.png", lambda: ui.ring(104, 0.33))
    kids = common[:2] + [close_button(L, "bt_close", x0 + 720 - 24, y0 + 480 - 24)]
    for i in range(8):
        x, y = x0 + 120 + (i % 4) * 160, y0 + 300 - (i // 4) * 160
        kids.append(image("headBg%d_0" % (i + 1), sel, x, y, visible=False))
        kids.append(button("head%d" % i, ("changeHead/%d.png" % i, "changeHead/%d.png" % i), x, y))
    return root(kids)


def perfect_info(L):
    common, (x0, y0) = dialog(L, "完善资料")
    kids = common[:2]
    for i, (name, text) in enumerate((("tf_mobilephone", "手机号码"), ("tf_realName", "真实姓名"),
                                       ("tf_address", "联系地址"), ("tf_QQ", "QQ号码"))):
        y = y0 + 370 - i * 70
        kids += [label("c_" + name, text, x0 + 140, y, 24), field(name, x0 + 400, y, 320, 44, "请输入" + text)]
    kids += [button("bt_sure", L.text_button("提交", 0.33), x0 + 240, y0 + 60),
             button("bt_back", L.text_button("返回", 0.0), x0 + 480, y0 + 60)]
    return root(kids)


def mission(L):
    common, (x0, y0) = dialog(L, "任务")
    tab_a = (L.picture("tab_a.png", lambda: ui.button(150, 56, "每日任务", 0.13, size=24)),
             L.picture("tab_a_p.png", lambda: ui.button(150, 56, "每日任务", 0.13, True, size=24)))
    tab_b = (L.picture("tab_b.png", lambda: ui.button(150, 56, "房间任务", 0.58, size=24)),
             L.picture("tab_b_p.png", lambda: ui.button(150, 56, "房间任务", 0.58, True, size=24)))
    return root(common + [button("mission_a", tab_a, x0 + 120, y0 + 420), button("mission_b", tab_b, x0 + 290, y0 + 420),
                          scroll("scrollview", x0 + 30, y0 + 30, 660, 350, 700),
                          scroll("scrollview_b", x0 + 30, y0 + 30, 660, 350, 700)])


def mission_item(L, b):
    cell = L.picture("mission_cell.png", lambda: ui.panel(640, 110, 0.6, 0.85))
    tagpic = "missionTag/mission-1.png"
    bar_bg = L.picture("mission_bar_bg.png", lambda: ui.bar(240, 20, False))
    get = L.text_button("领取", 0.33, 110, 50)
    kids = [image("Image_27", cell, 320, 55), image("Image_76", tagpic, 50, 55),
            image("temp5_0", bar_bg, 300, 30), label("mission_dis_0", "任务描述", 300, 80, 22),
            label("mission_demond", "奖励X%d", 470, 80, 20), label("mission_grogress_txt", "0/0", 300, 30, 18),
            label("mission_type_0", "每日", 120, 80, 18), button("mission_get_0", get, 570, 55)]
    if b:
        kids += [image("temp3", L.picture("mission_star.png", lambda: ui.label_picture("★", 24, (1, 0.85, 0.2))), 120, 30),
                 image("temp1_0", bar_bg, 300, 30)]
    else:
        kids += [label("mission_gold", "X0", 470, 30, 20), label("temp7_0", "金币", 420, 30, 18)]
    return root(kids, 640, 110)


PLAIN = {  # the screens whose widgets the code does not look up: a box, a title, a close button
    "AbountLayer.json": ("关于我们", True), "ActivityLayer.json": ("精彩活动", True), "ChangeHelpLayer.json": ("兑换说明", True),
    "GameHelpLayer.json": ("游戏帮助", True), "GoodsExchangeLayer.json": ("兑换商城", True),
    "GoodsExchangeGold.json": ("金币兑换", True), "PropertyRecordLayer.json": ("道具记录", True),
    "ServerLayer.json": ("选择服务器", True), "GameRoomGuide.json": ("新手引导", False),
    "LayerImIdenItem.json": ("图片", False), "LayerImageIdentify.json": ("图片识别", False), "SevenDay.json": ("七日登录", False),
    "SignLayer.json": ("每日签到", False), "SpecialAward.json": ("特别奖励", False), "SpecialAward_VIP.json": ("VIP特别奖励", False),
    "fishEncyclopediaLayer.json": ("鱼种图鉴", False), "fourteenDayVIP.json": ("十四日VIP", False),
    "stockOperate.json": ("库存操作", False),
}


def plain(L, title, ex):
    common, (x0, y0) = dialog(L, title)
    if ex:
        common[2]["options"]["flipX"] = False
    return root(common + [label("c_text", title, W / 2, H / 2, 26)])


def make(pack):
    L = Layouts(pack)
    L.write("NewlogScene.json", login(L))
    L.write("Lobby_New.json", lobby(L))
    L.write("LayerGameRoomFrame.json", room_frame(L))
    L.write("LayerKernelMenu.json", kernel_menu(L))
    L.write("LayerGameRoom.json", game_room(L))
    L.write("GameResultLayer.json", game_result(L))
    L.write("RouletteLayer.json", roulette(L))
    L.write("NewSetScene.json", settings(L))
    L.write("New_setPersonInformation_0.json", person(L))
    L.write("HeadChange.json", head_change(L))
    L.write("perfectAwardInfor.json", perfect_info(L))
    L.write("mission.json", mission(L))
    L.write("mission_a_item.json", mission_item(L, False))
    L.write("mission_b_item.json", mission_item(L, True))
    for name in sorted(PLAIN):
        title, ex = PLAIN[name]
        L.write(name, plain(L, title, ex))
