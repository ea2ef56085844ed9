"""The contact sheet: every picture made so far, in groups, each scaled into one cell."""
from PIL import Image, ImageDraw, ImageFont

CELL = 132
COLS = 12
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def make(pack, name="contact_sheet.png"):
    try:
        font = ImageFont.truetype(FONT, 12)
    except OSError:
        font = ImageFont.load_default()
    groups = []
    for group, label, img in pack.contact:
        if not groups or groups[-1][0] != group:
            groups.append((group, []))
        groups[-1][1].append((label, img))
    rows = sum(1 + (len(items) + COLS - 1) // COLS for _, items in groups)
    sheet = Image.new("RGBA", (COLS * CELL, rows * CELL // 2 + sum((len(i) + COLS - 1) // COLS for _, i in groups) * CELL // 2), (18, 60, 120, 255))
    d = ImageDraw.Draw(sheet)
    y = 0
    for group, items in groups:
        d.text((6, y + 20), group, fill=(255, 230, 120, 255), font=ImageFont.truetype(FONT, 28) if font != ImageFont.load_default() else font)
        y += CELL // 2
        for i, (label, img) in enumerate(items):
            x, cy = (i % COLS) * CELL, y + (i // COLS) * CELL
            d.rectangle((x + 2, cy + 2, x + CELL - 3, cy + CELL - 3), fill=(30, 90, 160, 255))
            thumb = img.copy()
            thumb.thumbnail((CELL - 8, CELL - 22))
            sheet.alpha_composite(thumb, (x + (CELL - thumb.width) // 2, cy + 4 + (CELL - 22 - thumb.height) // 2))
            d.text((x + 4, cy + CELL - 18), label[:18], fill=(255, 255, 255, 255), font=font)
        y += ((len(items) + COLS - 1) // COLS) * CELL
    pack.write_image(name, sheet.crop((0, 0, sheet.width, y)), counted=False)
