"""Shared helpers of the audio generators: paths, tools, raw sample I/O, small DSP.

Samples travel between the steps as raw 32-bit float files (array('f')), so that
nothing is dithered or clipped until the final 16-bit WAV that oggenc encodes.
"""

import array
import math
import os
import random
import subprocess
import sys
import zlib
from pathlib import Path

RATE = 44100
ROOT = Path(__file__).resolve().parents[3]
ASSETS = ROOT / "assets"
SOUNDFONT = Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")

# fluidsynth hands MIDI events to the synth once per 64-sample block, and its
# player counts time in whole milliseconds: a loop whose length is a multiple of
# both (28224 samples, 0.64 s) sees every event land on the same sample in each
# repetition, so the rendered repetitions are identical.
LOOP_GRAIN = 28224


def run(cmd, **kw):
    """Runs a tool; on failure prints its error output and stops the build."""
    res = subprocess.run([str(c) for c in cmd], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, **kw)
    if res.returncode != 0:
        sys.stderr.write("command failed: %s\n%s\n" % (
            " ".join(str(c) for c in cmd), res.stderr.decode(errors="replace")))
        raise SystemExit(1)
    return res.stdout


def sox(*args):
    # -R: fixed seeds for dither and noise, so every run gives the same bytes.
    return run(["sox", "-R", "-V1"] + list(args))


def trim_speech(src, dst, *effects):
    """src through effects, with the silence at both ends cut, into a 16-bit dst;
    the edges then get a short fade so that no clip starts or stops with a click."""
    mid = str(dst) + ".trim.wav"
    sox(src, "-b", "16", mid, *effects, "silence", "1", "0.005", "-50d", "reverse",
        "silence", "1", "0.005", "-50d", "reverse")
    sox(mid, dst, "fade", "t", "0.004", "-0", "0.03")
    os.remove(mid)


def raw_args(channels):
    return ["-t", "raw", "-r", str(RATE), "-e", "floating-point", "-b", "32",
            "-c", str(channels)]


def read_samples(path):
    """Decodes any file sox reads into interleaved floats at RATE; returns (data, channels)."""
    channels = int(run(["soxi", "-c", str(path)]).decode().strip())
    out = sox(str(path), *raw_args(channels), "-")
    data = array.array("f")
    data.frombytes(out)
    return data, channels


def write_raw(samples, path):
    data = array.array("f", samples)
    with open(path, "wb") as f:
        data.tofile(f)


def to_wav16(samples, path, channels=1, effects=()):
    """Writes float samples as a 16-bit WAV, through optional sox effects."""
    raw = str(path) + ".raw"
    write_raw(samples, raw)
    sox(*raw_args(channels), raw, "-b", "16", "-e", "signed-integer", str(path), *effects)
    os.remove(raw)


def serial_for(relpath):
    # A fixed Ogg stream serial per file keeps re-runs byte-identical.
    return zlib.crc32(relpath.encode()) & 0x7FFFFFFF


def encode_ogg(wav, out, quality):
    """Brings wav to its loudness target, then encodes it; the peak is checked on the OGG,
    since the encoder can raise it a little, and the gain lowered by the excess."""
    import loudness

    out = Path(out)
    out.parent.mkdir(parents=True, exist_ok=True)
    rel = out.relative_to(ASSETS).as_posix()
    m = loudness.measure(wav)
    gain = loudness.gain_for(rel, m) if math.isfinite(m["lufs"]) else 0.0
    levelled = str(wav) + ".level.wav"
    for _ in range(4):
        sox(str(wav), "-b", "16", levelled, "vol", "%.4fdB" % gain)
        run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial_for(rel)),
             "-o", str(out), levelled])
        over = loudness.true_peak(out) - loudness.AIM_DBTP
        if over <= 0.3:
            break
        gain -= over
    os.remove(levelled)


# ---- small DSP on mono float lists -------------------------------------------------

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dst, src, at_seconds=0.0, gain=1.0):
    start = int(round(at_seconds * RATE))
    need = start + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def tone(freq_fn, seconds, partials=((1, 1.0),), phase=0.0):
    """Sine partials following a frequency curve freq_fn(t) in Hz."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    ph = phase
    for i in range(n):
        f = freq_fn(i / RATE)
        ph += 2 * math.pi * f / RATE
        out[i] = sum(a * math.sin(k * ph) for k, a in partials)
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def envelope(x, attack, release, shape=None):
    """Linear attack and release in seconds; shape(t) multiplies the middle."""
    n = len(x)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = list(x)
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        if i >= n - r:
            g = min(g, (n - 1 - i) / r)
        if shape is not None:
            g *= shape(i / RATE)
        out[i] *= g
    return out


def exp_decay(tau):
    return lambda t: math.exp(-t / tau)


class Biquad:
    """RBJ cookbook filter, direct form I."""

    def __init__(self, kind, freq, q=0.707, gain_db=0.0):
        w = 2 * math.pi * freq / RATE
        cw, sw = math.cos(w), math.sin(w)
        alpha = sw / (2 * q)
        if kind == "lowpass":
            b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
            a = [1 + alpha, -2 * cw, 1 - alpha]
        elif kind == "highpass":
            b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
            a = [1 + alpha, -2 * cw, 1 - alpha]
        elif kind == "bandpass":
            b = [alpha, 0.0, -alpha]
            a = [1 + alpha, -2 * cw, 1 - alpha]
        elif kind == "peak":
            amp = 10 ** (gain_db / 40)
            b = [1 + alpha * amp, -2 * cw, 1 - alpha * amp]
            a = [1 + alpha / amp, -2 * cw, 1 - alpha / amp]
        else:
            raise ValueError(kind)
        self.b = [v / a[0] for v in b]
        self.a = [v / a[0] for v in a]

    def run(self, x):
        b0, b1, b2 = self.b
        _, a1, a2 = self.a
        x1 = x2 = y1 = y2 = 0.0
        out = [0.0] * len(x)
        for i, v in enumerate(x):
            y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, v, y1, y
            out[i] = y
        return out


def filt(x, *stages):
    for kind, freq, *rest in stages:
        x = Biquad(kind, freq, *rest).run(x)
    return x


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def scale_to(x, level):
    p = peak(x)
    return [v * level / p for v in x] if p > 0 else list(x)


def seamless(x, length, xfade):
    """Cuts x to length samples whose end flows into their start.

    The first xfade samples are cross-faded (equal power) from the material that
    follows the cut, x[length:length+xfade], into the head, so that sample
    length-1 is followed by what came after it in x.
    """
    if len(x) < length + xfade:
        raise ValueError("seamless: not enough material")
    out = list(x[:length])
    for i in range(xfade):
        w = (i + 0.5) / xfade * math.pi / 2
        out[i] = x[i] * math.sin(w) + x[length + i] * math.cos(w)
    return out


class Manifest:
    """What every generated file is for; AUDIO.md is written from it."""

    def __init__(self):
        self.entries = []

    def add(self, group, path, what, loop=False, source="", count=1):
        self.entries.append({"group": group, "path": path, "what": what, "loop": loop,
                             "source": source, "count": count})
