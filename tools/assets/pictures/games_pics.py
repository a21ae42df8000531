"""Learning games: per item a button picture and a big picture, named as the button; backgrounds
and button faces per game; and assets/games.json, the boards' item lists."""

import json
import math
import re

import svgkit as k
from common import confetti, label, out, sky_scene, svg
from svgkit import (
    BLUE, GREEN, GREY, INK, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE, YELLOW, circle, dark,
    ellipse, emoji, face, group, light, path, polygon, rect, text_centered,
)

RAINBOW = [RED, ORANGE, YELLOW, GREEN, TEAL, BLUE, PURPLE, PINK]

COLOURS = [
    ("red", "#E53935"), ("orange", "#FB8C00"), ("yellow", "#FDD835"), ("green", "#43A047"),
    ("blue", "#1E88E5"), ("purple", "#8E24AA"), ("pink", "#EC407A"), ("brown", "#8D6E63"),
    ("black", "#263238"), ("white", "#FFFFFF"), ("grey", "#9E9E9E"),
]

FRUITS = [
    ("apple", "1f34e"), ("banana", "1f34c"), ("orange_fruit", "1f34a"), ("strawberry", "1f353"),
    ("grapes", "1f347"), ("pear", "1f350"), ("cherry", "1f352"), ("watermelon", "1f349"),
    ("pineapple", "1f34d"), ("lemon", "1f34b"), ("carrot", "1f955"), ("broccoli", "1f966"),
    ("tomato", "1f345"), ("corn", "1f33d"), ("potato", "1f954"), ("cucumber", "1f952"),
    ("peas", "1fadb"), ("pumpkin", None),
]

GAMES = [
    # id, board number, home icon index, voice-set prefix, columns of the board's grid
    ("numbers", 0, 0, "Numbers_", 5),
    ("alphabet", 1, 1, "Alphabets_", 7),
    ("colors", 2, 2, "Colors_", 6),
    ("fruits", 3, 5, "FruitsVeggies_", 6),
]


def pumpkin(x, y, s):
    """Our own pumpkin in Twemoji's 36-unit style, drawn into the box (x, y, s, s)."""
    body = [
        ellipse(11, 21, 8, 11, fill="#F4900C"), ellipse(25, 21, 8, 11, fill="#F4900C"),
        ellipse(18, 21, 9, 12.5, fill="#FFAC33"),
        path("M18 9.5Q17 5 19.5 3", fill="none", stroke="#5C913B", stroke_width=2.6, stroke_linecap="round"),
        path("M19 8Q24 4 28 7Q24 10 19 8Z", fill="#77B255"),
        ellipse(15, 15, 2.2, 4, fill=WHITE, fill_opacity=0.25),
    ]
    return group(body, transform="translate(%s %s) scale(%s)" % (k.f(x), k.f(y), k.f(s / 36.0)))


def fruit_art(code, x, y, s):
    return pumpkin(x, y, s) if code is None else emoji(code, x, y, s)


def tapped_face(size=180, r=48, ring=12, lip=10, pad=4):
    """The answer button's face once tapped: sunk onto an orange lip and ringed in orange, its
    middle left white so that every item keeps its own colour on it (a yellow 3 on a yellow
    face was hard to read)."""
    sink = lip * 0.7
    w, h = size - 2 * pad, size - 2 * pad - lip
    return [
        rect(pad, pad + lip, w, h, r, fill=dark(ORANGE)),
        rect(pad, pad + sink, w, h, r, fill=WHITE),
        rect(pad + ring / 2, pad + sink + ring / 2, w - ring, h - ring, r - ring / 2, fill="none", stroke=ORANGE, stroke_width=ring),
    ]


def glyph_button(char, colour, size=160):
    # An ink rim, so that even yellow stands out from the white face by 3:1.
    return [text_centered(char, size * (0.62 if len(char) > 1 else 0.72), size / 2, size / 2, fill=colour, outline=INK, outline_width=7)]


def numbers():
    g = "pictures/games/numbers"
    items = []
    for n in range(1, 11):
        colour = RAINBOW[(n - 1) % len(RAINBOW)]
        svg("%s/buttons/%d.svg" % (g, n), 160, 160, glyph_button(str(n), colour))
        # Big picture: the numeral and as many stars to count.
        p = [circle(260, 260, 250, fill=light(colour, 0.7)), circle(260, 260, 250, fill="none", stroke=colour, stroke_width=12)]
        p.append(text_centered(str(n), 230, 260, 190, fill=colour, outline=INK, outline_width=10))
        per_row = 5
        rows = (n + per_row - 1) // per_row
        for i in range(n):
            row, col = divmod(i, per_row)
            in_row = min(per_row, n - row * per_row)
            cx = 260 + (col - (in_row - 1) / 2) * 74
            cy = 370 + (row - (rows - 1) / 2) * 70
            p.append(k.rounded_star(cx, cy, 32, 15, fill=YELLOW, stroke=INK, stroke_width=7))
        svg("%s/pictures/%d.svg" % (g, n), 520, 520, p)
        items.append(str(n))
    return items


def alphabet():
    g = "pictures/games/alphabet"
    items = []
    for i in range(26):
        ch = chr(65 + i)
        colour = RAINBOW[i % len(RAINBOW)]
        svg("%s/buttons/%s.svg" % (g, ch), 160, 160, glyph_button(ch, colour))
        p = [rect(10, 10, 500, 500, 110, fill=light(colour, 0.7)), rect(10, 10, 500, 500, 110, fill="none", stroke=colour, stroke_width=12)]
        p += letter_pair(ch, colour)
        p.append(k.rounded_star(90, 440, 30, 14, fill=YELLOW))
        p.append(k.rounded_star(440, 80, 24, 11, fill=WHITE))
        svg("%s/pictures/%s.svg" % (g, ch), 520, 520, p)
        items.append(ch)
    return items


def letter_pair(ch, colour, cap_size=300, low_size=220, gap=24, room=400, cx=260, cap_cy=270):
    """The capital and its lowercase side by side on one baseline, made smaller together where
    the pair is wider than the room the card leaves (Mm, Ww); both with ink rims."""
    fnt = k.font("Bold")
    low = ch.lower()
    cap_w, low_w = fnt.text_width(ch, cap_size), fnt.text_width(low, low_size)
    scale = min(1.0, room / (cap_w + gap + low_w))
    cap_size, low_size, gap = cap_size * scale, low_size * scale, gap * scale
    cap_w, low_w = cap_w * scale, low_w * scale
    left = cx - (cap_w + gap + low_w) / 2
    baseline = cap_cy + fnt.cap_height(cap_size) / 2
    return [
        text_centered(ch, cap_size, left + cap_w / 2, cap_cy, fill=colour, outline=INK, outline_width=11),
        text_centered(low, low_size, left + cap_w + gap + low_w / 2, baseline - fnt.cap_height(low_size) / 2,
                      fill=WHITE, outline=INK, outline_width=10),
    ]


def outlined(art, width):
    """Art over a silhouette of itself grown by width: a sticker's ink rim, so that it stands out
    from the circle or face it is drawn on by 3:1, whatever its colours."""
    m = re.match(r'<g transform="([^"]*)">(.*)</g>$', art, re.S)
    transform, inner = m.groups()
    scale = float(re.search(r"scale\(([0-9.]+)\)", transform).group(1))
    ink = re.sub(r'(fill|stroke)="(?!none)[^"]*"', r'\1="%s"' % INK, inner)
    ink = re.sub(r'(fill|stroke)-opacity="[^"]*"', "", ink)
    rim = k.group(ink, transform=transform, fill=INK, stroke=INK, stroke_width=k.f(2 * width / scale),
                  stroke_linejoin="round")
    return rim + art


def splat(colour, size=170):
    # A paint blob: a ring of bumps around a round middle.
    c = size / 2
    edge = dark(colour, 0.25) if colour.upper() != "#FFFFFF" else "#C9CFD6"
    parts = []
    for fill, grow in ((edge, 6), (colour, 0)):
        for i in range(8):
            a = i * 45 + 20
            x = c + (c * 0.58) * math.cos(math.radians(a))
            y = c + (c * 0.58) * math.sin(math.radians(a))
            parts.append(circle(x, y, c * (0.26 if i % 2 else 0.32) + grow / 2, fill=fill))
        parts.append(circle(c, c, c * 0.62 + grow / 2, fill=fill))
    parts.append(ellipse(c - c * 0.25, c - c * 0.3, c * 0.22, c * 0.12, fill=WHITE, fill_opacity=0.45))
    return parts


def balloon(colour):
    edge = dark(colour, 0.25) if colour.upper() != "#FFFFFF" else "#C9CFD6"
    return [
        path("M260 420Q230 470 262 520", fill="none", stroke=GREY, stroke_width=6, stroke_linecap="round"),
        ellipse(260, 230, 158, 186, fill=edge),
        ellipse(260, 224, 148, 176, fill=colour),
        polygon([(244, 424), (276, 424), (260, 404)], fill=edge, stroke=edge, stroke_width=8, stroke_linejoin="round"),
        ellipse(205, 150, 36, 60, fill=WHITE, fill_opacity=0.45, transform="rotate(25 205 150)"),
    ]


def colors():
    g = "pictures/games/colors"
    items = []
    for name, colour in COLOURS:
        svg("%s/buttons/%s.svg" % (g, name), 170, 170, splat(colour))
        svg("%s/pictures/%s.svg" % (g, name), 520, 520, balloon(colour))
        items.append(name)
    # The backdrop shown with the colours board: bunting over the board.
    # Strung from right of the home button's corner.
    def sag(x):
        t = x / 1920.0
        return 40 + 160 * 4 * t * (1 - t) * 0.98
    rope = "M" + " L".join("%d %s" % (x, k.f(sag(x))) for x in range(300, 1921, 40))
    p = [path(rope, fill="none", stroke=GREY, stroke_width=8, stroke_linejoin="round")]
    for i in range(13):
        x = 380 + i * 120
        y = sag(x)
        p.append(polygon([(x - 46, y - 6), (x + 46, y - 6), (x, y + 90)], fill=RAINBOW[i % len(RAINBOW)], stroke=RAINBOW[i % len(RAINBOW)], stroke_width=10, stroke_linejoin="round"))
    svg("%s/flag_backdrop.svg" % g, 1920, 300, p)
    return items


def fruits():
    g = "pictures/games/fruits"
    items = []
    for name, code in FRUITS:
        svg("%s/buttons/%s.svg" % (g, name), 160, 160, [outlined(fruit_art(code, 12, 12, 136), 4)])
        p = [circle(260, 260, 240, fill=light(YELLOW, 0.7))]
        for i in range(10):
            a = math.radians(i * 36)
            p.append(k.rounded_star(260 + 215 * math.cos(a), 260 + 215 * math.sin(a), 22, 10, fill=WHITE))
        p.append(outlined(fruit_art(code, 70, 70, 380), 7))
        svg("%s/pictures/%s.svg" % (g, name), 520, 520, p)
        items.append(name)
    return items


def background(gid, order, colour):
    # The home button's corner stays clear: the sun sits right, under the bunting and low enough for a 21:9
    # screen (which shows only the middle 823 of the 1080 rows), and no cloud comes left of it.
    g = "pictures/games/%s" % gid
    bg = sky_scene(sky=light(colour, 0.55) if gid != "fruits" else SKY, ground=GREEN if gid != "colors" else light(PINK, 0.2),
                   seed=order, sun_at=(0.9, 0.3), clouds_from=0.16)
    bg += confetti(1920, 600, 24, order + 10, size=12, opacity=0.35)
    svg("%s/background.svg" % g, 1920, 1080, bg)


def make():
    lists = {"numbers": numbers(), "alphabet": alphabet(), "colors": colors(), "fruits": fruits()}
    themes = {"numbers": BLUE, "alphabet": RED, "colors": PURPLE, "fruits": GREEN}
    games = []
    for gid, order, icon, prefix, columns in GAMES:
        g = "pictures/games/%s" % gid
        colour = themes[gid]
        background(gid, order, colour)
        faces = [
            svg("%s/button_normal.svg" % g, 180, 180, face(180, 180, WHITE, r=48)),
            svg("%s/button_tapped.svg" % g, 180, 180, tapped_face()),
        ]
        items = lists[gid]
        label("%sButtons" % prefix.rstrip("_"), ["%s/buttons/%s.svg" % (g, i) for i in items])
        label("%sPictures" % prefix.rstrip("_"), ["%s/pictures/%s.svg" % (g, i) for i in items])
        label("%sFaces" % prefix.rstrip("_"), faces)
        entry = {
            "id": gid, "order": order, "iconIndex": icon, "voicePrefix": prefix,
            # The alphabet's clips reach their buttons by position, the others by name.
            "voiceMatch": "position" if gid == "alphabet" else "name", "columns": columns,
            "background": "%s/background.svg" % g, "buttonFaces": faces,
            "items": [{"id": i, "button": "%s/buttons/%s.svg" % (g, i), "picture": "%s/pictures/%s.svg" % (g, i)} for i in items],
        }
        if gid == "colors":
            entry["backdrop"] = "%s/flag_backdrop.svg" % g
        games.append(entry)
    svg("pictures/games/object_panel.svg", 600, 600, [circle(300, 300, 290, fill=WHITE, fill_opacity=0.6)])
    svg("pictures/games/celebration.svg", 800, 800, confetti(800, 800, 60, 99, size=22, opacity=1.0))
    data = {"languages": ["en", "fr", "de", "es"], "games": games}
    out("games.json", json.dumps(data, indent=2, ensure_ascii=False) + "\n")
