"""Pet: the dog in parts with its faces, its hats, ribbons, toys, sunglasses, bowl and item buttons."""

import svgkit as k
from common import cloud, hills, label, out, sun, svg
from svgkit import (
    BLUE, BROWN, CREAM, GREEN, INK, ORANGE, PINK, RED, SKY, WHITE, YELLOW, circle, dark, ellipse,
    emoji_copy, face, group, light, path, polygon, rect,
)

FUR = "#E3A869"
FUR_DARK = "#B9763D"
MUZZLE = "#FBE3C4"

# The dog is drawn in parts that the scene moves on their own: every part is a 520 x 520
# picture in the same frame, so laid over each other they make the whole dog. The scene turns
# the head about NECK and the tail about TAIL_BASE; worn things and a fetched toy sit on the
# head at ANCHORS (centres, in that frame).
FRAME = 520
NECK = (260, 300)
TAIL_BASE = (372, 420)
ANCHORS = {"hat": (260, 78), "sunglasses": (260, 186), "ribbon": (372, 118), "toy": (260, 300)}
HEAD_LOOKS = ("idle", "blink", "happy", "eat", "chew", "no")
PARTS = ("shadow", "tail", "body", "paw_left", "paw_right")


def dog_part(part):
    if part == "shadow":
        return [ellipse(260, 470, 190, 26, fill=INK, fill_opacity=0.15)]
    if part == "tail":
        # pointing up and out, so that turning it about its base wags it
        return [
            path("M372 420Q446 416 442 352", fill="none", stroke=FUR_DARK, stroke_width=30, stroke_linecap="round"),
            circle(442, 352, 13, fill=light(FUR_DARK, 0.25)),
        ]
    if part == "body":
        return [
            ellipse(260, 380, 135, 110, fill=FUR),
            ellipse(260, 400, 80, 80, fill=MUZZLE),
            # collar with its tag
            rect(170, 278, 180, 30, 15, fill=RED),
            circle(260, 318, 17, fill=YELLOW, stroke=dark(YELLOW, 0.25), stroke_width=4),
        ]
    side = -1 if part == "paw_left" else 1
    x = 260 + side * 65
    return [
        ellipse(x, 468, 46, 28, fill=FUR_DARK),
        ellipse(x - side * 5, 455, 40, 26, fill=FUR),
        path("M%d 470V482M%d 470V482" % (x - 12, x + 12), fill="none", stroke=FUR_DARK, stroke_width=5, stroke_linecap="round"),
    ]


def dog_head(look):
    p = []
    ear_drop = 20 if look == "no" else 0
    ear_turn = 8 if look == "no" else 18
    p.append(ellipse(150, 185 + ear_drop, 48, 92, fill=FUR_DARK, transform="rotate(%d 150 185)" % ear_turn))
    p.append(ellipse(370, 185 + ear_drop, 48, 92, fill=FUR_DARK, transform="rotate(%d 370 185)" % -ear_turn))
    p.append(circle(260, 185, 120, fill=FUR))
    p.append(ellipse(305, 170, 46, 40, fill=FUR_DARK, fill_opacity=0.55))
    p.append(ellipse(260, 240, 72, 52, fill=MUZZLE))
    # eyes: open, shut (blink) or smiling shut (happy, eating)
    if look in ("happy", "eat", "chew"):
        for x in (215, 305):
            p.append(path("M%d 190Q%d 168 %d 190" % (x - 20, x, x + 20), fill="none", stroke=INK, stroke_width=9, stroke_linecap="round"))
    elif look == "blink":
        for x in (215, 305):
            p.append(path("M%d 186Q%d 196 %d 186" % (x - 18, x, x + 18), fill="none", stroke=INK, stroke_width=8, stroke_linecap="round"))
    else:
        shift = 10 if look == "no" else 0
        for x in (215, 305):
            p.append(circle(x, 186, 17, fill=INK))
            p.append(circle(x + 6 - shift, 180, 6, fill=WHITE))
        if look == "no":
            # worried brows
            p.append(path("M196 156L232 150M288 150L324 156", fill="none", stroke=FUR_DARK, stroke_width=8, stroke_linecap="round"))
    # cheeks, puffed while chewing
    cheek = 24 if look == "chew" else 16
    p.append(circle(190, 232, cheek, fill=PINK, fill_opacity=0.35))
    p.append(circle(330, 232, cheek, fill=PINK, fill_opacity=0.35))
    p.append(ellipse(260, 218, 24, 16, fill=INK))
    p.append(ellipse(254, 212, 7, 4, fill=WHITE, fill_opacity=0.6))
    if look == "happy":
        p.append(path("M226 246Q260 292 294 246Z", fill=dark(RED, 0.35)))
        p.append(ellipse(260, 270, 18, 16, fill=PINK))
    elif look == "eat":
        p.append(ellipse(260, 262, 30, 22, fill=dark(RED, 0.4)))
        p.append(ellipse(260, 272, 16, 10, fill=PINK))
    elif look == "no":
        p.append(path("M234 266Q260 252 286 266", fill="none", stroke=INK, stroke_width=7, stroke_linecap="round"))
    else:
        p.append(path("M232 250Q246 266 260 250Q274 266 288 250", fill="none", stroke=INK, stroke_width=7, stroke_linecap="round", stroke_linejoin="round"))
    return p


def dust():
    """Puffs kicked up behind the running dog."""
    return [circle(x, y, r, fill=WHITE, fill_opacity=0.8) for x, y, r in ((40, 70, 30), (90, 52, 40), (150, 72, 28), (110, 84, 22))]


def hearts():
    """Little hearts over a happy dog."""
    p = []
    for cx, cy, s, colour in ((50, 80, 30, PINK), (120, 44, 38, RED), (196, 78, 28, PINK)):
        p.append(path(k.heart_path(cx, cy, s), fill=colour, stroke=dark(colour, 0.2), stroke_width=4, stroke_linejoin="round"))
    return p


def kibbles(count, level):
    """Food in the bowl: count kibbles heaped down to a level above the rim (0 = flat)."""
    p = []
    for i in range(count):
        x = 40 + (i * 37) % 180
        y = 52 - (i % 4) * 9 * level - (10 if 70 < x < 190 else 0) * level
        p.append(ellipse(x, y, 16, 11, fill=[BROWN, dark(BROWN, 0.15), light(BROWN, 0.2)][i % 3], transform="rotate(%d %d %d)" % ((i * 29) % 90, x, y)))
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
        p += kibbles(26, 1)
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
    # Garden with a kennel. The item panels cover the top of the sky, so the sun, the clouds
    # and the kennel stay below them.
    bg = [rect(0, 0, 1920, 1080, fill=light(SKY, 0.35)), sun(1800, 520, 55)]
    for x, y, s in ((620, 520, 50), (1180, 470, 45), (1520, 570, 40)):
        bg.append(cloud(x, y, s))
    bg.append(hills(1920, 1080, 700, light(GREEN, 0.3), 40, 0.8, 2))
    bg.append(rect(0, 760, 1920, 320, fill=GREEN))
    for x in range(0, 1920, 70):
        bg.append(ellipse(x + 30, 770, 26, 14, fill=dark(GREEN, 0.12)))
    kennel = [
        rect(140, 470, 360, 320, 20, fill=RED),
        polygon([(110, 490), (320, 330), (530, 490)], fill=dark(RED, 0.35), stroke=dark(RED, 0.35), stroke_width=30, stroke_linejoin="round"),
        path("M250 790V660Q250 590 320 590Q390 590 390 660V790Z", fill=dark(INK, 0.2)),
    ]
    bg.append(group(kennel, transform="translate(44 188) scale(0.8)"))
    svg("%s/pet_background.svg" % g, 1920, 1080, bg)
    for part in PARTS:
        svg("%s/dog_%s.svg" % (g, part), FRAME, FRAME, dog_part(part))
    label("DogParts", ["%s/dog_%s.svg" % (g, part) for part in PARTS])
    for look in HEAD_LOOKS:
        svg("%s/dog_head_%s.svg" % (g, look), FRAME, FRAME, dog_head(look))
    label("DogHeads", ["%s/dog_head_%s.svg" % (g, look) for look in HEAD_LOOKS])
    svg("%s/dog_dust.svg" % g, 190, 120, dust())
    svg("%s/dog_hearts.svg" % g, 240, 120, hearts())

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
    # The food picture over the bowl, from served to eaten up.
    svg("%s/food_full.svg" % g, 260, 150, kibbles(26, 1) + [ellipse(130, 58, 112, 12, fill=BROWN)])
    svg("%s/food_half.svg" % g, 260, 150, [ellipse(130, 58, 112, 12, fill=dark(BROWN, 0.1))] + kibbles(14, 0.4))
    svg("%s/food_little.svg" % g, 260, 150, [ellipse(130, 58, 112, 12, fill=dark(RED, 0.3))] + kibbles(5, 0))
    svg("%s/food_empty.svg" % g, 260, 150, [ellipse(130, 58, 112, 12, fill=dark(RED, 0.3))])
    label("FoodLooks", ["%s/food_%s.svg" % (g, amount) for amount in ("full", "half", "little", "empty")])
    looks = []
    for state in ("normal", "selected"):
        suffix = "" if state == "normal" else "_selected"
        looks.append(svg("%s/item_button%s.svg" % (g, suffix), 150, 150, face(150, 150, WHITE if state == "normal" else light(YELLOW, 0.55), r=40, state=state)))
    label("PetButtonLooks", looks)
    # One panel for each group of item buttons: four across, two down.
    svg("%s/item_panel.svg" % g, 720, 380, [rect(4, 14, 712, 362, 56, fill=dark(ORANGE, 0.3), fill_opacity=0.5), rect(4, 4, 712, 360, 56, fill=CREAM, stroke=ORANGE, stroke_width=8)])
