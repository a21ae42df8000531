"""Music composer: note kinds, staves, cursor, progress bars, play and stop."""

from common import dots_scene, icon_play, icon_stop, label, svg
from svgkit import (
    BLUE, GREEN, INK, ORANGE, PINK, PURPLE, RED, SKY, TEAL, WHITE, YELLOW, circle, dark, ellipse,
    light, panel, path, rect, round_face,
)

# Note kind n sounds the n-th step of the rising scale C4 D4 E4 F4 G4 A4 B4 C5.
NOTES = [("C4", RED), ("D4", ORANGE), ("E4", YELLOW), ("F4", GREEN), ("G4", TEAL), ("A4", BLUE), ("B4", PURPLE), ("C5", PINK)]


def note_picture(colour, step):
    # A musical note with a happy round head; the flag waves in the note's colour.
    edge = dark(colour, 0.3)
    return [
        rect(70, 12, 12, 66, 6, fill=edge),
        path("M76 14Q100 22 98 48Q92 34 78 32Z", fill=edge, stroke=edge, stroke_width=6, stroke_linejoin="round"),
        circle(48, 76, 32, fill=edge),
        circle(48, 72, 32, fill=colour),
        ellipse(40, 56, 15, 8, fill=WHITE, fill_opacity=0.35),
        circle(38, 72, 4.5, fill=INK),
        circle(58, 72, 4.5, fill=INK),
        path("M40 83Q48 91 56 83", fill="none", stroke=INK, stroke_width=4, stroke_linecap="round"),
    ]


def make():
    g = "pictures/music"
    svg("%s/music_background.svg" % g, 1920, 1080, dots_scene(1920, 1080, light(PINK, 0.78), WHITE, step=130, r=12, opacity=0.5))
    notes = []
    for i, (name, colour) in enumerate(NOTES):
        notes.append(svg("%s/notes/note_%d.svg" % (g, i), 110, 110, note_picture(colour, i)))
    label("MusicNotes", notes)
    stave = [rect(0, 6, 1400, 200, 50, fill=dark(SKY, 0.3), fill_opacity=0.4), rect(0, 0, 1400, 200, 50, fill=WHITE)]
    for i in range(5):
        stave.append(rect(40, 40 + i * 30, 1320, 4, 2, fill=light(INK, 0.7)))
    svg("%s/stave.svg" % g, 1400, 206, stave)
    svg("%s/slot_highlight.svg" % g, 110, 110, [rect(5, 5, 100, 100, 30, fill=YELLOW, fill_opacity=0.45, stroke=ORANGE, stroke_width=5)])
    svg("%s/grid_line.svg" % g, 16, 200, [rect(3, 0, 10, 200, 5, fill=ORANGE, fill_opacity=0.8)])
    svg("%s/cursor.svg" % g, 44, 230, [rect(14, 10, 16, 210, 8, fill=RED), circle(22, 14, 14, fill=RED), circle(22, 14, 6, fill=WHITE)])
    # Drawn by the stave frame itself, filled from the left as the cursor goes.
    svg("%s/progress_bar.svg" % g, 1400, 200, [rect(0, 0, 1400, 200, 30, fill=YELLOW, fill_opacity=0.45)])
    svg("%s/palette_panel.svg" % g, 1240, 170, [rect(4, 14, 1232, 152, 60, fill=dark(PINK, 0.3), fill_opacity=0.5), rect(4, 4, 1232, 150, 60, fill=WHITE, stroke=PINK, stroke_width=8)])
    looks = []
    for name, colour, glyph in (("play", GREEN, icon_play), ("stop", RED, icon_stop)):
        parts, (cx, cy, r) = round_face(170, colour)
        parts.append(glyph(cx + (6 if name == "play" else 0), cy, r * 0.45))
        looks.append(svg("%s/button_%s.svg" % (g, name), 170, 170, parts))
    label("PlayButtonLooks", looks)
    svg("%s/staves_panel.svg" % g, 1560, 780, panel(1560, 780, colour=light(SKY, 0.6), border=BLUE, r=60))
