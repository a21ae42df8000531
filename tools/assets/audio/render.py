"""Rendering with fluidsynth and the FluidR3 GM soundfont, and loop cutting.

A looping clip is rendered as three identical repetitions; the middle one is
cut out sample-exactly. Its start then already holds the ringing-out of the
repetition before it, and its end is followed in the render by the same notes
as its start, so playing it in a loop sounds like the render going on.
"""

import array
import os

import common
import midi

# Reverb is added by sox afterwards: fluidsynth's own reverb and chorus carry
# free-running modulation, which would make the repetitions differ slightly.
REVERB = ["reverb", "22", "50", "45", "70", "0", "-3"]
TAIL_SECONDS = 3.0
JOINT_CHECK = 2205  # 50 ms


def fluidsynth(mid, wav):
    common.run(["fluidsynth", "-n", "-i", "-q", "-R", "0", "-C", "0", "-g", "0.5",
                "-r", common.RATE, "-o", "synth.polyphony=256", "-O", "float", "-T", "wav",
                "-F", wav, common.SOUNDFONT, mid])


def beats_to_samples(beats, tempo_us):
    return beats * tempo_us * common.RATE / 1e6


def _shift(parts, offset_beats, copies):
    out = []
    for part in parts:
        notes = []
        for k in range(copies):
            notes += [(s + k * offset_beats, n, d, v) for s, n, d, v in part["notes"]]
        out.append(dict(part, notes=notes))
    return out


def render_loop(name, parts, tempo_us, loop_beats, workdir, time_sig=(4, 4)):
    """Returns (float samples of exactly one loop, channels, repeat error).

    The repeat error is the largest difference, over the first JOINT_CHECK
    samples, between the cut's start and what follows the cut's end in the
    render, relative to the loop's peak: 0 means that playing the loop again
    is exactly how the render goes on. (Further in, a note onset can differ by
    a few samples between repetitions, as fluidsynth reuses voices in another
    order; that is no joint and cannot be heard.)
    """
    exact = beats_to_samples(loop_beats, tempo_us)
    length = int(round(exact))
    if abs(exact - length) > 1e-6 or length % common.LOOP_GRAIN:
        raise SystemExit("%s: loop of %g beats is %g samples, not a multiple of %d"
                         % (name, loop_beats, exact, common.LOOP_GRAIN))
    tail = TAIL_SECONDS * 1e6 / tempo_us
    mid = os.path.join(workdir, name + ".mid")
    dry = os.path.join(workdir, name + ".dry.wav")
    wet = os.path.join(workdir, name + ".wet.wav")
    midi.write(mid, tempo_us, _shift(parts, loop_beats, 3), 3 * loop_beats + tail, time_sig)
    fluidsynth(mid, dry)
    common.sox(dry, "-e", "floating-point", "-b", "32", wet, *REVERB)
    data, ch = common.read_samples(wet)
    loop = data[length * ch:2 * length * ch]
    following = data[2 * length * ch:(2 * length + JOINT_CHECK) * ch]
    pk = max(max(loop), -min(loop)) or 1.0
    err = max(abs(a - b) for a, b in zip(loop[:JOINT_CHECK * ch], following)) / pk
    for f in (mid, dry, wet):
        os.remove(f)
    return loop, ch, err


def render_once(name, parts, tempo_us, end_beats, workdir, time_sig=(4, 4)):
    """Renders a one-shot clip; returns (float samples, channels)."""
    mid = os.path.join(workdir, name + ".mid")
    dry = os.path.join(workdir, name + ".dry.wav")
    wet = os.path.join(workdir, name + ".wet.wav")
    midi.write(mid, tempo_us, parts, end_beats, time_sig)
    fluidsynth(mid, dry)
    common.sox(dry, "-e", "floating-point", "-b", "32", wet, *REVERB)
    data, ch = common.read_samples(wet)
    for f in (mid, dry, wet):
        os.remove(f)
    return data, ch


def write_clip(samples, channels, out_ogg, quality, workdir, effects=("norm", "-1")):
    """Float samples to a 16-bit WAV through sox effects, then to OGG."""
    wav = os.path.join(workdir, out_ogg.relative_to(common.ASSETS).as_posix().replace("/", "_")
                       + ".wav")
    common.to_wav16(array.array("f", samples), wav, channels, effects)
    common.encode_ogg(wav, out_ogg, quality)
    os.remove(wav)
