"""Grown-up area: parental gate, settings panel, rating and feedback prompts, incoming call."""

import svgkit as k
from common import (
    icon_check, icon_cross, icon_envelope, icon_globe, icon_handset, icon_lock, icon_note, icon_star,
    label, svg,
)
from svgkit import (
    BLUE, CREAM, GREEN, GREY, INK, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE, YELLOW, circle,
    dark, face, group, light, panel, path, rect, round_face, text_centered,
)


def gate():
    g = "pictures/grownup"
    parts = panel(1100, 760, colour=CREAM, border=BLUE, r=60)
    parts.append(rect(60, 36, 980, 150, 40, fill=light(BLUE, 0.75)))
    svg("%s/gate_popup.svg" % g, 1100, 760, parts)
    looks = []
    for state, colour in (("normal", SKY), ("selected", ORANGE)):
        parts, _ = round_face(170, colour, "normal" if state == "normal" else "pressed")
        if state == "selected":
            parts.append(circle(85, 85, 74, fill="none", stroke=YELLOW, stroke_width=8))
        name = "gate_button" if state == "normal" else "gate_button_selected"
        looks.append(svg("%s/%s.svg" % (g, name), 170, 170, parts))
    label("GateButtonLooks", looks)
    digits = []
    for n in range(1, 10):
        digits.append(svg("%s/gate_digit_%d.svg" % (g, n), 100, 100, [text_centered(str(n), 86, 50, 50, fill=WHITE, outline=INK, outline_width=6)]))
    label("GateDigits", digits)


def settings():
    g = "pictures/grownup"
    # Title band, then the music, language and child lock rows.
    parts = panel(1200, 1040, colour=CREAM, border=TEAL, r=60)
    parts.append(rect(60, 36, 1080, 130, 40, fill=light(TEAL, 0.7)))
    for i in range(3):
        parts.append(rect(70, 196 + i * 140, 1060, 120, 36, fill=WHITE, stroke=light(TEAL, 0.5), stroke_width=4))
    svg("%s/settings_panel.svg" % g, 1200, 1040, parts)
    on = svg("%s/switch_on.svg" % g, 200, 96, [rect(4, 4, 192, 88, 44, fill=GREEN), rect(20, 14, 160, 26, 13, fill=WHITE, fill_opacity=0.25)])
    off = svg("%s/switch_off.svg" % g, 200, 96, [rect(4, 4, 192, 88, 44, fill=GREY), rect(20, 14, 160, 26, 13, fill=WHITE, fill_opacity=0.2)])
    label("SwitchBackgrounds", [on, off])
    svg("%s/switch_handle.svg" % g, 84, 84, [circle(42, 46, 36, fill=dark(GREY, 0.35), fill_opacity=0.5), circle(42, 42, 36, fill=WHITE)])
    svg("%s/dropdown.svg" % g, 420, 96, [rect(4, 8, 412, 84, 30, fill=dark(BLUE, 0.2)), rect(4, 4, 412, 80, 30, fill=WHITE, stroke=BLUE, stroke_width=6)])
    svg("%s/dropdown_arrow.svg" % g, 48, 48, [path("M10 16L24 32L38 16", fill="none", stroke=BLUE, stroke_width=8, stroke_linecap="round", stroke_linejoin="round")])
    svg("%s/dropdown_list.svg" % g, 420, 360, [rect(4, 4, 412, 352, 30, fill=WHITE, stroke=BLUE, stroke_width=6)])
    svg("%s/dropdown_item.svg" % g, 400, 84, [rect(0, 0, 400, 84, 24, fill=WHITE)])
    svg("%s/dropdown_item_selected.svg" % g, 400, 84, [rect(0, 0, 400, 84, 24, fill=light(BLUE, 0.7))])
    for name, colour, glyph in (
        ("rate", YELLOW, lambda cx, cy, r: icon_star(cx, cy, r * 0.55, fill=WHITE)),
        ("mail", ORANGE, lambda cx, cy, r: icon_envelope(cx, cy, r * 0.5)),
        ("link", TEAL, lambda cx, cy, r: icon_globe(cx, cy, r * 0.52)),
    ):
        for state in ("normal", "pressed"):
            parts, (cx, cy, r) = round_face(130, colour, state, lip=8)
            suffix = "" if state == "normal" else "_pressed"
            svg("%s/button_%s%s.svg" % (g, name, suffix), 130, 130, parts + [glyph(cx, cy, r)])
    svg("%s/icon_music.svg" % g, 90, 90, [circle(45, 45, 42, fill=PINK), icon_note(45, 45, 26)])
    svg("%s/icon_language.svg" % g, 90, 90, [circle(45, 45, 42, fill=TEAL), icon_globe(45, 45, 28, line=TEAL)])
    svg("%s/icon_lock.svg" % g, 90, 90, [circle(45, 45, 42, fill=PURPLE), icon_lock(45, 42, 26, line=PURPLE)])


def exit_panel():
    # What the grown-up may do once past the gate with the child lock on: title band on top,
    # the two wide buttons below.
    g = "pictures/grownup"
    parts = panel(1000, 600, colour=CREAM, border=PURPLE, r=60)
    parts.append(rect(60, 36, 880, 130, 40, fill=light(PURPLE, 0.7)))
    parts.append(group([circle(130, 101, 48, fill=PURPLE), icon_lock(130, 98, 30, line=PURPLE)]))
    svg("%s/exit_panel.svg" % g, 1000, 600, parts)


def prompts():
    g = "pictures/grownup"
    parts = panel(1000, 640, colour=CREAM, border=ORANGE, r=60)
    for i, x in enumerate((340, 420, 500, 580, 660)):
        parts.append(k.rounded_star(x, 120, 44 if i == 2 else 36, 19 if i == 2 else 16, fill=YELLOW, stroke=dark(YELLOW, 0.2), stroke_width=5))
    svg("%s/rating_panel.svg" % g, 1000, 640, parts)
    parts = panel(1000, 640, colour=CREAM, border=PURPLE, r=60)
    parts.append(group([rect(420, 70, 160, 110, 20, fill=light(PURPLE, 0.6)), icon_envelope(500, 125, 70, fill=WHITE, line=PURPLE)]))
    parts.append(path(k.heart_path(580, 80, 28), fill=RED))
    svg("%s/feedback_panel.svg" % g, 1000, 640, parts)
    # Shows an address that nothing on the machine could open, for a grown-up to type.
    parts = panel(1200, 480, colour=CREAM, border=TEAL, r=60)
    parts.append(group([circle(600, 96, 54, fill=light(TEAL, 0.5)), icon_globe(600, 96, 36, line=TEAL)]))
    svg("%s/link_note.svg" % g, 1200, 480, parts)
    for name, colour, glyph in (("yes", GREEN, icon_check), ("no", RED, icon_cross)):
        for state in ("normal", "pressed"):
            suffix = "" if state == "normal" else "_pressed"
            parts = face(320, 130, colour, r=52, state=state)
            sink = 7 if state == "pressed" else 0
            parts.append(glyph(64, 60 + sink, 22))
            svg("%s/button_%s%s.svg" % (g, name, suffix), 320, 130, parts)


def icon_picture(cx, cy, s, fill=WHITE, line=None):
    """A framed picture: hills under a sun, for the album."""
    line = line or dark(PINK, 0.1)
    w, h = s * 2, s * 1.5
    x, y = cx - s, cy - h / 2
    return group([
        rect(x, y, w, h, s * 0.22, fill=fill),
        circle(x + w * 0.7, y + h * 0.32, s * 0.2, fill=line),
        path("M%s %sL%s %sL%s %sL%s %sL%s %sZ" % (
            k.f(x + w * 0.08), k.f(y + h * 0.88), k.f(x + w * 0.38), k.f(y + h * 0.45),
            k.f(x + w * 0.58), k.f(y + h * 0.7), k.f(x + w * 0.72), k.f(y + h * 0.58),
            k.f(x + w * 0.92), k.f(y + h * 0.88)), fill=line),
    ])


def album():
    # The album behind the settings panel: its round button, the thumbnails' cards, the back
    # arrow, the card of its questions and notes, and the empty album's picture.
    g = "pictures/grownup"
    for state in ("normal", "pressed"):
        suffix = "" if state == "normal" else "_pressed"
        parts, (cx, cy, r) = round_face(130, PINK, state, lip=8)
        svg("%s/button_album%s.svg" % (g, suffix), 130, 130, parts + [icon_picture(cx, cy, r * 0.52)])
        parts, (cx, cy, r) = round_face(130, BLUE, state, lip=8)
        arrow = path("M%s %sL%s %sL%s %sM%s %sL%s %s" % (
            k.f(cx + r * 0.1), k.f(cy - r * 0.42), k.f(cx - r * 0.34), k.f(cy), k.f(cx + r * 0.1), k.f(cy + r * 0.42),
            k.f(cx - r * 0.3), k.f(cy), k.f(cx + r * 0.42), k.f(cy)),
            fill="none", stroke=WHITE, stroke_width=r * 0.2, stroke_linecap="round", stroke_linejoin="round")
        svg("%s/button_back%s.svg" % (g, suffix), 130, 130, parts + [arrow])
    svg("%s/album_cell.svg" % g, 440, 300, [
        rect(8, 14, 424, 280, 28, fill=dark(TEAL, 0.35), fill_opacity=0.25),
        rect(6, 6, 428, 280, 28, fill=WHITE, stroke=light(TEAL, 0.5), stroke_width=4),
    ])
    parts = panel(1000, 560, colour=CREAM, border=PINK, r=60)
    parts.append(group([circle(500, 96, 54, fill=light(PINK, 0.5)), icon_picture(500, 96, 30, line=PINK)]))
    svg("%s/album_card.svg" % g, 1000, 560, parts)
    svg("%s/album_empty.svg" % g, 360, 300, [
        circle(180, 150, 140, fill=light(PINK, 0.75)),
        icon_picture(180, 150, 90, line=light(PINK, 0.2)),
    ])


def incoming_call():
    g = "pictures/phone"
    # The overlay is shared by the dialer's outgoing call and the surprise incoming call.
    parts = [rect(0, 0, 1920, 1080, fill=INK, fill_opacity=0.55)]
    svg("%s/call_overlay_dim.svg" % g, 1920, 1080, parts)
    card = [rect(10, 30, 680, 920, 90, fill=dark(BLUE, 0.45)), rect(10, 10, 680, 920, 90, fill=light(BLUE, 0.15)),
            rect(40, 40, 620, 860, 70, fill=light(SKY, 0.4))]
    card += [circle(350, 330, 190, fill=WHITE, fill_opacity=0.35), circle(350, 330, 160, fill=WHITE, fill_opacity=0.5)]
    svg("%s/call_card.svg" % g, 700, 950, card)
    ring = []
    for i, r in enumerate((150, 185, 220)):
        ring.append(circle(230, 230, r, fill="none", stroke=GREEN, stroke_width=12 - i * 3, stroke_opacity=0.9 - i * 0.25))
    ring.append(group([icon_handset(400, 70, 30, fill=GREEN, angle=-20)]))
    svg("%s/call_ringing.svg" % g, 460, 460, ring)
    bars = []
    for i, hgt in enumerate((40, 80, 120, 70, 100, 50, 90, 30)):
        bars.append(rect(14 + i * 38, 70 - hgt / 2, 24, hgt, 12, fill=[GREEN, TEAL, BLUE, PURPLE, PINK, ORANGE, YELLOW, GREEN][i]))
    svg("%s/call_talking.svg" % g, 320, 140, bars)
    for name, colour, angle in (("accept", GREEN, 0), ("decline", RED, 135), ("hangup", RED, 135)):
        for state in ("normal", "pressed"):
            suffix = "" if state == "normal" else "_pressed"
            parts, (cx, cy, r) = round_face(170, colour, state)
            parts.append(icon_handset(cx, cy, r * 0.45, angle=angle))
            svg("%s/button_%s%s.svg" % (g, name, suffix), 170, 170, parts)


def make():
    gate()
    settings()
    exit_panel()
    prompts()
    album()
    incoming_call()
