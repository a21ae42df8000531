"""Shell pictures: splash, home screen, activity icons, tool buttons, titles, status bar."""

import os
import shutil
import subprocess
import sys

import svgkit as k
from common import (
    ASSETS, LANGS, confetti, dots_scene, icon_gear, icon_grid, icon_handset, icon_note, keyed, label,
    sky_scene, svg, written,
)
from svgkit import (
    BLUE, BROWN, GREEN, GREY, INK, LIME, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE, YELLOW, circle,
    dark, emoji, group, light, path, rect, round_face, text_centered,
)

# ---------------------------------------------------------------- shell: splash, home, titles

ACTIVITIES = [
    ("numbers", BLUE), ("alphabet", RED), ("colors", PURPLE), ("drawing", ORANGE), ("music", PINK),
    ("fruits", LIME), ("pet", BROWN), ("contacts", TEAL), ("camera", SKY), ("dialer", GREEN),
    ("messages", YELLOW),
]


def activity_glyph(name, cx, cy, s):
    if name == "numbers":
        return [text_centered("123", s * 0.95, cx, cy, fill=WHITE, outline=dark(BLUE, 0.3), outline_width=6)]
    if name == "alphabet":
        return [text_centered("ABC", s * 0.85, cx, cy, fill=WHITE, outline=dark(RED, 0.3), outline_width=6)]
    if name == "colors":
        return [emoji("1f3a8", cx - s * 0.75, cy - s * 0.75, s * 1.5)]
    if name == "drawing":
        return [emoji("1f58d", cx - s * 0.75, cy - s * 0.75, s * 1.5)]
    if name == "music":
        return [icon_note(cx, cy, s * 0.8)]
    if name == "fruits":
        return [emoji("1f34e", cx - s * 0.85, cy - s * 0.7, s * 1.05), emoji("1f955", cx - s * 0.1, cy - s * 0.3, s * 1.0)]
    if name == "pet":
        return [emoji("1f436", cx - s * 0.75, cy - s * 0.75, s * 1.5)]
    if name == "contacts":
        return [emoji("1f4d2", cx - s * 0.72, cy - s * 0.72, s * 1.44)]
    if name == "camera":
        return [emoji("1f4f7", cx - s * 0.75, cy - s * 0.75, s * 1.5)]
    if name == "dialer":
        return [icon_handset(cx, cy, s * 0.55, fill=WHITE, angle=0)]
    if name == "messages":
        return [emoji("1f4ac", cx - s * 0.72, cy - s * 0.72, s * 1.44)]
    raise KeyError(name)


def app_icon():
    # The launcher's icon: a little phone full of app squares on a sunny tile. Shapes only, so
    # it stays clear down to 16 pixels.
    d = 256
    parts = [rect(8, 16, d - 16, d - 20, 60, fill=dark(ORANGE)), rect(8, 8, d - 16, d - 24, 60, fill=ORANGE),
             rect(28, 20, d - 56, 64, 32, fill=WHITE, fill_opacity=0.2)]
    parts += [rect(74, 30, 108, 194, 26, fill=dark(INK, 0.2)), rect(74, 26, 108, 190, 26, fill=INK),
              rect(84, 42, 88, 158, 14, fill=light(BLUE, 0.82))]
    for i, colour in enumerate((BLUE, RED, GREEN, PINK, TEAL, YELLOW)):
        x, y = 94 + (i % 2) * 38, 54 + (i // 2) * 46
        parts.append(rect(x, y, 30, 30, 9, fill=colour))
    parts.append(circle(128, 207, 5, fill=light(INK, 0.35)))
    svg("pictures/shell/app_icon.svg", d, d, parts)


def make():
    g = "pictures/shell"
    app_icon()
    # Splash: the name over a sunny scene, with friends peeking from the hills.
    parts = sky_scene(seed=0.4)
    parts.append(group([emoji("1f436", 300, 700, 220), emoji("1f431", 1420, 720, 200), emoji("1f430", 1660, 640, 170)]))
    parts.append(rect(460, 300, 1000, 300, 80, fill=WHITE, fill_opacity=0.85))
    parts.append(text_centered("Bindlewick", 170, 960, 440, fill=ORANGE, outline=INK, outline_width=10))
    parts.append(group([k.rounded_star(540, 330, 40, 18, fill=YELLOW), k.rounded_star(1390, 560, 34, 15, fill=PINK)]))
    svg("%s/splash.svg" % g, 1920, 1080, parts)
    svg("%s/progress_bar_back.svg" % g, 800, 56, [rect(0, 0, 800, 56, 28, fill=WHITE, stroke=INK, stroke_width=6)])
    svg("%s/progress_bar_fill.svg" % g, 800, 56, [rect(6, 6, 788, 44, 22, fill=GREEN), rect(20, 12, 760, 12, 6, fill=WHITE, fill_opacity=0.35)])

    # Home: a phone lying on a playful background.
    parts = dots_scene(1920, 1080, light(SKY, 0.2), WHITE, step=140, r=14, opacity=0.35)
    parts += confetti(1920, 1080, 30, 3, size=12, opacity=0.35)
    svg("%s/home_background.svg" % g, 1920, 1080, parts)
    pw, ph = 1800, 1040
    body = [
        rect(10, 24, pw - 20, ph - 24, 110, fill=dark(INK, 0.2)),
        rect(10, 10, pw - 20, ph - 30, 110, fill=INK),
        rect(60, 54, pw - 120, ph - 118, 70, fill=light(BLUE, 0.82)),
        group([circle(150 + (i % 12) * 140 + (70 if (i // 12) % 2 else 0), 140 + (i // 12) * 140, 10, fill=WHITE)
               for i in range(12 * 6)], fill_opacity=0.5),
        circle(pw - 34, ph / 2 - 10, 14, fill=dark(INK, 0.3)),
        rect(20, ph / 2 - 100, 14, 180, 7, fill=light(INK, 0.25)),
        circle(36, 110, 10, fill=light(INK, 0.35)),
    ]
    svg("%s/phone_body.svg" % g, pw, ph, body)
    icons = []
    for idx, (name, colour) in enumerate(ACTIVITIES):
        d = 220
        parts = [rect(8, 20, d - 16, d - 24, 56, fill=dark(colour)), rect(8, 8, d - 16, d - 24, 56, fill=colour),
                 rect(26, 20, d - 52, 60, 30, fill=WHITE, fill_opacity=0.2)]
        parts += activity_glyph(name, d / 2, d / 2 - 4, 70)
        icons.append(svg("%s/icon_%s.svg" % (g, name), d, d, parts))
    label("ActivityIcons", icons)
    for state in ("normal", "pressed"):
        suffix = "" if state == "normal" else "_pressed"
        parts, (cx, cy, r) = round_face(150, GREY, state)
        svg("%s/button_settings%s.svg" % (g, suffix), 150, 150, parts + [icon_gear(cx, cy, r * 0.62, hole=GREY if state == "normal" else dark(GREY, 0.12))])
        parts, (cx, cy, r) = round_face(150, ORANGE, state)
        svg("%s/button_more_apps%s.svg" % (g, suffix), 150, 150, parts + [icon_grid(cx, cy, r * 0.5, [WHITE, YELLOW, WHITE, light(RED, 0.3)])])


TITLES = {
    "fizzlet_title": {
        "en": ("Bindlewick", "My little phone"),
        "fr": ("Bindlewick", "Mon petit téléphone"),
        "de": ("Bindlewick", "Mein kleines Telefon"),
        "es": ("Bindlewick", "Mi pequeño teléfono"),
    },
    "grown-ups_title": {
        "en": ("For Grown-ups", None),
        "fr": ("Pour les parents", None),
        "de": ("Für Erwachsene", None),
        "es": ("Para adultos", None),
    },
}


def titles(tmp):
    """PNG titles: SVG text in Quicksand, rendered by rsvg-convert."""
    rsvg = shutil.which("rsvg-convert")
    if not rsvg:
        sys.exit("rsvg-convert is missing (Debian librsvg2-bin)")
    # rsvg falls back to another font without a word, so make sure fontconfig knows Quicksand.
    fonts = subprocess.run(["fc-list", ":family=Quicksand:style=Bold", "file"], capture_output=True, text=True).stdout
    if "Quicksand-Bold" not in fonts:
        sys.exit("fontconfig does not list Quicksand Bold (Debian fonts-quicksand)")
    for name, per_lang in TITLES.items():
        for code in LANGS:
            main, sub = per_lang[code]
            if name == "fizzlet_title":
                w, h = 1000, 300
                body = (
                    '<text x="500" y="170" font-family="Quicksand" font-weight="bold" font-size="150" '
                    'text-anchor="middle" fill="%s" stroke="%s" stroke-width="22" stroke-linejoin="round" '
                    'paint-order="stroke">%s</text>' % (ORANGE, INK, main)
                )
                body += (
                    '<text x="500" y="262" font-family="Quicksand" font-weight="bold" font-size="64" '
                    'text-anchor="middle" fill="%s" stroke="%s" stroke-width="18" stroke-linejoin="round" '
                    'paint-order="stroke">%s</text>' % (WHITE, BLUE, sub)
                )
            else:
                w, h = 900, 160
                body = (
                    '<text x="450" y="112" font-family="Quicksand" font-weight="bold" font-size="100" '
                    'text-anchor="middle" fill="%s" stroke="%s" stroke-width="26" stroke-linejoin="round" '
                    'paint-order="stroke" textLength="%s" lengthAdjust="spacingAndGlyphs">%s</text>'
                    % (WHITE, BLUE, k.f(min(860, k.font().text_width(main, 100))), main)
                )
            src = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>\n' % (w, h, body)
            src_path = os.path.join(tmp, "%s_%s.svg" % (name, code))
            with open(src_path, "w", encoding="utf-8") as fh:
                fh.write(src)
            rel = "pictures/titles/%s/%s.png" % (code, name)
            full = os.path.join(ASSETS, rel)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            subprocess.run([rsvg, "-f", "png", "-o", full, src_path], check=True)
            written.append(rel)
            keyed["Assets/Games/Languages/%s/Textures/%s.png" % (code, name)] = rel


# ---------------------------------------------------------------- status bar, clock, dots


def widgets():
    g = "pictures/widgets"
    svg("%s/status_bar.svg" % g, 1600, 64, [rect(0, 0, 1600, 64, 32, fill=INK, fill_opacity=0.25)])
    wifi = []
    for level in range(4):
        parts = []
        cx, cy = 32, 54
        for ring in range(3):
            r = 14 + ring * 14
            on = ring < level
            parts.append(path("M%s %sA%s %s 0 0 1 %s %s" % (k.f(cx - r * 0.78), k.f(cy - r * 0.62), r, r, k.f(cx + r * 0.78), k.f(cy - r * 0.62)),
                              fill="none", stroke=WHITE, stroke_opacity=1 if on else 0.35, stroke_width=7, stroke_linecap="round"))
        parts.append(circle(cx, cy - 4, 6, fill=WHITE))
        wifi.append(svg("%s/wifi_%d.svg" % (g, level), 64, 64, parts))
    label("WifiLooks", wifi)
    # Only comfortably charged looks: a pretend phone running low worries parents.
    battery = []
    for level, colour in ((2, YELLOW), (3, GREEN)):
        frac = (level + 1) / 4
        parts = [rect(4, 6, 78, 40, 10, fill="none", stroke=WHITE, stroke_width=6), rect(84, 18, 8, 16, 3, fill=WHITE),
                 rect(12, 14, 62 * frac, 24, 5, fill=colour)]
        battery.append(svg("%s/battery_%d.svg" % (g, level), 96, 52, parts))
    label("BatteryLooks", battery)
    digits = []
    for d in range(10):
        digits.append(svg("%s/clock_digit_%d.svg" % (g, d), 40, 56, [text_centered(str(d), 50, 20, 28, fill=WHITE, outline=INK, outline_width=4)]))
    label("ClockDigits", digits)
    svg("%s/clock_colon.svg" % g, 20, 56, [circle(10, 18, 5, fill=WHITE, stroke=INK, stroke_width=3), circle(10, 38, 5, fill=WHITE, stroke=INK, stroke_width=3)])
    # The current page's dot is the filled one; the others are rings.
    svg("%s/dot_on.svg" % g, 32, 32, [circle(16, 16, 13, fill=BLUE, stroke=WHITE, stroke_width=4)])
    svg("%s/dot_off.svg" % g, 32, 32, [circle(16, 16, 10, fill="none", stroke=WHITE, stroke_width=4)])
    label("PageDots", ["%s/dot_on.svg" % g, "%s/dot_off.svg" % g])


