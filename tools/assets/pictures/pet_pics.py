"""Pet: the dog in four looks, its hats, ribbons, toys, sunglasses, bowl and item buttons."""

import svgkit as k
from common import cloud, hills, label, out, sun, svg
from svgkit import (
    BLUE, BROWN, CREAM, GREEN, INK, ORANGE, PINK, RED, SKY, WHITE, YELLOW, circle, dark, ellipse,
    emoji_copy, face, group, light, path, polygon, rect,
)

FUR = "#E3A869"
FUR_DARK = "#B9763D"
MUZZLE = "#FBE3C4"

# Where worn things sit on the dog picture (520 x 520), for the scene's layout.
ANCHORS = {"hat": (260, 78), "sunglasses": (260, 186), "ribbon": (372, 118)}


def dog(look):
    p = []
    # tail, behind the body; it wags higher when happy
    tail_up = look in ("happy", "eat")
    p.append(path("M372 420Q460 %d 440 %d" % (360 if tail_up else 420, 290 if tail_up else 380), fill="none", stroke=FUR_DARK, stroke_width=30, stroke_linecap="round"))
    p.append(ellipse(260, 470, 190, 26, fill=INK, fill_opacity=0.15))
    p.append(ellipse(260, 380, 135, 110, fill=FUR))
    p.append(ellipse(260, 400, 80, 80, fill=MUZZLE))
    p.append(ellipse(195, 468, 46, 28, fill=FUR_DARK))
    p.append(ellipse(325, 468, 46, 28, fill=FUR_DARK))
    p.append(ellipse(200, 455, 40, 26, fill=FUR))
    p.append(ellipse(320, 455, 40, 26, fill=FUR))
    # collar with its tag
    p.append(rect(170, 278, 180, 30, 15, fill=RED))
    p.append(circle(260, 318, 17, fill=YELLOW, stroke=dark(YELLOW, 0.25), stroke_width=4))
    # head tilts a little for "no"
    head = []
    ear_drop = 20 if look == "no" else 0
    head.append(ellipse(150, 185 + ear_drop, 48, 92, fill=FUR_DARK, transform="rotate(%d 150 185)" % (18 if look != "no" else 8)))
    head.append(ellipse(370, 185 + ear_drop, 48, 92, fill=FUR_DARK, transform="rotate(%d 370 185)" % (-18 if look != "no" else -8)))
    head.append(circle(260, 185, 120, fill=FUR))
    head.append(ellipse(305, 170, 46, 40, fill=FUR_DARK, fill_opacity=0.55))
    head.append(ellipse(260, 240, 72, 52, fill=MUZZLE))
    # eyes
    if look in ("happy", "eat"):
        for x in (215, 305):
            head.append(path("M%d 190Q%d 168 %d 190" % (x - 20, x, x + 20), fill="none", stroke=INK, stroke_width=9, stroke_linecap="round"))
    else:
        shift = 10 if look == "no" else 0
        for x in (215, 305):
            head.append(circle(x, 186, 17, fill=INK))
            head.append(circle(x + 6 - shift, 180, 6, fill=WHITE))
    # cheeks
    head.append(circle(190, 232, 16, fill=PINK, fill_opacity=0.35))
    head.append(circle(330, 232, 16, fill=PINK, fill_opacity=0.35))
    head.append(ellipse(260, 218, 24, 16, fill=INK))
    head.append(ellipse(254, 212, 7, 4, fill=WHITE, fill_opacity=0.6))
    if look == "happy":
        head.append(path("M226 246Q260 292 294 246Z", fill=dark(RED, 0.35)))
        head.append(ellipse(260, 270, 18, 16, fill=PINK))
    elif look == "eat":
        head.append(ellipse(260, 262, 30, 22, fill=dark(RED, 0.4)))
        head.append(ellipse(260, 272, 16, 10, fill=PINK))
    elif look == "no":
        head.append(path("M234 266Q260 252 286 266", fill="none", stroke=INK, stroke_width=7, stroke_linecap="round"))
    else:
        head.append(path("M232 250Q246 266 260 250Q274 266 288 250", fill="none", stroke=INK, stroke_width=7, stroke_linecap="round", stroke_linejoin="round"))
    p.append(group(head, transform="rotate(-8 260 200)" if look == "no" else None))
    return p


def party_hat():
    p = [polygon([(90, 20), (160, 190), (20, 190)], fill=BLUE, stroke=BLUE, stroke_width=14, stroke_linejoin="round")]
    for i, y in enumerate((80, 130, 175)):
        half = (y - 20) * 70 / 170
        p.append(rect(90 - half, y - 8, half * 2, 16, 8, fill=[YELLOW, PINK, YELLOW][i]))
    p.append(circle(90, 20, 22, fill=RED))
    return p


def heart_glasses():
    p = [path("M120 80Q160 60 200 80", fill="none", stroke=INK, stroke_width=10, stroke_linecap="round")]
    for cx in (70, 250):
        p.append(path(k.heart_path(cx, 92, 62), fill=PINK, stroke=dark(PINK, 0.3), stroke_width=10, stroke_linejoin="round"))
        p.append(ellipse(cx - 18, 66, 16, 9, fill=WHITE, fill_opacity=0.5))
    p.append(path("M12 60L0 44", fill="none", stroke=INK, stroke_width=10, stroke_linecap="round"))
    p.append(path("M308 60L320 44", fill="none", stroke=INK, stroke_width=10, stroke_linecap="round"))
    return p


def bowl(full):
    p = [ellipse(130, 128, 120, 16, fill=INK, fill_opacity=0.15)]
    if full:
        for i in range(26):
            x = 40 + (i * 37) % 180
            y = 52 - (i % 4) * 9 - (10 if 70 < x < 190 else 0)
            p.append(ellipse(x, y, 16, 11, fill=[BROWN, dark(BROWN, 0.15), light(BROWN, 0.2)][i % 3], transform="rotate(%d %d %d)" % ((i * 29) % 90, x, y)))
    p.append(path("M10 60H250L225 122Q222 130 212 130H48Q38 130 35 122Z", fill=RED, stroke=RED, stroke_width=8, stroke_linejoin="round"))
    p.append(ellipse(130, 60, 122, 18, fill=dark(RED, 0.2)))
    if full:
        p.append(ellipse(130, 58, 112, 12, fill=BROWN))
    p.append(rect(40, 78, 180, 10, 5, fill=WHITE, fill_opacity=0.3))
    # paw print
    p.append(ellipse(130, 106, 14, 11, fill=WHITE, fill_opacity=0.75))
    for dx, dy in ((-16, -14), (-5, -20), (6, -20), (17, -14)):
        p.append(circle(130 + dx, 106 + dy, 5, fill=WHITE, fill_opacity=0.75))
    return p


def make():
    g = "pictures/pet"
    # Garden with a kennel.
    bg = [rect(0, 0, 1920, 1080, fill=light(SKY, 0.35)), sun(1760, 140, 70)]
    for x, y, s in ((420, 140, 90), (900, 100, 70), (1300, 200, 60)):
        bg.append(cloud(x, y, s))
    bg.append(hills(1920, 1080, 700, light(GREEN, 0.3), 40, 0.8, 2))
    bg.append(rect(0, 760, 1920, 320, fill=GREEN))
    bg.append(rect(140, 470, 360, 320, 20, fill=RED))
    bg.append(polygon([(110, 490), (320, 330), (530, 490)], fill=dark(RED, 0.35), stroke=dark(RED, 0.35), stroke_width=30, stroke_linejoin="round"))
    bg.append(path("M250 790V660Q250 590 320 590Q390 590 390 660V790Z", fill=dark(INK, 0.2)))
    for x in range(0, 1920, 70):
        bg.append(ellipse(x + 30, 770, 26, 14, fill=dark(GREEN, 0.12)))
    svg("%s/pet_background.svg" % g, 1920, 1080, bg)
    for look in ("idle", "happy", "eat", "no"):
        svg("%s/dog_%s.svg" % (g, look), 520, 520, dog(look))
    label("DogLooks", ["%s/dog_%s.svg" % (g, look) for look in ("idle", "happy", "eat", "no")])

    # Items in button-number order 0..14 (hats, ribbons, toys, sunglasses, food).
    items = []
    items.append(svg("%s/items/hat_party.svg" % g, 180, 210, party_hat()))
    items.append(out("emoji/hat_top.svg", emoji_copy("1f3a9", 200, note="pet hat")))
    items.append(out("emoji/hat_crown.svg", emoji_copy("1f451", 200, note="pet hat")))
    items.append(out("emoji/ribbon_pink.svg", emoji_copy("1f380", 140, note="pet ribbon")))
    items.append(out("%s/items/ribbon_blue.svg" % g, emoji_copy("1f380", 140, recolour={"#A0041E": "#1A4F9C", "#DD2E44": "#3A86FF", "#EA596E": "#7FB0FF"}, note="pet ribbon, recoloured blue")))
    for name, code in (("toy_ball", "26bd"), ("toy_tennis_ball", "1f3be"), ("toy_basketball", "1f3c0"), ("toy_bone", "1f9b4"),
                       ("toy_teddy", "1f9f8"), ("toy_flying_disc", "1f94f"), ("toy_duck", "1f986")):
        items.append(out("emoji/%s.svg" % name, emoji_copy(code, 120, note="pet toy")))
    items.append(out("emoji/sunglasses_dark.svg", emoji_copy("1f576", 240, note="pet sunglasses")))
    items.append(svg("%s/items/sunglasses_hearts.svg" % g, 320, 170, heart_glasses()))
    items.append(svg("%s/items/food_button.svg" % g, 260, 150, bowl(True)))
    label("PetItems", items)
    svg("%s/bowl.svg" % g, 260, 150, bowl(False))
    food = [ellipse(130, 58, 112, 12, fill=dark(RED, 0.3))]
    svg("%s/food_empty.svg" % g, 260, 150, food)
    full = []
    for i in range(26):
        x = 40 + (i * 37) % 180
        y = 52 - (i % 4) * 9 - (10 if 70 < x < 190 else 0)
        full.append(ellipse(x, y, 16, 11, fill=[BROWN, dark(BROWN, 0.15), light(BROWN, 0.2)][i % 3], transform="rotate(%d %d %d)" % ((i * 29) % 90, x, y)))
    full.append(ellipse(130, 58, 112, 12, fill=BROWN))
    svg("%s/food_full.svg" % g, 260, 150, full)
    looks = []
    for state in ("normal", "selected"):
        suffix = "" if state == "normal" else "_selected"
        looks.append(svg("%s/item_button%s.svg" % (g, suffix), 150, 150, face(150, 150, WHITE if state == "normal" else light(YELLOW, 0.55), r=40, state=state)))
    label("PetButtonLooks", looks)
    svg("%s/item_panel.svg" % g, 1000, 400, [rect(4, 14, 992, 382, 60, fill=dark(ORANGE, 0.3), fill_opacity=0.5), rect(4, 4, 992, 380, 60, fill=CREAM, stroke=ORANGE, stroke_width=8)])
