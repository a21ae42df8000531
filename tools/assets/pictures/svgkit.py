"""Small helpers that write the app's flat, rounded SVG pictures.

Everything drawn here stays inside what the app's SVG loader (nanosvg in
SDL_image) draws: paths, rects, circles, ellipses, polygons, groups with
transforms and flat fills with opacity. No <text>, <use>, <style>, clip
paths, masks or filters.
"""

import math
import os
import re

from ttf_paths import Font

# One palette for every screen.
INK = "#2D3047"
RED = "#FF5A5F"
ORANGE = "#FF9F1C"
YELLOW = "#FFD23F"
GREEN = "#4CC35A"
LIME = "#8FD14F"
TEAL = "#2EC4B6"
BLUE = "#3A86FF"
SKY = "#8ED1FC"
PURPLE = "#9B5DE5"
PINK = "#F15BB5"
BROWN = "#A0653A"
CREAM = "#FFF6E0"
WHITE = "#FFFFFF"
GREY = "#9AA5B1"
BLACK = "#2B2B2B"

FONT_DIR = "/usr/share/fonts/truetype/quicksand"
_fonts = {}


def font(weight="Bold"):
    if weight not in _fonts:
        _fonts[weight] = Font(os.path.join(FONT_DIR, "Quicksand-%s.ttf" % weight))
    return _fonts[weight]


def _rgb(colour):
    c = colour.lstrip("#")
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def mix(colour, other, amount):
    a, b = _rgb(colour), _rgb(other)
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * amount) for x, y in zip(a, b))


def dark(colour, amount=0.28):
    return mix(colour, "#000000", amount)


def light(colour, amount=0.45):
    return mix(colour, "#FFFFFF", amount)


def f(v):
    """Short number text for attributes."""
    if isinstance(v, int):
        return str(v)
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return s if s not in ("-0", "") else "0"


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, f(v) if isinstance(v, (int, float)) else v))
    return " ".join(out)


def rect(x, y, w, h, r=0, fill=WHITE, **kw):
    return "<rect %s/>" % attrs(x=x, y=y, width=w, height=h, rx=r or None, ry=r or None, fill=fill, **kw)


def circle(cx, cy, r, fill=WHITE, **kw):
    return "<circle %s/>" % attrs(cx=cx, cy=cy, r=r, fill=fill, **kw)


def ellipse(cx, cy, rx, ry, fill=WHITE, **kw):
    return "<ellipse %s/>" % attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)


def path(d, fill=WHITE, **kw):
    return '<path d="%s" %s/>' % (d, attrs(fill=fill, **kw))


def polygon(points, fill=WHITE, **kw):
    pts = " ".join("%s,%s" % (f(x), f(y)) for x, y in points)
    return '<polygon points="%s" %s/>' % (pts, attrs(fill=fill, **kw))


def group(content, transform=None, **kw):
    a = attrs(transform=transform, **kw)
    return "<g%s>%s</g>" % ((" " + a) if a else "", "".join(content) if isinstance(content, list) else content)


def doc(w, h, content, view=None):
    body = "".join(content) if isinstance(content, list) else content
    vb = view or "0 0 %s %s" % (f(w), f(h))
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s">%s</svg>\n'
        % (f(w), f(h), vb, body)
    )


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_star(cx, cy, r_out, r_in, n=5, fill=YELLOW, **kw):
    return polygon(star_points(cx, cy, r_out, r_in, n), fill=fill, stroke_linejoin="round", **kw)


def heart_path(cx, cy, s):
    """A heart about 2s wide centred on (cx, cy)."""
    return "M{0} {1}C{2} {3} {4} {5} {0} {6}C{7} {5} {8} {3} {0} {1}Z".format(
        f(cx), f(cy + s * 0.85), f(cx - s * 1.35), f(cy + s * 0.05), f(cx - s * 0.9),
        f(cy - s * 1.05), f(cy - s * 0.45), f(cx + s * 0.9), f(cx + s * 1.35))


def text(s, size, x, y, fill=WHITE, outline=None, outline_width=0, weight="Bold", anchor="middle", spacing=0.0):
    """Text as outlines, baseline at y. The outline is drawn as a wider stroke behind the fill."""
    fnt = font(weight)
    d = fnt.text_path(s, size, x, y, anchor=anchor, spacing=spacing)
    out = []
    if outline and outline_width:
        out.append(path(d, fill=outline, stroke=outline, stroke_width=outline_width * 2, stroke_linejoin="round"))
    out.append(path(d, fill=fill))
    return "".join(out)


def text_centered(s, size, cx, cy, **kw):
    """Text centred on (cx, cy) by its capital height."""
    fnt = font(kw.get("weight", "Bold"))
    return text(s, size, cx, cy + fnt.cap_height(size) / 2, **kw)


def fit_size(s, size, max_width, weight="Bold"):
    w = font(weight).text_width(s, size)
    return size if w <= max_width else size * max_width / w


# Faces: every button is a rounded shape on a darker lip, with a soft highlight.


def face(w, h, colour, r=None, state="normal", lip=10, pad=4):
    """A button face filling w x h: normal, pressed (face sunk onto its lip) or selected (ringed)."""
    r = min(w, h) * 0.24 if r is None else r
    x, y = pad, pad
    fw, fh = w - 2 * pad, h - 2 * pad - lip
    out = []
    sink = lip * 0.7 if state == "pressed" else 0
    top = colour if state != "pressed" else dark(colour, 0.12)
    out.append(rect(x, y + lip, fw, fh, r, fill=dark(colour)))
    out.append(rect(x, y + sink, fw, fh, r, fill=top))
    hl_h = fh * 0.36
    out.append(rect(x + fw * 0.08, y + sink + fh * 0.07, fw * 0.84, hl_h, r * 0.7, fill=WHITE, fill_opacity=0.22))
    if state == "selected":
        ring = max(6, min(w, h) * 0.05)
        out.append(
            rect(x + ring / 2, y + ring / 2, fw - ring, fh - ring, max(1, r - ring / 2), fill="none", stroke=YELLOW, stroke_width=ring)
        )
    return out


def round_face(d, colour, state="normal", lip=8, pad=4):
    """A round button face of diameter d."""
    r = (d - 2 * pad - lip) / 2
    cx = d / 2
    cy = pad + r
    sink = lip * 0.7 if state == "pressed" else 0
    top = colour if state != "pressed" else dark(colour, 0.12)
    out = [circle(cx, cy + lip, r, fill=dark(colour)), circle(cx, cy + sink, r, fill=top)]
    out.append(ellipse(cx, cy + sink - r * 0.45, r * 0.62, r * 0.3, fill=WHITE, fill_opacity=0.22))
    if state == "selected":
        ring = max(5, d * 0.05)
        out.append(circle(cx, cy, r - ring / 2, fill="none", stroke=YELLOW, stroke_width=ring))
    return out, (cx, cy + sink, r)


def panel(w, h, colour=CREAM, border=BLUE, r=48, lip=14, border_width=10):
    """A rounded card with a coloured border and a shadow lip."""
    bw = border_width
    return [
        rect(bw / 2, bw / 2 + lip, w - bw, h - bw - lip, r, fill=dark(border, 0.35), fill_opacity=0.55),
        rect(bw / 2, bw / 2, w - bw, h - bw - lip, r, fill=colour, stroke=border, stroke_width=bw),
    ]


# Twemoji: 36 x 36 art placed into our pictures.

TWEMOJI_DIR = None
_emoji_cache = {}
USED_EMOJI = {}


def emoji_source(code):
    if code not in _emoji_cache:
        with open(os.path.join(TWEMOJI_DIR, code + ".svg"), encoding="utf-8") as fh:
            _emoji_cache[code] = fh.read()
    return _emoji_cache[code]


def emoji_inner(code):
    src = emoji_source(code)
    m = re.search(r"<svg[^>]*>(.*)</svg>", src, re.S)
    return m.group(1)


def emoji(code, x, y, size, note=None, recolour=None):
    """Twemoji `code` drawn in the box (x, y, size, size)."""
    USED_EMOJI.setdefault(code, set()).add(note or "embedded")
    inner = emoji_inner(code)
    for old, new in (recolour or {}).items():
        inner = re.sub(old, new, inner, flags=re.I)
    s = size / 36.0
    return group(inner, transform="translate(%s %s) scale(%s)" % (f(x), f(y), f(s)))


def emoji_copy(code, size=144, recolour=None, note=None):
    """A Twemoji file as shipped, with a natural size so it loads at a useful size."""
    USED_EMOJI.setdefault(code, set()).add(note or "copied")
    src = emoji_source(code)
    for old, new in (recolour or {}).items():
        src = re.sub(old, new, src, flags=re.I)
    return src.replace("<svg ", '<svg width="%d" height="%d" ' % (size, size), 1).rstrip() + "\n"
