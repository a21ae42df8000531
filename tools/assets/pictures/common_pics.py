"""Pictures used by several screens: home button, close button, wide buttons, dimming overlay."""

from common import icon_cross, icon_house, label, svg
from svgkit import BLUE, GREEN, GREY, ORANGE, RED, WHITE, face, rect, round_face


def make():
    g = "pictures/common"
    d = 160
    for state in ("normal", "pressed"):
        parts, (cx, cy, r) = round_face(d, BLUE, state)
        suffix = "" if state == "normal" else "_pressed"
        svg("%s/button_home%s.svg" % (g, suffix), d, d, parts + [icon_house(cx, cy + 4, r * 0.52)])
        parts, (cx, cy, r) = round_face(120, RED, state, lip=7)
        svg("%s/button_close%s.svg" % (g, suffix), 120, 120, parts + [icon_cross(cx, cy, r * 0.36)])
    for name, colour in (("green", GREEN), ("red", RED), ("blue", BLUE), ("orange", ORANGE), ("grey", GREY)):
        for state in ("normal", "pressed"):
            suffix = "" if state == "normal" else "_pressed"
            svg("%s/button_wide_%s%s.svg" % (g, name, suffix), 360, 130, face(360, 130, colour, r=54, state=state))
    svg("%s/dim_overlay.svg" % g, 1920, 1080, [rect(0, 0, 1920, 1080, fill=WHITE)])
    label("HomeButtonLooks", ["%s/button_home.svg" % g, "%s/button_home_pressed.svg" % g])


