"""Our music: the opening jingle and the looping scene tunes.

Melodies are traditional children's tunes in the public domain (or our own),
arranged here for cheerful General MIDI instruments. Every loop's last bar
leads back into its first, and every loop length is a whole number of 0.64 s
grains (see common.LOOP_GRAIN), so the cut repetitions are sample-identical.
"""

from arrange import (ACOUSTIC_BASS, BANJO, GLOCKENSPIEL, HARP, HI_WOODBLOCK, LOW_WOODBLOCK,
                     MARIMBA, MUSIC_BOX, OPEN_TRIANGLE, PIANO, PIZZICATO, SHAKER, STRINGS, TUBA,
                     XYLOPHONE, arpeggio, chords, line, oompah, pad, part, pulse, shifted)
import arrange
import midi

T120, T100, T150 = 500000, 600000, 400000  # microseconds per quarter note


def tune(name, title, source, tempo, bars, bar_beats, parts, purpose, time_sig=(4, 4)):
    return {"name": name, "title": title, "source": source, "tempo": tempo, "bars": bars,
            "bar_beats": bar_beats, "parts": parts, "purpose": purpose, "time_sig": time_sig}


TRAD = "traditional, public domain"


def main_theme():
    mel = ("E5:1 G5 C6 G5 | A5:1.5 G5:.5 E5:2 | F5:1 A5 C6 A5 | G5:1 F5:.5 E5:.5 D5:2 | "
           "E5:1 G5 C6 E6 | C6:1.5 B5:.5 A5:2 | F5:1 A5 G5 B5 | C6:3 R:1 | "
           "A5:1 A5:.5 B5:.5 C6:1 A5:1 | G5:1 G5:.5 A5:.5 B5:1 G5:1 | E5:1 G5 A5 C6 | "
           "D6:1 C6 B5 G5 | E5:1 G5 C6 G5 | A5:1.5 G5:.5 E5:2 | F5:1 E5 D5 G5 | C5:2 R:1 D5:1")
    ch = chords("C | Am | F | G | C | Am | Dm G | C | F | G | Em Am | Dm G | C | Am | F G | C G7", 4)
    lead = line(mel, 4, velocity=92)
    glock = [n for n in line(mel, 4, velocity=52, transpose=12) if 32 <= n[0] < 48]
    stabs, bass = oompah(ch, velocity=46, bass_velocity=78)
    return tune("main", "Bindlewick theme", "our own", T120, 16, 4, [
        part(MARIMBA, lead, 110, 64), part(GLOCKENSPIEL, glock, 80, 84),
        part(PIANO, stabs, 90, 44), part(PIZZICATO, bass, 110, 70),
        part(0, pulse(64, SHAKER, 1.0, 0.5, 30), 70, 80, drums=True),
    ], "home screen: the looping main music (mainMusicClip)")


def settings():
    mel = ("C5:1 C5 C5 D5 | E5:2 D5:2 | C5:1 E5 D5 D5 | C5:4 | C5:1 C5 C5 D5 | E5:2 D5:2 | "
           "C5:1 E5 D5 D5 | C5:4 | D5:1 D5 D5 D5 | A4:2 A4:2 | D5:1 C5 B4 A4 | G4:4 | "
           "C5:1 C5 C5 D5 | E5:2 D5:2 | C5:1 E5 D5 D5 | C5:4")
    ch = chords("C | C G | C G | C | C | C G | C G | C | G | Dm | G | G | C | C G | C G | C", 4)
    return tune("settings", "Au clair de la lune", TRAD, T100, 16, 4, [
        part(MUSIC_BOX, line(mel, 4, velocity=80, legato=0.98), 100, 64),
        part(HARP, arpeggio(ch, 1.0, 44, low=55), 90, 50),
        part(STRINGS, pad(ch, 34, low=55), 60, 78),
    ], "settings panel: calm loop while the panel is open (settingBGM)")


def contacts():
    mel = ("C5:1 D5 E5 C5 | C5:1 D5 E5 C5 | E5:1 F5 G5:2 | E5:1 F5 G5:2 | "
           "G5:.5 A5 G5 F5 E5:1 C5 | G5:.5 A5 G5 F5 E5:1 C5 | C5:1 G4 C5:2 | C5:1 G4 C5:2")
    a = line(mel, 4, velocity=92)
    voice_a = a + shifted(a, 32)
    voice_b = shifted(line(mel, 4, velocity=62), 8) + shifted(line(mel, 4, velocity=62), 40)
    voice_c = shifted(line(mel, 4, velocity=44, transpose=12), 16)
    bass = [(b, midi.pitch("C3") if b % 2 == 0 else midi.pitch("G2"), 0.8, 70)
            for b in range(64)]
    return tune("contacts", "Frère Jacques (round)", TRAD, T120, 16, 4, [
        part(MARIMBA, voice_a, 110, 60), part(XYLOPHONE, voice_b, 90, 40),
        part(GLOCKENSPIEL, voice_c, 70, 90), part(PIZZICATO, bass, 100, 64),
        part(0, pulse(64, HI_WOODBLOCK, 2.0, 1.0, 26), 60, 70, drums=True),
    ], "contacts book: the scene's music (bgmAudioClips)")


def dialer():
    mel = ("G5:1.5 A5:.5 G5:1 F5:1 | E5:1 F5 G5:2 | D5:1 E5 F5:2 | E5:1 F5 G5:2 | "
           "G5:1.5 A5:.5 G5:1 F5:1 | E5:1 F5 G5:2 | D5:2 G5:2 | E5:1 C5:3")
    ch = chords("C | C | G | C | C | C | G | C | C | C | G | C | C | C | G | C", 4)
    stabs, bass = oompah(ch, velocity=44, bass_velocity=76)
    return tune("dialer", "London Bridge", TRAD, T150, 16, 4, [
        part(MARIMBA, line(mel, 4, velocity=92), 110, 64),
        part(XYLOPHONE, shifted(line(mel, 4, velocity=70), 32), 90, 80),
        part(PIANO, stabs, 85, 44), part(PIZZICATO, bass, 105, 70),
        part(0, pulse(64, SHAKER, 1.0, 0.5, 28), 70, 80, drums=True),
    ], "dialer: the scene's music (bgmAudioClips)")


def messages():
    mel = ("C5:1 D5 E5 F5 | G5:2 G5:2 | A5:1 A5 A5 A5 | G5:4 | A5:1 A5 A5 A5 | G5:4 | "
           "F5:1 F5 F5 F5 | E5:2 E5:2 | D5:1 D5 D5 D5 | C5:4")
    ch = chords("C | C | F | C | F | C | F | C | G | C | C | C | F | C | F | C | F | C | G | C", 4)
    stabs, bass = oompah(ch, velocity=42, bass_velocity=74)
    return tune("messages", "Alle meine Entchen", TRAD, T150, 20, 4, [
        part(GLOCKENSPIEL, line(mel, 4, velocity=74), 95, 64),
        part(MARIMBA, shifted(line(mel, 4, velocity=92), 40), 110, 64),
        part(MARIMBA, stabs, 80, 44), part(PIZZICATO, bass, 105, 74),
        part(0, pulse(80, SHAKER, 1.0, 0.5, 26), 70, 80, drums=True),
    ], "messages: the scene's music (bgmAudioClips)")


def pet():
    mel = ("C5:1 C5 C5 G4 | A4 A4 G4:2 | E5:1 E5 D5 D5 | C5:3 G4:1 | "
           "C5:1 C5 C5 G4 | A4 A4 G4:2 | E5:1 E5 D5 D5 | C5:3 G4:.5 G4:.5 | "
           "C5:1 C5 C5 G4:.5 G4:.5 | C5:1 C5 C5:2 | C5:.5 C5 C5:1 C5:.5 C5 C5:1 | "
           "C5:.5 C5 C5 C5 C5:1 C5 | C5:1 C5 C5 G4 | A4 A4 G4:2 | E5:1 E5 D5 D5 | C5:3 G4:1")
    ch = chords("C | F C | G | C | C | F C | G | C | C | C | C | C | C | F C | G | C", 4)
    stabs, bass = oompah(ch, velocity=50, bass_velocity=84)
    return tune("pet", "Old MacDonald Had a Farm", TRAD, T150, 16, 4, [
        part(XYLOPHONE, line(mel, 4, velocity=94), 110, 64),
        part(BANJO, stabs, 70, 44), part(TUBA, bass, 90, 76),
        part(0, pulse(64, LOW_WOODBLOCK, 2.0, 1.0, 34), 70, 70, drums=True),
    ], "pet dog: the scene's music (bgmAudioClips)")


def camera():
    mel = ("E5:1 D5 C5 D5 | E5 E5 E5:2 | D5:1 D5 D5:2 | E5:1 G5 G5:2 | "
           "E5:1 D5 C5 D5 | E5 E5 E5 E5 | D5 D5 E5 D5 | C5:4")
    ch = chords("C | C | G | C | C | C | G | C | C | C | G | C | C | C | G | C", 4)
    stabs, bass = oompah(ch, velocity=44, bass_velocity=76)
    return tune("camera", "Mary Had a Little Lamb", TRAD, T150, 16, 4, [
        part(XYLOPHONE, line(mel, 4, velocity=92), 105, 64),
        part(GLOCKENSPIEL, shifted(line(mel, 4, velocity=60), 32), 85, 84),
        part(PIANO, stabs, 85, 44), part(ACOUSTIC_BASS, bass, 110, 70),
        part(0, pulse(64, SHAKER, 1.0, 0.5, 26), 70, 80, drums=True),
    ], "camera: the scene's music (bgmAudioClips)")


def drawing():
    mel = ("C5:1.5 C5:1.5 | C5:1 D5:.5 E5:1.5 | E5:1 D5:.5 E5:1 F5:.5 | G5:3 | "
           "C6:.5 C6 C6 G5 G5 G5 | E5 E5 E5 C5 C5 C5 | G5:1 F5:.5 E5:1 D5:.5 | C5:3")
    a = line(mel, 3, velocity=84)
    voice_a = a + shifted(a, 24) + shifted(a, 48)
    voice_b = shifted(line(mel, 3, velocity=58), 30)  # enters two bars behind
    voice_c = shifted(line(mel, 3, velocity=40, transpose=12), 36)  # four bars behind
    bass = []
    for bar in range(24):
        bass += [(bar * 3, midi.pitch("C3"), 1.4, 60), (bar * 3 + 1.5, midi.pitch("G2"), 1.4, 52)]
    return tune("drawing", "Row, Row, Row Your Boat (round)", TRAD, T150, 24, 3, [
        part(MARIMBA, voice_a, 100, 64), part(XYLOPHONE, voice_b, 80, 40),
        part(GLOCKENSPIEL, voice_c, 65, 90), part(PIZZICATO, bass, 90, 70),
    ], "drawing: the scene's music (bgmAudioClips)", time_sig=(6, 8))


def numbers():
    mel = ("G5:1 E5 G5:2 | G5:1 E5 G5:2 | A5:1 G5 F5 E5 | D5:1 E5 F5:2 | "
           "E5:.5 F5:.5 G5:1 C5:.5 C5:.5 C5:1 | C5:.5 D5:.5 E5:.5 F5:.5 G5:2 | "
           "G5:1 D5 D5 F5 | E5:1 D5 C5:2")
    ch = chords("C | C | F C | G7 | C | C G | G7 | C | C | C | F C | G7 | C | C G | G7 | C", 4)
    stabs, bass = oompah(ch, velocity=44, bass_velocity=78)
    return tune("numbers", "This Old Man", TRAD, T150, 16, 4, [
        part(XYLOPHONE, line(mel, 4, velocity=92), 105, 64),
        part(MARIMBA, shifted(line(mel, 4, velocity=92), 32), 110, 64),
        part(PIANO, stabs, 85, 44), part(PIZZICATO, bass, 105, 72),
        part(0, pulse(64, HI_WOODBLOCK, 2.0, 1.0, 30), 65, 70, drums=True),
    ], "learning games, numbers: bgmAudioClips entry 0")


def alphabet():
    mel = ("C5:1 C5 G5 G5 | A5 A5 G5:2 | F5:1 F5 E5 E5 | D5 D5 C5:2 | G5:1 G5 F5 F5 | "
           "E5 E5 D5:2 | G5:1 G5 F5 F5 | E5 E5 D5:2 | C5:1 C5 G5 G5 | A5 A5 G5:2 | "
           "F5:1 F5 E5 E5 | D5 D5 C5:2")
    ch = chords("C | F C | F C | G C | C F | C G | C F | C G | C | F C | F C | G C", 4)
    return tune("alphabet", "Twinkle, Twinkle, Little Star (the ABC tune)", TRAD, T100, 12, 4, [
        part(GLOCKENSPIEL, line(mel, 4, velocity=82), 100, 64),
        part(MARIMBA, arpeggio(ch, 0.5, 48, low=55, pattern=(0, 1, 2, 3, 2, 1)), 95, 46),
        part(PIZZICATO, [(s, arrange.bass_note(pc), 1.8, 70) for s, b, pc, _ in ch], 100, 76),
    ], "learning games, alphabet: bgmAudioClips entry 1")


def fruits():
    mel = ("E5:1 E5 F5 G5 | G5 F5 E5 D5 | C5 C5 D5 E5 | E5:1.5 D5:.5 D5:2 | "
           "E5:1 E5 F5 G5 | G5 F5 E5 D5 | C5 C5 D5 E5 | D5:1.5 C5:.5 C5:2 | "
           "D5:1 D5 E5 C5 | D5:1 E5:.5 F5:.5 E5:1 C5:1 | D5:1 E5:.5 F5:.5 E5:1 D5:1 | "
           "C5:1 D5 G4:2 | E5:1 E5 F5 G5 | G5 F5 E5 D5 | C5 C5 D5 E5 | D5:1.5 C5:.5 C5:2")
    ch = chords("C | C G | C | C G | C | C G | C | G C | G | G C | G C | C G | C | C G | C | G C", 4)
    stabs, bass = oompah(ch, velocity=46, bass_velocity=78)
    return tune("fruits", "Ode to Joy (Beethoven)", "public domain melody", T120, 16, 4, [
        part(XYLOPHONE, line(mel, 4, velocity=94), 105, 64),
        part(MARIMBA, stabs, 85, 44), part(PIZZICATO, bass, 105, 74),
        part(0, pulse(64, SHAKER, 1.0, 0.5, 28), 70, 80, drums=True),
    ], "learning games, fruits and vegetables: bgmAudioClips entry 2")


LOOPS = [main_theme, settings, contacts, dialer, messages, pet, camera, drawing, numbers,
         alphabet, fruits]


def jingle():
    """The opening clip: a rising flourish that lands on a bright C major chord."""
    run = line("C5:.5 E5 G5 C6 A5 F5 G5 B5 | C6:2 R:2", 4, velocity=96, legato=1.0)
    chord_hits = []
    for t, names, d in ((0, "C4 E4 G4", 2), (2, "F4 A4 C5", 1), (3, "G4 B4 D5", 1),
                        (4, "C4 E4 G4 C5", 3)):
        chord_hits += [(t, midi.pitch(n), d, 70) for n in names.split()]
    bass = [(0, midi.pitch("C3"), 1.8, 90), (2, midi.pitch("F2"), 0.9, 84),
            (3, midi.pitch("G2"), 0.9, 84), (4, midi.pitch("C2"), 2.5, 96)]
    parts = [part(GLOCKENSPIEL, run, 100, 64), part(MARIMBA, line(
                 "C5:.5 E5 G5 C6 A5 F5 G5 B5 | C6:3 R:1", 4, velocity=84), 100, 50),
             part(MARIMBA, chord_hits, 90, 40), part(PIZZICATO, bass, 110, 76),
             part(0, [(4, OPEN_TRIANGLE, 0.1, 70)], 90, 70, drums=True)]
    return {"name": "opening", "title": "Bindlewick jingle", "source": "our own",
            "tempo": T150, "end_beats": 9.5, "parts": parts,
            "purpose": "start-up: the opening clip, played once (splashScreenMusicClip)"}
