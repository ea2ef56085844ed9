"""Layout previews for the contact sheet: each layout drawn roughly as the reader
places it (pictures at their anchor, labels as text, panels by their origin)."""
import json
import math
import os

from PIL import Image, ImageDraw, ImageFont

from .contact import FONT


def draw_widget(canvas, pen, font, pack, w, ox, oy, rot, H):
    o = w.get("options", {})
    if o.get("visible") is False:
        return
    x, y = ox, oy
    lx, ly = o.get("x", 0), o.get("y", 0)
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    # cocos rotation is clockwise; y is up in the layout
    x += lx * c + ly * s
    y += -lx * s + ly * c
    cls = w["classname"]
    path = None
    if cls == "ImageView":
        path = o.get("fileNameData", {}).get("path")
    elif cls == "Button":
        path = o.get("normalData", {}).get("path")
    elif cls == "Slider":
        path = o.get("barFileNameData", {}).get("path")
    picture = pack.read_image(path) if path else None
    if picture is not None:
        img = picture.convert("RGBA")
        turn = rot + o.get("rotation", 0)
        if turn % 360:
            img = img.rotate(-turn, expand=True)
        canvas.alpha_composite(img, (int(x - img.width / 2), int(H - y - img.height / 2)))
    elif cls == "Label":
        text = o.get("text", "")
        size = int(o.get("fontSize", 40))
        f = ImageFont.truetype(FONT, max(8, size))
        pen.text((x, H - y), text, font=f, fill=(255, 255, 255, 255), anchor="mm", stroke_width=2,
                 stroke_fill=(15, 25, 55, 255))
    nx, ny, nrot = (x, y, rot + o.get("rotation", 0)) if cls == "Panel" else (x, y, rot)
    for child in w.get("children", []):
        draw_widget(canvas, pen, font, pack, child, nx, ny, nrot, H)


def render(pack, name, background="Scene/bg1.jpg"):
    with open(os.path.join(pack.out, "Json", name), encoding="utf-8") as f:
        data = json.load(f)
    W, H = int(data["designWidth"]), int(data["designHeight"])
    bg = pack.read_image(background).convert("RGBA").resize((W, H))
    pen = ImageDraw.Draw(bg)
    font = ImageFont.truetype(FONT, 14)
    draw_widget(bg, pen, font, pack, data["widgetTree"], 0, 0, 0, H)
    return bg


def make(pack):
    for name in ("NewlogScene.json", "Lobby_New.json", "LayerGameRoom.json", "LayerKernelMenu.json",
                 "RouletteLayer.json", "New_setPersonInformation_0.json", "NewSetScene.json", "mission.json"):
        pack.contact.append(("layouts", name, render(pack, name)))
