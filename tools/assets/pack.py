"""Where generated files go, and what they cost: every write goes through a Pack."""
import io
import os
import plistlib

import numpy as np
from PIL import Image

from . import packing


class Pack:
    def __init__(self, out, review=None):
        self.out = out
        # the contact sheet and the layout previews: for people, not part of the pack
        self.review = review or os.path.join(os.path.dirname(os.path.abspath(out)), "asset_review")
        self.files = []
        self.texture_bytes = 0
        self.contact = []  # (group, label, PIL image)
        self.packed = {}  # pictures that go into an atlas instead of a file of their own
        self.deferred = {}  # layout pictures, until packing.make knows which atlas takes them

    def path(self, name):
        full = os.path.join(self.out, name) if not name.startswith("review:") else os.path.join(self.review, name[7:])
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    def write_bytes(self, name, data):
        full = self.path(name)
        # Unchanged files keep their time, so nothing downstream sees a change.
        if os.path.exists(full):
            with open(full, "rb") as f:
                if f.read() == data:
                    self._count(name)
                    return
        with open(full, "wb") as f:
            f.write(data)
        self._count(name)

    def _count(self, name):
        if not name.startswith("review:"):
            self.files.append(name)

    def write_image(self, name, image, group=None, label=None, counted=True, defer=True):
        """A PIL RGBA image as PNG (no metadata) or JPEG (by the name's extension); a
        picture of an atlas is kept for packing.make instead."""
        if counted and defer and packing.is_deferred(name):
            self.deferred[name] = (image, group, label)
            return
        if counted and packing.is_packed(name):
            self.packed[name] = image
            if group:
                self.contact.append((group, label or name, image))
            return
        buf = io.BytesIO()
        grey = False
        if name.endswith(".jpg"):
            image.convert("RGB").save(buf, "JPEG", quality=88, optimize=False)
        else:
            # A picture without colour is written as grey and alpha: the client holds and
            # uploads it at half the size.
            grey = is_grey(image)
            (image.convert("LA") if grey else image).save(buf, "PNG", compress_level=9)
        self.write_bytes(name, buf.getvalue())
        if counted:
            self.texture_bytes += image.width * image.height * (2 if grey else 4)
        if group:
            self.contact.append((group, label or name, image))

    def read_image(self, name):
        """A picture of the pack as written (or kept for its atlas), or None."""
        if name in self.packed:
            return self.packed[name]
        if name in self.deferred:
            return self.deferred[name][0]
        full = os.path.join(self.out, name)
        return Image.open(full) if os.path.exists(full) else None

    def write_plist(self, name, value):
        self.write_bytes(name, plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=True))


def is_grey(image):
    """Whether every pixel of an RGBA picture has its red, green and blue alike."""
    if image.mode != "RGBA":
        return image.mode in ("L", "LA")
    pixels = np.asarray(image)
    return bool(np.all(pixels[:, :, 0] == pixels[:, :, 1]) and np.all(pixels[:, :, 1] == pixels[:, :, 2]))


def to_image(surface):
    """A cairo ARGB32 surface (premultiplied, native order) as a straight-alpha PIL image."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, : w * 4]
    bgra = data.reshape(h, w, 4).astype(np.float32)
    alpha = bgra[:, :, 3:4]
    safe = np.where(alpha > 0, alpha, 1)
    rgb = np.clip(bgra[:, :, [2, 1, 0]] * 255.0 / safe, 0, 255)
    rgb = np.where(alpha > 0, rgb, 0)
    rgba = np.concatenate([rgb, alpha], axis=2).round().astype(np.uint8)
    return Image.fromarray(rgba, "RGBA")
