"""Sound effects: synthesised here, rendered from the soundfont, or spoken gibberish.

Loops join in silence (the bell ring tone, chatter, eating), are cut from a
render of three repetitions (the soundfont ring tones, see render.py), or are
cut with an equal-power cross-fade from the material that follows the cut (the
drawing sounds, whose amplitude pattern is periodic over the loop).
"""

import math
import os
import random

import arrange
import common
import midi
import render
from arrange import part
from common import (RATE, Biquad, envelope, exp_decay, filt, mix_into, noise, scale_to,
                    silence, tone)

Q_SFX = 3  # short clips: a higher quality costs little


class Out:
    def __init__(self, manifest, workdir):
        self.manifest = manifest
        self.workdir = workdir

    def synth(self, rel, samples, what, level_db=-1.0, loop=False, source="our own (synthesised)"):
        render.write_clip(samples, 1, common.ASSETS / rel, Q_SFX, self.workdir,
                          effects=("norm", str(level_db)))
        self.manifest.add("sounds", rel, what, loop, source)

    def soundfont(self, rel, parts, tempo, end_beats, seconds, what, level_db=-1.0,
                  fade=0.08):
        data, ch = render.render_once(_stem(rel), parts, tempo, end_beats, self.workdir)
        render.write_clip(data, ch, common.ASSETS / rel, Q_SFX, self.workdir, effects=(
            "remix", "-", "silence", "1", "0.0005", "-55d", "trim", "0", str(seconds),
            "fade", "t", "0", str(seconds), str(fade), "norm", str(level_db)))
        self.manifest.add("sounds", rel, what, False, "FluidR3 GM soundfont, our notes")

    def soundfont_loop(self, rel, parts, tempo, loop_beats, what, level_db=-1.0):
        data, ch, err = render.render_loop(_stem(rel), parts, tempo, loop_beats, self.workdir)
        render.write_clip(data, ch, common.ASSETS / rel, Q_SFX, self.workdir,
                          effects=("remix", "-", "norm", str(level_db)))
        self.manifest.add("sounds", rel, what, True, "FluidR3 GM soundfont, our notes")
        return err


def _stem(rel):
    # A name for the intermediate files, unique per output.
    return rel[:-len(".ogg")].replace("/", "_")


# ---- user interface --------------------------------------------------------------------

def click_pop():
    x = tone(lambda t: 480 + 1200 * math.exp(-t / 0.008), 0.06, ((1, 1.0), (2, 0.18)))
    return envelope(x, 0.0005, 0.01, exp_decay(0.012))


def click_bubble():
    x = tone(lambda t: 340 + 720 * (1 - math.exp(-t / 0.02)), 0.09, ((1, 1.0), (2, 0.1)))
    return envelope(x, 0.002, 0.02, exp_decay(0.028))


def break_chime():
    """Time for a break: three music-box notes falling slowly to rest over a soft chord."""
    out = silence(4.2)
    for at, name in ((0.0, 784.0), (0.6, 659.3), (1.2, 523.3), (2.1, 392.0)):
        note = tone(lambda t, f=name: f, 1.9, ((1, 1.0), (2, 0.2), (3, 0.05)))
        mix_into(out, envelope(note, 0.012, 0.5, exp_decay(0.7)), at, 0.5)
    for f in (261.6, 329.6, 392.0):
        pad = tone(lambda t, f=f: f * (1 + 0.002 * math.sin(2 * math.pi * 0.3 * t)), 3.6,
                   ((1, 1.0), (2, 0.1)))
        mix_into(out, envelope(pad, 0.9, 1.6), 0.3, 0.12)
    return scale_to(out, 0.8)


# ---- phone -----------------------------------------------------------------------------

def bell_burst(seconds, f0=720.0, trill=16.0):
    """An old telephone bell: a clapper striking about 16 times a second."""
    x = tone(lambda t: f0, seconds, ((1, 1.0), (2.76, 0.35), (5.4, 0.12)))
    strike = lambda t: 0.45 + 0.55 * (0.5 + 0.5 * math.tanh(6 * math.sin(2 * math.pi * trill * t)))
    return envelope(x, 0.008, 0.03, strike)


def ring_classic():
    out = silence(3.0)
    mix_into(out, bell_burst(0.45), 0.0)
    mix_into(out, bell_burst(0.45), 0.65)
    return filt(out, ("lowpass", 5000))


def calling_tone():
    """The ringing-out tone: 400 and 450 Hz, beep-beep, then a pause."""
    beep = lambda: envelope(tone(lambda t: 425.0, 0.4, ((400 / 425, 0.5), (450 / 425, 0.5))),
                            0.012, 0.02)
    out = silence(2.0)
    mix_into(out, beep(), 0.0)
    mix_into(out, beep(), 0.6)
    return filt(out, ("highpass", 300), ("lowpass", 3400))


# ---- messages --------------------------------------------------------------------------

def svf_sweep(x, f_from, f_to, q=0.5):
    """Band-pass whose centre glides exponentially from f_from to f_to."""
    low = band = 0.0
    n = len(x)
    out = [0.0] * n
    for i, v in enumerate(x):
        fc = f_from * (f_to / f_from) ** (i / max(1, n - 1))
        f = 2 * math.sin(math.pi * fc / RATE)
        low += f * band
        high = v - low - q * band
        band += f * high
        out[i] = band
    return out


def whoosh_up():
    x = svf_sweep(noise(0.26, seed=11), 500, 5000)
    x = envelope(x, 0.12, 0.12)
    blip = envelope(tone(lambda t: 1320.0, 0.06, ((1, 1.0), (2, 0.15))), 0.002, 0.03,
                    exp_decay(0.02))
    out = silence(0.34)
    mix_into(out, x, 0.0, 1.0)
    mix_into(out, blip, 0.22, 0.35 * max(map(abs, x)) / max(map(abs, blip)))
    return out


def bloop_down(start, end, seconds):
    x = tone(lambda t: end + (start - end) * math.exp(-t / (seconds / 3)), seconds,
             ((1, 1.0), (2, 0.08)))
    return envelope(x, 0.003, 0.02, exp_decay(seconds / 2.5))


def bubbles():
    out = silence(0.3)
    mix_into(out, bloop_down(1100, 480, 0.08), 0.0)
    mix_into(out, bloop_down(1300, 560, 0.08), 0.11)
    return out


# ---- camera, pet, music ----------------------------------------------------------------

def shutter():
    out = silence(0.26)
    for at, gain, seed in ((0.0, 1.0, 21), (0.085, 0.7, 22)):
        click = envelope(noise(0.012, seed), 0.0003, 0.004, exp_decay(0.003))
        click = filt(click, ("highpass", 1800))
        thump = envelope(tone(lambda t: 140.0, 0.03), 0.001, 0.01, exp_decay(0.008))
        mix_into(out, click, at, gain)
        mix_into(out, thump, at, 0.35 * gain)
    shh = filt(envelope(noise(0.05, 23), 0.004, 0.03), ("bandpass", 5000, 0.8))
    mix_into(out, shh, 0.02, 0.5)
    return out


def yip(seconds, f_peak, f_end, seed):
    """One bark: a rough, breathy voice that jumps up and falls, through mouth formants."""
    rng = random.Random(seed)
    rise = 0.012
    jitter = filt([rng.uniform(-1, 1) for _ in range(int(seconds * RATE))], ("lowpass", 60))
    jitter = scale_to(jitter, 0.08)

    def f(t):
        base = (f_peak * (0.7 + 0.3 * t / rise) if t < rise
                else f_end + (f_peak - f_end) * math.exp(-(t - rise) / 0.035))
        return base * (1 + jitter[min(len(jitter) - 1, int(t * RATE))])

    harmonics = tuple((k, 1.0 / k ** 0.8) for k in range(1, 16))
    src = tone(f, seconds, harmonics)
    half = tone(lambda t: f(t) / 2, seconds)  # a subharmonic flutter makes it rasp
    src = [v * (0.75 + 0.25 * h) for v, h in zip(src, half)]
    src = mix_into(src, [0.9 * v for v in noise(seconds, seed)])
    voiced = [a + 0.7 * b + 0.3 * c for a, b, c in zip(
        Biquad("bandpass", 950, 1.6).run(src), Biquad("bandpass", 2400, 2.2).run(src),
        Biquad("lowpass", 5000).run(src))]
    hold = lambda t: 1.0 if t < 0.03 else math.exp(-(t - 0.03) / 0.035)
    return envelope(voiced, 0.004, 0.015, hold)


def happy_bark():
    out = silence(0.42)
    mix_into(out, yip(0.13, 720, 420, 31), 0.0)
    mix_into(out, yip(0.12, 800, 460, 32), 0.19, 0.85)
    return filt(out, ("highpass", 250))


def refuse_whine():
    """A full dog turns its nose up: a low grumble that slides down, twice."""
    out = silence(0.6)
    mix_into(out, yip(0.2, 380, 240, 33), 0.0)
    mix_into(out, yip(0.24, 340, 200, 34), 0.26, 0.8)
    return filt(out, ("highpass", 150), ("lowpass", 3200))


def far_bark():
    """The happy bark from far off, out of sight: duller, softer, with an echo."""
    near = happy_bark()
    dull = filt(near, ("lowpass", 1600), ("lowpass", 1600))
    out = silence(0.9)
    mix_into(out, dull, 0.0, 0.6)
    mix_into(out, dull, 0.22, 0.25)
    mix_into(out, dull, 0.44, 0.1)
    return out


def chew(rng, seed):
    """One bite: a crunch of small cracks, then a soft munch."""
    n = int(0.09 * RATE)
    cracks = [0.0] * n
    for _ in range(26):
        at = rng.randrange(n)
        amp = rng.uniform(0.3, 1.0)
        for k in range(min(n - at, int(0.004 * RATE))):
            cracks[at + k] += amp * math.exp(-k / (0.0008 * RATE))
    grain = noise(0.09, seed)
    crunch = filt([a * b for a, b in zip(cracks, grain)], ("bandpass", 2600, 0.7),
                  ("highpass", 600))
    munch = filt(envelope(noise(0.13, seed + 1), 0.02, 0.06), ("lowpass", 420), ("lowpass", 420))
    out = silence(0.3)
    mix_into(out, envelope(crunch, 0.001, 0.02), 0.0)
    mix_into(out, munch, 0.08, 6.0)
    return out


def eating():
    rng = random.Random(41)
    out = silence(2.0)
    for k, at in enumerate((0.02, 0.5, 1.0, 1.5)):
        mix_into(out, chew(rng, 42 + 2 * k), at + rng.uniform(0.0, 0.04), rng.uniform(0.75, 1.0))
    return out[:int(2.0 * RATE)]


def rubbing(seconds, seed, stages, shape):
    """Filtered noise cut seamlessly to seconds, shaped by a curve periodic over it."""
    n = int(seconds * RATE)
    xfade = int(0.08 * RATE)
    x = filt(noise(seconds + 0.2, seed), *stages)
    x = common.seamless(x, n, xfade)
    return [v * shape(i / RATE) for i, v in enumerate(x)]


def pen_loop():
    # Five felt-tip strokes in two seconds.
    stroke = lambda t: 0.3 + 0.7 * (0.5 - 0.5 * math.cos(2 * math.pi * 2.5 * t)) ** 1.5
    return rubbing(2.0, 51, [("bandpass", 4200, 0.7), ("highpass", 1500)], stroke)


def eraser_loop():
    # Back and forth four times a second.
    rub = lambda t: 0.25 + 0.75 * abs(math.sin(2 * math.pi * 2.0 * t))
    return rubbing(2.0, 52, [("bandpass", 1100, 1.2), ("lowpass", 3000)], rub)


def pick():
    x = tone(lambda t: 420 + 420 * (1 - math.exp(-t / 0.025)), 0.09, ((1, 1.0), (2, 0.15)))
    return envelope(x, 0.003, 0.02, exp_decay(0.035))


def drop():
    x = tone(lambda t: 260 + 460 * math.exp(-t / 0.02), 0.11, ((1, 1.0), (2, 0.2)))
    return envelope(x, 0.001, 0.02, exp_decay(0.03))


# ---- friends' chatter ------------------------------------------------------------------

# Friendly gibberish read by the Spanish voice, whose letters say what they
# look like; soft consonants only, so no word of ours means anything unkind.
CONSONANTS = ["b", "d", "l", "m", "n"]
VOWELS = ["a", "e", "i", "o", "u"]
NOT_WORDS = {"nude", "nudi", "nudo", "lame", "mula", "mulo", "mole", "bobo", "mono", "mona",
             "dame", "madame", "nana", "bula", "bulo", "dumi", "dumb"}

# (voice variant, espeak pitch, words per minute, sox speed factor): one per friend.
FRIENDS = [("f4", 70, 170, 1.00), ("m3", 48, 160, 1.00), ("f2", 85, 175, 1.22),
           ("m1", 60, 165, 1.12), ("f3", 76, 155, 1.08), ("f1", 92, 180, 1.30)]
CHATTER_SECONDS = 3.0


def gibberish(rng, words_count):
    words = []
    while len(words) < words_count:
        w = "".join(rng.choice(CONSONANTS) + rng.choice(VOWELS)
                    for _ in range(rng.choice((1, 2, 2, 3))))
        if w not in NOT_WORDS:
            words.append(w)
    text, k = "", 0
    while k < len(words):
        group = rng.choice((2, 3, 3, 4))
        text += " ".join(words[k:k + group]) + rng.choice(("!", "?", ",", "!")) + " "
        k += group
    return text.strip().rstrip(",!?") + "!"


def chatter(out, index):
    variant, pitch, wpm, speed = FRIENDS[index]
    rng = random.Random(100 + index)
    base = os.path.join(out.workdir, "chatter_%d" % index)
    words_count = 9
    while True:
        text = gibberish(random.Random(rng.random()), words_count)
        common.run(["espeak-ng", "-v", "es+" + variant, "-p", pitch, "-s", wpm,
                    "-w", base + ".espeak.wav", text])
        common.trim_speech(base + ".espeak.wav", base + ".wav", "speed", speed, "rate", "-v",
                           RATE, "highpass", "90", "norm", "-2")
        seconds = float(common.run(["soxi", "-D", base + ".wav"]).decode())
        if seconds <= CHATTER_SECONDS - 0.3 or words_count <= 3:
            break
        words_count -= 1
    rest = max(0.0, CHATTER_SECONDS - 0.08 - seconds)
    wav = base + ".loop.wav"
    common.sox(base + ".wav", wav, "pad", "0.08", "%.6f" % rest, "trim", "0",
               "%ds" % int(CHATTER_SECONDS * RATE))
    rel = "sounds/chatter/chatter_%d.ogg" % index
    common.encode_ogg(wav, common.ASSETS / rel, Q_SFX)
    out.manifest.add("sounds", rel,
                     "friend %d's chatter, looping (profileChatterSfx[%d] in the dialer and the "
                     "incoming call): \"%s\"" % (index, index, text), True,
                     "espeak-ng (es+%s, pitch %d, speed x%.2f), our gibberish" % (variant, pitch, speed))
    for f in (base + ".espeak.wav", base + ".wav", wav):
        os.remove(f)


# ---- everything ------------------------------------------------------------------------

def make(manifest, workdir):
    out = Out(manifest, workdir)
    p = midi.pitch
    T150 = 400000
    errors = {}

    out.synth("sounds/ui/click_pop.ogg", click_pop(), "button click: a soft pop (ClickSound.sound; "
              "the default for most buttons)", -3)
    out.synth("sounds/ui/click_bubble.ogg", click_bubble(), "button click: a rising bubble "
              "(ClickSound.sound; for home and back buttons)", -3)
    out.soundfont("sounds/ui/click_wood.ogg",
                  [part(0, [(0, arrange.HI_WOODBLOCK, 0.1, 100)], drums=True)], T150, 1, 0.15,
                  "button click: a wood block tick (ClickSound.sound; for keypad and small "
                  "buttons)", -3, fade=0.05)

    out.synth("sounds/phone/ring_classic.ogg", ring_classic(),
              "ring tone, looping (dialer ringtone[], incoming call dialRingtone[]): an old "
              "telephone bell, ring-ring and a pause", -3, loop=True)
    errors["sounds/phone/ring_marimba.ogg"] = out.soundfont_loop(
        "sounds/phone/ring_marimba.ogg",
        [part(arrange.MARIMBA, arrange.line("C6:.25 E6 C6 E6 C6 E6 C6 E6 R:2 | "
                                            "C6:.25 E6 C6 E6 C6 E6 C6 E6 R:2", 4, velocity=100, legato=0.9))],
        T150, 8, "ring tone, looping (ringtone[], dialRingtone[]): a marimba trill, twice, "
        "then a pause", -3)
    errors["sounds/phone/ring_xylophone.ogg"] = out.soundfont_loop(
        "sounds/phone/ring_xylophone.ogg",
        [part(arrange.XYLOPHONE, arrange.line("G5:.5 C6 E6 G6 E6 C6 G5:1 | R:4", 4, velocity=96, legato=0.9))],
        T150, 8, "ring tone, looping (ringtone[], dialRingtone[]): a bright xylophone tune "
        "and a pause", -3)
    out.synth("sounds/phone/calling.ogg", calling_tone(),
              "outgoing call (callingSfx): the beep-beep ringing-out tone, once; 2.0 s", -6)

    out.synth("sounds/messages/sent_0.ogg", whoosh_up(),
              "message sent (A's side, messageInClips): a whoosh up with a blip", -3)
    out.soundfont("sounds/messages/sent_1.ogg",
                  [part(arrange.MARIMBA, [(0, p("G5"), 0.2, 100), (0.25, p("C6"), 0.6, 110)])],
                  T150, 3, 0.5, "message sent (A's side, messageInClips): marimba boop-beep", -3)
    out.soundfont("sounds/messages/received_0.ogg",
                  [part(arrange.GLOCKENSPIEL, [(0, p("E6"), 0.4, 90), (0.5, p("C6"), 1.0, 96)])],
                  T150, 3, 0.9, "message received (B's reply, messageOutClips): glockenspiel "
                  "ding-dong", -3, fade=0.25)
    out.synth("sounds/messages/received_1.ogg", bubbles(),
              "message received (B's reply, messageOutClips): two bubbles", -3)

    out.soundfont("sounds/grownup/gate.ogg",
                  [part(arrange.CELESTA, arrange.line("C5:.25 E5 G5 C6 E6:2 R:1", 4, velocity=96, legato=1.0)),
                   part(arrange.VIBRAPHONE, [(1, p(n), 1.5, 60) for n in ("C5", "E5", "G5")],
                        90)],
                  T150, 4, 1.3, "parental gate: the sound effect played each time the gate "
                  "opens (sfxAudioSource)", -3, fade=0.4)

    out.synth("sounds/grownup/break.ogg", break_chime(),
              "play-time break: a slow, soft music-box phrase falling to rest over a quiet "
              "chord, once as the break screen comes (BreakChime)", -8)

    out.synth("sounds/camera/shutter.ogg", shutter(), "camera: shutter, on every photo", -2)

    out.synth("sounds/pet/bark.ogg", happy_bark(),
              "pet: the dog's happy bark when it comes back with a toy, puts something on or "
              "is tapped (dogAnimClips[0])", -2)
    out.synth("sounds/pet/refuse.ogg", refuse_whine(),
              "pet: a full dog turns the food down with a low grumble (refuseClip)", -4)
    out.synth("sounds/pet/far_bark.ogg", far_bark(),
              "pet: the dog barks from far off while it fetches out of sight (farClip)", -8)
    out.synth("sounds/pet/eating.ogg", eating(),
              "pet: eating, looping (dogAnimClips[1]); 2.0 s, four bites", -3, loop=True)

    out.synth("sounds/drawing/pen.ogg", pen_loop(),
              "drawing: the pen's sound while the finger is down, looping (drawingClips[0])",
              -10, loop=True)
    out.synth("sounds/drawing/eraser.ogg", eraser_loop(),
              "drawing: the eraser's sound while the finger is down, looping (drawingClips[1])",
              -10, loop=True)

    for k, name in enumerate(["C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5"]):
        out.soundfont("sounds/music/note_%d.ogg" % k,
                      [part(arrange.MARIMBA, [(0, p(name), 1.0, 104)])], 500000, 2.5, 0.6,
                      "music composer: note kind %d, marimba %s (musicClip[%d])" % (k, name, k),
                      -1, fade=0.12)
    out.synth("sounds/music/pick.ogg", pick(),
              "music composer: a palette note is picked up (pickClip, every kind)", -4)
    out.synth("sounds/music/drop.ogg", drop(),
              "music composer: a note is dropped into a slot (dropClip, every kind)", -4)

    for k in range(len(FRIENDS)):
        chatter(out, k)
    return errors
