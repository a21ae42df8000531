"""Phone pretend-play: friends, contacts book, dialer keypad, messages and emoji."""

import svgkit as k
from common import confetti, dots_scene, icon_bubble, icon_handset, label, out, svg
from svgkit import (
    BLUE, GREEN, INK, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE, YELLOW, circle, dark, emoji,
    emoji_copy, face, group, light, panel, polygon, rect, round_face, text_centered,
)

# Friend i is contact i, dialer character i, message profile i and incoming caller i.
# Names are short, said the same way in English, French, German and Spanish.
FRIENDS = [
    ("Leo", "1f981", ORANGE, "lion"),
    ("Mimi", "1f431", PINK, "cat"),
    ("Bobo", "1f43b", TEAL, "bear"),
    ("Lola", "1f430", PURPLE, "bunny"),
    ("Pipo", "1f427", SKY, "penguin"),
    ("Kiki", "1f98a", GREEN, "fox"),
]

# Message emoji, in emoji-number order (the button names "0", "1", ...).
MESSAGE_EMOJI = [
    ("grinning", "1f600"), ("laughing", "1f602"), ("heart_eyes", "1f60d"), ("cool", "1f60e"),
    ("party_face", "1f973"), ("sleepy", "1f634"), ("surprised", "1f62e"), ("yummy", "1f60b"),
    ("thumbs_up", "1f44d"), ("waving_hand", "1f44b"), ("red_heart", "2764"), ("star", "2b50"),
    ("rainbow", "1f308"), ("balloon", "1f388"), ("pizza", "1f355"), ("ice_cream", "1f366"),
    ("dog", "1f436"), ("cat", "1f431"), ("rocket", "1f680"), ("party_popper", "1f389"),
]

KEYS = [("1", "1"), ("2", "2"), ("3", "3"), ("4", "4"), ("5", "5"), ("6", "6"), ("7", "7"), ("8", "8"),
        ("9", "9"), ("star", "*"), ("0", "0"), ("hash", "#")]


def portrait(colour, code, d=240):
    return [
        circle(d / 2, d / 2 + 6, d / 2 - 6, fill=dark(colour)),
        circle(d / 2, d / 2, d / 2 - 6, fill=colour),
        circle(d / 2, d / 2, d / 2 - 24, fill=light(colour, 0.55)),
        emoji(code, d * 0.17, d * 0.17, d * 0.66),
    ]


def friends():
    g = "pictures/phone/friends"
    portraits, cards = [], []
    for i, (name, code, colour, _) in enumerate(FRIENDS):
        portraits.append(svg("%s/friend_%d_portrait.svg" % (g, i), 240, 240, portrait(colour, code)))
        card = panel(600, 800, colour=WHITE, border=colour, r=60)
        card.append(rect(40, 36, 520, 420, 44, fill=light(colour, 0.6)))
        card += confetti(520, 420, 14, i + 1, size=11, opacity=0.5)
        card.append(group(portrait(colour, code, 340), transform="translate(130 60)"))
        card.append(text_centered(name, 110, 300, 560, fill=colour, outline=INK, outline_width=7))
        for j in range(3):
            card.append(k.rounded_star(210 + j * 90, 680, 26, 12, fill=[YELLOW, PINK, SKY][j]))
        cards.append(svg("%s/friend_%d_card.svg" % (g, i), 600, 800, card))
    label("FriendPortraits", portraits)
    label("FriendCards", cards)
    label("CallerPortraits", portraits)


def contacts():
    g = "pictures/phone"
    svg("%s/contacts_background.svg" % g, 1920, 1080, dots_scene(1920, 1080, light(TEAL, 0.7), WHITE, step=120, r=12, opacity=0.45))
    svg("%s/contacts_list_panel.svg" % g, 720, 960, panel(720, 960, colour=WHITE, border=TEAL, r=56))
    svg("%s/contact_row.svg" % g, 620, 150, face(620, 150, light(TEAL, 0.55), r=48))
    svg("%s/contact_row_selected.svg" % g, 620, 150, face(620, 150, light(TEAL, 0.55), r=48, state="selected"))
    for name, colour, glyph in (("call", GREEN, "phone"), ("message", BLUE, "bubble")):
        for state in ("normal", "pressed"):
            suffix = "" if state == "normal" else "_pressed"
            parts, (cx, cy, r) = round_face(170, colour, state)
            parts.append(icon_handset(cx, cy, r * 0.45) if glyph == "phone" else icon_bubble(cx, cy - 2, r * 0.48))
            svg("%s/button_%s%s.svg" % (g, name, suffix), 170, 170, parts)


def dialer():
    g = "pictures/phone"
    svg("%s/dialer_background.svg" % g, 1920, 1080, dots_scene(1920, 1080, light(GREEN, 0.75), WHITE, step=110, r=11, opacity=0.5))
    svg("%s/dial_field.svg" % g, 760, 130, [rect(4, 12, 752, 114, 40, fill=dark(GREEN, 0.35), fill_opacity=0.5), rect(4, 4, 752, 110, 40, fill=WHITE, stroke=GREEN, stroke_width=6)])
    svg("%s/keypad_panel.svg" % g, 640, 860, panel(640, 860, colour=WHITE, border=GREEN, r=56))
    faces = []
    for state in ("normal", "pressed"):
        parts, _ = round_face(150, BLUE if state == "normal" else PURPLE, "normal" if state == "normal" else "pressed")
        faces.append(svg("%s/keys/key_%s.svg" % (g, state), 150, 150, parts))
    label("KeyFaces", faces)
    per_key = []
    for stem, char in KEYS:
        glyph_size = {"*": 150, "#": 100}.get(char, 90)
        for state in ("normal", "pressed"):
            parts, (cx, cy, r) = round_face(150, BLUE if state == "normal" else PURPLE, "normal" if state == "normal" else "pressed")
            dy = 34 if char == "*" else 0
            parts.append(text_centered(char, glyph_size, cx, cy + dy, fill=WHITE, outline=dark(BLUE, 0.35), outline_width=5))
            per_key.append(svg("%s/keys/key_%s_%s.svg" % (g, stem, state), 150, 150, parts))
        svg("%s/keys/glyph_%s.svg" % (g, stem), 100, 100, [text_centered(char, glyph_size, 50, 50 + (34 if char == "*" else 0), fill=WHITE, outline=dark(BLUE, 0.35), outline_width=5)])
    label("KeyFacesByKey", per_key)
    for name, colour, angle in (("dial_call", GREEN, 0), ("dial_end", RED, 135)):
        for state in ("normal", "pressed"):
            suffix = "" if state == "normal" else "_pressed"
            parts, (cx, cy, r) = round_face(170, colour, state)
            parts.append(icon_handset(cx, cy, r * 0.45, angle=angle))
            svg("%s/button_%s%s.svg" % (g, name, suffix), 170, 170, parts)


def bubble(w, h, colour, tail_left):
    # A rounded bubble whose tail points at the sender's picture beside it.
    r = 46
    parts = []
    ty = h * 0.62
    tail = [(34, ty - 34), (4, ty + 26), (60, ty + 8)]
    if not tail_left:
        tail = [(w - x, y) for x, y in tail]
    for dy, c in ((8, dark(colour, 0.25)), (0, colour)):
        parts.append(rect(24, 4 + dy, w - 48, h - 20, r, fill=c))
        parts.append(polygon([(x, y + dy) for x, y in tail], fill=c, stroke=c, stroke_width=8, stroke_linejoin="round"))
    parts.append(rect(54, 16, w - 108, 30, 15, fill=WHITE, fill_opacity=0.3))
    return parts


def messages():
    g = "pictures/phone"
    svg("%s/messages_background.svg" % g, 1920, 1080, dots_scene(1920, 1080, light(SKY, 0.55), WHITE, step=100, r=9, opacity=0.5))
    svg("%s/bubble_a.svg" % g, 420, 220, bubble(420, 220, light(BLUE, 0.25), True))
    svg("%s/bubble_b.svg" % g, 420, 220, bubble(420, 220, light(GREEN, 0.2), False))
    label("MessageBubbles", ["%s/bubble_a.svg" % g, "%s/bubble_b.svg" % g])
    svg("%s/conversation_panel.svg" % g, 1200, 820, panel(1200, 820, colour=WHITE, border=SKY, r=56))
    svg("%s/emoji_tray.svg" % g, 1800, 220, [rect(6, 16, 1788, 200, 60, fill=dark(SKY, 0.3), fill_opacity=0.5), rect(6, 6, 1788, 196, 60, fill=WHITE, stroke=SKY, stroke_width=8)])
    for state in ("normal", "pressed"):
        suffix = "" if state == "normal" else "_pressed"
        svg("%s/emoji_key%s.svg" % (g, suffix), 140, 140, face(140, 140, light(YELLOW, 0.5), r=40, state=state))
    emojis = []
    for name, code in MESSAGE_EMOJI:
        emojis.append(out("emoji/%s.svg" % name, emoji_copy(code, note="messages")))
    label("MessageEmoji", emojis)


def make():
    friends()
    contacts()
    dialer()
    messages()
