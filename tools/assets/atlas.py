"""Packs pictures into one texture and its frame list (the format-2 atlas the
sprite-frame cache reads). Shelves are packed twice, as drawn and with tall
pictures stored a quarter turn clockwise, and the smaller texture is kept."""
from PIL import Image

PAD = 2


def pack(frames, width=512):
    """frames: {name: PIL image}. Returns (texture, {name: (x, y, w, h, rotated)})."""
    upright = shelves(frames, width, False)
    turned = shelves(frames, width, True)
    return turned if turned[0].height < upright[0].height else upright


def shelves(frames, width, turn_tall):
    items = []
    for name in sorted(frames):
        img = frames[name]
        rotated = turn_tall and img.height > img.width
        stored = img.transpose(Image.ROTATE_270) if rotated else img
        items.append((name, img, stored, rotated))
    # tallest shelves first; names break ties so the layout never varies
    items.sort(key=lambda it: (-it[2].height, -it[2].width, it[0]))
    placed = {}
    x = y = shelf = 0
    for name, img, stored, rotated in items:
        if stored.width + PAD > width:
            raise ValueError("%s is wider than the atlas" % name)
        if x + stored.width + PAD > width:
            x, y, shelf = 0, y + shelf, 0
        placed[name] = (x + PAD // 2, y + PAD // 2, img.width, img.height, rotated, stored)
        x += stored.width + PAD
        shelf = max(shelf, stored.height + PAD)
    height = (y + shelf + 3) // 4 * 4
    texture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for name, (px, py, w, h, rotated, stored) in placed.items():
        texture.paste(stored, (px, py))
    return texture, {n: p[:5] for n, p in placed.items()}


def plist(texture_name, texture, placed):
    """The frame list in format 2: "frame" is the shown size at its corner in the texture."""
    frames = {}
    for name, (x, y, w, h, rotated) in placed.items():
        frames[name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
            "offset": "{0,0}",
            "rotated": rotated,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (w, h),
            "sourceSize": "{%d,%d}" % (w, h),
        }
    return {"frames": frames,
            "metadata": {"format": 2, "textureFileName": texture_name,
                         "size": "{%d,%d}" % texture.size}}
