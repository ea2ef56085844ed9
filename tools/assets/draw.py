"""Drawing helpers shared by every kind of picture: one bright undersea palette."""
import colorsys
import math

import cairo

from .pack import to_image

# Outline colour of every piece: dark navy, readable on blue water.
INK = (0.06, 0.10, 0.22)


def surface(w, h):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))


def hsv(h, s, v, a=1.0):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, max(0, min(1, s)), max(0, min(1, v)))
    return (r, g, b, a)


def shade(c, f):
    """Lighter (f > 1) or darker (f < 1) version of an RGBA colour."""
    r, g, b = c[:3]
    if f >= 1:
        t = f - 1
        return (r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t) + tuple(c[3:])
    return (r * f, g * f, b * f) + tuple(c[3:])


def rgba(ctx, c):
    if len(c) == 3:
        ctx.set_source_rgb(*c)
    else:
        ctx.set_source_rgba(*c)


def _with_stops(g, stops):
    for at, c in stops:
        if len(c) == 3:
            g.add_color_stop_rgb(at, *c)
        else:
            g.add_color_stop_rgba(at, *c)
    return g


def vgrad(y0, y1, stops):
    return _with_stops(cairo.LinearGradient(0, y0, 0, y1), stops)


def rgrad(x, y, r, stops):
    return _with_stops(cairo.RadialGradient(x, y, 0, x, y, r), stops)


def outlined_stroke(ctx, colour, width, outline_width, line=INK):
    """Strokes the current path as a round-capped line in colour inside an outline of line."""
    rgba(ctx, line)
    ctx.set_line_width(outline_width)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke_preserve()
    rgba(ctx, colour)
    ctx.set_line_width(width)
    ctx.stroke()


def fill_stroke(ctx, fill, line=INK, width=2.0):
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        rgba(ctx, fill)
    ctx.fill_preserve()
    rgba(ctx, line)
    ctx.set_line_width(width)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def ellipse(ctx, x, y, rx, ry):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(max(rx, 0.01), max(ry, 0.01))
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def round_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def star(ctx, x, y, r_out, r_in, points=5, turn=-math.pi / 2):
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / points
        (ctx.move_to if i == 0 else ctx.line_to)(x + r * math.cos(a), y + r * math.sin(a))
    ctx.close_path()


def text(ctx, s, x, y, size, fill=(1, 1, 1), line=INK, width=None, bold=True, align=0.5):
    """Outlined text centred on (x, y) by default (align 0 = left edge at x)."""
    ctx.select_font_face("WenQuanYi Micro Hei", cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    ctx.move_to(x - ext.x_bearing - ext.width * align, y - ext.y_bearing - ext.height / 2)
    ctx.text_path(s)
    if line is not None:
        rgba(ctx, line)
        ctx.set_line_width(width if width is not None else max(2.0, size / 8))
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
    rgba(ctx, fill)
    ctx.fill()


def render(w, h, paint):
    """A w x h picture painted by paint(ctx, w, h)."""
    s = surface(w, h)
    ctx = cairo.Context(s)
    paint(ctx, w, h)
    return to_image(s)


def sheet(fw, fh, cols, rows, paint_frame):
    """A frame sheet of cols x rows cells, row by row; paint_frame(ctx, i, fw, fh) draws cell i."""
    s = surface(fw * cols, fh * rows)
    ctx = cairo.Context(s)
    for i in range(cols * rows):
        ctx.save()
        ctx.translate((i % cols) * fw, (i // cols) * fh)
        ctx.rectangle(0, 0, fw, fh)
        ctx.clip()
        paint_frame(ctx, i, fw, fh)
        ctx.restore()
    return to_image(s)


def trim_sheet(img, cols, rows, pad=2):
    """The sheet with every cell cut to the smallest box, centred where the cell was
    centred, that holds what any cell shows: the frames keep their common centre."""
    import numpy as np
    from PIL import Image

    fw, fh = img.width // cols, img.height // rows
    alpha = np.array(img)[:, :, 3]
    half_w = half_h = 1
    for i in range(cols * rows):
        cell = alpha[(i // cols) * fh:(i // cols + 1) * fh, (i % cols) * fw:(i % cols + 1) * fw]
        ys, xs = np.nonzero(cell)
        if xs.size:
            half_w = max(half_w, int(max(fw / 2 - xs.min(), xs.max() + 1 - fw / 2)))
            half_h = max(half_h, int(max(fh / 2 - ys.min(), ys.max() + 1 - fh / 2)))
    nw, nh = min(fw, 2 * (half_w + pad)), min(fh, 2 * (half_h + pad))
    out = Image.new("RGBA", (nw * cols, nh * rows), (0, 0, 0, 0))
    for i in range(cols * rows):
        cx, cy = (i % cols) * fw + fw // 2, (i // cols) * fh + fh // 2
        box = (cx - nw // 2, cy - nh // 2, cx - nw // 2 + nw, cy - nh // 2 + nh)
        out.paste(img.crop(box), ((i % cols) * nw, (i // cols) * nh))
    return out
