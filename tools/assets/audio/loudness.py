"""Loudness plan of every clip: integrated loudness (ITU-R BS.1770) and true peak.

Loudness: K-weighting (high shelf and high pass), mean square per channel over
400 ms blocks with 75 % overlap, an absolute gate at -70 LUFS and a relative
gate 10 LU below the loudness of the blocks above it. A clip shorter than one
block is measured whole. True peak: the largest sample after 4x oversampling.

The filters and the oversampling run inside sox (the samples are lowered
12 dB first so that sox's fixed-point path never clips, and raised again
here); only the sums are done in Python.
"""

import array
import math
import operator

import common

VOICE_LUFS = -18.0
# Music is heard at -23 LUFS; the music controller plays every music clip at volume 0.4
# (CentralBGMControl::kClipVolume), so the files sit that much higher.
MUSIC_HEARD_LUFS = -23.0
MUSIC_PLAYBACK_DB = 20 * math.log10(0.4)
MUSIC_LUFS = MUSIC_HEARD_LUFS - MUSIC_PLAYBACK_DB
CEILING_DBTP = -1.0
TOLERANCE_LU = 1.0
# A clip that could not reach its loudness because its peak sits at the ceiling
# is within this much of the ceiling; quieter than its target is then accepted.
PEAK_BOUND_DB = 1.5
# Headroom the generators leave below the ceiling for the encoder's overshoot.
AIM_DBTP = -1.5

_HEADROOM = 0.25  # -12.04 dB into sox, undone on the results
BLOCK = int(0.4 * common.RATE)
STEP = BLOCK // 4


def target_for(relpath):
    return MUSIC_LUFS if relpath.startswith("music/") else VOICE_LUFS


def _k_weighting(rate):
    # Coefficients for any rate from the filters' analogue prototypes.
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
             (vh - vb * k / q + k * k) / a0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    high = [1.0, -2.0, 1.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    return shelf, high


def _floats(path, channels, *effects, rate=common.RATE):
    raw = ["-t", "raw", "-r", str(rate), "-e", "floating-point", "-b", "32", "-c", str(channels)]
    out = common.sox(str(path), *raw, "-", "vol", str(_HEADROOM), *effects)
    data = array.array("f")
    data.frombytes(out)
    return data


def _channels(path):
    return int(common.run(["soxi", "-c", str(path)]).decode().strip())


def _ms(x):
    return sum(map(operator.mul, x, x)) / len(x) if len(x) else 0.0


def integrated(path):
    """Integrated loudness of a sound file in LUFS (-inf for silence)."""
    ch = _channels(path)
    shelf, high = _k_weighting(common.RATE)
    data = _floats(path, ch, "biquad", *("%.17g" % v for v in shelf),
                   "biquad", *("%.17g" % v for v in high))
    chans = [data[c::ch] for c in range(ch)]
    n = len(chans[0])
    undo = 1.0 / (_HEADROOM * _HEADROOM)
    if n < BLOCK:
        blocks = [sum(_ms(x) for x in chans) * undo]
    else:
        # Mean squares of 100 ms quarters; a block is four neighbouring quarters.
        quarters = [sum(_ms(x[i:i + STEP]) for x in chans) * undo
                    for i in range(0, n - STEP + 1, STEP)]
        blocks = [sum(quarters[j:j + 4]) / 4 for j in range(len(quarters) - 3)]

    def lufs(z):
        return -0.691 + 10 * math.log10(z) if z > 0 else -math.inf

    loud = [z for z in blocks if lufs(z) > -70.0]
    if not loud:
        return -math.inf
    relative = lufs(sum(loud) / len(loud)) - 10.0
    kept = [z for z in loud if lufs(z) > relative]
    return lufs(sum(kept) / len(kept))


def true_peak(path):
    """True peak in dBTP: the largest magnitude after 4x oversampling."""
    ch = _channels(path)
    # The output rate is given too: sox would otherwise convert back to RATE.
    data = _floats(path, ch, "rate", "-v", str(4 * common.RATE), rate=4 * common.RATE)
    pk = max(max(data, default=0.0), -min(data, default=0.0)) / _HEADROOM
    return 20 * math.log10(pk) if pk > 0 else -math.inf


def measure(path):
    return {"lufs": integrated(path), "dbtp": true_peak(path)}


def verdict(relpath, m):
    """None when the clip keeps to the plan, else what is wrong with it."""
    target = target_for(relpath)
    if m["dbtp"] > CEILING_DBTP:
        return "true peak %.2f dBTP above %.1f" % (m["dbtp"], CEILING_DBTP)
    off = m["lufs"] - target
    if abs(off) <= TOLERANCE_LU:
        return None
    if off < 0 and m["dbtp"] >= CEILING_DBTP - PEAK_BOUND_DB:
        return None  # held down by its peak
    return "loudness %.1f LUFS, target %.1f" % (m["lufs"], target)


def gain_for(relpath, m):
    """Gain in dB that brings a clip to its target without passing AIM_DBTP."""
    return min(target_for(relpath) - m["lufs"], AIM_DBTP - m["dbtp"])
