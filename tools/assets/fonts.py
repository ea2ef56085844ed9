"""Bitmap fonts (BMFont text format with one page) for the prize hint and the task cells:
every character the dictionaries use plus what task texts are made of."""
import os
import plistlib

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
ASCII = "".join(chr(c) for c in range(32, 127))
# Task texts come from the server; these are the words they are written in.
TASK_WORDS = "捕获条鱼发射炮签到每日一次本房间领取奖励金币完成任务进度已未累计在任意中击杀大小局比赛参加胜利分享登录充值使用道具锁定加速自动万千百十个"


def dictionary_chars(texts):
    chars = set()
    for folder, _, names in os.walk(texts):
        for n in names:
            if n.endswith((".xml", ".plist")):
                with open(os.path.join(folder, n), "rb") as f:
                    collect(plistlib.load(f), chars)
    return chars


def collect(value, chars):
    if isinstance(value, dict):
        for v in value.values():
            collect(v, chars)
    elif isinstance(value, list):
        for v in value:
            collect(v, chars)
    elif isinstance(value, str):
        chars.update(c for c in value if ord(c) > 127)


def bmfont(pack, name, chars, size, fill, outline):
    font = ImageFont.truetype(FONT, size)
    ascent, descent = font.getmetrics()
    pad = 3
    chars = sorted(set(chars))
    boxes = {c: font.getbbox(c, stroke_width=2) for c in chars}
    width, x, y, row = 1024, 0, 0, ascent + descent + pad * 2
    places = {}
    for c in chars:
        l, t, r, b = boxes[c]
        w = max(1, r - l) + pad
        if x + w > width:
            x, y = 0, y + row
        places[c] = (x, y)
        x += w
    height = (y + row + 3) // 4 * 4
    page = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    d = ImageDraw.Draw(page)
    lines = []
    for c in chars:
        l, t, r, b = boxes[c]
        px, py = places[c]
        d.text((px - l, py - t), c, font=font, fill=fill, stroke_width=2, stroke_fill=outline)
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15"
                     % (ord(c), px, py, max(0, r - l), max(0, b - t), l, t, round(font.getlength(c)) + 1))
    base = os.path.basename(name)[:-4]
    folder = os.path.dirname(name)
    pack.write_image(folder + "/" + base + ".png", page, "fonts", base + ".fnt")
    head = ['info face="WenQuanYi Micro Hei" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1' % size,
            "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (ascent + descent, ascent, width, height),
            'page id=0 file="%s.png"' % base, "chars count=%d" % len(chars)]
    pack.write_bytes(name, ("\n".join(head + lines) + "\n").encode("utf-8"))


def make(pack, texts):
    chars = set(ASCII) | set(TASK_WORDS) | dictionary_chars(texts) | set("，。！？：（）…、")
    bmfont(pack, "LayerGameRoom/prizeHint.fnt", chars, 26, (255, 240, 120, 255), (20, 30, 70, 255))
    bmfont(pack, "mission/mission.fnt", chars, 22, (255, 255, 255, 255), (20, 30, 70, 255))
