"""Camera: photo frames with a clear middle, shutter, flash, placeholder, permission pictures."""

import math

import svgkit as k
from common import dots_scene, icon_camera, icon_cross, icon_gear, label, svg
from svgkit import (
    BLUE, BROWN, CREAM, GREEN, GREY, INK, ORANGE, PINK, PURPLE, RED, TEAL, WHITE, YELLOW, circle,
    dark, ellipse, emoji, face, group, light, panel, path, rect,
)

W, H = 1200, 900  # the photo region; frames cover it exactly


def border_band(colour, thickness, r=70):
    """A rounded band around the edge, its middle left empty (even-odd hole)."""
    t = thickness
    outer = "M{r} 0H{a}Q{w} 0 {w} {r}V{b}Q{w} {h} {a} {h}H{r}Q0 {h} 0 {b}V{r}Q0 0 {r} 0Z".format(
        r=r, a=W - r, b=H - r, w=W, h=H)
    ir = max(10, r - t / 2)
    inner = "M{x0} {y0}H{x1}Q{x2} {y0} {x2} {y1}V{y2}Q{x2} {y3} {x1} {y3}H{x0}Q{xa} {y3} {xa} {y2}V{y1}Q{xa} {y0} {x0} {y0}Z".format(
        xa=t, x0=t + ir, x1=W - t - ir, x2=W - t, y0=t, y1=t + ir, y2=H - t - ir, y3=H - t)
    return path(outer + inner, fill=colour, fill_rule="evenodd")


def along_edge(step, inset):
    """Points spaced along the frame's band, clockwise from the top left."""
    pts = []
    x0, y0, x1, y1 = inset, inset, W - inset, H - inset
    for x in range(int(x0), int(x1), step):
        pts.append((x, y0))
    for y in range(int(y0), int(y1), step):
        pts.append((x1, y))
    for x in range(int(x1), int(x0), -step):
        pts.append((x, y1))
    for y in range(int(y1), int(y0), -step):
        pts.append((x0, y))
    return pts


def frames():
    g = "pictures/camera/frames"
    made = []
    # 0: stars on a yellow band
    p = [border_band(YELLOW, 80)]
    for i, (x, y) in enumerate(along_edge(120, 40)):
        p.append(k.rounded_star(x, y, 34, 15, fill=[ORANGE, WHITE, PINK][i % 3]))
    made.append(svg("%s/frame_0.svg" % g, W, H, p))
    # 1: hearts on pink
    p = [border_band(light(PINK, 0.3), 80)]
    for i, (x, y) in enumerate(along_edge(110, 40)):
        p.append(path(k.heart_path(x, y + 4, 26), fill=[RED, WHITE, PURPLE][i % 3]))
    made.append(svg("%s/frame_1.svg" % g, W, H, p))
    # 2: rainbow stripes
    colours = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE]
    p = []
    for i, c in enumerate(colours):
        p.append(group([border_band(c, 96 - i * 16, r=80)]))
    made.append(svg("%s/frame_2.svg" % g, W, H, p))
    # 3: flowers on green
    p = [border_band(light(GREEN, 0.2), 90)]
    for i, (x, y) in enumerate(along_edge(140, 45)):
        petal = [RED, YELLOW, PINK, WHITE, PURPLE][i % 5]
        for a in range(0, 360, 72):
            ax = x + 20 * math.cos(math.radians(a + i * 11))
            ay = y + 20 * math.sin(math.radians(a + i * 11))
            p.append(circle(ax, ay, 15, fill=petal))
        p.append(circle(x, y, 12, fill=ORANGE if petal != ORANGE else YELLOW))
    made.append(svg("%s/frame_3.svg" % g, W, H, p))
    # 4: under the sea, bubbles and fish
    p = [border_band(light(BLUE, 0.15), 90)]
    for i, (x, y) in enumerate(along_edge(100, 45)):
        p.append(circle(x + (i % 3) * 6 - 6, y + (i % 2) * 8 - 4, 10 + (i % 3) * 6, fill=WHITE, fill_opacity=0.55))
    for x, y, s in ((80, 760, 120), (1000, 40, 110), (40, 60, 100), (1060, 760, 120)):
        p.append(emoji(["1f420", "1f419", "1f41f", "1f42c"][int(x + y) % 4], x, y, s))
    made.append(svg("%s/frame_4.svg" % g, W, H, p))
    # 5: animal ears and paws: a party of friends peeking in
    p = [border_band(light(ORANGE, 0.25), 70)]
    p += [emoji("1f436", 30, 20, 170), emoji("1f431", 1000, 20, 170), emoji("1f430", 20, 720, 160), emoji("1f43c", 1020, 720, 160)]
    for i, (x, y) in enumerate(along_edge(160, 35)):
        if 200 < x < 1000 or 200 < y < 700:
            p.append(group([ellipse(x, y + 6, 14, 11, fill=BROWN), circle(x - 12, y - 10, 6, fill=BROWN), circle(x, y - 15, 6, fill=BROWN), circle(x + 12, y - 10, 6, fill=BROWN)]))
    made.append(svg("%s/frame_5.svg" % g, W, H, p))
    label("PhotoFrames", made)
    # The frame row: one button face per frame shows a small copy of the frame over it; the
    # "no frame" button has its own picture.
    g2 = "pictures/camera"
    for state in ("normal", "selected"):
        suffix = "" if state == "normal" else "_selected"
        svg("%s/frame_button%s.svg" % (g2, suffix), 180, 150, face(180, 150, WHITE if state == "normal" else light(YELLOW, 0.6), r=36, state=state))
    svg("%s/frame_button_none.svg" % g2, 180, 150, face(180, 150, WHITE, r=36) + [circle(90, 66, 36, fill="none", stroke=RED, stroke_width=10), path("M64 92L116 40", fill="none", stroke=RED, stroke_width=10, stroke_linecap="round")])


def controls():
    g = "pictures/camera"
    svg("%s/camera_background.svg" % g, 1920, 1080, dots_scene(1920, 1080, light(PURPLE, 0.7), WHITE, step=120, r=10, opacity=0.45))
    looks = []
    for state, colour in (("ready", RED), ("busy", GREY)):
        parts = [circle(100, 104, 92, fill=dark(INK, 0.2)), circle(100, 100, 92, fill=WHITE), circle(100, 100, 74, fill=colour)]
        if state == "ready":
            parts.append(ellipse(100, 70, 44, 20, fill=WHITE, fill_opacity=0.3))
        else:
            for i in range(8):
                a = math.radians(i * 45)
                parts.append(circle(100 + 40 * math.cos(a), 100 + 40 * math.sin(a), 9, fill=WHITE, fill_opacity=0.3 + i * 0.09))
        looks.append(svg("%s/shutter_%s.svg" % (g, state), 200, 208, parts))
    label("ShutterLooks", looks)
    svg("%s/flash.svg" % g, 1920, 1080, [rect(0, 0, 1920, 1080, fill=WHITE)])
    p = [rect(0, 0, W, H, 60, fill=light(PURPLE, 0.8)), circle(W / 2, H / 2 - 40, 220, fill=WHITE, fill_opacity=0.6)]
    p.append(icon_camera(W / 2, H / 2 - 40, 150, fill=GREY, lens=light(GREY, 0.5)))
    p.append(circle(W / 2 + 150, H / 2 + 90, 62, fill=RED))
    p.append(icon_cross(W / 2 + 150, H / 2 + 90, 24, width=14))
    svg("%s/no_camera.svg" % g, W, H, p)
    # Permission dialogues: 1 asks for the camera, 2 points to the device settings.
    svg("%s/permission_panel.svg" % g, 1000, 700, panel(1000, 700, colour=CREAM, border=PURPLE, r=60))
    p = [circle(180, 150, 140, fill=light(PURPLE, 0.6)), icon_camera(180, 150, 90, fill=WHITE, lens=PURPLE)]
    p += [circle(300, 60, 50, fill=YELLOW), k.text_centered("?", 76, 300, 60, fill=WHITE, outline=dark(YELLOW, 0.3), outline_width=5)]
    svg("%s/permission_camera.svg" % g, 360, 300, p)
    p = [circle(180, 150, 140, fill=light(TEAL, 0.55)), icon_gear(180, 150, 95, fill=WHITE, hole=light(TEAL, 0.55))]
    p += [circle(300, 60, 50, fill=PURPLE), icon_camera(300, 62, 28, fill=WHITE, lens=PURPLE)]
    svg("%s/permission_settings.svg" % g, 360, 300, p)
    svg("%s/thumbnail_frame.svg" % g, 320, 260, [rect(6, 12, 308, 244, 18, fill=dark(GREY, 0.3), fill_opacity=0.5), rect(6, 6, 308, 244, 18, fill=WHITE), rect(22, 22, 276, 180, 8, fill=light(GREY, 0.6))])


def make():
    frames()
    controls()
