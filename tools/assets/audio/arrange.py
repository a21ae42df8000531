"""Turns melody and chord notation into note lists for midi.write.

A note is (start_beat, midi_note, beats, velocity).
"""

import midi

# General MIDI programs (0-based) and drum keys used by our tunes and effects.
PIANO, CELESTA, GLOCKENSPIEL, MUSIC_BOX, VIBRAPHONE, MARIMBA, XYLOPHONE = 0, 8, 9, 10, 11, 12, 13
ACOUSTIC_BASS, PIZZICATO, HARP, STRINGS, TUBA, BANJO = 32, 45, 46, 48, 58, 105
SHAKER, HI_WOODBLOCK, LOW_WOODBLOCK, OPEN_TRIANGLE = 82, 76, 77, 81

_QUALITY = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
            "sus4": (0, 5, 7)}


def part(program, notes, volume=100, pan=64, drums=False):
    """One instrument's track for midi.write."""
    return {"program": program, "notes": notes, "volume": volume, "pan": pan, "drums": drums}


def line(text, bar_beats, start=0.0, velocity=96, legato=0.92, transpose=0, accent=8):
    """A melody in midi.parse notation; notes on a bar's first beat get a small accent."""
    notes, t = [], start
    for note, beats in midi.parse(text, bar_beats):
        if note is not None:
            on_bar = abs(((t - start) / bar_beats) - round((t - start) / bar_beats)) < 1e-9
            notes.append((t, note + transpose, beats * legato,
                          min(127, velocity + (accent if on_bar else 0))))
        t += beats
    return notes


def chords(text, bar_beats):
    """'C | F G | ...' -> [(start, beats, root_pitch_class, intervals)]; each bar's
    chords share it evenly."""
    out, t = [], 0.0
    for bar in text.split("|"):
        syms = bar.split()
        for sym in syms:
            root = sym[0]
            rest = sym[1:]
            shift = 0
            if rest[:1] in ("#", "b"):
                shift = 1 if rest[0] == "#" else -1
                rest = rest[1:]
            pc = (midi.pitch(root + "0") - 12 + shift) % 12
            out.append((t, bar_beats / len(syms), pc, _QUALITY[rest]))
            t += bar_beats / len(syms)
    return out


def _voice(pc, intervals, low):
    notes = []
    for iv in intervals:
        p = (pc + iv) % 12
        n = low + ((p - low) % 12)
        notes.append(n)
    return sorted(notes)


def bass_note(pc, low=40):
    return low + ((pc - low) % 12)


def oompah(chord_list, velocity=54, bass_velocity=80, low=55, bass_low=40, pulse=1.0):
    """Bass on the strong pulses (root, then fifth), short chords on the weak ones.
    Returns (chord notes, bass notes)."""
    ch, bs = [], []
    for start, beats, pc, ivs in chord_list:
        steps = int(round(beats / pulse))
        for k in range(steps):
            t = start + k * pulse
            if k % 2 == 0:
                root = bass_note(pc, bass_low)
                note = root if (k // 2) % 2 == 0 else (root + 7 if root + 7 <= 52 else root - 5)
                bs.append((t, note, pulse * 0.9, bass_velocity))
            else:
                for n in _voice(pc, ivs, low):
                    ch.append((t, n, pulse * 0.5, velocity))
    return ch, bs


def arpeggio(chord_list, step=1.0, velocity=50, low=55, pattern=(0, 2, 1, 2)):
    """Broken chords: pattern indexes the chord's notes from the bottom (the root
    an octave lower at index 0)."""
    out = []
    for start, beats, pc, ivs in chord_list:
        tones = _voice(pc, ivs, low)
        tones = [bass_note(pc, low - 12)] + tones
        for k in range(int(round(beats / step))):
            n = tones[pattern[k % len(pattern)] % len(tones)]
            out.append((start + k * step, n, step * 1.6, velocity))
    return out


def pad(chord_list, velocity=40, low=55):
    out = []
    for start, beats, pc, ivs in chord_list:
        for n in _voice(pc, ivs, low):
            out.append((start, n, beats * 0.98, velocity))
    return out


def pulse(beats, key, every=1.0, offset=0.0, velocity=40, accent_every=0):
    """A drum key on a regular grid over beats; optional accent on every n-th hit."""
    out, k, t = [], 0, offset
    while t < beats - 1e-9:
        v = velocity + (12 if accent_every and k % accent_every == 0 else 0)
        out.append((t, key, 0.1, v))
        t += every
        k += 1
    return out


def shifted(notes, beats, transpose=0, velocity_scale=1.0):
    return [(s + beats, n + transpose, d, max(1, min(127, int(v * velocity_scale))))
            for s, n, d, v in notes]
