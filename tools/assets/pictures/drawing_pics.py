"""Drawing: pen and eraser pictures, tool buttons, the paper, and the pen's colour list."""

import json

from common import label, out, svg
from svgkit import (
    BLUE, GREEN, INK, ORANGE, PINK, RED, SKY, WHITE, YELLOW, circle, dark, face, group, light,
    polygon, rect, round_face,
)

# The colours the pen cycles through, in order (red, green, blue, alpha from 0 to 1).
PEN_COLOURS = [
    ("red", (0.94, 0.20, 0.22, 1.0)),
    ("orange", (1.00, 0.58, 0.10, 1.0)),
    ("yellow", (1.00, 0.84, 0.10, 1.0)),
    ("green", (0.25, 0.75, 0.30, 1.0)),
    ("blue", (0.20, 0.50, 1.00, 1.0)),
    ("purple", (0.58, 0.34, 0.90, 1.0)),
    ("pink", (0.95, 0.36, 0.71, 1.0)),
]


def crayon(colour):
    # Tip at the picture's bottom-left corner: the point that paints.
    body = [
        polygon([(4, 156), (30, 102), (58, 130)], fill=light(colour, 0.15), stroke=light(colour, 0.15), stroke_width=6, stroke_linejoin="round"),
        polygon([(4, 156), (14, 136), (24, 146)], fill=dark(colour, 0.3)),
        rect(40, 36, 40, 120, 10, fill=colour, transform="rotate(45 60 96)"),
        rect(58, 18, 40, 22, 6, fill=dark(colour, 0.25), transform="rotate(45 60 96)"),
        rect(58, 80, 40, 14, 4, fill=WHITE, fill_opacity=0.4, transform="rotate(45 60 96)"),
    ]
    return body


def eraser():
    return [
        group([rect(30, 50, 70, 120, 16, fill=PINK), rect(30, 50, 70, 44, 14, fill=SKY), rect(40, 104, 10, 56, 5, fill=WHITE, fill_opacity=0.35)], transform="rotate(40 65 110)"),
    ]


def save_face(state):
    # A little framed picture, hills and a sun: "keep my painting".
    parts, (cx, cy, r) = round_face(150, GREEN, state)
    parts.append(rect(cx - 38, cy - 30, 76, 60, 10, fill=WHITE))
    parts.append(rect(cx - 30, cy - 22, 60, 44, 5, fill=light(SKY, 0.3)))
    parts.append(polygon([(cx - 30, cy + 22), (cx - 12, cy - 2), (cx + 4, cy + 14), (cx + 14, cy + 4), (cx + 30, cy + 22)], fill=GREEN))
    parts.append(circle(cx + 16, cy - 10, 6, fill=YELLOW))
    return parts


def make():
    g = "pictures/drawing"
    bg = [rect(0, 0, 1920, 1080, fill=light(ORANGE, 0.75))]
    for x in range(0, 1920, 96):
        bg.append(rect(x, 0, 48, 1080, fill=WHITE, fill_opacity=0.18))
    svg("%s/drawing_background.svg" % g, 1920, 1080, bg)
    svg("%s/canvas_paper.svg" % g, 1500, 900, [rect(6, 14, 1488, 880, 40, fill=dark(ORANGE, 0.3), fill_opacity=0.5), rect(6, 6, 1488, 880, 40, fill=WHITE)])
    svg("%s/tool_panel.svg" % g, 300, 1000, [rect(4, 14, 292, 982, 60, fill=dark(BLUE, 0.3), fill_opacity=0.5), rect(4, 4, 292, 980, 60, fill=light(SKY, 0.5), stroke=BLUE, stroke_width=8)])
    svg("%s/pen.svg" % g, 160, 160, crayon(RED))
    svg("%s/eraser.svg" % g, 160, 160, eraser())
    label("DrawingTools", ["%s/pen.svg" % g, "%s/eraser.svg" % g])
    for state in ("normal", "selected"):
        suffix = "" if state == "normal" else "_selected"
        base = WHITE if state == "normal" else light(YELLOW, 0.5)
        svg("%s/button_pen%s.svg" % (g, suffix), 150, 150, face(150, 150, base, r=40, state=state) + [group(crayon(RED), transform="translate(30 18) scale(0.6)")])
        svg("%s/button_eraser%s.svg" % (g, suffix), 150, 150, face(150, 150, base, r=40, state=state) + [group(eraser(), transform="translate(30 14) scale(0.6)")])
        for name, r in (("small", 8), ("medium", 16), ("large", 26)):
            svg("%s/button_width_%s%s.svg" % (g, name, suffix), 150, 150, face(150, 150, base, r=40, state=state) + [circle(75, 66, r, fill=INK)])
    for state in ("normal", "pressed"):
        suffix = "" if state == "normal" else "_pressed"
        parts, (cx, cy, r) = round_face(150, RED, state)
        parts.append(rect(cx - 26, cy - 20, 52, 56, 10, fill=WHITE))
        parts.append(rect(cx - 34, cy - 34, 68, 12, 6, fill=WHITE))
        parts.append(rect(cx - 10, cy - 44, 20, 12, 5, fill=WHITE))
        svg("%s/button_clear%s.svg" % (g, suffix), 150, 150, parts)
        svg("%s/button_save%s.svg" % (g, suffix), 150, 150, save_face(state))
        for name, colour in (("red", RED), ("green", GREEN), ("blue", BLUE)):
            parts, (cx, cy, r) = round_face(130, colour, state, lip=8)
            parts.append(circle(cx, cy, r * 0.35, fill=WHITE, fill_opacity=0.5))
            svg("%s/button_color_%s%s.svg" % (g, name, suffix), 130, 130, parts)
    colours = {"colours": [{"name": n, "rgba": list(c)} for n, c in PEN_COLOURS], "speed": 10}
    out("drawing_colors.json", json.dumps(colours, indent=2) + "\n")
