"""State and drawing pieces shared by the picture groups: output, labels, scenery, icons."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import svgkit as k  # noqa: E402
from svgkit import (  # noqa: E402
    BLUE, CREAM, GREEN, GREY, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE, YELLOW, circle, dark, doc, ellipse, group, light, path, polygon, rect,
)

TOOLS = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(TOOLS))
ASSETS = os.path.join(ROOT, "assets")
k.TWEMOJI_DIR = os.path.join(TOOLS, "node_modules", "@twemoji", "svg")
LANGS = ["en", "fr", "de", "es"]

written = []
labels = {}
keyed = {}


def out(rel, content):
    full = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    mode = "wb" if isinstance(content, bytes) else "w"
    with open(full, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as fh:
        fh.write(content)
    written.append(rel)
    return rel


def svg(rel, w, h, content):
    return out(rel, doc(w, h, content))


def label(name, entries):
    labels[name] = list(entries)


# ---------------------------------------------------------------- scenery


def cloud(cx, cy, s, fill=WHITE, opacity=0.9):
    return group(
        [
            ellipse(cx, cy, s * 1.1, s * 0.45, fill=fill),
            circle(cx - s * 0.45, cy - s * 0.2, s * 0.42, fill=fill),
            circle(cx + s * 0.2, cy - s * 0.38, s * 0.55, fill=fill),
            circle(cx + s * 0.75, cy - s * 0.05, s * 0.35, fill=fill),
        ],
        fill_opacity=opacity,
    )


def sun(cx, cy, r):
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        rays.append(
            polygon(
                [
                    (cx + (r * 1.15) * math.cos(a - 0.12), cy + (r * 1.15) * math.sin(a - 0.12)),
                    (cx + (r * 1.55) * math.cos(a), cy + (r * 1.55) * math.sin(a)),
                    (cx + (r * 1.15) * math.cos(a + 0.12), cy + (r * 1.15) * math.sin(a + 0.12)),
                ],
                fill=YELLOW,
                stroke=YELLOW,
                stroke_width=10,
                stroke_linejoin="round",
            )
        )
    return group(rays + [circle(cx, cy, r, fill=YELLOW), circle(cx, cy, r * 0.78, fill=light(YELLOW, 0.35))])


def hills(w, h, base, colour, amp, phase=0.0, waves=2.0):
    pts = ["M0 %s" % k.f(h)]
    steps = 24
    for i in range(steps + 1):
        x = w * i / steps
        y = base - amp * math.sin(phase + waves * math.pi * i / steps)
        pts.append("L%s %s" % (k.f(x), k.f(y)))
    pts.append("L%s %sZ" % (k.f(w), k.f(h)))
    return path("".join(pts), fill=colour)


def sky_scene(w=1920, h=1080, sky=SKY, ground=GREEN, with_sun=True, seed=0, sun_at=(0.1, 0.14),
              clouds_from=0.0):
    """clouds_from: the share of the width left clear of clouds on the left (a home button's
    corner)."""
    parts = [rect(0, 0, w, h, fill=light(sky, 0.35)), rect(0, 0, w, h * 0.45, fill=light(sky, 0.15))]
    if with_sun:
        parts.append(sun(w * sun_at[0], h * sun_at[1], 70))
    for i, (x, y, s) in enumerate([(0.3, 0.13, 80), (0.62, 0.09, 60), (0.85, 0.2, 95), (0.48, 0.27, 50)]):
        across = (x + seed * 0.13) % 1.0
        parts.append(cloud(w * (clouds_from + (1.0 - clouds_from) * across), h * y, s))
    parts.append(hills(w, h, h * 0.78, light(ground, 0.25), 40, phase=seed, waves=3))
    parts.append(hills(w, h, h * 0.86, ground, 30, phase=seed + 1.3, waves=2))
    return parts


def confetti(w, h, count, seed, colours=(RED, ORANGE, YELLOW, GREEN, TEAL, BLUE, PURPLE, PINK), size=14, opacity=0.8):
    # A fixed pseudo-random scatter, so re-running gives the same files.
    parts = []
    state = seed * 7919 + 17
    for i in range(count):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        x = state % w
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        y = state % h
        c = colours[i % len(colours)]
        if i % 3 == 0:
            parts.append(circle(x, y, size * 0.6, fill=c, fill_opacity=opacity))
        elif i % 3 == 1:
            parts.append(rect(x, y, size * 1.4, size * 0.6, size * 0.3, fill=c, fill_opacity=opacity, transform="rotate(%d %d %d)" % ((i * 37) % 180, x, y)))
        else:
            parts.append(k.rounded_star(x, y, size, size * 0.5, fill=c, fill_opacity=opacity))
    return parts


def indoor_scene(w=1920, h=1080, wall=CREAM, stripe=YELLOW, floor=ORANGE):
    parts = [rect(0, 0, w, h, fill=wall)]
    for i in range(0, w, 160):
        parts.append(rect(i, 0, 80, h * 0.72, fill=stripe, fill_opacity=0.25))
    parts.append(rect(0, h * 0.72, w, h * 0.28, fill=light(floor, 0.3)))
    parts.append(rect(0, h * 0.72, w, 18, fill=dark(floor, 0.1)))
    for i in range(0, w, 240):
        parts.append(rect(i + 20, h * 0.72 + 60, 200, 14, 7, fill=dark(floor, 0.05), fill_opacity=0.3))
    return parts


def dots_scene(w, h, base, dot, step=120, r=10, opacity=0.35):
    parts = [rect(0, 0, w, h, fill=base)]
    row = 0
    for y in range(step // 2, h, step):
        for x in range((step // 2) * (row % 2), w + step, step):
            parts.append(circle(x, y, r, fill=dot, fill_opacity=opacity))
        row += 1
    return parts


# ---------------------------------------------------------------- small icons (white silhouettes)


def icon_house(cx, cy, s, fill=WHITE):
    return group(
        [
            polygon([(cx - s, cy - s * 0.05), (cx, cy - s * 0.95), (cx + s, cy - s * 0.05)], fill=fill, stroke=fill, stroke_width=s * 0.22, stroke_linejoin="round"),
            rect(cx - s * 0.7, cy - s * 0.2, s * 1.4, s * 1.05, s * 0.16, fill=fill),
            rect(cx - s * 0.2, cy + s * 0.3, s * 0.4, s * 0.55, s * 0.12, fill=dark(BLUE, 0.05)),
        ]
    )


def icon_cross(cx, cy, s, fill=WHITE, width=None):
    w = width or s * 0.38
    return group(
        [
            path("M%s %sL%s %s" % (k.f(cx - s), k.f(cy - s), k.f(cx + s), k.f(cy + s)), fill="none", stroke=fill, stroke_width=w, stroke_linecap="round"),
            path("M%s %sL%s %s" % (k.f(cx + s), k.f(cy - s), k.f(cx - s), k.f(cy + s)), fill="none", stroke=fill, stroke_width=w, stroke_linecap="round"),
        ]
    )


def icon_check(cx, cy, s, fill=WHITE):
    return path(
        "M%s %sL%s %sL%s %s" % (k.f(cx - s), k.f(cy), k.f(cx - s * 0.3), k.f(cy + s * 0.7), k.f(cx + s), k.f(cy - s * 0.7)),
        fill="none", stroke=fill, stroke_width=s * 0.4, stroke_linecap="round", stroke_linejoin="round",
    )


def icon_handset(cx, cy, s, fill=WHITE, angle=0):
    # A rounded phone receiver.
    d = (
        "M{a} {b}C{c} {d} {e} {g} {h} {i}L{j} {l}C{m} {n} {o} {p} {q} {r}"
        "L{s1} {s2}C{s3} {s4} {s5} {s6} {s7} {s8}Z"
    ).format(
        a=k.f(cx - s * 0.95), b=k.f(cy - s * 0.55), c=k.f(cx - s * 0.95), d=k.f(cy + s * 0.4),
        e=k.f(cx - s * 0.4), g=k.f(cy + s * 0.95), h=k.f(cx + s * 0.55), i=k.f(cy + s * 0.95),
        j=k.f(cx + s * 0.95), l=k.f(cy + s * 0.55), m=k.f(cx + s * 0.7), n=k.f(cy + s * 0.25),
        o=k.f(cx + s * 0.4), p=k.f(cy + s * 0.25), q=k.f(cx + s * 0.25), r=k.f(cy + s * 0.45),
        s1=k.f(cx - s * 0.45), s2=k.f(cy - s * 0.25), s3=k.f(cx - s * 0.25), s4=k.f(cy - s * 0.4),
        s5=k.f(cx - s * 0.25), s6=k.f(cy - s * 0.7), s7=k.f(cx - s * 0.55), s8=k.f(cy - s * 0.95),
    )
    body = path(d, fill=fill, stroke=fill, stroke_width=s * 0.2, stroke_linejoin="round")
    return group(body, transform="rotate(%s %s %s)" % (k.f(angle), k.f(cx), k.f(cy))) if angle else body


def icon_gear(cx, cy, s, fill=WHITE, hole=None):
    teeth = []
    for i in range(8):
        teeth.append(rect(cx - s * 0.2, cy - s * 1.0, s * 0.4, s * 0.5, s * 0.1, fill=fill, transform="rotate(%d %s %s)" % (i * 45, k.f(cx), k.f(cy))))
    return group(teeth + [circle(cx, cy, s * 0.72, fill=fill), circle(cx, cy, s * 0.3, fill=hole or dark(GREY, 0.1))])


def icon_lock(cx, cy, s, fill=WHITE, line=None):
    # A padlock: the shackle over a rounded body with a keyhole.
    line = line or dark(PURPLE, 0.1)
    return group(
        [
            path("M%s %sL%s %sA%s %s 0 0 1 %s %sL%s %s" % (k.f(cx - s * 0.5), k.f(cy), k.f(cx - s * 0.5), k.f(cy - s * 0.45), k.f(s * 0.5), k.f(s * 0.5), k.f(cx + s * 0.5), k.f(cy - s * 0.45), k.f(cx + s * 0.5), k.f(cy)),
                 fill="none", stroke=fill, stroke_width=s * 0.24, stroke_linecap="round"),
            rect(cx - s * 0.85, cy - s * 0.15, s * 1.7, s * 1.2, s * 0.25, fill=fill),
            circle(cx, cy + s * 0.32, s * 0.18, fill=line),
            rect(cx - s * 0.07, cy + s * 0.35, s * 0.14, s * 0.38, s * 0.07, fill=line),
        ]
    )


def icon_star(cx, cy, s, fill=WHITE):
    return k.rounded_star(cx, cy, s, s * 0.48, fill=fill, stroke=fill, stroke_width=s * 0.15)


def icon_envelope(cx, cy, s, fill=WHITE, line=None):
    line = line or dark(ORANGE, 0.1)
    return group(
        [
            rect(cx - s, cy - s * 0.68, s * 2, s * 1.36, s * 0.2, fill=fill),
            path("M%s %sL%s %sL%s %s" % (k.f(cx - s * 0.85), k.f(cy - s * 0.5), k.f(cx), k.f(cy + s * 0.12), k.f(cx + s * 0.85), k.f(cy - s * 0.5)), fill="none", stroke=line, stroke_width=s * 0.16, stroke_linecap="round", stroke_linejoin="round"),
        ]
    )


def icon_globe(cx, cy, s, fill=WHITE, line=None):
    line = line or dark(TEAL, 0.1)
    sw = s * 0.12
    return group(
        [
            circle(cx, cy, s, fill=fill),
            ellipse(cx, cy, s * 0.42, s * 0.92, fill="none", stroke=line, stroke_width=sw),
            path("M%s %sL%s %s" % (k.f(cx - s * 0.95), k.f(cy), k.f(cx + s * 0.95), k.f(cy)), fill="none", stroke=line, stroke_width=sw),
            path("M%s %sL%s %s" % (k.f(cx), k.f(cy - s * 0.95), k.f(cx), k.f(cy + s * 0.95)), fill="none", stroke=line, stroke_width=sw),
            path("M%s %sQ%s %s %s %s" % (k.f(cx - s * 0.8), k.f(cy - s * 0.5), k.f(cx), k.f(cy - s * 0.3), k.f(cx + s * 0.8), k.f(cy - s * 0.5)), fill="none", stroke=line, stroke_width=sw),
            path("M%s %sQ%s %s %s %s" % (k.f(cx - s * 0.8), k.f(cy + s * 0.5), k.f(cx), k.f(cy + s * 0.3), k.f(cx + s * 0.8), k.f(cy + s * 0.5)), fill="none", stroke=line, stroke_width=sw),
        ]
    )


def icon_note(cx, cy, s, fill=WHITE):
    return group(
        [
            ellipse(cx - s * 0.35, cy + s * 0.55, s * 0.42, s * 0.32, fill=fill, transform="rotate(-20 %s %s)" % (k.f(cx - s * 0.35), k.f(cy + s * 0.55))),
            rect(cx - s * 0.02, cy - s * 0.9, s * 0.16, s * 1.45, s * 0.08, fill=fill),
            path("M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
                k.f(cx + s * 0.05), k.f(cy - s * 0.9), k.f(cx + s * 0.6), k.f(cy - s * 0.75), k.f(cx + s * 0.6), k.f(cy - s * 0.3),
                k.f(cx + s * 0.48), k.f(cy - s * 0.3), k.f(cx + s * 0.45), k.f(cy - s * 0.55), k.f(cx + s * 0.1), k.f(cy - s * 0.55)), fill=fill),
        ]
    )


def icon_grid(cx, cy, s, fills):
    q = s * 0.85
    parts = []
    for i, (dx, dy) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        parts.append(rect(cx + dx * s * 0.5 - q / 2, cy + dy * s * 0.5 - q / 2, q, q, q * 0.3, fill=fills[i % len(fills)]))
    return group(parts)


def icon_play(cx, cy, s, fill=WHITE):
    return polygon([(cx - s * 0.55, cy - s * 0.85), (cx + s * 0.85, cy), (cx - s * 0.55, cy + s * 0.85)], fill=fill, stroke=fill, stroke_width=s * 0.3, stroke_linejoin="round")


def icon_stop(cx, cy, s, fill=WHITE):
    return rect(cx - s * 0.7, cy - s * 0.7, s * 1.4, s * 1.4, s * 0.25, fill=fill)


def icon_bubble(cx, cy, s, fill=WHITE):
    return group(
        [
            ellipse(cx, cy - s * 0.1, s, s * 0.75, fill=fill),
            polygon([(cx - s * 0.55, cy + s * 0.4), (cx - s * 0.75, cy + s * 0.95), (cx - s * 0.05, cy + s * 0.6)], fill=fill, stroke=fill, stroke_width=s * 0.1, stroke_linejoin="round"),
        ]
    )


def icon_camera(cx, cy, s, fill=WHITE, lens=None):
    lens = lens or dark(PURPLE, 0.1)
    return group(
        [
            rect(cx - s * 0.4, cy - s * 0.85, s * 0.8, s * 0.4, s * 0.12, fill=fill),
            rect(cx - s, cy - s * 0.6, s * 2, s * 1.4, s * 0.3, fill=fill),
            circle(cx, cy + s * 0.1, s * 0.5, fill=lens),
            circle(cx, cy + s * 0.1, s * 0.3, fill=fill, fill_opacity=0.5),
        ]
    )


