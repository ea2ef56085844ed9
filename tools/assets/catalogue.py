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
        group = "fish" if name.startswith("fish") and "_die" not in name else "effects"
        label = name if group != "fish" else name
        pack.write_image(texture, img, group if "_die" not in name else None, label)
        drawn[texture] = img
    return drawn
