"""A minimal Standard MIDI File (format 1) writer and the note notation our tunes use.

Notation: space-separated tokens, "|" between bars. A token is a pitch such as
"C5", "F#4", "Bb3" or "R" (rest), optionally followed by ":beats" (quarter notes,
e.g. "G5:1.5"); without it the previous token's length is kept.
"""

import struct

DIVISION = 480  # ticks per quarter note
DRUM_CHANNEL = 9

_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """MIDI note number of a name like "C4" (60), "F#4", "Bb3"."""
    letter, rest = name[0].upper(), name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + _STEPS[letter] + shift


def parse(text, bar_beats=None):
    """Returns [(pitch or None, beats)], checking every bar's length when bar_beats is set."""
    notes, bar, length, bar_no = [], 0.0, 1.0, 1
    for token in text.split():
        if token == "|":
            if bar_beats is not None and abs(bar - bar_beats) > 1e-9:
                raise ValueError("bar %d has %g beats, not %g: %s" % (bar_no, bar, bar_beats, text))
            bar, bar_no = 0.0, bar_no + 1
            continue
        name, _, beats = token.partition(":")
        if beats:
            length = float(beats)
        notes.append((None if name == "R" else pitch(name), length))
        bar += length
    if bar_beats is not None and bar and abs(bar - bar_beats) > 1e-9:
        raise ValueError("last bar %d has %g beats, not %g: %s" % (bar_no, bar, bar_beats, text))
    return notes


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self):
        self.events = []  # (tick, order, bytes); order puts offs before ons at one tick

    def add(self, tick, data, order=1):
        self.events.append((int(round(tick)), order, bytes(data)))

    def note(self, channel, start_beat, note, beats, velocity):
        on = start_beat * DIVISION
        off = (start_beat + beats) * DIVISION
        self.add(on, [0x90 | channel, note, velocity], order=3)
        self.add(off, [0x80 | channel, note, 0], order=2)

    def chunk(self, end_tick):
        body, last = bytearray(), 0
        events = sorted(self.events, key=lambda e: (e[0], e[1]))
        for tick, _, data in events:
            body += _vlq(tick - last) + data
            last = tick
        body += _vlq(max(0, int(end_tick) - last)) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write(path, tempo_us, parts, end_beat, time_sig=(4, 4)):
    """parts: [{"program", "notes": [(start_beat, note, beats, velocity)],
    "volume", "pan", "drums"}]; the file ends at end_beat."""
    end_tick = end_beat * DIVISION
    conductor = Track()
    conductor.add(0, b"\xff\x51\x03" + tempo_us.to_bytes(3, "big"), order=0)
    num, den = time_sig
    conductor.add(0, bytes([0xFF, 0x58, 0x04, num, den.bit_length() - 1, 24, 8]), order=0)
    tracks = [conductor]
    channel = 0
    for part in parts:
        if part.get("drums"):
            ch = DRUM_CHANNEL
        else:
            ch = channel
            channel += 1
            if channel == DRUM_CHANNEL:
                channel += 1
        t = Track()
        if not part.get("drums"):
            t.add(0, [0xC0 | ch, part["program"]])
        t.add(0, [0xB0 | ch, 7, part.get("volume", 100)])
        t.add(0, [0xB0 | ch, 10, part.get("pan", 64)])
        for start, note, beats, vel in part["notes"]:
            t.note(ch, start, note, beats, vel)
        tracks.append(t)
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), DIVISION))
        for t in tracks:
            f.write(t.chunk(end_tick))
