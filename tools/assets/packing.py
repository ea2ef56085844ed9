"""Pictures drawn together share one texture, so that consecutive sprites of them
merge into one draw call: the pack's atlases and their index (packed.plist, read by
the engine's texture cache). A packed picture keeps its name; no file of it is
written. Each room style has a fish atlas of its own with every sheet that style
shows (the sheets the styles share sit in each), so a room holds one of them; the
client takes a shared sheet from the atlas already in use."""
import json
import os
import plistlib
import re

import numpy as np
from PIL import Image

INDEX = "packed.plist"
MAX_SIDE = 4096  # the engine's largest picture
WIDTHS = range(256, MAX_SIDE + 1, 64)  # tried for the smallest atlas

# Fish sheets whose look a style replaces with its own (as the look table gives them).
STYLE_SUFFIX = {0: "", 1: "korvan", 2: "tesmar"}
REPLACED = {0: set(), 1: {15, 18, 19, 20, 21, 22, 23}, 2: {11, 13, 15, 19, 20, 21, 22, 23}}
# What the fish layer shows besides the sheets: dishes, halos, the prize ray, the
# growing fish's digits.
FISH_EXTRAS = {"effects/dish.png", "effects/halo.png", "effects/ray1.png", "prize/bingo_num.png"}
COINS = {"coins/coin2.png", "effects/bingo.png", "effects/bingo_num.png", "UI/score_num_big.png",
         "UI/ticket_num.png", "UI/boomingEffects/greenParticle.png"} | {
    "UI/boomingEffects/coin%02d.png" % i for i in range(1, 6)}

# The room's own pictures: those only its layouts show (the seats, the frame, the menu),
# the cannons, the marks on the seats and the lock-on marks.
ROOM_LAYOUTS = {"LayerGameRoom.json", "LayerGameRoomFrame.json", "LayerKernelMenu.json"}
ROOM = {"cannon/cannon_body.png", "cannon/cannon_effect.png", "cannon/pao_mul_text.png",
        "LayerGameRoom/vip_lock.png", "LayerGameRoom/keep_silent_warning_bg.png",
        "LayerGameRoom/keep_silent_warning_text.png", "LayerGameRoom/blastMachineTitle.png",
        "NewSetPersonInf/VIP_sign.png", "NewSetPersonInf/shuzi.png", "effects/position.png",
        "effects/lock_line.png", "UI/ding.png"} | {"effects/lock_flag_%d.png" % i for i in range(1, 5)}
# Layout pictures wait until every layout is written: which atlas takes one depends on
# the layouts that show it.
LAYOUT_PICTURES = "Json/ui/"

FISH_SHEET = re.compile(r"fish/fish(\d+)(?:_(korvan|tesmar))?(?:_die)?\.png")


def in_fish_style(name, style):
    m = FISH_SHEET.fullmatch(name)
    if not m:
        return name in FISH_EXTRAS
    own = m.group(2) or ""
    return own == STYLE_SUFFIX[style] or (own == "" and int(m.group(1)) not in REPLACED[style])


# The atlases in the index's order: the client takes a picture packed more than once
# from the first listed unless another holding it is in use. `room` is the set of
# layout pictures only the room's layouts show.
GROUPS = [
    ("packed/fish-0.png", lambda n, room: in_fish_style(n, 0)),
    ("packed/fish-1.png", lambda n, room: in_fish_style(n, 1)),
    ("packed/fish-2.png", lambda n, room: in_fish_style(n, 2)),
    ("packed/bullets.png", lambda n, room: n.startswith("bullets/")),
    ("packed/coins.png", lambda n, room: n in COINS),
    ("packed/room.png", lambda n, room: n in ROOM or n in room),
]


def is_packed(name):
    """Whether the picture goes into an atlas by its name alone."""
    return any(member(name, set()) for _, member in GROUPS)


def is_deferred(name):
    return name.startswith(LAYOUT_PICTURES)


def room_layout_pictures(out):
    """The pictures that the room's layouts show and no other layout does."""
    shown = {}
    folder = os.path.join(out, "Json")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = f.read()
        json.loads(text)  # a layout, whole
        for picture in re.findall(r'"([^"]+\.(?:png|jpg))"', text):
            shown.setdefault(picture, set()).add(name)
    return {p for p, layouts in shown.items() if layouts <= ROOM_LAYOUTS}


def max_rects(sizes, width, rule):
    """Places (w, h) boxes, largest first, in free rectangles of a strip `width` wide
    (the maximal-rectangles method: every box goes where `rule` scores it best, and the
    free space is kept as the largest rectangles it holds). Returns ({index: (x, y)},
    height) or None when a box does not fit."""
    free = [(0, 0, width, MAX_SIDE)]
    placed = {}
    for i in sorted(range(len(sizes)), key=lambda i: (-max(sizes[i]), -min(sizes[i]), i)):
        w, h = sizes[i]
        best = None
        for fx, fy, fw, fh in free:
            if w <= fw and h <= fh:
                score = (min(fw - w, fh - h), max(fw - w, fh - h)) if rule == "short side" else (fy + h, fx)
                if best is None or score < best[0]:
                    best = (score, fx, fy)
        if best is None:
            return None
        _, x, y = best
        placed[i] = (x, y)
        split = []
        for fx, fy, fw, fh in free:
            if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
                split.append((fx, fy, fw, fh))
                continue
            if x > fx:
                split.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                split.append((x + w, fy, fx + fw - x - w, fh))
            if y > fy:
                split.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                split.append((fx, y + h, fw, fy + fh - y - h))

        def inside(a, b):
            return a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]

        free = [r for k, r in enumerate(split)
                if not any(j != k and inside(r, o) and (r != o or j < k) for j, o in enumerate(split))]
    return placed, max(y + sizes[i][1] for i, (x, y) in placed.items())


def pack_group(images):
    """images: {name: PIL RGBA}. Each picture sits with a one-pixel ring of its own edge
    pixels around it, so filtering at its border meets its own colours as it did when
    it was a texture of its own. Returns (atlas, {name: (x, y, w, h)})."""
    names = sorted(images)
    sizes = [(images[n].width + 2, images[n].height + 2) for n in names]
    best = None
    for width in WIDTHS:
        for rule in ("short side", "bottom left"):
            fit = max_rects(sizes, width, rule) if width >= max(w for w, _ in sizes) else None
            if fit is None:
                continue
            placed, height = fit
            height = (height + 3) // 4 * 4
            if best is None or width * height < best[0] * best[1]:
                best = (width, height, placed)
    if best is None:
        raise SystemExit("packing: the pictures do not fit one %d-pixel atlas" % MAX_SIDE)
    width, height, placed = best
    atlas = np.zeros((height, width, 4), dtype=np.uint8)
    rects = {}
    for i, name in enumerate(names):
        x, y = placed[i]
        pixels = np.asarray(images[name].convert("RGBA"))
        h, w = pixels.shape[:2]
        atlas[y:y + h + 2, x:x + w + 2] = np.pad(pixels, ((1, 1), (1, 1), (0, 0)), mode="edge")
        rects[name] = (x + 1, y + 1, w, h)
    return Image.fromarray(atlas, "RGBA"), rects


def make(pack):
    """Writes the layout pictures no atlas takes, every group's atlas and the index;
    returns [(atlas, pictures, width, height, fill)]."""
    room = room_layout_pictures(pack.out)
    for name, (image, group, label) in sorted(pack.deferred.items()):
        if any(member(name, room) for _, member in GROUPS):
            pack.packed[name] = image
            if group:
                pack.contact.append((group, label or name, image))
        else:
            pack.write_image(name, image, group, label, defer=False)
    pack.deferred.clear()
    index = {}
    report = []
    for atlas_name, member in GROUPS:
        images = {n: img for n, img in pack.packed.items() if member(n, room)}
        if not images:
            raise SystemExit("packing: no pictures for %s" % atlas_name)
        atlas, rects = pack_group(images)
        pack.write_image(atlas_name, atlas, "atlases", atlas_name.rsplit("/", 1)[1])
        index[atlas_name] = {n: "{{%d,%d},{%d,%d}}" % r for n, r in sorted(rects.items())}
        used = sum(w * h for _, _, w, h in rects.values())
        report.append((atlas_name, len(rects), atlas.width, atlas.height, used / (atlas.width * atlas.height)))
    loose = sorted(n for n in pack.packed if not any(member(n, room) for _, member in GROUPS))
    if loose:
        raise SystemExit("packing: pictures in no atlas: %s" % ", ".join(loose))
    # in the groups' order, which the client's choice follows
    pack.write_bytes(INDEX, plistlib.dumps(index, fmt=plistlib.FMT_XML, sort_keys=False))
    return report
