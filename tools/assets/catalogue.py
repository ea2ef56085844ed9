"""Draws the texture of every frame-sheet and sprite entry of the hand-written
catalogue (assets/content.plist), on the grid the entry declares."""
import plistlib
import re

from . import effects, fish


def sheet_for(name, cols, rows):
    """The picture of 'Animation name' (or 'Sprite name'), or None when no drawer knows it."""
    m = re.fullmatch(r"fish(\d+)(_korvan|_tesmar)?(_die)?", name)
    if m:
        number, style, die = int(m.group(1)), (m.group(2) or "")[1:], bool(m.group(3))
        if number == 24 and die:
            return fish.star_sheet(fish.KINDS[23], cols, rows)
        kind = fish.restyle(fish.kind_for_entry(number), style)
        return fish.die_sheet(kind, cols, rows) if die else fish.live_sheet(kind, cols, rows)
    m = re.fullmatch(r"(bullet|net)_(\d)", name)
    if m:
        return (effects.bullet if m.group(1) == "bullet" else effects.net)(int(m.group(2)))
    m = re.fullmatch(r"lock_flag_(\d)", name)
    if m:
        return effects.lock_flag(int(m.group(1)))
    if name == "bingo_num":
        return effects.digits(31, 37, "0123456789", fill=(1, 0.85, 0.2))
    simple = {"ray1": effects.ray1, "dish": effects.dish, "halo": effects.halo, "position": effects.position,
              "coin2": effects.coin2, "bingo": effects.bingo, "lock_line": effects.lock_line,
              "scene_wave": effects.scene_wave, "loading": effects.loading}
    return simple[name]() if name in simple else None


def read(path):
    with open(path, "rb") as f:
        return plistlib.load(f)


def make(pack, catalogue):
    drawn = {}
    for key in sorted(catalogue):
        kind, _, name = key.partition(" ")
        entry = catalogue[key]
        if kind not in ("Animation", "Sprite") or "texture" not in entry:
            continue
        texture = entry["texture"]
        if texture in drawn:
            continue
        cols, rows = int(entry.get("wframes", "1")), int(entry.get("hframes", "1"))
        img = sheet_for(name, cols, rows)
        if img is None:
            raise SystemExit("no drawing for catalogue entry %s" % key)
        if kind == "Animation" and (img.width % cols or img.height % rows):
            raise SystemExit("%s: %dx%d does not split into %dx%d frames" % (key, img.width, img.height, cols, rows))
        pack.write_image(texture, img)
        drawn[texture] = (name, img, cols, rows)
    show(pack, drawn)
    return drawn


def natural(name):
    return [int(p) if p.isdigit() else p for p in re.split(r"(\d+)", name)]


def frames(img, cols, rows):
    fw, fh = img.width // cols, img.height // rows
    return [img.crop(((i % cols) * fw, (i // cols) * fh, (i % cols + 1) * fw, (i // cols + 1) * fh))
            for i in range(cols * rows)]


def show(pack, drawn):
    """For the contact sheet: each look's first frame, every frame of a few sheets, the other sheets whole."""
    items = sorted(drawn.values(), key=lambda it: natural(it[0]))
    for name, img, cols, rows in items:
        if name.startswith("fish") and not name.endswith("_die"):
            pack.contact.append(("fish looks (frame 0)", name, frames(img, cols, rows)[0]))
    for name, img, cols, rows in items:
        if name in ("fish3", "fish3_die", "fish19", "fish24_die", "net_4"):
            for i, f in enumerate(frames(img, cols, rows)):
                pack.contact.append(("frames of a few sheets", "%s #%d" % (name, i), f))
    for name, img, cols, rows in items:
        if not name.startswith("fish"):
            pack.contact.append(("effect sheets", name, img))
